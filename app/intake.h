#ifndef BRENOK_APP_INTAKE_H_
#define BRENOK_APP_INTAKE_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/options.h"
#include "app/shell_services.h"
#include "platform/feedback.h"

namespace brenok {

// The messages of the intake.
inline constexpr char kRejectionMessage[] = "登録されていない拡張子のファイルは処理できません。";
inline constexpr char kClipboardOneFileMessage[] =
    "クリップボード出力時にはファイルは１つしか指定できません。";
inline constexpr char kUnreadableFilesMessage[] = "読み込めないファイルがありました。";
inline constexpr char kUnwrittenReportsMessage[] = "レポートを書き込めないファイルがありました。";

using FileList = std::vector<std::string>;

// Splits a command-line text into file paths: blanks separate, '"' quotes a
// path that holds blanks, a doubled '"' inside quotes stands for one, a '"'
// inside a word is an ordinary character. Gives nothing for a text of blanks
// only and for a closing quotation mark followed directly by another
// character.
// A lone '"' token (a text ending in a blank and '"') stays as it is, like
// the opening mark of any unterminated quoted path.
std::optional<FileList> SplitCommandLine(std::string_view text);

// The files a command-line text names: SplitCommandLine's list, and no file
// at all when it gives nothing, so that a rejected command line starts the
// program as an empty one does (the drop window opens and waits).
FileList CommandLineFiles(std::string_view text);

// Where a batch of files comes from.
enum class FileOrigin { kCommandLine, kDrop };

// How the work on one accepted file ended.
struct JobOutcome {
  enum class Kind {
    kReported,    // its report was made (or the job has said itself why not)
    kUnreadable,  // the file could not be opened or read: no report
    kUnwritten,   // its report could not be written whole
    kRefused,     // a folder holding no source at all: refused as a file is
  };
  Kind kind = Kind::kReported;
  std::string reason;  // kUnwritten: what failed and why, "" when not known

  static JobOutcome Reported() { return {}; }
  static JobOutcome Unreadable() { return {Kind::kUnreadable, {}}; }
  static JobOutcome Unwritten(std::string why) { return {Kind::kUnwritten, std::move(why)}; }
  static JobOutcome Refused() { return {Kind::kRefused, {}}; }
};

// The work done for one accepted file: analysis, then the report on the
// current target.
class FileJob {
 public:
  virtual ~FileJob() = default;
  // Analyses `path` (plain report lines when `plain` is true) and produces its
  // report.
  virtual JobOutcome Run(const std::string& path, bool plain) = 0;
  // True when `path` names a folder that gets a project report of its own
  // (RunFolder) whatever its name. No folder does by default.
  virtual bool IsFolder(const std::string& /*path*/) { return false; }
  virtual JobOutcome RunFolder(const std::string& /*folder*/) { return JobOutcome::Refused(); }
};

// A file whose report could not be written, and why.
struct UnwrittenReport {
  std::string path;
  std::string reason;  // "" when not known
  friend bool operator==(const UnwrittenReport&, const UnwrittenReport&) = default;
};

enum class BatchOutcome {
  kProcessed,        // every path was tried (some may have been refused)
  kClipboardRefused  // clipboard target with more than one file: nothing done
};

// Whether the clipboard target takes one file only (the desktop clipboard
// holds one text) or any number (the command line prints each text).
enum class ClipboardFiles { kOne, kAny };

// What a batch did, for the one who tells the user.
struct BatchResult {
  BatchOutcome outcome = BatchOutcome::kProcessed;
  FileList refused;                        // in order, as given
  FileList unreadable;                     // in order, as given; a path given twice is here twice
  std::vector<UnwrittenReport> unwritten;  // in order, as given
};

// Processes `files` in order and tells nothing. With the clipboard target,
// more than one file (folders not counted) and ClipboardFiles::kOne, does
// nothing and says so in the outcome. A folder the job takes (IsFolder) is
// handed to its RunFolder; one that holds no source is listed as refused.
// Otherwise a path is accepted when its upper-cased end matches
// an entry of options.C or options.JAVA (read afresh for every path), and
// handed to `job` with `plain` computed from options.Out just before. After
// each path of a command-line batch, and once after a drop batch, the band
// is drawn full blue.
// `any_ending`, when not empty, is a path accepted whatever its ending (the
// command line's "-", standard input).
BatchResult RunFileBatch(const FileList& files, FileOrigin origin, const Options& options,
                         FileJob& job, Feedback& feedback, ClipboardFiles clipboard_files,
                         std::string_view any_ending = {});

// How many paths a message lists before it gives the count of the rest.
inline constexpr size_t kListedPathsMax = 20;

// `head` followed by the paths, one per line ("\n" before each), each path
// once in the order first given; after kListedPathsMax paths a last line
// "… 他N件" gives the number of the paths not listed.
std::string PathListMessage(std::string_view head, const FileList& paths);

// The desktop program's messages after a batch: the clipboard message alone
// when the batch was refused; otherwise one message listing the refused
// paths, if any, one listing the paths that could not be read, and one
// listing the paths whose reports could not be written, each with its
// reason (PathListMessage).
void ShowBatchMessages(const BatchResult& result, ShellServices& shell);

// RunFileBatch for the desktop program (the clipboard takes one file), then
// ShowBatchMessages.
BatchOutcome ProcessFileList(const FileList& files, FileOrigin origin, const Options& options,
                             FileJob& job, Feedback& feedback, ShellServices& shell);

}  // namespace brenok

#endif  // BRENOK_APP_INTAKE_H_
