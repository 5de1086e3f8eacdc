#ifndef BRENOK_ANALYSIS_TEXT_RULES_H_
#define BRENOK_ANALYSIS_TEXT_RULES_H_

#include <string>
#include <string_view>
#include <vector>

namespace brenok {

// Small text rules shared by the analysis and the intake.

// Upper case, character by character, never changing the number or the
// positions of the characters: ASCII, Latin-1 and full-width Latin letters.
std::string UpperCase(std::string_view s);

// Splits `s` at every comma; an empty text gives an empty list, two commas
// in a row give an empty entry.
std::vector<std::string> SplitAtCommas(std::string_view s);
// The entries joined with commas.
std::string JoinWithCommas(const std::vector<std::string>& entries);

// True when some entry of `list`, compared exactly as stored, equals the end
// of the upper-cased `path`, as many characters as the entry is long. A
// plain suffix test: no dot is needed, an empty entry matches every path.
bool HasRegisteredExtension(std::string_view path, const std::vector<std::string>& list);

// A function's text cut at its last blank: the return type before it (empty
// when the text holds no blank) and the name after it (the whole text when
// it holds none), neither trimmed. The function index's entries are made
// and read back by this one rule.
struct TypeAndName {
  std::string_view type;
  std::string_view name;
};
TypeAndName SplitTypeAndName(std::string_view text);

}  // namespace brenok

#endif  // BRENOK_ANALYSIS_TEXT_RULES_H_
