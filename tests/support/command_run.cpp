#include "support/command_run.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "cli/report_command.h"
#include "platform/file_system.h"
#include "support/platform_fakes.h"
#include "support/temp_dir.h"

namespace brenok::testing {
namespace {

std::string StreamText(std::FILE* stream) {
  std::string text;
  std::rewind(stream);
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, stream)) > 0;) text.append(buffer, n);
  return text;
}

// A stream on a new file in `folder`. Not std::tmpfile(): on Windows it names
// its files in one place shared by every process, and of test programs
// running side by side some are refused one and get no stream at all.
std::FILE* NewStream(const TempDir& folder, const std::string& name) {
  std::FILE* stream = std::fopen((folder / name).c_str(), "w+b");
  if (stream == nullptr) throw std::runtime_error("cannot make the stream file " + name);
  return stream;
}

}  // namespace

CommandRun RunCommand(const std::vector<std::string>& args, bool terminal, bool out_terminal,
                      FileSystem* file_system, std::FILE* out, const std::string& input,
                      size_t max_report_bytes, std::chrono::seconds settled_after) {
  const std::unique_ptr<FileSystem> files = MakeSystemFileSystem();
  CommandEnvironment environment;
  environment.max_report_bytes = max_report_bytes;
  environment.settled_after = settled_after;
  environment.files = file_system != nullptr ? file_system : files.get();
  const TempDir streams;
  environment.out = out != nullptr ? out : NewStream(streams, "out");
  environment.err = NewStream(streams, "err");
  environment.in = NewStream(streams, "in");
  std::fputs(input.c_str(), environment.in);
  std::rewind(environment.in);
  environment.err_is_terminal = terminal;
  environment.out_is_terminal = out_terminal;
  FakeClock clock(1000);
  environment.clock = &clock;
  CommandRun run;
  run.status = RunReportCommand(args, environment);
  if (out == nullptr) run.out = StreamText(environment.out);
  run.err = StreamText(environment.err);
#ifdef _WIN32
  for (size_t at; (at = run.err.find("\r\n")) != std::string::npos;) run.err.erase(at, 1);
#endif
  std::fclose(environment.out);
  std::fclose(environment.err);
  std::fclose(environment.in);
  return run;
}

}  // namespace brenok::testing
