// The parts of the settings file that are the same on every system: single
// keys read and written in the profile format on the whole file, and the
// conversion of names and values to and from the stored code page.

#include <utility>

#include "platform/profile_format.h"
#include "platform/settings_file.h"
#include "platform/settings_store.h"

namespace brenok {
namespace {

// A settings file larger than this is one that cannot be read whole.
constexpr size_t kMaxSettingsFileBytes = size_t{16} << 20;

// The file at `path` whole. What is not a regular file (a FIFO, a device, a
// folder, or a link to one) is unreadable and never read; opening one does
// not wait.
SettingsFileText ReadSettingsFile(FileSystem& files, const std::string& path) {
  SettingsFileText text;
  ReadBuffer buffer;
  const FileStatus read = files.ReadFile(path, kMaxSettingsFileBytes, buffer);
  if (read.ok()) {
    text.content.assign(buffer.bytes());
  } else {
    text.state = read.code == FileStatus::Code::kNotFound ? SettingsFileState::kMissing
                                                          : SettingsFileState::kUnreadable;
  }
  return text;
}

}  // namespace

ProfileSettingsStore::ProfileSettingsStore(std::string path)
    : path_(std::move(path)), files_(MakeSystemFileSystem()) {}

std::string ProfileSettingsStore::Stored(const std::string& text) const {
  return code_page_ != nullptr ? code_page_->Encoded(text) : text;
}

std::string ProfileSettingsStore::StoredValue(const std::string& value) const {
  std::string stored = Stored(value);
  for (char& c : stored) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return stored;
}

std::string ProfileSettingsStore::Shown(std::string stored) const {
  if (stored.size() > kMaxSettingBytes) stored.resize(kMaxSettingBytes);
  return code_page_ != nullptr ? code_page_->Decoded(stored) : stored;
}

const SettingsFileText& ProfileSettingsStore::FileText() {
  // Outside a batch of reads every access looks at the file afresh.
  if (batch_depth_ == 0 || !text_) {
    text_ = ReadSettingsFile(*files_, path_);
    // A file that cannot be read whole reads as all keys absent, as a
    // missing one does.
    if (text_->state == SettingsFileState::kUnreadable) text_->content.clear();
  }
  return *text_;
}

std::string ProfileSettingsStore::Read(const std::string& section, const std::string& key) {
  std::string value = ProfileValue(FileText().content, Stored(section), Stored(key));
  return Shown(std::move(value));
}

void ProfileSettingsStore::Write(const std::string& section, const std::string& key,
                                 const std::string& value) {
  const SettingsFileText& text = FileText();
  // A file that exists but could not be read whole is never replaced: what
  // could not be read would be lost.
  if (text.state == SettingsFileState::kUnreadable) return;
  std::string content = WithProfileValue(text.content, Stored(section), Stored(key),
                                         StoredValue(value), kSettingsLineEnd);
  if (!ReplaceSettingsFile(path_, content)) {
    // What the file holds now is not known: the next read looks again.
    text_.reset();
    return;
  }
  text_ = SettingsFileText{std::move(content), SettingsFileState::kWhole};
}

}  // namespace brenok
