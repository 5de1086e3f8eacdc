/*
 * Finds the cross-reference facts of a source text by two routes and checks that they agree. One
 * hands the fact finder the lines alone, the other also the tokens kept from the structure pass.
 * Both run that pass first, since its functions are an input, and the results are compared as
 * text.
 */
#include "support/cross_reference_helpers.h"

#include <gtest/gtest.h>

#include "analysis/line_store.h"
#include "analysis/options.h"
#include "analysis/precise_structure.h"
#include "analysis/source_lexer.h"
#include "support/analysis_helpers.h"

namespace brenok::testing {

CrossReferenceFacts FactsOfText(const std::string& source, const std::string& path) {
  const LineStore lines = LinesOfText(source);
  const bool java = path.ends_with(".java");
  PreciseStructure structure;
  AnalyseStructure(lines, java, kDefaultIfdef, structure);
  CrossReferenceFacts facts =
      FindCrossReferenceFacts(lines, java, IsImplementationFile(path), structure.functions);
  // A mismatch fails the calling test without stopping it; the facts found from the lines alone
  // are still returned.
  EXPECT_EQ(FactsDump(FactsFromStructureTokens(source, path)), FactsDump(facts))
      << "the facts from the structure pass's tokens differ for " << path;
  return facts;
}

CrossReferenceFacts FactsFromStructureTokens(const std::string& source, const std::string& path) {
  const LineStore lines = LinesOfText(source);
  const bool java = path.ends_with(".java");
  PreciseStructure structure;
  LexedSource lexed;
  AnalyseStructure(lines, java, kDefaultIfdef, structure, &lexed);
  return FindCrossReferenceFacts(lines, lexed, java, IsImplementationFile(path),
                                 structure.functions);
}

// Entries are written in their stored order, so equal facts in another order give a different
// dump. Enum values and the name of a use appear as numbers.
std::string FactsDump(const CrossReferenceFacts& facts) {
  std::string out;
  for (const Definition& d : facts.definitions) {
    out += "definition " + d.name + " | " + d.header + " | " + std::to_string(d.line) + " " +
           std::to_string(static_cast<int>(d.kind)) + (d.file_local ? " local\n" : "\n");
  }
  for (const std::string& name : facts.names) out += "name " + name + "\n";
  for (const Use& u : facts.uses) {
    out += "use " + std::to_string(u.name) + " " + std::to_string(u.line) + ":" +
           std::to_string(u.column) + " " + std::to_string(static_cast<int>(u.role)) + "\n";
  }
  return out;
}

}  // namespace brenok::testing
