#ifndef BRENOK_CLI_MESSAGE_STREAM_H_
#define BRENOK_CLI_MESSAGE_STREAM_H_

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/visible_text.h"
#include "platform/code_page.h"

namespace brenok {

inline constexpr char kProgram[] = "brenok-report";

// brenok-report's messages: lines on the terminal in the system's code
// page, control characters (of file names) written out.
class MessageStream {
 public:
  explicit MessageStream(std::FILE* err) : err_(err), code_page_(CodePage::OpenOrDefault("")) {}
  void Line(std::string_view utf8) {
    std::string bytes = code_page_->Encoded(VisibleText(utf8));
    bytes.push_back('\n');
    std::fwrite(bytes.data(), 1, bytes.size(), err_);
  }
  // "brenok-report: " + message, then the paths one per line.
  void List(std::string_view message, const std::vector<std::string>& paths) {
    if (paths.empty()) return;
    Line(std::string(kProgram) + ": " + std::string(message));
    for (const std::string& path : paths) Line(path);
  }

 private:
  std::FILE* err_;
  std::unique_ptr<CodePage> code_page_;
};

}  // namespace brenok

#endif  // BRENOK_CLI_MESSAGE_STREAM_H_
