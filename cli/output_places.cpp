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
    errno = 0;
    if (stream_ != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), stream_) == bytes.size()) {
      return true;
    }
    return Failed();
  }
  bool Close() override {
    if (stream_ == nullptr) return ok_;
    errno = 0;
    ok_ = (std::fflush(stream_) == 0 && !std::ferror(stream_)) || Failed();
    stream_ = nullptr;
    return ok_;
  }
  std::string Error() const override { return error_; }

 private:
  bool Failed() {
    if (error_.empty()) error_ = errno != 0 ? SystemErrorText(errno) : "write error";
    return false;
  }

  std::FILE* stream_;
  bool ok_ = true;
  std::string error_;
};

}  // namespace

std::unique_ptr<WritableFile> OutputPlace::Noted(std::unique_ptr<WritableFile> file,
                                                 const std::string& path) {
  return std::make_unique<NotedFile>(std::move(file), [this, path](const std::string& error) {
    NoteFailure("cannot write " + path + (error.empty() ? "" : ": " + error));
  });
}

ReportPlace::Page StandardOutputPlace::CreatePage(std::string_view, PageRole role) {
  if (role != PageRole::kReport) return {};
  return {"-", Noted(std::make_unique<StreamFile>(out_), "to standard output"), line_end_};
}

std::string StandardOutputPlace::FileNameOf(const std::string&) const { return {}; }

FolderPlace::FolderPlace(FileSystem& files, const std::string& folder, Announce announce,
                         std::string_view line_end)
    : files_(files),
      folder_(files.FullPath(folder)),
      announce_(std::move(announce)),
      line_end_(line_end) {
  if (folder_.empty() || !IsPathSeparator(folder_.back())) folder_.push_back(files_.Separator());
}

void FolderPlace::BeginReport(const std::string& source_path) {
  stem_ = ReportStem(source_path);
  number_ = 1;
  pages_.clear();
  ClearFailure();
}

void FolderPlace::RemoveReportPages() {
  for (const std::string& path : pages_) files_.RemoveFile(path);
  pages_.clear();
}

std::string FolderPlace::PagePath(std::string_view extension, PageRole role, int number) const {
  return folder_ + PageName(stem_, number, role, extension);
}

bool FolderPlace::IsFree(const std::string& path) const { return !files_.Exists(path); }

ReportPlace::Page FolderPlace::CreatePage(std::string_view extension, PageRole role) {
  // The first page of a report chooses the number that leaves every page
  // of the report free; later pages keep it while they can.
  const bool first = role == PageRole::kReport || role == PageRole::kFrameset;
  const auto all_free = [&](int number) {
    if (role != PageRole::kFrameset) return IsFree(PagePath(extension, role, number));
    for (PageRole each : {PageRole::kFrameset, PageRole::kIndex, PageRole::kSource}) {
      if (!IsFree(PagePath(extension, each, number))) return false;
    }
    return true;
  };
  if (first) {
    // The numbers below the one remembered for these names were taken when
    // this run last looked: a batch of same-named sources costs no rescans.
    number_key_ = PagePath(extension, role, 1);
    const auto remembered = next_number_.find(number_key_);
    if (remembered != next_number_.end()) number_ = remembered->second;
    while (!all_free(number_)) ++number_;
  }
  // A name taken meanwhile by someone else moves on to the next number.
  for (int attempt = 0; attempt < 1000; ++attempt, ++number_) {
    std::string path = PagePath(extension, role, number_);
    FileSystem::Created created = files_.CreateNewFile(path, FileSystem::Access::kUserDefault);
    if (created.status == FileSystem::CreateStatus::kCreated && created.file) {
      int& next = next_number_[number_key_];
      next = std::max(next, number_ + 1);
      pages_.push_back(path);
      std::unique_ptr<WritableFile> file = Noted(std::move(created.file), path);
      return {std::move(path), std::move(file), line_end_};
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

void FolderPlace::OpenReport(const std::string& path, int) {
  if (!path.empty() && announce_) announce_(path);
}

}  // namespace brenok
