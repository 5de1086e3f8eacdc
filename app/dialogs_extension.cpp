#include "app/dialogs_extension.h"

#include "analysis/text_rules.h"
#include "app/settings.h"
#include "platform/ascii_text.h"

namespace brenok {

namespace {

// The stored form of a list: the entries joined with commas, except that
// entries before the first non-empty one are dropped (the text so far
// being empty, an entry replaces it rather than following a comma).
std::string StoredText(const std::vector<std::string>& entries) {
  std::string text;
  for (const std::string& entry : entries) {
    if (text.empty()) {
      text = entry;
    } else {
      text += ',';
      text += entry;
    }
  }
  return text;
}

}  // namespace

ExtensionDialog::ExtensionDialog(Options& options, SettingsStore& settings)
    : options_(options), settings_(settings), lists_{options.C, options.JAVA} {
  for (int language : {kC, kJava}) selected_[language] = lists_[language].empty() ? -1 : 0;
}

void ExtensionDialog::Select(Language language, int position) {
  if (!list_enabled(language)) return;
  if (position < 0 || position >= static_cast<int>(lists_[language].size())) return;
  selected_[language] = position;
}

void ExtensionDialog::Add() {
  if (TrimBlanks(text_).empty()) return;
  std::vector<std::string>& list = lists_[language_];
  list.push_back(UpperCase(text_));
  selected_[language_] = static_cast<int>(list.size()) - 1;
  text_.clear();
}

std::optional<std::string> ExtensionDialog::DeleteSelected() {
  const int protected_count = language_ == kC ? 2 : 1;
  const int position = selected_[language_];
  if (position < protected_count) {
    return std::string(language_ == kC ? kCannotDeleteCMessage : kCannotDeleteJavaMessage);
  }
  std::vector<std::string>& list = lists_[language_];
  list.erase(list.begin() + position);
  selected_[language_] = static_cast<int>(list.size()) - 1;
  return std::nullopt;
}

void ExtensionDialog::Ok() {
  const std::string c_text = StoredText(lists_[kC]);
  const std::string java_text = StoredText(lists_[kJava]);
  WriteSetting(settings_, kSectionExtension, kKeyC, c_text);
  WriteSetting(settings_, kSectionExtension, kKeyJava, java_text);
  // Options hold what the next start reads back from the stored text.
  options_.C = SplitAtCommas(c_text);
  options_.JAVA = SplitAtCommas(java_text);
  closed_ = true;
}

}  // namespace brenok
