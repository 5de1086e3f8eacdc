/*
 * Words the messages for files that got no report and derives the exit status from the same three
 * lists that it prints.
 */
#include "cli/failure_messages.h"

#include "app/intake.h"

namespace brenok {

std::string CannotReadMessage(std::string_view path, std::string_view reason) {
  return "cannot read " + std::string(path) + ": " + std::string(reason);
}

std::string TooLargeMessage(std::string_view path) {
  return "cannot report " + std::string(path) + ": report too large";
}

void FilesWithoutReport::List(MessageStream& messages, const Options& options) const {
  messages.ListRefused(kRejectionMessage, refused, options);
  messages.List(kUnreadableFilesMessage, unreadable);
  messages.List("could not write the report of:", unwritten);
}

int FilesWithoutReport::ExitStatus(bool rest_done) const {
  // One refused, unreadable or unwritten file is enough for status 1, and so is a false
  // `rest_done` with all lists empty.
  return rest_done && refused.empty() && unreadable.empty() && unwritten.empty()
             ? kExitSuccess
             : kExitSomeFilesFailed;
}

}  // namespace brenok
