// The settings file on POSIX: the profile format in a file under the user's
// configuration folder.

#include <errno.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "platform/profile_format.h"
#include "platform/settings_store.h"

namespace brenok {
namespace {

// Reads the settings file whole. A file that is not a regular file (a FIFO,
// a device, a folder, or a link to one) is unreadable and never read; opening
// one does not wait.
SettingsFileText ReadSettingsFile(const std::string& path) {
  SettingsFileText text;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    text.state = errno == ENOENT ? SettingsFileState::kMissing : SettingsFileState::kUnreadable;
    return text;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    text.state = SettingsFileState::kUnreadable;
    return text;
  }
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // What came before the error is still used for reading.
      text.state = SettingsFileState::kUnreadable;
      break;
    }
    if (n == 0) break;
    text.content.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return text;
}

// Creates `folder` and its missing parents, private to the user.
void MakeFolders(const std::string& folder) {
  if (folder.empty()) return;
  struct stat st;
  if (::stat(folder.c_str(), &st) == 0) return;
  size_t slash = folder.find_last_of('/');
  if (slash != std::string::npos && slash > 0) MakeFolders(folder.substr(0, slash));
  ::mkdir(folder.c_str(), 0700);
}

bool WriteAll(int fd, const std::string& content) {
  size_t done = 0;
  while (done < content.size()) {
    ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Replaces the file at `path` with `content` as one step: the new text is
// written beside it, flushed to the disk and renamed over it, so that a
// failed write (a full disk) or a crash leaves the old file whole. The
// temporary file is made exclusively under a random name (mkostemp), so that
// nothing planted beside the file can take or block its place. A link is
// followed, so that a settings file kept elsewhere stays there; the file keeps
// its permissions (a new one is private to the user).
bool WriteWholeFile(const std::string& path, const std::string& content) {
  std::string target = path;
  if (char* real = ::realpath(path.c_str(), nullptr)) {
    target = real;
    std::free(real);
  }
  const size_t slash = target.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash);
  if (slash != std::string::npos && slash > 0) MakeFolders(folder);

  struct stat st;
  const bool existed = ::stat(target.c_str(), &st) == 0;
  std::string temp = target + ".XXXXXX";
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, content);
  if (ok && existed) ::fchmod(fd, st.st_mode & 07777);
  ok = ok && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // The rename itself reaches the disk with the folder.
  const int folder_fd =
      ::open(slash == 0 ? "/" : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_fd >= 0) {
    ::fsync(folder_fd);
    ::close(folder_fd);
  }
  return true;
}

// The user's home folder: $HOME, or the account's when it is unset.
std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return home;
  if (const passwd* account = ::getpwuid(::getuid()); account != nullptr && account->pw_dir) {
    return account->pw_dir;
  }
  return "";
}

}  // namespace

const SettingsFileText& ProfileSettingsStore::FileText() {
  // Outside a batch of reads every access looks at the file afresh.
  if (batch_depth_ == 0 || !text_) text_ = ReadSettingsFile(path_);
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
  std::string content =
      WithProfileValue(text.content, Stored(section), Stored(key), StoredValue(value));
  if (!WriteWholeFile(path_, content)) {
    // What the file holds now is not known: the next read looks again.
    text_.reset();
    return;
  }
  text_ = SettingsFileText{std::move(content), SettingsFileState::kWhole};
}

std::string SettingsFilePath() {
  std::string folder;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is invalid and ignored.
  if (config != nullptr && config[0] == '/') {
    folder = config;
  } else {
    folder = HomeFolder() + "/.config";
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder + "/brenok/BRENOKIE.ini";
}

}  // namespace brenok
