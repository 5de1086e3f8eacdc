#ifndef BRENOK_PLATFORM_SETTINGS_STORE_H_
#define BRENOK_PLATFORM_SETTINGS_STORE_H_

#include <memory>
#include <string>

#include "platform/code_page.h"

namespace brenok {

// Single-key access to the settings file. Values are UTF-8 inside; the file
// holds them in the code page.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // The value of `key` in `section`: "" when the file, the section or the
  // key is missing. Names match without regard to letter case; a stored
  // value comes back cut to its first 510 bytes. Never cached.
  virtual std::string Read(const std::string& section, const std::string& key) = 0;
  // Stores `value` ("" stores an empty value) and writes the file at once,
  // keeping every other line as it was. Creates the file and its folder
  // when they are missing. A failure is not reported.
  virtual void Write(const std::string& section, const std::string& key,
                     const std::string& value) = 0;
};

// The longest value a read gives, in bytes as stored.
inline constexpr size_t kMaxSettingBytes = 510;

// The settings file in the profile ("ini") format: "[Section]" lines open a
// section, "Key=Value" lines hold one value; blanks around names and values
// are ignored; lines of any other form are kept and skipped.
class ProfileSettingsStore final : public SettingsStore {
 public:
  // `path` is the file's path (UTF-8). Values pass through as bytes until a
  // code page is set.
  explicit ProfileSettingsStore(std::string path);
  // The code page of the stored text; null: bytes as stored. Not owned.
  void SetCodePage(CodePage* code_page) { code_page_ = code_page; }
  const std::string& path() const { return path_; }

  std::string Read(const std::string& section, const std::string& key) override;
  void Write(const std::string& section, const std::string& key, const std::string& value) override;

 private:
  // `text` as the file stores it: in the code page.
  std::string Stored(const std::string& text) const;
  // A value as the file stores it; a line end inside it, which would split
  // the file into lines of its own, becomes a blank.
  std::string StoredValue(const std::string& value) const;
  // A stored value as read: cut to kMaxSettingBytes, then decoded.
  std::string Shown(std::string stored) const;

  std::string path_;
  CodePage* code_page_ = nullptr;
};

// Where this system keeps the settings file "BRENOKIE.ini": on Linux
// $XDG_CONFIG_HOME/brenok/ (by default ~/.config/brenok/), on Windows the
// folder of the executable.
std::string SettingsFilePath();

}  // namespace brenok

#endif  // BRENOK_PLATFORM_SETTINGS_STORE_H_
