#include "support/cross_reference_helpers.h"

#include "analysis/line_store.h"
#include "analysis/options.h"
#include "analysis/precise_structure.h"
#include "support/analysis_helpers.h"

namespace brenok::testing {

CrossReferenceFacts FactsOfText(const std::string& source, const std::string& path) {
  const LineStore lines = LinesOfText(source);
  const bool java = path.ends_with(".java");
  PreciseStructure structure;
  AnalyseStructure(lines, java, kDefaultIfdef, structure);
  return FindCrossReferenceFacts(lines, java, IsImplementationFile(path), structure.functions);
}

}  // namespace brenok::testing
