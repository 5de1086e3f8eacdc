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

// The whole file, or "" when it cannot be read.
std::string ReadWholeFile(const std::string& path) {
  std::string content;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return content;
  char buffer[8192];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    content.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return content;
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
// written beside it and renamed over it, so that a failed write (a full
// disk) leaves the old file whole. A link is followed, so that a settings
// file kept elsewhere stays there; the file keeps its permissions.
bool WriteWholeFile(const std::string& path, const std::string& content) {
  std::string target = path;
  if (char* real = ::realpath(path.c_str(), nullptr)) {
    target = real;
    std::free(real);
  }
  size_t slash = target.find_last_of('/');
  if (slash != std::string::npos && slash > 0) MakeFolders(target.substr(0, slash));

  struct stat st;
  const bool existed = ::stat(target.c_str(), &st) == 0;
  const std::string temp = target + ".new-" + std::to_string(::getpid());
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, content);
  if (ok && existed) ::fchmod(fd, st.st_mode & 07777);
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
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

std::string ProfileSettingsStore::Read(const std::string& section, const std::string& key) {
  std::string value = ProfileValue(ReadWholeFile(path_), Stored(section), Stored(key));
  return Shown(std::move(value));
}

void ProfileSettingsStore::Write(const std::string& section, const std::string& key,
                                 const std::string& value) {
  const std::string stored = StoredValue(value);
  WriteWholeFile(path_,
                 WithProfileValue(ReadWholeFile(path_), Stored(section), Stored(key), stored));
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
