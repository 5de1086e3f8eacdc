/*
 * Converts between the texts of the settings store and the typed Options record. LoadOptions fills
 * the whole record at the start, replacing missing or unusable texts with defaults, and
 * SaveOptionsOnExit writes back the values that belong to the closing. The number readers report
 * no errors: they take the leading number of a text and fall back to 0 or a limit. Writer and
 * reader must agree on the texts, such as BoolText's "TRUE", which ReadBool compares exactly.
 */
#include "app/settings.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "analysis/text_rules.h"
#include "platform/ascii_text.h"
#include "report/output_targets.h"

namespace brenok {
namespace {

// The leading part of `text` that forms a number: blanks, a sign, digits and,
// when `fraction`, a decimal point with more digits.
std::string_view NumberPrefix(std::string_view text, bool fraction) {
  // Gives "-12" for "  -12px". The result may be empty or a bare sign, as for "abc" or "-"; the
  // callers turn both into 0. It is a view into `text` and lives no longer than that.
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  auto digits = [&] {
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  };
  digits();
  // An exponent is not taken, so "1e3" gives "1".
  if (fraction && i < text.size() && text[i] == '.') {
    ++i;
    digits();
  }
  return text.substr(start, i - start);
}

bool ReadBool(SettingsStore& store, const char* key) {
  // The comparison is exact: "true", "1" and an empty text all count as false.
  return ReadSetting(store, kSectionOption, key) == "TRUE";
}

}  // namespace

std::string ReadSetting(SettingsStore& store, std::string_view section, std::string_view key) {
  return store.Read(std::string(section), std::string(key));
}

void WriteSetting(SettingsStore& store, std::string_view section, std::string_view key,
                  std::string_view value) {
  store.Write(std::string(section), std::string(key), std::string(value));
}

std::string_view BoolText(bool value) { return value ? "TRUE" : "FALSE"; }

int LeadingInteger(std::string_view text) {
  std::string_view number = NumberPrefix(text, false);
  // from_chars accepts a leading '-' but not a '+', so the plus sign has to go first.
  if (!number.empty() && number.front() == '+') number.remove_prefix(1);
  long long value = 0;
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  (void)end;
  // Reached when the digits do not fit even a long long; `value` is then not set, so the sign in
  // the text chooses the limit.
  if (error == std::errc::result_out_of_range) {
    return number.starts_with('-') ? INT32_MIN : INT32_MAX;
  }
  if (error != std::errc()) return 0;
  // A number such as 3000000000 fits a long long but not an int, and becomes 2147483647.
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int>(value);
}

float LeadingNumber(std::string_view text) {
  std::string_view number = NumberPrefix(text, true);
  if (!number.empty() && number.front() == '+') number.remove_prefix(1);
  float value = 0;
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  (void)end;
  // Unlike LeadingInteger, a number out of range gives 0 here, not the nearest limit.
  if (error != std::errc() || !std::isfinite(value)) return 0;
  return value;
}

// Fixed notation matters because LeadingNumber stops at an exponent. Without a precision, to_chars
// gives the shortest digits that read back as the same float, so 1500.5 becomes "1500.5".
std::string TwipsText(float value) {
  char buffer[64];
  auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (error != std::errc()) return "0";
  std::string text(buffer, end);
  return text == "-0" ? "0" : text;
}

bool IsTabItem(int tab) { return tab == 1 || tab == 2 || tab == 4; }

void LoadOptions(SettingsStore& store, Options& options) {
  // Every key comes from one reading of the file.
  SettingsReadBatch reads(store);
  // The C list decides for both languages: when it is empty, the Java list is replaced by its
  // default too, without being read.
  const std::string c = ReadSetting(store, kSectionExtension, kKeyC);
  if (c.empty()) {
    // The lists are those written, whether or not the writes reached the
    // file: a settings file that cannot be read or written leaves the
    // defaults in force, never lists that accept nothing.
    WriteSetting(store, kSectionExtension, kKeyC, kDefaultCExtensions);
    WriteSetting(store, kSectionExtension, kKeyJava, kDefaultJavaExtensions);
    options.C = SplitAtCommas(kDefaultCExtensions);
    options.JAVA = SplitAtCommas(kDefaultJavaExtensions);
  } else {
    options.C = SplitAtCommas(c);
    options.JAVA = SplitAtCommas(ReadSetting(store, kSectionExtension, kKeyJava));
  }

  options.IEPath = ReadSetting(store, kSectionOption, kKeyIEPath);
  options.OutputPath = ReadSetting(store, kSectionOption, kKeyOutputPath);
  options.Ifdef = ReadSetting(store, kSectionOption, kKeyIfdef);
  // The default is put into the record only; it reaches the store when SaveOptionsOnExit or the
  // menu writes it.
  if (options.Ifdef.empty()) options.Ifdef = kDefaultIfdef;
  options.Out =
      TargetOfSetting(ReadSetting(store, kSectionOption, kKeyOut)).value_or(OutputTarget::TEXT);

  // Only the items' own texts carry a mark: "04" is a tab of 4 without one.
  const std::string tab = ReadSetting(store, kSectionOption, kKeyTab);
  // The number is not limited to the menu's sizes: "8" gives 8 and "abc" gives 0, both without a
  // mark.
  options.Tab = tab.empty() ? 2 : LeadingInteger(tab);
  options.TabMarked = tab.empty() || tab == "1" || tab == "2" || tab == "4";
  options.CRLF = LeadingInteger(ReadSetting(store, kSectionOption, kKeyCRLF));

  options.Comment = ReadBool(store, kKeyComment);
  options.Frame = ReadBool(store, kKeyFrame);
  options.LSort = ReadBool(store, kKeyLSort);

  options.Left = LeadingNumber(ReadSetting(store, kSectionLocation, kKeyLeft));
  options.Top = LeadingNumber(ReadSetting(store, kSectionLocation, kKeyTop));

  options.CodePage = std::string(TrimBlanks(ReadSetting(store, kSectionOption, kKeyCodePage)));
  // Any text other than exactly "Precise", an empty one included, selects kClassic.
  options.Analysis = TrimBlanks(ReadSetting(store, kSectionOption, kKeyAnalysis)) == "Precise"
                         ? AnalysisKind::kPrecise
                         : AnalysisKind::kClassic;
}

void SaveOptionsOnExit(SettingsStore& store, const Options& options) {
  WriteSetting(store, kSectionOption, kKeyIfdef, options.Ifdef);
  WriteSetting(store, kSectionLocation, kKeyLeft, TwipsText(options.Left));
  WriteSetting(store, kSectionLocation, kKeyTop, TwipsText(options.Top));
  // The menu changes the target in memory only, so this is the write that carries the choice over
  // to the next start.
  WriteSetting(store, kSectionOption, kKeyOut, NamesOf(options.Out).setting);
  // An unmarked tab is saved as an empty text, which LoadOptions reads as 2 with its mark. A
  // setting of "04" thus works as 4 for this run and comes back as 2 after a normal exit.
  WriteSetting(
      store, kSectionOption, kKeyTab,
      options.TabMarked && IsTabItem(options.Tab) ? std::to_string(options.Tab) : std::string());
}

}  // namespace brenok
