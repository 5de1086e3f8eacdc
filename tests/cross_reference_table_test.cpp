/*
 * Checks which definitions each use of a name leads to, and which uses a definition is reached
 * from. Most tests turn small source texts into facts, build one table over all files and read the
 * results back as path and line strings; the last one fills the facts by hand to reach a large
 * size. A use is resolved to the number of a list of definitions, and uses with the same targets
 * can share that list. Files, definitions and uses are addressed by their index, so the order of
 * the sources in a test matters.
 */
#include "project/cross_reference_table.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/cross_reference_helpers.h"

namespace brenok {
namespace {

using Strings = std::vector<std::string>;

// Owns the facts of a few sources and the table built from them. A file's position in the
// constructor's argument is its index in paths, in facts and in every reference.
struct Project {
  explicit Project(std::vector<std::pair<std::string, std::string>> sources) {
    for (const auto& [path, source] : sources) {
      paths.push_back(path);
      facts.push_back(testing::FactsOfText(source, path));
    }
    // Pointers are taken only after the last file is added: a push_back that makes facts grow
    // moves its elements and would leave earlier pointers dangling.
    std::vector<const CrossReferenceFacts*> pointers;
    for (const CrossReferenceFacts& f : facts) pointers.push_back(&f);
    table = std::make_unique<CrossReferenceTable>(std::move(pointers));
  }

  // Lines are counted from 0 in the facts and from 1 in the expected strings.
  std::string Where(DefinitionRef ref) const {
    return paths[ref.file] + ":" + std::to_string(table->Get(ref).line + 1);
  }

  // "file:line name -> file:line file:line" for every use that leads somewhere.
  Strings Links() const {
    Strings out;
    for (uint32_t f = 0; f < facts.size(); ++f) {
      for (uint32_t u = 0; u < facts[f].uses.size(); ++u) {
        const uint32_t list = table->TargetList({f, u});
        // A use without a target adds no string, so the exact comparison in the tests also proves
        // that nothing else was linked.
        if (list == CrossReferenceTable::kNowhere) continue;
        const Use& use = facts[f].uses[u];
        std::string link =
            paths[f] + ":" + std::to_string(use.line + 1) + " " + facts[f].names[use.name] + " ->";
        // Definitions are written in the order the list holds them, which makes that order part of
        // the expectation, as in x.h:2 before x.h:4 for LOCK.
        for (const DefinitionRef& ref : table->Definitions(list)) link += " " + Where(ref);
        out.push_back(link);
      }
    }
    return out;
  }

  std::vector<std::string> paths;
  std::vector<CrossReferenceFacts> facts;
  // Declared after facts, so it is destroyed before the facts it was built from.
  std::unique_ptr<CrossReferenceTable> table;
};

struct Case {
  const char* what;
  std::vector<std::pair<std::string, std::string>> files;
  // The expected strings, by file in the order given and then by use within the file.
  Strings links;
};

TEST(CrossReferenceTable, WhereUsesLead) {
  const Case cases[] = {
      {"a file's own static function wins; another file's static is not visible",
       {{"a.c", "static int init(void) {\n}\nint a(void) { return init();\n}\n"},
        {"b.c", "static int init(void) {\n}\nint b(void) { return init() + a();\n}\n"},
        {"c.c", "int c(void) { return init();\n}\n"}},
       {"a.c:3 init -> a.c:1", "b.c:3 init -> b.c:1", "b.c:3 a -> a.c:3"}},
      {"several visible definitions make a list; a header's macro and static inline are seen",
       {{"x.h",
         "#ifdef A\n#define LOCK(m) lock(m)\n#else\n#define LOCK(m)\n#endif\n"
         "static inline void lock(int m) { (void)m;\n}\n"},
        {"y.c", "void f(int m) { LOCK(m);\n}\n"}},
       {"x.h:2 lock -> x.h:6", "y.c:1 LOCK -> x.h:2 x.h:4"}},
      {"members lead only to macros; types after struct; a function before a type",
       {{"s.h", "struct stat {\n  int size;\n};\n#define len size\n"},
        {"t.c", "int stat(const char *p, struct stat *s) {\n  return s->len + s->stat;\n}\n"},
        {"u.c", "int g(struct stat *s) { return stat(0, s) + s->len;\n}\n"}},
       {"t.c:1 stat -> s.h:1", "t.c:2 len -> s.h:4", "u.c:1 stat -> s.h:1", "u.c:1 stat -> t.c:1",
        "u.c:1 len -> s.h:4"}},
      {"a name after struct means a type, else a macro standing for one",
       {{"w.c",
         "#define MUTEX mutex\nstruct mutex {\n  int n;\n};\n"
         "int f(struct MUTEX *m, struct mutex *n);\n"}},
       {"w.c:1 mutex -> w.c:2", "w.c:5 MUTEX -> w.c:1", "w.c:5 mutex -> w.c:2"}},
      {"a call leads to a constructor, any other use of the name to its class",
       {{"box.h", "class Box {\n public:\n  Box(int n) {\n  }\n};\n"},
        {"use.cpp", "Box make() { return Box(1);\n}\n"},
        {"V.java",
         "class V {\n  V(int value) {\n  }\n  int value() {\n    return value(V.value);\n  "
         "}\n}\n"}},
       {"use.cpp:1 Box -> box.h:1", "use.cpp:1 Box -> box.h:3", "V.java:5 value -> V.java:4",
        "V.java:5 V -> V.java:1"}},
      {"macros and types of a source file stay in it",
       {{"p.c", "#define N 4\nstruct q {\n  int v;\n};\n"},
        {"r.c", "int a[N]; struct q *x;\n"},
        {"p2.c", "int b[N];\n#define N 5\n"}},
       {"p2.c:1 N -> p2.c:2"}},
      {"Java by name: calls after a dot, type names after a dot",
       {{"A.java", "class A {\n  int size() {\n    return 0;\n  }\n  static class Entry {}\n}\n"},
        {"B.java",
         "class B {\n  int size() {\n    return 1;\n  }\n  int g(A a) {\n"
         "    return a.size() + size() + A.Entry.hashCode();\n  }\n}\n"}},
       {"B.java:5 A -> A.java:1", "B.java:6 size -> B.java:2", "B.java:6 size -> B.java:2",
        "B.java:6 A -> A.java:1", "B.java:6 Entry -> A.java:5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Project(c.files).Links(), c.links);
  }
}

// A definition's uses: grouped by file, in source order, from every list
// that holds it.
TEST(CrossReferenceTable, UsesOfADefinition) {
  const Project project(
      {{"lib.c", "int put(int x) {\n  return x;\n}\nint k(void) { return put(1);\n}\n"},
       {"m.c", "int main(void) {\n  put(2);\n  return put(3);\n}\n"},
       {"n.c", "static int put(int x) {\n  return x;\n}\nint j = put(4);\n"}});
  // File 0, definition 0: put in lib.c.
  const DefinitionRef put{0, 0};
  ASSERT_EQ(project.table->Get(put).name, "put");
  Strings uses;
  for (const UseRef& ref : project.table->UsesOf(put)) {
    uses.push_back(project.paths[ref.file] + ":" +
                   std::to_string(project.table->Get(ref).line + 1));
  }
  EXPECT_EQ(uses, (Strings{"lib.c:4", "m.c:2", "m.c:3"}));
  EXPECT_EQ(project.table->ListsOf(put).size(), 2u);  // its own file's list and the visible one
  // The static put of n.c, reached only by the call in its own file.
  EXPECT_EQ(project.table->UsesOf({2, 0}).size(), 1u);
}

// 50,000 definitions of one name and as many uses share one list.
TEST(CrossReferenceTable, OneListForManyDefinitions) {
  // The facts are made by hand, without any source text. The defining file is 0 and the using file
  // 1 in the table, and both must stay alive while it is used.
  CrossReferenceFacts defining;
  for (uint32_t i = 0; i < 50000; ++i) {
    defining.definitions.push_back({"size", "int size", i, DefinitionKind::kFunction, false});
  }
  CrossReferenceFacts using_;
  // A use holds an index into its own file's names: 0 is size, 1 the name with a letter outside
  // ASCII and a dollar sign.
  using_.names = {"size", "Ωmega$1"};
  for (uint32_t i = 0; i < 50000; ++i) using_.uses.push_back({0, i, 0, UseRole::kName});
  using_.uses.push_back({1, 50000, 0, UseRole::kName});
  defining.definitions.push_back({"Ωmega$1", "class Ωmega$1", 9, DefinitionKind::kType, false});
  const CrossReferenceTable table({&defining, &using_});
  const uint32_t list = table.TargetList({1, 0});
  EXPECT_EQ(table.Definitions(list).size(), 50000u);
  // The first and the last use of size give the same list number, so the 50,000 targets are not
  // repeated for each use.
  EXPECT_EQ(table.TargetList({1, 49999}), list);
  EXPECT_EQ(table.UsesOfList(list).size(), 50000u);
  const uint32_t omega = table.TargetList({1, 50000});
  // Checked with ASSERT because the next line uses the number as a list. That list starts with
  // definition 50000 of file 0, the one added after the 50,000 of size.
  ASSERT_NE(omega, CrossReferenceTable::kNowhere);
  EXPECT_EQ(table.Definitions(omega)[0], (DefinitionRef{0, 50000}));
}

}  // namespace
}  // namespace brenok
