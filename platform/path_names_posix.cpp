/*
 * Makes a backslash an ordinary character of a POSIX name.
 */
#include "platform/path_names.h"

namespace brenok {

bool IsPathSeparator(char c) { return c == '/'; }

}  // namespace brenok
