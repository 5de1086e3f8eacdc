#include <string.h>

#include "platform/system_error.h"

namespace brenok {

// The C runtime's texts are English on every Windows language.
std::string SystemErrorText(int error) { return ::strerror(error); }

}  // namespace brenok
