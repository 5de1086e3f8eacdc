#include "platform/spawn_posix.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

extern char** environ;

namespace brenok {
namespace {

bool IsRunnable(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// Closes a descriptor once.
struct Fd {
  int fd = -1;
  ~Fd() { Reset(); }
  void Reset() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

// Writes what `in` takes of `input` at once; closes `in` when all is
// written or the program no longer reads.
void WriteSome(Fd& in, std::string_view& input) {
  const ssize_t w = ::write(in.fd, input.data(), input.size());
  if (w > 0) input.remove_prefix(static_cast<size_t>(w));
  if ((w < 0 && errno != EAGAIN && errno != EINTR) || input.empty()) in.Reset();
}

// Reads what `out` holds into `output` (when given); closes `out` at its end.
void ReadSome(Fd& out, std::string* output) {
  char buffer[4096];
  const ssize_t r = ::read(out.fd, buffer, sizeof buffer);
  if (r > 0 && output != nullptr) output->append(buffer, static_cast<size_t>(r));
  if (r == 0 || (r < 0 && errno != EAGAIN && errno != EINTR)) out.Reset();
}

// Writes `input` to `in` and reads `out` until both are done, as each is
// ready, so that neither side waits for the other.
void Pump(Fd& in, std::string_view input, Fd& out, std::string* output) {
  if (in.fd >= 0) ::fcntl(in.fd, F_SETFL, ::fcntl(in.fd, F_GETFL) | O_NONBLOCK);
  if (in.fd >= 0 && input.empty()) in.Reset();
  while (in.fd >= 0 || out.fd >= 0) {
    pollfd fds[2];
    nfds_t n = 0;
    if (in.fd >= 0) fds[n++] = {in.fd, POLLOUT, 0};
    if (out.fd >= 0) fds[n++] = {out.fd, POLLIN, 0};
    if (::poll(fds, n, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (nfds_t i = 0; i < n; ++i) {
      if (fds[i].revents == 0) continue;
      if (fds[i].fd == in.fd) {
        WriteSome(in, input);
      } else {
        ReadSome(out, output);
      }
    }
  }
}

// Where the program's standard streams go: the pipes' ends it gets, or
// /dev/null.
void SetUpStreams(posix_spawn_file_actions_t* actions, const Fd& in_read, const Fd& out_write,
                  bool quiet_errors) {
  if (in_read.fd >= 0) {
    posix_spawn_file_actions_adddup2(actions, in_read.fd, 0);
  } else {
    posix_spawn_file_actions_addopen(actions, 0, "/dev/null", O_RDONLY, 0);
  }
  if (out_write.fd >= 0) {
    posix_spawn_file_actions_adddup2(actions, out_write.fd, 1);
  } else {
    posix_spawn_file_actions_addopen(actions, 1, "/dev/null", O_WRONLY, 0);
  }
  if (quiet_errors) posix_spawn_file_actions_addopen(actions, 2, "/dev/null", O_WRONLY, 0);
}

// The program starts with no signal blocked, SIGPIPE and SIGCHLD at their
// defaults, and in a session of its own when asked.
void SetUpAttributes(posix_spawnattr_t* attr, bool new_session) {
  sigset_t empty, defaults;
  sigemptyset(&empty);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGCHLD);
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  if (new_session) flags |= POSIX_SPAWN_SETSID;
  posix_spawnattr_setflags(attr, flags);
  posix_spawnattr_setsigmask(attr, &empty);
  posix_spawnattr_setsigdefault(attr, &defaults);
}

// A pipe whose ends are closed on exec; false when none could be made.
bool MakePipe(Fd& read_end, Fd& write_end) {
  int p[2];
  if (::pipe2(p, O_CLOEXEC) != 0) return false;
  read_end.fd = p[0];
  write_end.fd = p[1];
  return true;
}

}  // namespace

std::string FindProgram(const std::string& name) {
  if (name.empty()) return "";
  if (name.find('/') != std::string::npos) return IsRunnable(name) ? name : "";
  const char* path = std::getenv("PATH");
  std::string_view dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    size_t colon = dirs.find(':');
    std::string dir(dirs.substr(0, colon));
    std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
    if (IsRunnable(candidate)) return candidate;
    if (colon == std::string_view::npos) return "";
    dirs.remove_prefix(colon + 1);
  }
}

pid_t SpawnProgram(const std::vector<std::string>& argv, const SpawnOptions& options,
                   std::string* output) {
  if (argv.empty() || argv[0].empty()) return -1;
  Fd in_read, in_write, out_read, out_write;
  if (options.input && !MakePipe(in_read, in_write)) return -1;
  if (options.capture_output && !MakePipe(out_read, out_write)) return -1;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  SetUpStreams(&actions, in_read, out_write, options.quiet_errors);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  SetUpAttributes(&attr, options.new_session);

  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  const int rc = ::posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  in_read.Reset();
  out_write.Reset();
  if (rc != 0) return -1;

  // A program that has gone away must not end this one.
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, &previous);
  Pump(in_write, options.input.value_or(std::string_view()), out_read, output);
  ::sigaction(SIGPIPE, &previous, nullptr);
  return pid;
}

RunResult RunProgram(const std::vector<std::string>& argv, std::optional<std::string_view> input,
                     bool capture_output) {
  RunResult result;
  SpawnOptions options;
  options.input = input;
  options.capture_output = capture_output;
  pid_t pid = SpawnProgram(argv, options, &result.output);
  if (pid < 0) return result;
  result.started = true;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace brenok
