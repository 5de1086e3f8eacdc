/*
 * Splits command-line text into paths, runs a list of dropped or named paths through a FileJob,
 * and tells the user which ones failed. RunFileBatch gathers the failures in a BatchResult without
 * calling the shell; ShowBatchMessages turns that result into boxes afterwards, and
 * ProcessFileList joins the two. SplitCommandLine works on text alone, and its tokens have the
 * form the batch takes as files.
 */
#include "app/intake.h"

#include <algorithm>

#include "analysis/guarded.h"
#include "analysis/source_language.h"
#include "platform/ascii_text.h"

namespace brenok {

// Quotation marks stay in a token during the scan and are stripped at the end: "a b" c gives the
// two tokens a b and c. Blank or malformed text gives nullopt.
std::optional<FileList> SplitCommandLine(std::string_view text) {
  if (TrimBlanks(text).empty()) return std::nullopt;
  FileList tokens;
  bool in_token = false;
  bool in_quotes = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool has_next = i + 1 < text.size();
    if (c == ' ' && !in_quotes) {
      in_token = false;
      continue;
    }
    if (c == '"' && !in_quotes) {
      // A quotation mark inside a word is an ordinary character.
      if (!in_token) in_quotes = true;
    } else if (c == '"') {
      // The doubled mark is tested before the closing one, so "a""b" gives a"b.
      if (has_next && text[i + 1] == '"') {
        ++i;  // a doubled mark stands for one
      } else if ((has_next && text[i + 1] == ' ') || !has_next) {
        in_quotes = false;
      } else {
        // The whole text is given up here, including tokens already split off.
        return std::nullopt;  // a closing mark followed directly by a character
      }
    }
    if (!in_token) {
      tokens.emplace_back();
      in_token = true;
    }
    tokens.back().push_back(c);
  }
  for (std::string& token : tokens) {
    // An unclosed "a b keeps its opening mark, and "" becomes an empty path. The size test keeps a
    // lone mark from counting as both ends.
    if (token.size() >= 2 && token.front() == '"' && token.back() == '"') {
      token = token.substr(1, token.size() - 2);
    }
  }
  return tokens;
}

FileList CommandLineFiles(std::string_view text) {
  std::optional<FileList> files = SplitCommandLine(text);
  return files ? std::move(*files) : FileList{};
}

BatchResult RunFileBatch(const FileList& files, FileOrigin origin, const Options& options,
                         FileJob& job, Feedback& feedback, ClipboardFiles clipboard_files,
                         std::string_view any_ending) {
  BatchResult result;
  // Paths are classified before a job runs, so a clipboard refusal leaves nothing half done. A
  // path equal to any_ending counts as a file without asking the job.
  std::vector<bool> folder(files.size());
  size_t single_files = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    folder[i] = (any_ending.empty() || files[i] != any_ending) && job.IsFolder(files[i]);
    if (!folder[i]) ++single_files;
  }
  // A folder's report is a tree of pages, never put on the clipboard.
  if (options.Out == OutputTarget::CLIP && single_files > 1 &&
      clipboard_files == ClipboardFiles::kOne) {
    // Two files and a folder end here; one file and a folder go on.
    result.outcome = BatchOutcome::kClipboardRefused;
    return result;
  }
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string& path = files[i];
    // The lists and the target are read afresh: the menu may change them
    // while an earlier file is processed.
    if (folder[i] || (!any_ending.empty() && path == any_ending) ||
        IsRegisteredSource(path, options)) {
      const bool plain = PlainFor(options.Out);
      JobOutcome outcome;
      // A job that fails in any other way has made what it could; the batch
      // goes on either way.
      Guarded(feedback, "file",
              [&] { outcome = folder[i] ? job.RunFolder(path) : job.Run(path, plain); });
      if (outcome.kind == JobOutcome::Kind::kUnreadable) result.unreadable.push_back(path);
      if (outcome.kind == JobOutcome::Kind::kRefused) result.refused.push_back(path);
      if (outcome.kind == JobOutcome::Kind::kUnwritten) {
        result.unwritten.push_back({path, std::move(outcome.reason)});
      }
    } else {
      result.refused.push_back(path);
    }
    // A command-line run fills the band after each path, a drop once after the whole list.
    if (origin == FileOrigin::kCommandLine) {
      feedback.ProgressBand(kBandBlue, 1.0);
      feedback.LetEventsRun();
    }
  }
  if (origin == FileOrigin::kDrop) {
    feedback.ProgressBand(kBandBlue, 1.0);
    feedback.LetEventsRun();
  }
  return result;
}

std::string PathListMessage(std::string_view head, const FileList& paths) {
  std::string message(head);
  FileList listed;
  size_t unlisted = 0;
  for (const std::string& path : paths) {
    if (std::find(listed.begin(), listed.end(), path) != listed.end()) continue;
    listed.push_back(path);
    // Paths past the limit are still remembered, so a repeated one is counted once in the closing
    // line.
    if (listed.size() > kListedPathsMax) {
      ++unlisted;
    } else {
      message += "\n" + path;
    }
  }
  if (unlisted > 0) message += "\n… 他" + std::to_string(unlisted) + "件";
  return message;
}

void ShowBatchMessages(const BatchResult& result, ShellServices& shell) {
  if (result.outcome == BatchOutcome::kClipboardRefused) {
    shell.ShowMessage(kClipboardOneFileMessage);
    return;
  }
  if (!result.refused.empty())
    shell.ShowMessage(PathListMessage(kRejectionMessage, result.refused));
  if (!result.unreadable.empty()) {
    shell.ShowMessage(PathListMessage(kUnreadableFilesMessage, result.unreadable));
  }
  if (!result.unwritten.empty()) {
    // The reason is part of the line before duplicates are dropped, so one path with two different
    // reasons is listed twice.
    FileList lines;
    for (const UnwrittenReport& report : result.unwritten) {
      lines.push_back(report.reason.empty() ? report.path
                                            : report.path + "（" + report.reason + "）");
    }
    shell.ShowMessage(PathListMessage(kUnwrittenReportsMessage, lines));
  }
}

BatchOutcome ProcessFileList(const FileList& files, FileOrigin origin, const Options& options,
                             FileJob& job, Feedback& feedback, ShellServices& shell) {
  const BatchResult result =
      RunFileBatch(files, origin, options, job, feedback, ClipboardFiles::kOne);
  // Boxes wait until the batch is over, so none holds up the remaining files.
  ShowBatchMessages(result, shell);
  return result.outcome;
}

}  // namespace brenok
