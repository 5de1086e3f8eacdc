#ifndef BRENOK_PLATFORM_SPAWN_POSIX_H_
#define BRENOK_PLATFORM_SPAWN_POSIX_H_

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brenok {

// Starting programs on POSIX with posix_spawnp, from an argument vector:
// no shell and no splitting.

// The full path of the program `name` found on PATH (or `name` itself when
// it holds a '/' and can be run); "" when there is none.
std::string FindProgram(const std::string& name);

struct SpawnOptions {
  // Bytes written to the program's standard input (closed afterwards);
  // without it, standard input reads /dev/null.
  std::optional<std::string_view> input;
  bool capture_output = false;  // collect standard output; else /dev/null
  bool quiet_errors = true;     // standard error to /dev/null
  bool new_session = false;     // detach from the terminal's session
};

// Starts `argv`. Returns the child's id, or -1 when it could not be started.
// With input or captured output the call feeds and drains the pipes
// until the program closes them.
pid_t SpawnProgram(const std::vector<std::string>& argv, const SpawnOptions& options,
                   std::string* output = nullptr);

struct RunResult {
  bool started = false;
  int exit_code = -1;  // -1 when the program ended by a signal
  std::string output;
};

// Starts `argv`, waits for it and gives its exit code and standard output.
RunResult RunProgram(const std::vector<std::string>& argv, std::optional<std::string_view> input,
                     bool capture_output);

}  // namespace brenok

#endif  // BRENOK_PLATFORM_SPAWN_POSIX_H_
