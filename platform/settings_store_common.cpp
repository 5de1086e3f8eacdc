// The parts of the settings file that are the same on every system: the
// conversion of names and values to and from the stored code page.

#include "platform/settings_store.h"

namespace brenok {

ProfileSettingsStore::ProfileSettingsStore(std::string path) : path_(std::move(path)) {}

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

}  // namespace brenok
