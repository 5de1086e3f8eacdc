/*
 * Checks which definitions and uses are drawn from C, C++ and Java sources, and how definitions
 * are shown as headers. DefinitionsOf and UsesOf flatten the facts to short strings, so the tables
 * can state the expected results as text. A use holds an index into the facts' name table, where
 * each distinct name stands once, and has to be read together with it. Facts come either from
 * lexing the text (FactsOfText) or from tokens the structure pass kept (FactsFromStructureTokens),
 * and one test holds the two to the same result.
 */
#include "analysis/cross_reference_facts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/cross_reference_helpers.h"
#include "support/golden_file.h"

namespace brenok {
namespace {

using Strings = std::vector<std::string>;
using testing::FactsFromStructureTokens;
using testing::FactsOfText;

// "kind name line [local]": f function, m macro, t type, d typedef.
Strings DefinitionsOf(const CrossReferenceFacts& facts) {
  Strings out;
  for (const Definition& d : facts.definitions) {
    // The enum's value picks the letter, so "fmtd" must follow the order of the enumerators:
    // function, macro, type, typedef. A new or moved kind needs the same change here.
    const char kind = "fmtd"[static_cast<int>(d.kind)];
    out.push_back(std::string(1, kind) + " " + d.name + " " + std::to_string(d.line + 1) +
                  (d.file_local ? " local" : ""));
  }
  return out;
}

// "name@line:column": "name(" for a call, ".name" for a member, ":name" for
// a type.
Strings UsesOf(const CrossReferenceFacts& facts) {
  Strings out;
  for (const Use& u : facts.uses) {
    const std::string role = u.role == UseRole::kMember ? "." : u.role == UseRole::kType ? ":" : "";
    // Lines are stored from 0 and shown from 1, but columns stay from 0 and count bytes. In the
    // Java row the x of record P is the 53rd character, at offset 52, yet is expected at 53
    // because the Ω before it takes two bytes in UTF-8.
    out.push_back(role + facts.names[u.name] + (u.role == UseRole::kCall ? "(" : "") + "@" +
                  std::to_string(u.line + 1) + ":" + std::to_string(u.column));
  }
  return out;
}

// The path matters as much as the source: a static function is local in a.c but not in a.h, and a
// macro is local in m.c but not in m.h.
struct Case {
  const char* what;
  const char* path;
  const char* source;
  Strings definitions;
  Strings uses;
};

TEST(CrossReferenceFacts, DefinitionsAndUses) {
  // A name is no use at its own definition, though parameter names of functions are uses. A name
  // has one role: in C, p->open(p) yields the member .open and not a call, while in Java
  // list.size() yields the call size(. A prototype defines nothing, so next in "struct rq
  // *next(struct rq *r);" is listed like a call.
  const Case cases[] = {
      {"comments, strings and character literals hold no uses",
       "a.c",
       "int f(void) { /* g() */ return h(\"k()\", 'x');\n} // m()\n",
       {"f f 1"},
       {"h(@1:31"}},
      {"static functions are local in a source file, not in a header",
       "a.c",
       "static int init(void) {\n}\nint main(void) { return init();\n}\n",
       {"f init 1 local", "f main 3"},
       {"init(@3:24"}},
      {"functions on one line, which the index leaves out, are definitions too",
       "a.c",
       "static void noop(int d) { }\nint get(void) { noop(1); return 0; }\n",
       {"f noop 1 local", "f get 2"},
       {"d@1:21", "noop(@2:16"}},
      {"a static function of a header stays visible",
       "a.h",
       "static inline int twice(int x) { return x + x;\n}\n",
       {"f twice 1"},
       {"x@1:28", "x@1:40", "x@1:44"}},
      {"members after . and -> and designated initialisers",
       "a.c",
       "struct ops o = { .open = foo_open };\nvoid g(struct ops *p) { p->open(p); o.close();\n}\n",
       {"f g 2"},
       {":ops@1:7", "o@1:11", ".open@1:18", "foo_open@1:25", ":ops@2:14", "p@2:19", "p@2:24",
        ".open@2:27", "p@2:32", "o@2:36", ".close@2:38"}},
      {"macros in every branch, their uses on directive lines, parameters left out",
       "m.h",
       "#ifdef CONFIG_A\n#define LIMIT(a, b) ((a) < (b) ? BASE : (b)->x)\n#else\n"
       "# define LIMIT 4 /* OTHER */\n#endif\n#if defined(X) && Y\n#include \"z.h\"\n#endif\n",
       {"m LIMIT 2", "m LIMIT 4"},
       {"CONFIG_A@1:7", "BASE@2:33", ".x@2:45", "X@6:12", "Y@6:18"}},
      {"a macro body over continued lines",
       "m.c",
       "#define SWAP(a, \\\n  b) do { \\\n  tmp = a; } while (0)\nint t;\n",
       {"m SWAP 1 local"},
       {"tmp@3:2", "t@4:4"}},
      {"types with a body, tags of declarations are uses",
       "t.cpp",
       "struct rq { int n; };\nstruct rq *next(struct rq *r);\nenum class Colour : int { kRed };\n"
       "template <class T> class __attribute__((aligned(8))) Box final : public Base<T> {};\n"
       "union { int i; } u;\nstruct False : std::integral_constant<int, 0> {};\n",
       {"t rq 1 local", "t Colour 3 local", "t Box 4 local", "t False 6 local"},
       {"n@1:16", ":rq@2:7", "next(@2:11", ":rq@2:23", "r@2:27", "kRed@3:26", ":T@4:16",
        ":__attribute__@4:25", "aligned(@4:40", "final@4:57", "Base@4:72", "T@4:77", "i@5:12",
        "u@5:17", "std@6:15", "integral_constant@6:20"}},
      {"typedef names of every declarator, function pointers and using",
       "t.h",
       "typedef struct node { int v; } node_t, *node_p;\ntypedef int (*cmp_fn)(int a, int b);\n"
       "typedef unsigned long word[2];\nusing Size = unsigned;\n",
       {"t node 1", "d node_t 1", "d node_p 1", "d cmp_fn 2", "d word 3", "d Size 4"},
       {"v@1:26", "a@2:26", "b@2:33"}},
      {"Java: types nested, calls after a dot, any other name a type's",
       "A.java",
       "class Outer$Inner { interface Ωmega {} record P(int x) {}\n"
       "  int size() { return list.size() + java.util.Map.Entry.count;\n} }\n",
       {"t Outer$Inner 1", "t Ωmega 1", "t P 1", "f size 2"},
       {":x@1:53", ":list@2:22", "size(@2:27", ":java@2:36", ":util@2:41", ":Map@2:46",
        ":Entry@2:50", ":count@2:56"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CrossReferenceFacts facts = FactsOfText(c.source, c.path);
    EXPECT_EQ(DefinitionsOf(facts), c.definitions);
    EXPECT_EQ(UsesOf(facts), c.uses);
  }
}

// Headers as titles and lists show them: a function's entry with its
// parameters, blanks, comments and line ends folded to one blank.
TEST(CrossReferenceFacts, HeadersCarryTheParameters) {
  struct HeaderCase {
    const char* what;
    const char* path;
    // A std::string, unlike the source in Case, because one row's text is built at run time.
    std::string source;
    Strings headers;
  };
  // Sixty parameters make a header of 598 characters: 9 for "int many(", 10 x 7 and 50 x 8 for the
  // parameters, 59 x 2 for the separators and 1 for the closing bracket.
  const std::string many = [] {
    std::string text = "int many(";
    for (int i = 0; i < 60; ++i)
      text += (i > 0 ? ", " : "") + std::string("long p") + std::to_string(i);
    return text + ") {\n}\n";
  }();
  // Expected headers keep static but drop constructor initialisers, a trailing const and template
  // arguments, so "template <> int f<int>(int v)" becomes "int f(int v)". In the last row rfind
  // takes the last blank at or before kHeaderLimit; that blank is dropped too, and the three-byte
  // ellipsis comes on top of the limit.
  const HeaderCase cases[] = {
      {"parameters over lines, with comments and tabs",
       "acct.c",
       "void\tacct_collect(long  exitcode, /* why */\n\t\tint group_dead )\n{\n}\n",
       {"void acct_collect(long exitcode, int group_dead)"}},
      {"a one-line function, a pointer to function parameter, no return type",
       "a.cpp",
       "static int noop(int (*fn)(void)) { return 0; }\nFoo::Foo() : x_(0) {\n}\n",
       {"static int noop(int (*fn)(void))", "Foo::Foo()"}},
      {"operators, destructors and specialisations",
       "b.cpp",
       "bool A::operator()(int a) const {\n}\nA::~A() {\n}\ntemplate <> int f<int>(int v) {\n}\n",
       {"bool A::operator()(int a)", "A::~A()", "int f(int v)"}},
      {"Java methods and constructors",
       "P.java",
       "class P {\n  public static int max(int a,\n      int b) {\n  }\n  P(String s) {\n  }\n}\n",
       {"class P", "public static int max(int a, int b)", "P(String s)"}},
      {"macros: the list as the line shows it, closed where it goes on",
       "m.h",
       "#define  MAX(a,\tb)  ((a) > (b))\n#define SWAP(a, \\\n  b) x\n#define ONE 1\n",
       {"#define MAX(a, b)", "#define SWAP(a, \xE2\x80\xA6)", "#define ONE"}},
      {"a monster header is cut at a blank near the limit",
       "c.c",
       many,
       {many.substr(0, many.rfind(' ', kHeaderLimit)) + "\xE2\x80\xA6"}},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.what);
    Strings headers;
    for (const Definition& d : FactsOfText(c.source, c.path).definitions)
      headers.push_back(d.header);
    EXPECT_EQ(headers, c.headers);
  }
}

// A line of 100,000 names and a name of 10,000 characters: every use kept,
// each distinct name once.
TEST(CrossReferenceFacts, LongLinesAndNames) {
  std::string line = "int f(void) { return ";
  for (int i = 0; i < 100000; ++i) line += "a" + std::to_string(i % 100) + " + ";
  const std::string longest(10000, 'n');
  line += longest + ";\n}\n#define " + longest + " 1\n";
  const CrossReferenceFacts facts = FactsOfText(line, "a.c");
  // The loop gives 100,000 uses and the long name one more. The names being defined, f and the
  // macro, add none.
  EXPECT_EQ(facts.uses.size(), 100001u);
  // The macro has the same name as the last use, so it adds no entry of its own.
  EXPECT_EQ(facts.names.size(), 102u);  // a0..a99, the long name, f
  ASSERT_EQ(facts.definitions.size(), 2u);
  EXPECT_EQ(facts.definitions[1].name, longest);
}

// A project run draws the facts from the tokens the structure pass kept:
// they are those of the lines lexed again, for the golden tree's sources
// and for lines the structure pass leaves out (an excluded branch, a
// directive, a comment or literal over lines).
TEST(CrossReferenceFacts, StructureTokensGiveTheSameFacts) {
  const std::filesystem::path tree = testing::TestDataPath("xref/tree");
  // These rows put calls where a wrongly kept or lost token would show: b() and d(1) in opposite
  // branches of one #ifdef, h() in a comment within a macro body, k() and m() in string literals,
  // and p() in a Java text block.
  std::vector<std::pair<std::string, std::string>> sources = {
      {"ifdef.c",
       "#ifdef WIN32\nstatic int a(void) { return b(); }\n#else\nint c(void) {\n"
       "  return d(1);\n}\n#endif\n#define E(x) \\\n  f(x) /* g\n h() */\n"
       "#ifndef WIN32\nint i(void) { return j(); }\n#endif\n"},
      {"lit.cpp", "auto s = R\"x(k() {)x\" \"l\\\nm()\";\nint n() { return o(); }\n"},
      {"T.java",
       "class T {\n  String s = \"\"\"\n    p() {\n    \"\"\";\n  void q() { r(); }\n}\n"},
  };
  for (const auto& entry : std::filesystem::recursive_directory_iterator(tree)) {
    if (!entry.is_regular_file()) continue;
    // generic_string gives forward slashes on every platform, which the test data name built from
    // it below relies on.
    const std::string path = std::filesystem::relative(entry.path(), tree).generic_string();
    sources.emplace_back(path, testing::ReadTestData("xref/tree/" + path));
  }
  // Three sources are written above, so at least five must come from the tree. Without this an
  // emptied tree would pass almost unchecked.
  ASSERT_GE(sources.size(), 8u);
  for (const auto& [path, source] : sources) {
    SCOPED_TRACE(path);
    const CrossReferenceFacts facts = FactsFromStructureTokens(source, path);
    // Two empty dumps would be equal, so each source must first prove that it yields something to
    // compare.
    EXPECT_FALSE(facts.definitions.empty());
    EXPECT_EQ(testing::FactsDump(facts), testing::FactsDump(FactsOfText(source, path)));
  }
}

TEST(CrossReferenceFacts, ImplementationFiles) {
  for (const char* path : {"a.c", "dir.h/b.cpp", "x.CC", "y.cxx"}) {
    EXPECT_TRUE(IsImplementationFile(path)) << path;
  }
  // In d.c/e the dot belongs to the folder, so the file has no extension, just like noext. Java
  // sources are refused too, in line with the Java row above, where no definition is local.
  for (const char* path : {"a.h", "b.hpp", "c.java", "d.c/e", "noext"}) {
    EXPECT_FALSE(IsImplementationFile(path)) << path;
  }
}

}  // namespace
}  // namespace brenok
