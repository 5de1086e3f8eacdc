#include "platform/folder_handles_posix.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <utility>

namespace brenok {
namespace {

// How a folder is held: for looking names up in it only, which needs no
// right to read it (as walking through it by path needs none), where the
// system has such handles.
#ifdef O_PATH
constexpr int kHandleFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int kHandleFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

// The longest part of a path opened in one step: well under PATH_MAX.
constexpr size_t kMaxStep = 2048;
// How many folders up the deepest cached one is looked for. A folder
// further down than that from any cached one is opened from the top, and
// on the way the folders whose depth is a multiple of it are cached too, so
// that the next folder near it is found within reach whichever way the
// next operation goes (up the tree as well as down).
constexpr size_t kMaxStepsUp = 64;

// `path` with each run of "/" made one and without a "/" at its end (but
// "/" itself).
std::string KeyOf(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  bool doubled = false;
  for (size_t i = 1; i < path.size() && !doubled; ++i)
    doubled = path[i] == '/' && path[i - 1] == '/';
  if (!doubled) return std::string(path);
  std::string key;
  key.reserve(path.size());
  for (const char c : path) {
    if (c == '/' && !key.empty() && key.back() == '/') continue;
    key.push_back(c);
  }
  return key;
}

// The hash of a path, eight bytes at a time, so that a long path costs
// little: the state after whole words, then the bytes left and the length.
// The state after any number of words is the same for every text that
// begins with them, so the hashes of the folders above a path come out of
// one pass over it.
constexpr uint64_t kHashStart = 0x243F6A8885A308D3u;
uint64_t Step(uint64_t state, uint64_t word) {
  state = (state ^ word) * 0x9E3779B97F4A7C15u;
  return state ^ (state >> 31);
}
uint64_t Word(const char* bytes, size_t n) {
  uint64_t word = 0;
  std::memcpy(&word, bytes, n);
  return word;
}
// The hash of the first `length` bytes of `text` from the state after its
// whole words among them.
size_t Finish(uint64_t state, std::string_view text, size_t length) {
  const size_t whole = length / 8 * 8;
  state = Step(state, Word(text.data() + whole, length - whole) ^ (uint64_t{length} << 56));
  state *= 0xFF51AFD7ED558CCDu;
  return static_cast<size_t>(state ^ (state >> 33));
}
size_t HashOf(std::string_view text) {
  uint64_t state = kHashStart;
  for (size_t at = 0; at + 8 <= text.size(); at += 8)
    state = Step(state, Word(text.data() + at, 8));
  return Finish(state, text, text.size());
}

bool Present(int fd) {
  struct stat st;
  // A folder removed while held keeps no link to any other folder.
  return ::fstat(fd, &st) == 0 && st.st_nlink > 0;
}

bool OutOfDescriptors() { return errno == EMFILE || errno == ENFILE; }

// Keeps a descriptor while a walk goes on; hands it over or closes it.
class Stepping {
 public:
  explicit Stepping(std::shared_ptr<const FolderHandle> from)
      : from_(std::move(from)), fd_(from_ ? from_->fd() : AT_FDCWD) {}
  ~Stepping() { Drop(); }
  Stepping(const Stepping&) = delete;
  Stepping& operator=(const Stepping&) = delete;
  int fd() const { return fd_; }
  void MoveTo(int fd) {
    Drop();
    from_.reset();
    fd_ = fd;
  }
  // Whether the descriptor is one the walk opened itself.
  bool owned() const { return !from_ && fd_ >= 0; }
  int Release() { return std::exchange(fd_, AT_FDCWD); }

 private:
  void Drop() {
    if (!from_ && fd_ >= 0) ::close(fd_);
  }
  std::shared_ptr<const FolderHandle> from_;  // the cached folder it began at
  int fd_;
};

}  // namespace

FolderHandle::~FolderHandle() {
  if (fd_ >= 0) ::close(fd_);
}

PathPlace FolderHandles::Place(const std::string& path) {
  PathPlace place;
  const size_t slash = path.rfind('/');
  const std::string_view name =
      slash == std::string::npos ? std::string_view() : std::string_view(path).substr(slash + 1);
  size_t names = 0;
  for (size_t at = 0; names < shallow_ && (at = path.find('/', at)) != std::string::npos; ++at) {
    ++names;
  }
  if (names < shallow_ || name.empty() || name == "." || name == "..") {
    place.name = path;
    return place;
  }
  place.holder = Open(slash == 0 ? std::string_view("/") : std::string_view(path).substr(0, slash));
  if (!place.holder) {
    place.name = path;
    return place;
  }
  place.folder = place.holder->fd();
  place.name = std::string(name);
  return place;
}

std::shared_ptr<const FolderHandle> FolderHandles::Open(std::string_view folder) {
  const std::string text = KeyOf(folder);
  if (text.empty()) {
    errno = ENOENT;
    return nullptr;
  }
  const Key key{text, HashOf(text)};
  if (std::shared_ptr<const FolderHandle> cached = Cached(key)) return cached;
  for (int attempt = 0;; ++attempt) {
    size_t length = 0;
    std::shared_ptr<const FolderHandle> from = Nearest(text, length);
    if (!from) from = OpenMilestones(text, length);
    const int fd = OpenBelow(from ? from->fd() : AT_FDCWD, std::string_view(text).substr(length));
    if (fd >= 0) return Keep(key, std::make_shared<const FolderHandle>(fd));
    if (attempt > 0 || !OutOfDescriptors() || size() == 0) return nullptr;
    ForgetAll();
  }
}

int FolderHandles::MakeFolders(std::string_view folder) {
  const std::string key = KeyOf(folder);
  if (key.empty()) return ENOENT;
  if (Open(key)) return 0;
  int error = MakeBelowNearest(key);
  if ((error == EMFILE || error == ENFILE) && size() > 0) {
    ForgetAll();
    error = MakeBelowNearest(key);
  }
  return error;
}

int FolderHandles::MakeBelowNearest(const std::string& key) {
  size_t length = 0;
  Stepping at(Nearest(key, length));
  std::string_view rest = std::string_view(key).substr(length);
  if (!rest.empty() && rest.front() == '/') {
    const int root = ::open("/", kHandleFlags);
    if (root < 0) return errno;
    at.MoveTo(root);
  }
  while (!rest.empty()) {
    const size_t end = rest.find('/');
    const std::string name(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (name.empty()) continue;
    int fd = ::openat(at.fd(), name.c_str(), kHandleFlags);
    if (fd < 0 && errno == ENOENT) {
      if (::mkdirat(at.fd(), name.c_str(), 0777) != 0 && errno != EEXIST) return errno;
      fd = ::openat(at.fd(), name.c_str(), kHandleFlags);
    }
    if (fd < 0) return errno;
    at.MoveTo(fd);
  }
  if (!at.owned()) return 0;  // nothing opened: the folder was there
  Keep({key, HashOf(key)}, std::make_shared<const FolderHandle>(at.Release()));
  return 0;
}

void FolderHandles::Forget(std::string_view folder) {
  const std::string key = KeyOf(folder);
  std::lock_guard<std::mutex> lock(mutex_);
  for (Entries& entries : lists_) {
    for (auto it = entries.begin(); it != entries.end();) {
      const std::string& cached = it->text;
      const bool below = key == "/" || cached == key ||
                         (cached.size() > key.size() && cached.compare(0, key.size(), key) == 0 &&
                          cached[key.size()] == '/');
      const auto next = std::next(it);
      if (below) Drop(it);
      it = next;
    }
  }
}

void FolderHandles::ForgetAll() {
  std::lock_guard<std::mutex> lock(mutex_);
  index_.clear();
  for (Entries& entries : lists_) entries.clear();
}

size_t FolderHandles::size() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lists_[0].size() + lists_[1].size();
}

std::shared_ptr<const FolderHandle> FolderHandles::Cached(const Key& key) {
  std::shared_ptr<const FolderHandle> handle;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = index_.find(key);
    if (found == index_.end()) return nullptr;
    Touch(found->second);
    handle = found->second->handle;
  }
  return Checked(key, std::move(handle));
}

std::shared_ptr<const FolderHandle> FolderHandles::Checked(
    const Key& key, std::shared_ptr<const FolderHandle> handle) {
  if (Present(handle->fd())) return handle;
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = index_.find(key);
  if (found != index_.end() && found->second->handle == handle) Drop(found->second);
  return nullptr;
}

std::shared_ptr<const FolderHandle> FolderHandles::Nearest(std::string_view key, size_t& length) {
  length = 0;
  // The nearest folders above, deepest first: each one's key, and where
  // the rest of `key` starts after it.
  struct Above {
    Key key;
    size_t rest = 0;
  };
  Above above[kMaxStepsUp];
  size_t count = 0;
  for (size_t end = key.size(); count < kMaxStepsUp && end > 1;) {
    const size_t slash = key.rfind('/', end - 1);
    if (slash == std::string_view::npos) break;
    // The root for a slash at the start.
    const size_t length = slash == 0 ? 1 : slash;
    above[count++] = {{key.substr(0, length), 0}, slash + 1};
    end = slash;
  }
  // Their hashes, in one pass over the words of `key` up to the deepest.
  uint64_t state = kHashStart;
  size_t words = 0;
  for (size_t i = count; i-- > 0;) {
    Above& folder = above[i];
    for (; (words + 1) * 8 <= folder.key.text.size(); ++words) {
      state = Step(state, Word(key.data() + words * 8, 8));
    }
    folder.key.hash = Finish(state, key, folder.key.text.size());
  }
  std::shared_ptr<const FolderHandle> handle;
  const Above* found = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (size_t steps = 0; steps < count; ++steps) {
      const Above& candidate = above[steps];
      const auto it = index_.find(candidate.key);
      if (it == index_.end()) continue;
      Touch(it->second);
      handle = it->second->handle;
      found = &candidate;
      break;
    }
  }
  if (found == nullptr) return nullptr;
  handle = Checked(found->key, std::move(handle));
  if (handle) length = found->rest;
  return handle;
}

std::shared_ptr<const FolderHandle> FolderHandles::OpenMilestones(std::string_view key,
                                                                  size_t& length) {
  length = 0;
  std::shared_ptr<const FolderHandle> at;
  size_t depth = 0;
  for (size_t i = 1; i < key.size(); ++i) {
    if (key[i] != '/' || ++depth % kMaxStepsUp != 0) continue;
    const int fd = OpenBelow(at ? at->fd() : AT_FDCWD, key.substr(length, i - length));
    if (fd < 0) break;  // the walk to `key` fails there too, and says why
    const std::string_view milestone = key.substr(0, i);
    at = Keep({milestone, HashOf(milestone)}, std::make_shared<const FolderHandle>(fd),
              /*milestone=*/true);
    length = i + 1;
  }
  return at;
}

int FolderHandles::OpenBelow(int from, std::string_view relative) {
  Stepping at(nullptr);
  int base = from;
  // Part by part, each under the system's limit and ending between names.
  while (!relative.empty()) {
    size_t cut = relative.size();
    if (cut > kMaxStep) {
      cut = relative.rfind('/', kMaxStep);
      if (cut == std::string_view::npos || cut == 0) cut = relative.find('/', 1);
      if (cut == std::string_view::npos) cut = relative.size();
    }
    const std::string part(relative.substr(0, cut));
    relative.remove_prefix(cut);
    if (!relative.empty()) relative.remove_prefix(1);  // the "/" between parts
    const int fd = ::openat(base, part.c_str(), kHandleFlags);
    if (fd < 0) return -1;
    at.MoveTo(fd);
    base = fd;
  }
  if (base == from) return ::openat(from, ".", kHandleFlags);
  return at.Release();
}

std::shared_ptr<const FolderHandle> FolderHandles::Keep(const Key& key,
                                                        std::shared_ptr<const FolderHandle> handle,
                                                        bool milestone) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (const auto found = index_.find(key); found != index_.end()) {
    Touch(found->second);
    return found->second->handle;
  }
  const size_t list = milestone ? 1 : 0;
  Entries& entries = lists_[list];
  entries.push_front({std::string(key.text), key.hash, list, std::move(handle)});
  index_.emplace(Key{entries.front().text, key.hash}, entries.begin());
  const size_t capacity = milestone ? milestones_ : capacity_;
  while (entries.size() > capacity) Drop(std::prev(entries.end()));
  return entries.front().handle;
}

void FolderHandles::Touch(Entries::iterator it) {
  Entries& entries = lists_[it->list];
  entries.splice(entries.begin(), entries, it);
}

void FolderHandles::Drop(Entries::iterator it) {
  index_.erase(Key{it->text, it->hash});
  lists_[it->list].erase(it);
}

}  // namespace brenok
