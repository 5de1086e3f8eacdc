#ifndef BRENOK_ANALYSIS_FUNCTION_ANCHOR_H_
#define BRENOK_ANALYSIS_FUNCTION_ANCHOR_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace brenok {

// The anchor an HTML report places for each function of its index, and
// the links that lead to it: one syntax, written and read only here.

// The anchor's name for function `number` (from 1) of the index called
// `name`: the number followed by the name ("12acct_collect"), unescaped.
std::string FunctionAnchorName(size_t number, std::string_view name);

// Appends the anchor "<a name='" + FunctionAnchorName + "'></a>" to `out`,
// the name escaped for the quoted attribute as links to it are.
void AppendFunctionAnchor(size_t number, std::string_view name, std::string& out);

// The number of the first anchor in `line` at or after byte `at`, and
// `at` moved past its start; 0 when there is none more (`at` then npos).
// Anchors numbered 0 or with more than 9 digits, which no index reaches,
// are passed over.
size_t NextFunctionAnchor(std::string_view line, size_t& at);

}  // namespace brenok

#endif  // BRENOK_ANALYSIS_FUNCTION_ANCHOR_H_
