#ifndef BRENOK_PROJECT_OUTPUT_FOLDER_H_
#define BRENOK_PROJECT_OUTPUT_FOLDER_H_

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/file_system.h"

namespace brenok {

// The output folder of a project report, as the run writes into it: every
// path is a name relative to the folder, '/' between names.
class OutputFolder {
 public:
  // `folder` is absolute; `files` is not owned.
  OutputFolder(FileSystem& files, std::string folder);

  FileSystem& files() const { return files_; }
  const std::string& path() const { return folder_; }
  // The path of `relative` inside the folder.
  std::string Inside(std::string_view relative) const;

  // Whether `relative` ("" for the folder itself, else names joined by "/",
  // with or without a final "/") is one of the folder's own: real folders,
  // none of them a link, on a way from the folder that holds no link
  // either. Pages are written and removed only in such folders, so that a
  // link planted in the folder never leads a write or a removal out of it.
  // With `make`, the missing folders on the way are made. Each folder is
  // looked at once (a deep tree would otherwise cost the square of its
  // depth in look-ups).
  bool OwnFolder(std::string_view relative, bool make);

  // Whether every one of `pages` is there as a file (links followed, as a
  // reader opening it would) and, when `sizes` gives one size for each, of
  // that size: a page cut short or left empty is not the page recorded.
  bool AsRecorded(const std::vector<std::string>& pages, const std::vector<uint64_t>& sizes) const;

  // The sizes of the files `pages` as they are now; empty when one of them
  // is not there as a file.
  std::vector<uint64_t> SizesOf(const std::vector<std::string>& pages) const;

  // Removes the files `pages` (never following a link out of the folder),
  // then, when asked, the folders they leave empty (which are then no
  // longer known as own folders).
  void RemovePages(const std::vector<std::string>& pages, bool remove_empty_folders);

  // Removes the fresh files (FreshName) that a run which stopped left beside
  // `names` (pages and the project's own files, relative to the folder):
  // each own folder that holds one of the names is listed once, and a file
  // there goes only when it is named for one of them. Any other entry
  // stays, and so does a folder or a link that carries such a name.
  void RemoveLeftovers(const std::vector<std::string>& names);

  // Creates a fresh file beside the file `name` that takes its place when
  // closed whole (see WriteReplacing); never if it is left unclosed or a
  // write failed.
  FileSystem::Created CreateReplacing(const std::string& name);

  // Writes the file `name` anew into a fresh file beside it, which then
  // takes its place in one step: the old file stays whole until the new one
  // is. On failure the fresh file is removed and the old one stays; the
  // status says why.
  FileStatus WriteReplacing(const std::string& name,
                            const std::function<bool(WritableFile&)>& write);

  // The name of the fresh file written for `name` before it takes its place.
  static std::string FreshName(const std::string& name) { return name + kFreshEnding; }
  static constexpr char kFreshEnding[] = ".new";

 private:
  FileSystem& files_;
  std::string folder_;
  std::mutex mutex_;                     // the jobs check folders at once
  std::unordered_set<std::string> own_;  // guarded by mutex_
};

}  // namespace brenok

#endif  // BRENOK_PROJECT_OUTPUT_FOLDER_H_
