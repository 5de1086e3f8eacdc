#ifndef BRENOK_PLATFORM_SYSTEM_ERROR_H_
#define BRENOK_PLATFORM_SYSTEM_ERROR_H_

#include <string>

namespace brenok {

// The system's reason for the C library error number `error` (errno), in
// English whatever the locale, as the command line's messages are:
// "No such file or directory".
std::string SystemErrorText(int error);

}  // namespace brenok

#endif  // BRENOK_PLATFORM_SYSTEM_ERROR_H_
