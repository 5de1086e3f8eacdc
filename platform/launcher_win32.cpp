// The program associated with a file on Windows (FindExecutable), and
// starting programs with CreateProcess.
//
// The look-up's codes are the system's: above 32 success, 2 no file at the
// path, 3 no such folder, 31 no association, 0 out of memory or resources,
// 11 a bad program file. An empty path, which the system may answer with
// "success" and an empty program, counts as no file: nothing empty is ever
// started.

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "platform/launcher.h"
#include "platform/wide_string_win32.h"

namespace brenok {
namespace {

// `arg` as one argument of a command line, as the C runtime's and
// CommandLineToArgvW's splitting reads it back: quoted when it holds blanks,
// tabs or quotes (or is empty), backslashes doubled before a quote.
std::wstring QuotedArgument(const std::wstring& arg, bool always) {
  if (!always && !arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    return arg;
  }
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    if (c == L'"') {
      quoted.append(backslashes * 2 + 1, L'\\');
    } else {
      quoted.append(backslashes, L'\\');
    }
    backslashes = 0;
    quoted.push_back(c);
  }
  quoted.append(backslashes * 2, L'\\');
  quoted.push_back(L'"');
  return quoted;
}

std::wstring EnvironmentValue(const wchar_t* name) {
  DWORD n = GetEnvironmentVariableW(name, nullptr, 0);
  if (n == 0) return std::wstring();
  std::wstring value(n, L'\0');
  n = GetEnvironmentVariableW(name, value.data(), n);
  value.resize(n);
  return value;
}

class WindowsLauncher final : public Launcher {
 public:
  HandlerLookup FindHandler(const std::string& path) override {
    HandlerLookup lookup;
    wchar_t program[MAX_PATH + 1] = {};
    const std::wstring windir = EnvironmentValue(L"windir");
    const INT_PTR code = reinterpret_cast<INT_PTR>(
        FindExecutableW(WideFromUtf8(path).c_str(), windir.c_str(), program));
    if (!HandlerSucceeded(code)) {
      lookup.code = static_cast<int>(code);
      return lookup;
    }
    if (path.empty() || program[0] == L'\0') {
      lookup.code = path.empty() ? kHandlerFileNotFound : kHandlerNoAssociation;
      return lookup;
    }
    lookup.code = kHandlerFound;
    lookup.command = {Utf8FromWide(program)};
    return lookup;
  }

  bool Start(const std::vector<std::string>& argv) override {
    if (argv.empty() || argv[0].empty()) return false;
    // The program path is always quoted, so that a path with blanks is never
    // tried piece by piece; each argument reaches the program as one.
    std::wstring command_line = QuotedArgument(WideFromUtf8(argv[0]), true);
    for (size_t i = 1; i < argv.size(); ++i) {
      command_line += L' ';
      command_line += QuotedArgument(WideFromUtf8(argv[i]), false);
    }
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
      return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
  }
};

}  // namespace

std::unique_ptr<Launcher> MakeDesktopLauncher(Clock&) {
  return std::make_unique<WindowsLauncher>();
}

}  // namespace brenok
