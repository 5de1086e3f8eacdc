/*
 * Both answers come from suffix tests against the option lists; LanguageOf consults only JAVA, so
 * an unregistered path still yields kLanguageC.
 */
#include "analysis/source_language.h"

#include "analysis/text_rules.h"

namespace brenok {

bool IsRegisteredSource(std::string_view path, const Options& options) {
  return HasRegisteredExtension(path, options.C) || HasRegisteredExtension(path, options.JAVA);
}

std::string LanguageOf(std::string_view path, const Options& options) {
  return HasRegisteredExtension(path, options.JAVA) ? kLanguageJava : kLanguageC;
}

}  // namespace brenok
