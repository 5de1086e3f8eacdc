/*
 * Checks that --help and --version are obeyed when they are the sole argument, while the other
 * lists here, the empty one included, mean an ordinary run.
 */
#include "app/desktop_arguments.h"

#include <gtest/gtest.h>

namespace brenok {
namespace {

TEST(DesktopArguments, OnlyALoneHelpOrVersionIsNotAFile) {
  const struct {
    FileList arguments;
    DesktopRequest request;
  } cases[] = {
      {{}, DesktopRequest::kRun},
      {{"--help"}, DesktopRequest::kHelp},
      {{"--version"}, DesktopRequest::kVersion},
      {{"--help", "a.c"}, DesktopRequest::kRun},
      {{"a.c", "--version"}, DesktopRequest::kRun},
      {{"-h"}, DesktopRequest::kRun},
      {{"--HELP"}, DesktopRequest::kRun},
      {{"-weird-name.c"}, DesktopRequest::kRun},
      {{"--"}, DesktopRequest::kRun},
  };
  for (const auto& c : cases) {
    // The failure text shows the first argument, with a guard because the first case has none.
    EXPECT_EQ(ReadDesktopArguments(c.arguments), c.request)
        << (c.arguments.empty() ? "" : c.arguments[0]);
  }
}

}  // namespace
}  // namespace brenok
