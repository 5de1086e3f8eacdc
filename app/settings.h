#ifndef BRENOK_APP_SETTINGS_H_
#define BRENOK_APP_SETTINGS_H_

#include <string>
#include <string_view>

#include "analysis/options.h"
#include "platform/settings_store.h"

namespace brenok {

// Sections and keys of the settings file.
inline constexpr char kSectionExtension[] = "Extension";
inline constexpr char kSectionOption[] = "Option";
inline constexpr char kSectionLocation[] = "Location";
inline constexpr char kKeyC[] = "C";
inline constexpr char kKeyJava[] = "JAVA";
inline constexpr char kKeyIEPath[] = "IEPath";
inline constexpr char kKeyOutputPath[] = "OutputPath";
inline constexpr char kKeyIfdef[] = "Ifdef";
inline constexpr char kKeyOut[] = "Out";
inline constexpr char kKeyTab[] = "Tab";
inline constexpr char kKeyCRLF[] = "CRLF";
inline constexpr char kKeyComment[] = "Comment";
inline constexpr char kKeyFrame[] = "Frame";
inline constexpr char kKeyLSort[] = "LSort";
inline constexpr char kKeyLeft[] = "Left";
inline constexpr char kKeyTop[] = "Top";
// The code page of sources, reports and the settings file; "" = the system's.
inline constexpr char kKeyCodePage[] = "CodePage";
// "Precise" chooses the precise analysis; absent or anything else, the classic one.
inline constexpr char kKeyAnalysis[] = "Analysis";

// The extension lists that start-up writes when "C" is empty.
inline constexpr char kDefaultCExtensions[] = "C,CPP";
inline constexpr char kDefaultJavaExtensions[] = "JAVA";

// Single-key access: a missing file, section or key reads as "".
std::string ReadSetting(SettingsStore& store, std::string_view section, std::string_view key);
// Writes at once; an empty value is stored empty. Failures are not reported.
void WriteSetting(SettingsStore& store, std::string_view section, std::string_view key,
                  std::string_view value);

// Fills `options` from the settings, writing the extension defaults "C,CPP"
// and "JAVA" when "C" is empty; the lists are then those defaults even when
// the writes fail. Every field gets its default or its parse rule; nothing
// read is ever an error, and a file that cannot be read reads as all keys
// absent. Also reads "CodePage".
void LoadOptions(SettingsStore& store, Options& options);

// Writes the keys saved when the drop window closes, in this order: Ifdef,
// Left, Top (from `options`, which the caller updates with the window's
// position), Out, and Tab ("" when no tab-size item carries the mark).
void SaveOptionsOnExit(SettingsStore& store, const Options& options);

// Text forms of the stored values.
std::string_view OutKeyword(OutputTarget out);  // "TEXT", "WWW", "WWWX", "CLIP"
OutputTarget ParseOut(std::string_view text);   // exact keywords; anything else TEXT
std::string_view BoolText(bool value);          // "TRUE" / "FALSE"
// The whole number `text` begins with (leading blanks skipped), 0 for none.
int LeadingInteger(std::string_view text);
// The number `text` begins with (leading blanks skipped), 0 for none.
float LeadingNumber(std::string_view text);
// A position in twips as stored: decimal, no fraction when whole.
std::string TwipsText(float value);
// True when the tab-size item `tab` exists in the menu (1, 2 or 4).
bool IsTabItem(int tab);

}  // namespace brenok

#endif  // BRENOK_APP_SETTINGS_H_
