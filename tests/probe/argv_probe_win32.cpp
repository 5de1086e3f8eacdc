// A Windows program for the launcher's tests: writes the arguments it was
// started with, as the system splits its command line, one per line in
// UTF-8, to the file named by its first argument followed by ".args". The
// file appears whole (written aside, then renamed), so a test can wait for
// it. Registered as the program for a file type, it records what the
// program that opens a report is given.

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <string>

#include "platform/wide_string_win32.h"

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argv == nullptr || argc < 2) return 2;
  std::string lines;
  for (int i = 0; i < argc; ++i) lines += brenok::Utf8FromWide(argv[i]) + "\n";
  const std::wstring target = std::wstring(argv[1]) + L".args";
  const std::wstring aside = target + L".part";
  HANDLE file = CreateFileW(aside.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 3;
  DWORD written = 0;
  WriteFile(file, lines.data(), static_cast<DWORD>(lines.size()), &written, nullptr);
  CloseHandle(file);
  return MoveFileW(aside.c_str(), target.c_str()) ? 0 : 4;
}
