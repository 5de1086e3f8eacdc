// The main of the Windows test program.
//
// A crash under Wine can end the process with status 0, which would let a
// failed run pass. Here an unhandled exception or abort() ends the program
// with a non-zero status, after saying what happened, and no error box is
// ever shown (there is nobody to close it).

#include <gtest/gtest.h>
#include <windows.h>

#include <csignal>
#include <cstdio>

namespace {

constexpr UINT kCrashStatus = 70;

LONG WINAPI ExitOnUnhandledException(EXCEPTION_POINTERS* info) {
  const EXCEPTION_RECORD* record = info->ExceptionRecord;
  std::fprintf(stderr, "brenok_tests: unhandled exception 0x%08lX at %p\n",
               static_cast<unsigned long>(record->ExceptionCode), record->ExceptionAddress);
  std::fflush(stderr);
  TerminateProcess(GetCurrentProcess(), kCrashStatus);
  return EXCEPTION_EXECUTE_HANDLER;
}

void ExitOnAbort(int) {
  std::fputs("brenok_tests: abort\n", stderr);
  std::fflush(stderr);
  TerminateProcess(GetCurrentProcess(), kCrashStatus);
}

}  // namespace

int main(int argc, char** argv) {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  SetUnhandledExceptionFilter(ExitOnUnhandledException);
  std::signal(SIGABRT, ExitOnAbort);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
