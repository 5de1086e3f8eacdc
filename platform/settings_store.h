#ifndef BRENOK_PLATFORM_SETTINGS_STORE_H_
#define BRENOK_PLATFORM_SETTINGS_STORE_H_

#include <memory>
#include <optional>
#include <string>

#include "platform/code_page.h"
#include "platform/file_system.h"

namespace brenok {

// Single-key access to the settings file. Values are UTF-8 inside; the file
// holds them in the code page.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // The value of `key` in `section`: "" when the file, the section or the
  // key is missing. Names match without regard to letter case; a stored
  // value comes back cut to its first 510 bytes. Not cached outside a batch
  // of reads.
  virtual std::string Read(const std::string& section, const std::string& key) = 0;
  // Stores `value` ("" stores an empty value) and writes the file at once,
  // keeping every other line as it was. Creates the file and its folder
  // when they are missing. A failure is not reported. A file that exists
  // but cannot be read whole is never replaced: the write fails.
  virtual void Write(const std::string& section, const std::string& key,
                     const std::string& value) = 0;

  // Between BeginReads and the matching EndReads the store may read the file
  // once and answer every read from what it read then (and its own writes,
  // which still reach the file at once), so that loading many keys reads the
  // file once. Calls nest. By default nothing is held.
  virtual void BeginReads() {}
  virtual void EndReads() {}
};

// Holds a batch of reads of `store` for its lifetime.
class SettingsReadBatch {
 public:
  explicit SettingsReadBatch(SettingsStore& store) : store_(store) { store_.BeginReads(); }
  ~SettingsReadBatch() { store_.EndReads(); }
  SettingsReadBatch(const SettingsReadBatch&) = delete;
  SettingsReadBatch& operator=(const SettingsReadBatch&) = delete;

 private:
  SettingsStore& store_;
};

// How much of the settings file a read got.
enum class SettingsFileState {
  kWhole,       // the file was read to its end
  kMissing,     // there is no file: it reads as empty and may be created
  kUnreadable,  // it exists but could not be read whole (or is not a regular file)
};

// The bytes of the settings file as read, and how much of it that is.
struct SettingsFileText {
  std::string content;  // what could be read
  SettingsFileState state = SettingsFileState::kWhole;
};

// The longest value a read gives, in bytes as stored.
inline constexpr size_t kMaxSettingBytes = 510;

// The settings file in the profile ("ini") format: "[Section]" lines open a
// section, "Key=Value" lines hold one value; blanks around names and values
// are ignored; lines of any other form are kept and skipped.
class ProfileSettingsStore final : public SettingsStore {
 public:
  // `path` is the file's path (UTF-8). Values pass through as bytes until a
  // code page is set. The file is read through the system's file service.
  explicit ProfileSettingsStore(std::string path);
  // The code page of the stored text; null: bytes as stored. Not owned.
  void SetCodePage(CodePage* code_page) { code_page_ = code_page; }
  const std::string& path() const { return path_; }

  std::string Read(const std::string& section, const std::string& key) override;
  void Write(const std::string& section, const std::string& key, const std::string& value) override;
  void BeginReads() override { ++batch_depth_; }
  void EndReads() override {
    if (--batch_depth_ == 0) text_.reset();
  }

 private:
  // The file's text: read now, or the one held for the batch of reads.
  const SettingsFileText& FileText();

  // `text` as the file stores it: in the code page.
  std::string Stored(const std::string& text) const;
  // A value as the file stores it; a line end inside it, which would split
  // the file into lines of its own, becomes a blank.
  std::string StoredValue(const std::string& value) const;
  // A stored value as read: cut to kMaxSettingBytes, then decoded.
  std::string Shown(std::string stored) const;

  std::string path_;
  std::unique_ptr<FileSystem> files_;
  CodePage* code_page_ = nullptr;
  int batch_depth_ = 0;
  std::optional<SettingsFileText> text_;
};

// Where this system keeps the settings file "BRENOKIE.ini": on Linux
// $XDG_CONFIG_HOME/brenok/ (by default ~/.config/brenok/), on Windows the
// folder of the executable.
std::string SettingsFilePath();

}  // namespace brenok

#endif  // BRENOK_PLATFORM_SETTINGS_STORE_H_
