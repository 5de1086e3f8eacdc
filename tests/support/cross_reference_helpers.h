#ifndef BRENOK_TESTS_SUPPORT_CROSS_REFERENCE_HELPERS_H_
#define BRENOK_TESTS_SUPPORT_CROSS_REFERENCE_HELPERS_H_

#include <string>

#include "analysis/cross_reference_facts.h"

namespace brenok::testing {

// The facts of `source` as the file `path`: Java for ".java", file-local
// definitions for a C or C++ source file. FindCrossReferenceFacts lexes
// the lines again for them; every call also expects the facts a project
// run draws from the tokens the structure pass kept to be the same, so
// that each source a test gives here checks both.
CrossReferenceFacts FactsOfText(const std::string& source, const std::string& path);

// The facts of `source` as the file `path` from the tokens the structure
// pass kept, as a project run takes them.
CrossReferenceFacts FactsFromStructureTokens(const std::string& source, const std::string& path);

// Every field of `facts`, a line for each definition, name and use: two
// sets of facts are the same when these are.
std::string FactsDump(const CrossReferenceFacts& facts);

}  // namespace brenok::testing

#endif  // BRENOK_TESTS_SUPPORT_CROSS_REFERENCE_HELPERS_H_
