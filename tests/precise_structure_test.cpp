/*
 * Checks the precise structure analysis of C, C++ and Java text: the brace depth after each source
 * line and the definitions found on the way. The first three tests are tables of small sources;
 * each row goes through Check, which has StructureOf analyse the text and compares both results
 * with the row. The last two tests start from the public analysis calls instead and look at
 * finished reports: their tree marks, anchors and index, and whether a report made under a limit
 * of exactly its own size comes out unchanged.
 */
#include "analysis/precise_structure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/analysis_helpers.h"
#include "support/platform_fakes.h"

namespace brenok {
namespace {

using Lines = std::vector<std::string>;

// One case: a source, the depth after each of its lines and the index.
struct Case {
  // Names the case in failure messages through SCOPED_TRACE, as every row of a table fails at the
  // same lines of Check.
  const char* what;
  bool java;
  // Only "\n" ends a line here. Several sources are split over adjacent literals in mid-line, so
  // count the line ends, not the literals, when adding a depth.
  const char* source;
  // One entry for each source line, directives and lines of unselected branches included. A block
  // that opens and closes on one line leaves no trace: "int a[] = { 1, 2 };" at the outer level
  // gives 0.
  std::vector<int> depths;
  // Expected entries in source order, an outer function before those inside it. An entry with
  // nothing in front of the name starts with a blank, as in " TEST" or " ~A", and repeated names
  // stay repeated.
  Lines index;
};

// The line store ends with this call, so the structure has to hold by itself whatever Check reads
// from it afterwards.
PreciseStructure StructureOf(const std::string& source, bool java) {
  const LineStore lines = testing::LinesOfText(source);
  PreciseStructure structure;
  // Rows with conditional directives are written for kDefaultIfdef. Under it "#ifdef WIN32" with
  // f, then "#else" with g, yields only "int f".
  AnalyseStructure(lines, java, kDefaultIfdef, structure);
  return structure;
}

// Both comparisons are EXPECTs, so a wrong depth list still lets the index be compared and the
// remaining rows run.
void Check(const Case& c) {
  SCOPED_TRACE(c.what);
  const PreciseStructure structure = StructureOf(c.source, c.java);
  std::vector<int> depths;
  for (const PreciseLine& line : structure.lines) depths.push_back(line.depth);
  // Comparing whole vectors also catches a missing or surplus line, and prints both lists so the
  // first differing line can be found.
  EXPECT_EQ(depths, c.depths);
  Lines index;
  for (const FoundDefinition& found : structure.functions) index.push_back(found.entry);
  EXPECT_EQ(index, c.index);
}

// Braces inside literals, comments and directives count for nothing.
TEST(PreciseStructure, LexingCases) {
  // The analyser sees the text after C++ has removed one level of escapes: '\\'' below reaches it
  // as '\''. In the raw string R"x( the line )" } does not end the literal, as the delimiter x is
  // missing, so its brace is text and the depth stays 1 until the function's own brace. In the
  // Java text block the escaped third quotation mark likewise keeps the block open, and the "{"
  // after it is not counted.
  const Case cases[] = {
      {"character literal with a quote",
       false,
       "int f(char *s, int n) {\n  if (s[n - 1] != '\"') {\n    return 1;\n  }\n"
       "  return '{';\n}\n",
       {1, 2, 2, 1, 1, 0},
       {"int f"}},
      {"escapes in character literals and strings",
       false,
       "void f(void) {\n  char c = '\\'';\n  const char *s = \"\\\"{\";\n  char d = '\\\\';\n}\n",
       {1, 1, 1, 1, 0},
       {"void f"}},
      {"raw strings with and without a delimiter, over lines",
       false,
       "void f() {\n  auto a = R\"(})\";\n  auto b = R\"x(\n)\" }\n)x\";\n}\n",
       {1, 1, 1, 1, 1, 0},
       {"void f"}},
      {"digit separators",
       false,
       "int f() {\n  int n = 1'000'000;\n  if (n) {\n  }\n}\n",
       {1, 1, 2, 1, 0},
       {"int f"}},
      {"line splices in a string, a line comment and a directive",
       false,
       "void f() {\n  const char *s = \"{\\\n}\";\n  // a comment \\\n  } still the comment\n"
       "#define OPEN { \\\n  {\n}\n",
       {1, 1, 1, 1, 1, 1, 1, 0},
       {"void f"}},
      {"a block comment over lines inside a directive",
       false,
       "#define M(x) \\\n  ({ /* a comment\n   * over lines */ \\\n  })\nint f() {\n}\n",
       {0, 0, 0, 0, 1, 0},
       {"int f"}},
      {"a do-while macro gives no block",
       false,
       "#define M(x) do { \\\n    g(x); \\\n  } while (0)\nvoid f(void)\n{\n  M(1);\n}\n",
       {0, 0, 0, 0, 1, 1, 0},
       {"void f"}},
      {"block comments over lines",
       false,
       "/* {\n } */ int f(void) /* { */ {\n}\n",
       {0, 1, 0},
       {"int f"}},
      {"Java text blocks",
       true,
       "class A {\n  String s = \"\"\"\n    } \"\"\\\" {\n    \"\"\";\n  void f() {\n  }\n}\n",
       {1, 1, 1, 1, 2, 1, 0},
       {"void f"}},
      {"Java character literals",
       true,
       "class A {\n  char c = '\"';\n  char d = '{';\n}\n",
       {1, 1, 1, 0},
       {}},
  };
  for (const Case& c : cases) Check(c);
}

// What opens a function and what does not, in C and C++.
TEST(PreciseStructure, CDefinitions) {
  // Depth and index are judged separately. "MATCHER(IsEven, "") {" raises the depth to 1 but gives
  // no entry, while "void f(const char *s = "x") {" gives both. A body that closes on the line of
  // the name gives no entry either: "void g() {}" is left out, but TEST_F(A, with "B) {}" on the
  // next line is listed. Entries are put together from the header: "static int" above "f(int a,"
  // becomes "static int f", and "T ns::B<T>::g" loses its template arguments.
  const Case cases[] = {
      {"return type above, parameters over lines",
       false,
       "static int\nf(int a,\n  int b)\n{\n}\n",
       {0, 0, 0, 1, 0},
       {"static int f"}},
      {"K&R parameter declarations",
       false,
       "int\nf(a, b)\nint a;\nchar *b;\n{\n}\n",
       {0, 0, 0, 0, 1, 0},
       {"int f"}},
      {"pointer result and qualifiers",
       false,
       "static struct task *dup(struct task *o) __must_hold(x)\n{\n}\n",
       {0, 1, 0},
       {"static struct task * dup"}},
      {"a macro before the declarator",
       false,
       "__printf(1, 2) int log(const char *f, ...)\n{\n}\n",
       {0, 1, 0},
       {"int log"}},
      {"macros before the declarator and annotations after it",
       false,
       "static int __init __printf(3, 4)\nappend(char *b, const char *f, ...)\n{\n}\n"
       "BTF_ID_LIST_SINGLE(ids, struct, path)\nBPF_CALL_1(d_path, struct path *, p)\n{\n}\n"
       "device_initcall(init)\nstatic void g(void) __releases(x)\n{\n}\n",
       {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0},
       {"static int __init __printf(3, 4) append", " BPF_CALL_1", "static void g"}},
      {"initialisers after a macro call",
       false,
       "DEFINE_PER_CPU(struct ct, ct) = {\n};\nstatic u64 (*fns[])(u64 r1) = {\n};\n",
       {1, 0, 1, 0},
       {}},
      {"definitions that end on the line of their name are no blocks",
       false,
       "int f(void) { return 0; }\nvoid g() {}\nTEST_F(A,\n       B) {}\n",
       {0, 0, 0, 0},
       {" TEST_F"}},
      {"calls with literals before a body",
       false,
       "MATCHER(IsEven, \"\") {\n}\nMATCHER_P(Is, n, \"is \" + n) {\n}\n"
       "void f(const char *s = \"x\") {\n}\n",
       {1, 0, 1, 0, 1, 0},
       {"void f"}},
      {"a macro-defined body",
       false,
       "SYSCALL_DEFINE1(close, unsigned int, fd)\n{\n}\n",
       {0, 1, 0},
       {" SYSCALL_DEFINE1"}},
      {"initialisers and aggregates",
       false,
       "static const struct ops o = {\n  .f = g,\n};\nint a[] = { 1, 2 };\n"
       "struct s {\n  int (*f)(int);\n};\n",
       {1, 1, 0, 0, 1, 1, 0},
       {}},
      {"tables of values, and what follows them",
       false,
       "static const unsigned char t[] = {\n  0x00, 0x01, \"a\" \"b\", 'c',\n  2, { 3, 4 }, "
       "5,\n};\n"
       "int f(void) {\n  static int u[] = { 1, 2,\n    3 };\n  struct l { int a; } v = { 1, 2 "
       "};\n}\n"
       "int g(int a) {\n}\n",
       {1, 1, 1, 0, 1, 2, 1, 1, 0, 1, 0},
       {"int f", "int g"}},
      {"control statements inside functions",
       false,
       "void f(void)\n{\n  if (a) {\n  } else if (b) {\n  }\n  for (;;) {\n  }\n"
       "  switch (x) {\n  case 1: {\n  }\n  }\n  while (c) {\n  }\n  do {\n  } while (0);\n}\n",
       {0, 1, 2, 2, 1, 2, 1, 2, 3, 2, 1, 2, 1, 2, 1, 0},
       {"void f"}},
      {"a comment line is never a header",
       false,
       "/* Copyright (c) 2020 */\nstruct x {\n};\n",
       {0, 1, 0},
       {}},
      {"extern C and namespaces at any depth",
       false,
       "extern \"C\" {\nint f(void) {\n}\n}\nPUSH_(4251)\nnamespace a {\nnamespace {\nvoid g() "
       "{\n}\n}\n}\n",
       {1, 2, 1, 0, 0, 1, 2, 3, 2, 1, 0},
       {"int f", "void g"}},
      {"methods in classes, nested and local",
       false,
       "class A : public B {\n public:\n  A() : x_{1}, y_(2) {}\n  ~A() override {\n  }\n"
       "  struct C {\n    int h() const noexcept {\n    }\n  };\n};\n"
       "void f() {\n  struct L {\n    void m() {\n    }\n  };\n  auto k = [](int x) {\n  };\n}\n",
       {1, 1, 1, 2, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1, 2, 1, 0},
       {" ~A", "int h", "void f", "void m"}},
      {"qualified names and operators",
       false,
       "int A::f() const {\n}\nA::~A() {\n}\nbool A::operator==(const A& o) const {\n}\n"
       "void operator()(int) {\n}\noperator Action<int(Args...)>() const {\n}\n"
       "ostream& operator<<(ostream& os, const A&) {\n}\ntemplate <>\nT* Create<B>() {\n}\n"
       "operator ::testing::M<T>() const {\n}\n"
       "class N : public I<bool(int)> {\n};\ntemplate <typename R>\nclass E<R(int)> : public B "
       "{\n};\n"
       "std::function<void(int)> h() {\n}\n"
       "template <typename T>\nT ns::B<T>::g(T t) -> T {\n}\n",
       {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 0},
       {"int A::f", " A::~A", "bool A::operator==", "void operator()",
        " operatorAction<int(Args...)>", "ostream& operator<<", "T* Create",
        " operator::testing::M<T>", "std::function<void(int)> h", "T ns::B::g"}},
      {"test bodies in namespaces",
       false,
       "namespace testing {\nTEST(Suite, Name) {\n}\nTEST_F(Fixture, Name) {\n}\n}\n",
       {1, 2, 1, 2, 1, 0},
       {" TEST", " TEST_F"}},
      {"only the selected branch counts",
       false,
       "#ifdef WIN32\nint f(void) {\n#else\nint g(void) {\n#endif\n}\n",
       {0, 1, 1, 1, 1, 0},
       {"int f"}},
      {"branches that open one block in two ways open it once",
       false,
       "#if defined(A)\nTEST(T, A) {\n#else\nTEST(T, B) {\n#endif\n}\n"
       "#ifndef WIN32\nvoid f(int a)\n#else\nvoid f(void)\n#endif\n{\n  if (a) {\n#ifdef B\n"
       "  } else {\n#endif\n  }\n}\n",
       {0, 1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1, 2, 2, 2, 2, 1, 0},
       {" TEST", " TEST", "void f"}},
  };
  // The last two rows show two treatments of branches. With "#ifdef WIN32" the depth stays 1 over
  // "#else" and g is ignored. With "#if defined(A)" the depth falls from 1 back to 0 at "#else",
  // the second TEST raises it to 1 again, and the single "}" after "#endif" closes it; both TESTs
  // are listed. A "} else {" between "#ifdef B" and "#endif" leaves the depth at 2.
  for (const Case& c : cases) Check(c);
}

// What opens a method and what does not, in Java.
TEST(PreciseStructure, JavaDefinitions) {
  // Classes, enums, records, initialiser blocks and lambdas raise the depth without an entry;
  // methods and constructors do both. For "A(int x)" with "throws IOException {" below, the depth
  // stays 1 on the name's line and becomes 2 on the next, and the entry is " A". Annotations above
  // a method are not part of its entry.
  const Case cases[] = {
      {"methods, constructors, throws and annotations",
       true,
       "public class A extends B implements C {\n  @Override\n  public String toString() {\n  }\n"
       "  @SuppressWarnings(\"x\")\n  A(int x)\n      throws IOException {\n    super(x);\n  "
       "}\n}\n",
       {1, 1, 2, 1, 1, 1, 2, 2, 1, 0},
       {"public String toString", " A"}},
      {"inner, local and anonymous classes",
       true,
       "class A {\n  static class I {\n    void f() {\n      class L {\n        int g() {\n"
       "        }\n      }\n      Runnable r = new Runnable() {\n        public void run() {\n"
       "        }\n      };\n    }\n  }\n}\n",
       {1, 2, 3, 4, 5, 4, 3, 4, 5, 4, 3, 2, 1, 0},
       {"void f", "int g", "public void run"}},
      {"initialisers, lambdas and arrays are no methods",
       true,
       "class A {\n  static {\n  }\n  {\n  }\n  int[] a = {\n  };\n"
       "  Runnable r = () -> {\n  };\n  synchronized void s() {\n    synchronized (this) {\n"
       "    }\n  }\n}\n",
       {1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 3, 2, 1, 0},
       {"synchronized void s"}},
      {"enums, records and interfaces",
       true,
       "enum E {\n  X {\n    void f() {\n    }\n  },\n  Y(1);\n  E() {\n  }\n  E(int i) {\n  }\n}\n"
       "record R(int a) {\n  int b() {\n  }\n}\ninterface I {\n  default void c() {\n  }\n}\n",
       {1, 2, 3, 2, 1, 1, 2, 1, 2, 1, 0, 1, 2, 1, 0, 1, 2, 1, 0},
       {"void f", " E", " E", "int b", "default void c"}},
      // A list of values is held as its first value; what follows it is
      // judged as after the whole list (a "," inside type arguments is
      // part of the "new" expression, not of the list).
      {"anonymous classes after listed values",
       true,
       "class A {\n  Object[] os = { 1, \"a\", 'b',\n    new Comparator<Map<K, V>>() {\n"
       "      public int compare(Object a, Object b) {\n      }\n    }, 2, 3 };\n"
       "  Object[] ps = { 1, 2, new Runnable() {\n    public void run() {\n    }\n  } };\n}\n",
       {1, 2, 3, 4, 3, 1, 3, 4, 3, 1, 0},
       {"public int compare", "public void run"}},
  };
  // In the last row one line can move the depth by two: "}, 2, 3 };" closes the anonymous class
  // and the array, from 3 to 1, and "Object[] ps = { 1, 2, new Runnable() {" opens both, from 1 to
  // 3.
  for (const Case& c : cases) Check(c);
}

// Lines whose braces balance with a "}" first, and labels, are Middle; the
// precise analysis goes through the same report forms.
TEST(PreciseStructure, ReportThroughTheAnalyser) {
  Options options;
  options.Analysis = AnalysisKind::kPrecise;
  const AnalysisResult r = testing::AnalyseText(
      "// f\nstatic int\nf(void)\n{\n  if (a) {\n  } else {\n  }\n  switch (x) {\n  case 1:\n  "
      "}\n}\n",
      0, options);
  ASSERT_EQ(r.FunctionList, (Lines{"static int f"}));
  const Lines lines = testing::ReportLinesOf(r);
  // Fixed positions are read below, so a wrong count must end the test here.
  ASSERT_EQ(lines.size(), 11u);
  // The anchor ends the line before the header.
  EXPECT_TRUE(lines[0].ends_with("<a name='1f'></a>")) << lines[0];
  // This is "} else {": it closes one block and opens another, so the depth is 2 before and after
  // it.
  EXPECT_NE(lines[5].find("├"), std::string::npos) << lines[5];
  // This is "case 1:", a label inside the switch, which changes no depth.
  EXPECT_NE(lines[8].find("├"), std::string::npos) << lines[8];
  // A header on the first line takes the anchor on its own line.
  const Lines first =
      testing::ReportLinesOf(testing::AnalyseText("int\ng() {\n}\n", false, options));
  EXPECT_TRUE(first[0].ends_with("<a name='1g'></a>")) << first[0];
  const AnalysisResult plain = testing::AnalyseText("int f() {\n  }}\n", true, options);
  // The second line has one brace too many. The first "}" brings the depth from 1 to 0 and the
  // other finds nothing to close, so the line shows 00 and not a negative depth.
  EXPECT_EQ(testing::ReportLinesOf(plain), (Lines{" 00001:01┌--int f() {", " 00002:00└-----}}"}));
}

// A report that may pass the limit is counted before it is made: at its
// exact size, the same lines, anchors and index as under a generous limit.
TEST(PreciseStructure, ASecondPassGivesTheSameReport) {
  // Gives the first function a line before its header, where its anchor can go.
  std::string source = "// functions\n";
  for (int i = 0; i < 40; ++i) {
    // The '{' in the condition is a literal. Counted as a brace, it would leave a block open in
    // every function and the next header would no longer stand at the outer level. The numbered
    // names f0 to f39 make a lost or misplaced entry visible.
    source += "static int\nf" + std::to_string(i) + "(char c)\n{\n  if (c == '{') {\n  }\n}\n";
  }
  auto page = CodePage::Open("UTF-8");
  Options options;
  options.Analysis = AnalysisKind::kPrecise;
  NullFeedback feedback;
  AnalysisResult whole;
  // Charges the same amount for a line end as the size computed below, so the two must be changed
  // together.
  FixedLineCost cost(kLineEndBytes);
  ASSERT_EQ(AnalyseSourceBytes(source, "/x.c", false, options, *page, feedback, whole,
                               kMaxReportBytes, &cost),
            AnalysisOutcome::kAnalysed);
  // Makes sure the first report is a full one; comparing two empty indexes would prove nothing.
  ASSERT_EQ(whole.FunctionList.size(), 40u);
  // The exact size of the report: the bytes of its text plus one line end for each line.
  const size_t size = whole.ReportLines.TextBytes() + kLineEndBytes * whole.ReportLineCount;
  // A fresh result and a fresh cost, so nothing from the first run can stand in for what the
  // second should produce.
  AnalysisResult again;
  FixedLineCost cost_again(kLineEndBytes);
  // The size itself is the limit here, so a report that reaches the limit without passing it must
  // still be made.
  ASSERT_EQ(
      AnalyseSourceBytes(source, "/x.c", false, options, *page, feedback, again, size, &cost_again),
      AnalysisOutcome::kAnalysed);
  EXPECT_EQ(testing::ReportLinesOf(again), testing::ReportLinesOf(whole));
  EXPECT_EQ(again.FunctionList, whole.FunctionList);
}

}  // namespace
}  // namespace brenok
