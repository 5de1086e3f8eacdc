#ifndef BRENOK_CLI_FAILURE_MESSAGES_H_
#define BRENOK_CLI_FAILURE_MESSAGES_H_

#include <string>
#include <string_view>
#include <vector>

#include "analysis/options.h"
#include "cli/command_environment.h"
#include "cli/message_stream.h"

namespace brenok {

// What brenok-report says of a file that got no report, for single files
// and project reports alike.
std::string CannotReadMessage(std::string_view path, std::string_view reason);
std::string TooLargeMessage(std::string_view path);

// The files of a run that got no report, listed after the run as the
// desktop program shows them (one message, then the paths one per line).
struct FilesWithoutReport {
  std::vector<std::string> refused;
  std::vector<std::string> unreadable;  // and those whose report would be too large
  std::vector<std::string> unwritten;

  // The refused files with the endings of `options` and how to name others.
  void List(MessageStream& messages, const Options& options) const;
  // kExitSuccess when every file got its report and `rest_done`, else
  // kExitSomeFilesFailed.
  int ExitStatus(bool rest_done) const;
};

}  // namespace brenok

#endif  // BRENOK_CLI_FAILURE_MESSAGES_H_
