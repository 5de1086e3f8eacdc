#ifndef BRENOK_CLI_CONSOLE_H_
#define BRENOK_CLI_CONSOLE_H_

#include <string>
#include <vector>

namespace brenok {

// What brenok-report needs of the console it runs in.

// The arguments after the program name, as UTF-8 (on Windows taken from
// the wide command line, so that any file name survives, and split as the
// desktop program splits its files).
std::vector<std::string> ProgramArguments(int argc, char** argv);

// True when standard output or standard error is a terminal (a console
// window).
bool StandardOutputIsTerminal();
bool StandardErrorIsTerminal();

// Makes standard input and output carry source and report bytes unchanged
// (no line-end translation on Windows).
void UseBinaryStandardStreams();

}  // namespace brenok

#endif  // BRENOK_CLI_CONSOLE_H_
