#ifndef BRENOK_ANALYSIS_CROSS_REFERENCE_TEXT_H_
#define BRENOK_ANALYSIS_CROSS_REFERENCE_TEXT_H_

#include <string>
#include <string_view>

#include "analysis/cross_reference_facts.h"

namespace brenok {

// A compact form of one file's facts on one line of text, for a manifest:
// "x1 " and the counts, then every definition, name and use. Strings are
// written as their length, ":" and their bytes; a use's line as the
// difference from the use before it.
std::string SerialiseFacts(const CrossReferenceFacts& facts);

// Reads what SerialiseFacts wrote into `facts`. Damaged or foreign text
// gives false and leaves `facts` empty; it never reads out of bounds nor
// reserves more than the size of `text` justifies.
bool ReadFacts(std::string_view text, CrossReferenceFacts& facts);

}  // namespace brenok

#endif  // BRENOK_ANALYSIS_CROSS_REFERENCE_TEXT_H_
