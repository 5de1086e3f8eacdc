/*
 * Checks the two steps from a desktop entry to a command: ParseDesktopEntry splits Exec into
 * arguments, then EntryCommand puts the path in place of the field codes.
 */
#include "platform/desktop_entry_posix.h"

#include <gtest/gtest.h>

namespace brenok {
namespace {

TEST(DesktopEntry, ReadsExecAndTerminalOfTheMainGroupOnly) {
  const DesktopEntry entry = ParseDesktopEntry(
      "# a comment\n"
      "[Desktop Entry]\n"
      "Name=Viewer\n"
      "Exec=view \"--title=A \\\\\"B\\\\\"\" --size\\s2 %F\n"
      "Terminal=true\n"
      "[Desktop Action new]\n"
      "Exec=other %u\n"
      "Terminal=false\n");
  EXPECT_TRUE(entry.terminal);
  EXPECT_EQ(entry.exec, (std::vector<std::string>{"view", "--title=A \"B\"", "--size", "2", "%F"}));
  EXPECT_FALSE(ParseDesktopEntry("[Desktop Entry]\nTerminal=True\nExec=x\n").terminal);
}

// %i and %c vanish and %% becomes one %. An empty exec stays empty instead of receiving the path.
TEST(DesktopEntry, FieldCodesTakeThePath) {
  const struct {
    std::vector<std::string> exec;
    std::vector<std::string> command;
  } cases[] = {
      {{"view", "%f"}, {"view", "/t/a b.txt"}},
      {{"view", "%U", "--x"}, {"view", "/t/a b.txt", "--x"}},
      {{"view", "--file=%f"}, {"view", "--file=/t/a b.txt"}},
      {{"view", "%i", "%c", "100%%"}, {"view", "100%", "/t/a b.txt"}},  // no file code: appended
      {{}, {}},
  };
  for (const auto& c : cases) {
    DesktopEntry entry;
    entry.exec = c.exec;
    EXPECT_EQ(EntryCommand(entry, "/t/a b.txt"), c.command) << c.exec.size();
  }
}

}  // namespace
}  // namespace brenok
