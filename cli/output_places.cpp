/*
 * Gives each page of a report a place to be written, either standard output or a numbered name in
 * a folder. For a folder, BeginReport sets the source and its name stem, CreatePage chooses a
 * number and opens each page, and then either FinishReport puts replacements in place or
 * RemoveReportPages deletes what was made. The names taken and the next numbers to try last for
 * the whole run, while the list of pages and the failure text start anew with each report. Write
 * failures reach the place through the wrapper that Noted puts around each file.
 */
#include "cli/output_places.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <utility>

#include "platform/path_names.h"
#include "platform/system_error.h"
#include "project/page_names.h"
#include "report/link_names.h"

namespace brenok {
namespace {

// Writes into standard output, which stays open: Close flushes it.
class StreamFile final : public WritableFile {
 public:
  explicit StreamFile(std::FILE* stream) : stream_(stream) {}
  bool Write(std::string_view bytes) override {
    // Cleared first, so that an error left by some earlier call is not reported as the reason for
    // this one.
    errno = 0;
    if (stream_ != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), stream_) == bytes.size()) {
      return true;
    }
    return Failed();
  }
  bool Close() override {
    // A second Close returns the first one's result; a Write after Close fails, as the stream is
    // gone.
    if (stream_ == nullptr) return ok_;
    errno = 0;
    // The error flag is checked as well as the flush: a write that failed earlier still makes
    // Close fail. Failed always returns false, so it only adds the text.
    ok_ = (std::fflush(stream_) == 0 && !std::ferror(stream_)) || Failed();
    stream_ = nullptr;
    return ok_;
  }
  std::string Error() const override { return error_; }

 private:
  bool Failed() {
    // The first reason is kept, since later errors are often just its consequences.
    if (error_.empty()) error_ = errno != 0 ? SystemErrorText(errno) : "write error";
    return false;
  }

  std::FILE* stream_;
  bool ok_ = true;
  std::string error_;
};

// `folder` made absolute, ending in the separator.
std::string FolderPath(FileSystem& files, const std::string& folder) {
  std::string path = files.FullPath(folder);
  if (path.empty() || !IsPathSeparator(path.back())) path.push_back(files.Separator());
  return path;
}

}  // namespace

std::unique_ptr<WritableFile> OutputPlace::Noted(std::unique_ptr<WritableFile> file,
                                                 const std::string& path) {
  // The callback holds this place by pointer and the path by copy, so the place must outlive the
  // file it hands out.
  return std::make_unique<NotedFile>(std::move(file), [this, path](const std::string& error) {
    NoteFailure("cannot write " + path + (error.empty() ? "" : ": " + error));
  });
}

ReportPlace::Page StandardOutputPlace::CreatePage(std::string_view, PageRole role) {
  // An empty Page, with no file, answers a request for any other role.
  if (role != PageRole::kReport) return {};
  // The path given to Noted completes its sentence: "cannot write to standard output: ...".
  return {"-", Noted(std::make_unique<StreamFile>(out_), "to standard output"), line_end_};
}

std::string StandardOutputPlace::FileNameOf(const std::string&) const { return {}; }

FolderPlace::FolderPlace(FileSystem& files, const std::string& folder, Announce announce,
                         std::string_view line_end)
    : files_(files),
      folder_(FolderPath(files, folder)),
      announce_(std::move(announce)),
      record_(files, folder_),
      line_end_(line_end) {}

// The folder's record is read once, at the first report, and then kept in memory for the run.
// taken_ and next_number_ are left alone here, because the names used by earlier reports must stay
// off limits to this one.
void FolderPlace::BeginReport(const std::string& source_path) {
  if (!record_loaded_) {
    record_.Load();
    record_loaded_ = true;
  }
  source_ = files_.FullPath(source_path);
  stem_ = ReportStem(source_path);
  number_ = 1;
  pages_.clear();
  opened_.clear();
  ClearFailure();
}

void FolderPlace::RemoveReportPages() {
  for (const Pending& page : pages_) {
    // A replacement still under its fresh name is deleted alone; the old page at page.path was
    // never touched and stays.
    if (!page.fresh.empty()) files_.RemoveFile(page.fresh);
    // A page already renamed over its old one is removed as well: nothing
    // of a report that is not whole stays behind.
    if (page.fresh.empty() || !page.replaces) {
      files_.RemoveFile(page.path);
      record_.Forget(std::string(LastName(page.path)));
    }
  }
  pages_.clear();
}

// Renames come first and the record last, so a report that stops halfway is not noted as written.
// After false, the pages already renamed have an empty fresh name, by which RemoveReportPages
// knows to delete them too.
bool FolderPlace::FinishReport() {
  for (Pending& page : pages_) {
    if (page.fresh.empty()) continue;
    const std::string name(LastName(page.path));
    // Changed by someone else while the report was written: it stays.
    if (!record_.Owns(name, source_)) {
      NoteFailure("cannot replace " + page.path + ": it was changed meanwhile");
      return false;
    }
    const FileStatus renamed = files_.RenameOver(page.fresh, page.path);
    if (!renamed.ok()) {
      NoteFailure("cannot write " + page.path +
                  (renamed.reason.empty() ? "" : ": " + renamed.reason));
      return false;
    }
    page.fresh.clear();
  }
  for (const Pending& page : pages_) record_.Note(std::string(LastName(page.path)), source_);
  // Announced only now, when the main page is at its final path.
  if (!opened_.empty() && announce_) announce_(opened_);
  return true;
}

std::string FolderPlace::PagePath(std::string_view extension, PageRole role, int number) const {
  return folder_ + PageName(stem_, number, role, extension);
}

bool FolderPlace::IsUsable(const std::string& path) {
  const std::string name(LastName(path));
  // Checked before the record: a page this run wrote for the same source may be owned too, yet
  // must not be replaced by a second report.
  if (taken_.count(name)) return false;
  return !files_.Exists(path) || record_.Owns(name, source_);
}

std::vector<int> FolderPlace::RecordedNumbers(std::string_view extension, PageRole role) const {
  std::vector<int> numbers;
  for (const std::string& name : record_.NamesOf(source_)) {
    // A name of another stem, role or extension gives no positive number and is passed over.
    if (const int number = PageNumber(name, stem_, role, extension); number > 0) {
      numbers.push_back(number);
    }
  }
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

ReportPlace::Page FolderPlace::Created(std::string path, std::string fresh,
                                       std::unique_ptr<WritableFile> file) {
  int& next = next_number_[number_key_];
  // The remembered number only grows. When a report takes number 1, the next source with the same
  // names starts looking at 2.
  next = std::max(next, number_ + 1);
  taken_.insert(std::string(LastName(path)));
  // A fresh name means the page replaces an older one; the flag is stored apart because
  // FinishReport empties the fresh name.
  pages_.push_back({path, fresh, !fresh.empty()});
  std::unique_ptr<WritableFile> noted = Noted(std::move(file), path);
  return {std::move(path), std::move(noted), line_end_};
}

ReportPlace::Page FolderPlace::CreatePage(std::string_view extension, PageRole role) {
  // The first page of a report chooses the number that leaves every page
  // of the report usable; later pages keep it while they can.
  const bool first = role == PageRole::kReport || role == PageRole::kFrameset;
  const auto all_usable = [&](int number) {
    // A single page needs just its own name free; a frameset needs three names free under the same
    // number, so that its pages match.
    if (role != PageRole::kFrameset) return IsUsable(PagePath(extension, role, number));
    for (PageRole each : {PageRole::kFrameset, PageRole::kIndex, PageRole::kSource}) {
      if (!IsUsable(PagePath(extension, each, number))) return false;
    }
    return true;
  };
  // Later pages skip this block and start from the number_ the first page left, also keeping its
  // number_key_.
  if (first) {
    // The pages an earlier run wrote for this source keep their number.
    number_key_ = PagePath(extension, role, 1);
    const std::vector<int> recorded = RecordedNumbers(extension, role);
    const auto usable = std::find_if(recorded.begin(), recorded.end(), all_usable);
    // Zero means that no recorded number can be used again; real numbers start at 1.
    number_ = usable != recorded.end() ? *usable : 0;
    if (number_ == 0) {
      // The numbers below the one remembered for these names were taken
      // when this run last looked: a batch of same-named sources costs no
      // rescans.
      const auto remembered = next_number_.find(number_key_);
      number_ = remembered != next_number_.end() ? remembered->second : 1;
      while (!all_usable(number_)) ++number_;
    }
  }
  // A name taken meanwhile by someone else moves on to the next number.
  for (int attempt = 0; attempt < 1000; ++attempt, ++number_) {
    std::string path = PagePath(extension, role, number_);
    // Checked again here, as number_ may have moved on since all_usable looked. An owned page is
    // not opened in place: its replacement is created beside it, and path stays the name that
    // links use.
    if (!taken_.count(std::string(LastName(path))) &&
        record_.Owns(std::string(LastName(path)), source_)) {
      std::string fresh;
      FileSystem::Created created = CreateBeside(files_, path, fresh);
      if (created.status == FileSystem::CreateStatus::kCreated && created.file) {
        return Created(std::move(path), std::move(fresh), std::move(created.file));
      }
      NoteFailure("cannot create " + fresh + (created.error.empty() ? "" : ": " + created.error));
      return {};
    }
    // This call settles whether the name is free, since a file may have appeared after the earlier
    // check. A collision goes on to the next number, up to 1000 tries.
    FileSystem::Created created = files_.CreateNewFile(path, FileSystem::Access::kUserDefault);
    if (created.status == FileSystem::CreateStatus::kCreated && created.file) {
      return Created(std::move(path), {}, std::move(created.file));
    }
    // Anything but a collision: the folder cannot take the file.
    if (created.status != FileSystem::CreateStatus::kExists) {
      NoteFailure("cannot create " + path + (created.error.empty() ? "" : ": " + created.error));
      return {};
    }
  }
  NoteFailure("cannot create " + PagePath(extension, role, number_) + ": every number is taken");
  return {};
}

std::string FolderPlace::FileNameOf(const std::string& path) const {
  return RelativeLink(LastName(path));
}

void FolderPlace::OpenReport(const std::string& path, bool) {
  if (!path.empty()) opened_ = path;
}

}  // namespace brenok
