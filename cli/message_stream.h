#ifndef BRENOK_CLI_MESSAGE_STREAM_H_
#define BRENOK_CLI_MESSAGE_STREAM_H_

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/analysis_result.h"
#include "analysis/options.h"
#include "analysis/text_rules.h"
#include "cli/console.h"
#include "cli/visible_text.h"
#include "platform/code_page.h"

namespace brenok {

inline constexpr char kProgram[] = "brenok-report";

// brenok-report's messages, and the paths it prints: lines as the user's
// terminal reads them (WriteUserLine: the console's own characters on a
// Windows console, else the system's code page), control characters (of
// file names) written out.
class MessageStream {
 public:
  explicit MessageStream(std::FILE* err) : err_(err), code_page_(CodePage::OpenOrDefault("")) {}
  void Line(std::string_view utf8) { WriteUserLine(err_, VisibleText(utf8), *code_page_); }
  // Each line of `utf8` (ended by "\n" or by its end) as a Line.
  void Lines(std::string_view utf8) {
    while (!utf8.empty()) {
      const size_t end = utf8.find('\n');
      const std::string_view line = utf8.substr(0, end);
      WriteUserLine(err_, line, *code_page_);
      utf8.remove_prefix(end == std::string_view::npos ? utf8.size() : end + 1);
    }
  }
  // "brenok-report: " + message: every message of the program's own.
  void Say(std::string_view message) { Line(std::string(kProgram) + ": " + std::string(message)); }
  // Say(message), then the paths one per line.
  void List(std::string_view message, const std::vector<std::string>& paths) {
    if (paths.empty()) return;
    Say(message);
    for (const std::string& path : paths) Line(path);
  }
  // The files refused for their ending, then, when there are any, the
  // endings taken and the options that name others.
  void ListRefused(std::string_view message, const std::vector<std::string>& paths,
                   const Options& options) {
    List(message, paths);
    if (paths.empty()) return;
    Say("files are taken by their endings (C/C++ " + JoinWithCommas(options.C) + ", Java " +
        JoinWithCommas(options.JAVA) + "); name others with --c-ext LIST or --java-ext LIST");
  }

 private:
  std::FILE* err_;
  std::unique_ptr<CodePage> code_page_;
};

// The message that some bytes of the source at `path` did not decode, and
// which code page would read it whole; empty when every byte decoded.
inline std::string UndecodableBytesText(const std::string& path, const SourceDecoding& decoding) {
  if (decoding.undecodable_bytes == 0) return {};
  const size_t n = decoding.undecodable_bytes;
  return path + ": " + std::to_string(n) + (n == 1 ? " byte does" : " bytes do") +
         " not decode in " + decoding.code_page +
         (decoding.decodes_as_cp932 ? "; try --encoding CP932" : "");
}

}  // namespace brenok

#endif  // BRENOK_CLI_MESSAGE_STREAM_H_
