#ifndef BRENOK_ANALYSIS_SOURCE_LANGUAGE_H_
#define BRENOK_ANALYSIS_SOURCE_LANGUAGE_H_

#include <string>
#include <string_view>

#include "analysis/options.h"

namespace brenok {

// The values of AnalysisResult::Language (and of a file summary's language):
// "C" for C and C++, "J" for Java.
inline constexpr char kLanguageC[] = "C";
inline constexpr char kLanguageJava[] = "J";

// True when `path` ends in an entry of options.C or of options.JAVA: a file
// the program takes as a source.
bool IsRegisteredSource(std::string_view path, const Options& options);

// The language of the source at `path`: kLanguageJava when its ending is an
// entry of options.JAVA (even when it is one of options.C too), else
// kLanguageC.
std::string LanguageOf(std::string_view path, const Options& options);

// True for kLanguageJava.
inline bool IsJava(std::string_view language) { return language == kLanguageJava; }

}  // namespace brenok

#endif  // BRENOK_ANALYSIS_SOURCE_LANGUAGE_H_
