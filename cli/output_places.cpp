#include "cli/output_places.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <utility>

#include "platform/system_error.h"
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

std::string_view RoleSuffix(PageRole role) {
  switch (role) {
    case PageRole::kIndex:
      return ".index";
    case PageRole::kSource:
      return ".source";
    default:
      return "";
  }
}

bool IsSeparator(char c) {
#ifdef _WIN32
  return c == '/' || c == '\\';
#else
  return c == '/';
#endif
}

}  // namespace

std::string ReportStem(std::string_view source_path) {
  size_t start = source_path.size();
  while (start > 0 && !IsSeparator(source_path[start - 1])) --start;
  std::string stem(source_path.substr(start));
  for (char& c : stem) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || c == '#' || c == '?' || c == '%' || c == ':' || c == '\\') {
      c = '_';
    }
  }
  if (stem.empty() || stem == "." || stem == "..") stem = "report";
  return stem;
}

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
  if (folder_.empty() || !IsSeparator(folder_.back())) folder_.push_back(files_.Separator());
}

void FolderPlace::BeginReport(const std::string& source_path) {
  stem_ = ReportStem(source_path);
  number_ = 1;
  pages_.clear();
  ClearFailure();
}

void FolderPlace::RemoveReportPages() {
  for (const std::string& path : pages_) files_.DeleteFile(path);
  pages_.clear();
}

std::string FolderPlace::PagePath(std::string_view extension, PageRole role, int number) const {
  std::string path = folder_ + stem_;
  if (number > 1) {
    path.push_back('-');
    path.append(std::to_string(number));
  }
  path.append(RoleSuffix(role));
  path.append(extension);
  return path;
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
  size_t start = path.size();
  while (start > 0 && !IsSeparator(path[start - 1])) --start;
  return RelativeLink(std::string_view(path).substr(start));
}

void FolderPlace::OpenReport(const std::string& path, int) {
  if (!path.empty() && announce_) announce_(path);
}

bool PageClipboard::SetText(const std::string& utf8) {
  ReportPlace::Page page = place_.CreatePage(".txt", PageRole::kReport);
  NullFeedback quiet;  // the clipboard text is one step; nothing to show
  const bool written = WritePage(page, code_page_, quiet, [&](PageWriter& out) {
    if (page.line_end == kCrLf) {
      out.Text(utf8);
      return;
    }
    std::string_view text = utf8;
    for (size_t end; (end = text.find("\r\n")) != std::string_view::npos;) {
      out.Line(text.substr(0, end));
      text.remove_prefix(end + 2);
    }
    out.Text(text);
  });
  if (written) place_.OpenReport(page.path, 0);
  return written;
}

}  // namespace brenok
