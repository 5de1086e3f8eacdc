/*
 * Makes a uniquely named folder from the process id and a tick-based counter, and removes it at
 * destruction.
 */
#include "support/scratch_folder_win32.h"

#include <windows.h>

#include <filesystem>

#include "platform/wide_string_win32.h"

namespace brenok::testing {

ScratchFolder::ScratchFolder(const std::string& name_part) {
  DWORD counter = GetTickCount();
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (;;) {
    std::filesystem::path candidate =
        base / WideFromUtf8(name_part + "-" + std::to_string(GetCurrentProcessId()) + "-" +
                            std::to_string(++counter));
    // False means the name is taken, so the next number is tried; other errors throw and end the
    // loop.
    if (std::filesystem::create_directory(candidate)) {
      path_ = Utf8FromWide(candidate.wstring());
      return;
    }
  }
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(WideFromUtf8(path_), ignored);
}

}  // namespace brenok::testing
