#ifndef BRENOK_TESTS_SUPPORT_CROSS_REFERENCE_HELPERS_H_
#define BRENOK_TESTS_SUPPORT_CROSS_REFERENCE_HELPERS_H_

#include <string>

#include "analysis/cross_reference_facts.h"

namespace brenok::testing {

// The facts of `source` as the file `path`: Java for ".java", file-local
// definitions for a C or C++ source file.
CrossReferenceFacts FactsOfText(const std::string& source, const std::string& path);

}  // namespace brenok::testing

#endif  // BRENOK_TESTS_SUPPORT_CROSS_REFERENCE_HELPERS_H_
