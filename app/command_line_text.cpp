#include "app/command_line_text.h"

namespace brenok {

std::string_view CommandLineAfterProgram(std::string_view command_line) {
  size_t end;
  if (command_line.starts_with('"')) {
    // Quoted: the path runs to the closing mark, blanks included.
    end = command_line.find('"', 1);
    end = end == std::string_view::npos ? command_line.size() : end + 1;
  } else {
    end = command_line.find_first_of(" \t");
    if (end == std::string_view::npos) end = command_line.size();
  }
  const size_t rest = command_line.find_first_not_of(" \t", end);
  return rest == std::string_view::npos ? std::string_view() : command_line.substr(rest);
}

}  // namespace brenok
