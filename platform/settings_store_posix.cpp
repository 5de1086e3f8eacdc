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

#include "platform/settings_file.h"
#include "platform/settings_store.h"

namespace brenok {

const char kSettingsLineEnd[] = "\n";

namespace {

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

// The file that `path` names once links are followed: the link's target
// (made absolute from the link's folder when relative), again while that
// is a link, even when the last target does not exist yet.
std::string LinkTarget(std::string path) {
  // More links in a row than the system follows: the loop is left as it is.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string link(st.st_size > 0 ? static_cast<size_t>(st.st_size) + 1 : 4096, '\0');
    const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
    if (n <= 0 || static_cast<size_t>(n) >= link.size()) return path;
    link.resize(static_cast<size_t>(n));
    if (link.front() != '/') {
      const size_t slash = path.find_last_of('/');
      link.insert(0, slash == std::string::npos ? std::string() : path.substr(0, slash + 1));
    }
    path = std::move(link);
  }
  return path;
}

}  // namespace

// The new text is written beside the file, flushed to the disk and renamed
// over it, so that a crash too leaves the old file whole. The temporary file
// is made exclusively under a random name (mkostemp), so that nothing planted
// beside the file can take or block its place. The file keeps its
// permissions (a new one is private to the user).
bool ReplaceSettingsFile(const std::string& path, const std::string& content) {
  const std::string target = LinkTarget(path);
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

namespace {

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
