/*
 * Finds desktop files in the XDG data folders and turns their text into a command line for opening
 * a file. ParseDesktopEntry undoes the string escapes of Exec first and its quoting second,
 * leaving separate arguments; EntryCommand then puts the path in place of the file codes. Because
 * the codes are expanded after the splitting, a path with blanks stays within one argument.
 */
#include "platform/desktop_entry_posix.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "platform/ascii_text.h"

namespace brenok {
namespace {

// The escapes of a desktop file's string values: \s \n \t \r \\.
std::string Unescaped(std::string_view value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    const char next = value[++i];
    switch (next) {
      case 's':
        out += ' ';
        break;
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      case '\\':
        out += '\\';
        break;
      default:
        // Keeping the backslash lets SplitExec see \" or \$ inside quotes; four backslashes become
        // two here and one there.
        out += '\\';
        out += next;  // the quoting level undoes the rest
        break;
    }
  }
  return out;
}

// Splits an Exec value into arguments: blanks separate, double quotes
// enclose an argument in which \" \` \$ and \\ stand for the character.
std::vector<std::string> SplitExec(std::string_view exec) {
  std::vector<std::string> args;
  std::string current;
  bool in_arg = false;
  bool quoted = false;
  for (size_t i = 0; i < exec.size(); ++i) {
    const char c = exec[i];
    if (quoted) {
      if (c == '\\' && i + 1 < exec.size()) {
        current += exec[++i];
      } else if (c == '"') {
        quoted = false;
      } else {
        current += c;
      }
    } else if (c == ' ' || c == '\t') {
      if (in_arg) args.push_back(std::move(current));
      current.clear();
      in_arg = false;
    } else {
      // Set before the quote test, so that "" gives an empty argument instead of nothing.
      in_arg = true;
      if (c == '"') {
        quoted = true;
      } else {
        current += c;
      }
    }
  }
  if (in_arg) args.push_back(std::move(current));
  return args;
}

bool IsFileCode(char c) { return c == 'f' || c == 'F' || c == 'u' || c == 'U'; }

std::string Env(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0' ? value : fallback;
}

}  // namespace

DesktopEntry ParseDesktopEntry(std::string_view text) {
  DesktopEntry entry;
  bool in_main_group = false;
  std::istringstream lines{std::string(text)};
  for (std::string line; std::getline(lines, line);) {
    const std::string_view trimmed = TrimWhitespace(line);
    if (trimmed.empty() || trimmed[0] == '#') continue;
    if (trimmed[0] == '[') {
      // Another group's header turns this off, so an Exec under a later group does not replace the
      // main one.
      in_main_group = trimmed == "[Desktop Entry]";
      continue;
    }
    const size_t equals = trimmed.find('=');
    if (!in_main_group || equals == std::string_view::npos) continue;
    const std::string_view key = TrimWhitespace(trimmed.substr(0, equals));
    const std::string_view value = TrimWhitespace(trimmed.substr(equals + 1));
    if (key == "Exec") entry.exec = SplitExec(Unescaped(value));
    if (key == "Terminal") entry.terminal = value == "true";
  }
  return entry;
}

std::vector<std::string> EntryCommand(const DesktopEntry& entry, const std::string& path) {
  std::vector<std::string> command;
  bool took_file = false;
  for (const std::string& arg : entry.exec) {
    if (arg.size() == 2 && arg[0] == '%' && IsFileCode(arg[1])) {
      command.push_back(path);
      took_file = true;
      continue;
    }
    std::string out;
    bool dropped = false;
    for (size_t i = 0; i < arg.size(); ++i) {
      if (arg[i] != '%' || i + 1 == arg.size()) {
        out += arg[i];
        continue;
      }
      const char code = arg[++i];
      if (code == '%') {
        out += '%';
      } else if (IsFileCode(code)) {
        // Appended without another scan, so a % in the path stays as it is.
        out += path;
        took_file = true;
      } else {
        dropped = true;  // %i %c %k and the deprecated codes
      }
    }
    // An argument that was only a dropped code, such as %i, vanishes; --name=%c stays as --name=,
    // and a quoted empty argument is kept.
    if (!out.empty() || !dropped) command.push_back(out);
  }
  // Without a file code the path goes last; an empty command stays empty, since the path would
  // otherwise become the program.
  if (!command.empty() && !took_file) command.push_back(path);
  return command;
}

std::string FindDesktopFile(const std::string& id) {
  if (id.empty() || id.find('/') != std::string::npos) return "";
  // The user's folder comes first, so its entry hides a system one of the same id.
  std::string folders = Env("XDG_DATA_HOME", Env("HOME", "") + "/.local/share") + ":" +
                        Env("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
  size_t from = 0;
  while (from <= folders.size()) {
    // The end of the list counts as a colon: for "a:b" colon is 1, then 3, and from becomes 4,
    // past the size of 3, which ends the loop.
    const size_t colon = std::min(folders.find(':', from), folders.size());
    const std::string folder = folders.substr(from, colon - from);
    from = colon + 1;
    if (folder.empty()) continue;
    const std::string file = folder + "/applications/" + id;
    if (::access(file.c_str(), R_OK) == 0) return file;
  }
  return "";
}

}  // namespace brenok
