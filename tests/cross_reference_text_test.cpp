/*
 * Checks that facts taken from a small C source survive being written as text and read back, and
 * that shortened, altered or forged text is refused or gives uses that still point into the name
 * table. Both tests serialise the facts of one shared source, and a field-by-field comparison
 * decides whether two sets agree.
 */
#include "analysis/cross_reference_text.h"

#include <gtest/gtest.h>

#include <string>

#include "support/cross_reference_helpers.h"

namespace brenok {
namespace {

bool Same(const CrossReferenceFacts& a, const CrossReferenceFacts& b) {
  // Equal sizes are settled first, so one index is valid on both sides in the loops below.
  if (a.names != b.names || a.definitions.size() != b.definitions.size() ||
      a.uses.size() != b.uses.size()) {
    return false;
  }
  for (size_t i = 0; i < a.definitions.size(); ++i) {
    const Definition& x = a.definitions[i];
    const Definition& y = b.definitions[i];
    if (x.name != y.name || x.header != y.header || x.line != y.line || x.kind != y.kind ||
        x.file_local != y.file_local) {
      return false;
    }
  }
  for (size_t i = 0; i < a.uses.size(); ++i) {
    const Use& x = a.uses[i];
    const Use& y = b.uses[i];
    if (x.name != y.name || x.line != y.line || x.column != y.column || x.role != y.role) {
      return false;
    }
  }
  return true;
}

const char kSource[] =
    "#define MAX(a, b) ((a) > (b) ? (a) : (b))\n"
    "typedef struct Ωmega { int v; } Omega_t;\n"
    "static int init(struct Ωmega *o) {\n"
    "  return MAX(o->v, 1) + $dollar;\n"
    "}\n";

TEST(CrossReferenceText, RoundTrip) {
  const CrossReferenceFacts facts = testing::FactsOfText(kSource, "a.c");
  // A fixed count shows that there is something to compare; two empty sets would agree as well.
  ASSERT_EQ(facts.definitions.size(), 4u);
  const std::string text = SerialiseFacts(facts);
  EXPECT_EQ(text.find('\n'), std::string::npos);
  CrossReferenceFacts back;
  ASSERT_TRUE(ReadFacts(text, back));
  EXPECT_TRUE(Same(facts, back));
  // `back` still holds the first reading here, so the empty lists below show that reading replaces
  // old contents.
  ASSERT_TRUE(ReadFacts(SerialiseFacts({}), back));
  EXPECT_TRUE(back.uses.empty() && back.definitions.empty());
}

// Every cut, every changed byte and a few forged counts read as false or
// as other facts, never out of bounds (the sanitiser builds check that).
TEST(CrossReferenceText, DamagedInput) {
  const std::string text = SerialiseFacts(testing::FactsOfText(kSource, "a.c"));
  CrossReferenceFacts facts;
  for (size_t cut = 0; cut < text.size(); ++cut) {
    EXPECT_FALSE(ReadFacts(text.substr(0, cut), facts)) << cut;
    EXPECT_TRUE(facts.uses.empty() && facts.names.empty() && facts.definitions.empty());
  }
  for (size_t at = 0; at < text.size(); ++at) {
    for (const char c : {'9', ':', ',', 'x', '\0'}) {
      std::string damaged = text;
      // The new byte may equal the old one or still give valid text, so success is allowed; each
      // use must then index an existing name.
      damaged[at] = c;
      if (ReadFacts(damaged, facts)) {
        for (const Use& use : facts.uses) ASSERT_LT(use.name, facts.names.size());
      }
    }
  }
  for (const char* forged : {"x1 99999999999999 0 0 ", "x1 0 1 1 5:a;0,0,0,0;",
                             "x1 0 0 1 0,4294967295,0,0;", "x2 0 0 0 ", ""}) {
    EXPECT_FALSE(ReadFacts(forged, facts)) << forged;
  }
}

}  // namespace
}  // namespace brenok
