#include <locale.h>
#include <string.h>

#include "platform/system_error.h"

namespace brenok {

std::string SystemErrorText(int error) {
  // The C locale's texts are English; the locale the program runs in may
  // translate them.
  const locale_t c_locale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  if (c_locale == static_cast<locale_t>(0)) return ::strerror(error);
  std::string text = ::strerror_l(error, c_locale);
  ::freelocale(c_locale);
  return text;
}

}  // namespace brenok
