/*
 * Makes, finds again, deletes and opens reports kept as temporary files and folders. Creation and
 * deletion both go through ResolveTempFolder, and the names HexName makes are the ones the two
 * name checks recognise, so a change to the naming must reach both sides. TempReportPlace ties
 * this together for the report writers: CreatePage makes a file and wraps its sink so that errors
 * are noted, and OpenReport starts a program for the finished file and shows a message when that
 * fails.
 */
#include "report/temp_files.h"

#include <cstdio>
#include <utility>

#include "platform/ascii_text.h"
#include "platform/path_names.h"
#include "report/link_names.h"

namespace brenok {
namespace {

constexpr uint32_t kPauseAfterCreate = 300;
// PauseWithEvents sleeps in slices of this many milliseconds, so that events get a turn between
// two slices.
constexpr uint32_t kPauseSlice = 10;
// Names use 16-bit numbers, 1 to FFFF, as many as there are to try.
constexpr uint32_t kNameNumbers = 0xFFFF;

// `name` in `folder`, with one separator throughout: a folder written with
// "/" on Windows is shown with "\\" like the rest.
std::string TempPath(const std::string& folder, std::string_view name, char separator) {
  return JoinPath(WithSeparator(folder, separator), name, separator);
}

// Capital digits without leading zeros: 255 with ".htm" gives "~ksFF.htm". IsTempReportFolderName
// accepts capitals only and so depends on "%X".
std::string HexName(uint32_t number, std::string_view extension) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%X", static_cast<unsigned>(number));
  return "~ks" + std::string(digits) + std::string(extension);
}

// "~ks*.htm" or "~ks*.txt"; where names ignore letter case (the Windows
// file systems, whose separator is '\\'), in any letter case.
bool IsTempReportName(std::string_view name, char separator) {
  const std::string folded = separator == '\\' ? AsciiLowerCase(name) : std::string(name);
  // Prefix and ending take 3 + 4 = 7 characters; what stands between them is not checked, and
  // "~ks.htm" matches too.
  return folded.starts_with("~ks") && folded.size() >= 7 &&
         (folded.ends_with(".htm") || folded.ends_with(".txt"));
}

}  // namespace

// Worked out afresh at each call, so DeleteTempReports looks only in the folder the options name
// at that moment; reports made under another OutputPath stay.
std::string ResolveTempFolder(const Options& options, FileSystem& files) {
  if (!options.OutputPath.empty() && files.IsFolder(options.OutputPath)) return options.OutputPath;
  return std::string(TrimBlanks(files.SystemTempFolder()));
}

void PauseWithEvents(uint32_t milliseconds, Clock& clock, Feedback& feedback) {
  const uint32_t start = clock.TickCount();
  // The unsigned difference holds across the wrap: from FFFFFFF0 to 10 it is 20 hexadecimal, 32
  // ms. The loop ends only if the clock moves on while it runs.
  while (static_cast<uint32_t>(clock.TickCount() - start) < milliseconds) {
    feedback.LetEventsRun();
    clock.SleepFor(kPauseSlice);
  }
}

ReportPlace::Page CreateTempReportFile(std::string_view extension, const Options& options,
                                       FileSystem& files, Clock& clock, Feedback& feedback,
                                       std::string* failure) {
  ReportPlace::Page page;
  const std::string folder = ResolveTempFolder(options, files);
  // Start where the clock points, so that runs seldom meet the same names.
  uint32_t number = clock.TickCount() % kNameNumbers + 1;
  // One try for each number, so a full folder ends the search instead of keeping it going round
  // for ever.
  for (uint32_t tries = 0; tries < kNameNumbers; ++tries) {
    std::string path = TempPath(folder, HexName(number, extension), files.Separator());
    FileSystem::Created created = files.CreateNewFile(path, FileSystem::Access::kOwnerOnly);
    // A status of kCreated without an open file counts as a failure below, since a page needs its
    // sink.
    if (created.status == FileSystem::CreateStatus::kCreated && created.file) {
      page.path = std::move(path);
      page.sink = std::move(created.file);
      break;
    }
    if (created.status != FileSystem::CreateStatus::kExists) {
      // The folder refuses files.
      if (failure != nullptr) *failure = created.error.empty() ? path : path + ": " + created.error;
      break;
    }
    // Keeps the number within 1 to FFFF: 5 gives 6, and FFFF gives 0 + 1 = 1.
    number = number % kNameNumbers + 1;
  }
  // A reason noted in the loop is kept; an empty text here means that all numbers were used up.
  // The caller must therefore hand in an empty string.
  if (!page.sink && failure != nullptr && failure->empty()) {
    *failure = folder + ": every name is taken";
  }
  // Reached without a page as well, so a failed creation takes the same pause.
  feedback.LetEventsRun();
  PauseWithEvents(kPauseAfterCreate, clock, feedback);
  return page;
}

// The same search as for files, but with no pause after it. `failure` is written only when "" is
// returned.
std::string CreateTempReportFolder(const Options& options, FileSystem& files, Clock& clock,
                                   std::string& failure) {
  const std::string folder = ResolveTempFolder(options, files);
  uint32_t number = clock.TickCount() % kNameNumbers + 1;
  for (uint32_t tries = 0; tries < kNameNumbers; ++tries) {
    std::string path = TempPath(folder, HexName(number, ""), files.Separator());
    std::string error;
    switch (files.CreateNewFolder(path, error)) {
      case FileSystem::CreateStatus::kCreated:
        return path;
      case FileSystem::CreateStatus::kExists:
        number = number % kNameNumbers + 1;
        // Goes on with the for loop, not the switch, and so tries the next number.
        continue;
      case FileSystem::CreateStatus::kFailed:
        failure = error.empty() ? path : path + ": " + error;
        return {};
    }
  }
  failure = folder + ": every name is taken";
  return {};
}

// "~ks1A" passes; "~ks1a" and "~ks1A.htm" do not. The size test is needed because the search from
// position 3 finds nothing wrong with a bare "~ks".
bool IsTempReportFolderName(std::string_view name) {
  return name.size() > 3 && name.starts_with("~ks") &&
         name.find_first_not_of("0123456789ABCDEF", 3) == std::string_view::npos;
}

// "/tmp/~ks1.htm" gives "~ks1.htm"; a path that ends in the separator gives "".
std::string FileNameOf(const std::string& path, char separator) {
  size_t last = path.find_last_of(separator);
  return last == std::string::npos ? path : path.substr(last + 1);
}

namespace {

// Removes the files and folders below `folder`, then the folder.
void RemoveReportTree(FileSystem& files, const std::string& folder) {
  std::vector<FolderEntry> entries;
  // A folder that cannot be listed stays as it is. The list is complete before the first removal,
  // so removing does not disturb the walk.
  if (!files.ListFolder(folder, entries).ok()) return;
  for (const FolderEntry& entry : entries) {
    const std::string path = JoinPath(folder, entry.name, files.Separator());
    // An entry of any other kind matches neither test and stays, and the folder is then not empty
    // when its own removal is tried.
    if (entry.kind == FileKind::kFile) files.RemoveFile(path);
    if (entry.kind == FileKind::kFolder) RemoveReportTree(files, path);
  }
  files.RemoveEmptyFolder(folder);
}

// A link that bears the name does not count, as it is not followed. `info` is read only after Stat
// has succeeded.
bool HoldsFile(FileSystem& files, const std::string& folder, std::string_view name) {
  FileInfo info;
  return files
             .Stat(JoinPath(folder, name, files.Separator()), FileSystem::Links::kDoNotFollow, info)
             .ok() &&
         info.kind == FileKind::kFile;
}

}  // namespace

void DeleteTempReports(const Options& options, FileSystem& files, std::string_view folder_mark) {
  const std::string folder = ResolveTempFolder(options, files);
  std::vector<FolderEntry> entries;
  files.ListFolder(folder, entries);
  for (const FolderEntry& entry : entries) {
    const std::string path = TempPath(folder, entry.name, files.Separator());
    if (entry.kind == FileKind::kFile && IsTempReportName(entry.name, files.Separator())) {
      files.RemoveFile(path);
    }
    // The name alone is not enough to delete a whole tree: the mark file must be there too.
    // HoldsFile comes last because it has to ask the file system.
    if (entry.kind == FileKind::kFolder && !folder_mark.empty() &&
        IsTempReportFolderName(entry.name) && HoldsFile(files, path, folder_mark)) {
      RemoveReportTree(files, path);
    }
  }
}

// Gives a text for every code, through the default if need be; OpenReport relies on that, since ""
// means success there.
std::string HandlerFailureMessage(int code) {
  switch (code) {
    case kHandlerOutOfResources:
      return "メモリまたはリソースが足りません。";
    case kHandlerFileNotFound:
      return "ファイルが見つかりません。";
    case kHandlerPathNotFound:
      return "パスが見つかりません。";
    case kHandlerBadProgram:
      return "不正な形式の実行ファイルです。";
    case kHandlerNoAssociation:
      return "関連付けが指定されていません。";
    default:
      return "関連付けを取得できません。";
  }
}

std::string OpenReport(const std::string& path, bool use_configured_browser, const Options& options,
                       Launcher& launcher) {
  // The caption of the default browser, stored in place of a path, counts as no browser set and
  // leads to the desktop's handler.
  if (use_configured_browser && !options.IEPath.empty() &&
      options.IEPath != kDefaultBrowserCaption) {
    // Without a page (none could be created) the browser starts on its own.
    const bool started =
        path.empty() ? launcher.Start({options.IEPath}) : launcher.Start({options.IEPath, path});
    // A browser that cannot be started is named below the message.
    return started ? "" : HandlerFailureMessage(kHandlerFileNotFound) + "\n" + options.IEPath;
  }
  HandlerLookup handler = launcher.FindHandler(path);
  int failure = kHandlerFound;
  if (!HandlerSucceeded(handler.code) || handler.command.empty()) {
    // A look-up that succeeded but gave no command needs a failure code of its own, as its success
    // code would not describe a failure.
    failure = HandlerSucceeded(handler.code) ? kHandlerLookupFailed : handler.code;
  } else if (const int opened = launcher.OpenWithHandler(handler, path);
             !HandlerSucceeded(opened)) {
    failure = opened;
  }
  if (failure == kHandlerFound) return "";
  // The report was written all the same: its path stands below the
  // message, so that the user can open it by hand.
  return path.empty() ? HandlerFailureMessage(failure)
                      : HandlerFailureMessage(failure) + "\n" + path;
}

TempReportPlace::TempReportPlace(const Options& options, FileSystem& files, Clock& clock,
                                 Feedback& feedback, Launcher& launcher, ShowMessageFn show_message)
    : options_(options),
      files_(files),
      clock_(clock),
      feedback_(feedback),
      launcher_(launcher),
      show_message_(std::move(show_message)) {}

// The role makes no difference here. NoteFailure keeps the first failure only, until
// ForgetPageFailure clears it.
ReportPlace::Page TempReportPlace::CreatePage(std::string_view extension, PageRole) {
  std::string failure;
  ReportPlace::Page page =
      CreateTempReportFile(extension, options_, files_, clock_, feedback_, &failure);
  if (!page.sink) {
    NoteFailure(failure);
    return page;
  }
  // The callback holds `this` and its own copy of the path, so the sink must not outlive this
  // place.
  page.sink = std::make_unique<NotedFile>(std::move(page.sink),
                                          [this, path = page.path](const std::string& error) {
                                            NoteFailure(error.empty() ? path : path + ": " + error);
                                          });
  return page;
}

std::string TempReportPlace::FileNameOf(const std::string& path) const {
  // The qualifier is needed: without it the name would find this member, not the free function.
  return brenok::FileNameOf(path, files_.Separator());
}

std::string TempReportPlace::FrameSource(const std::string& path) const {
  return FullPathLink(path, files_.Separator());
}

void TempReportPlace::OpenReport(const std::string& path, bool use_configured_browser) {
  std::string message = brenok::OpenReport(path, use_configured_browser, options_, launcher_);
  // An empty show_message_ is allowed and drops the message; calling it unchecked would throw.
  if (!message.empty() && show_message_) show_message_(message);
}

}  // namespace brenok
