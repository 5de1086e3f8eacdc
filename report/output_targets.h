#ifndef BRENOK_REPORT_OUTPUT_TARGETS_H_
#define BRENOK_REPORT_OUTPUT_TARGETS_H_

#include <optional>
#include <string_view>

#include "analysis/options.h"

namespace brenok {

// The names of the report forms, once: as the settings file stores them
// (key "Out" of section "Option") and as brenok-report's --target takes
// them.
struct OutputTargetNames {
  OutputTarget target;
  std::string_view setting;  // "TEXT"
  std::string_view option;   // "text"
};
inline constexpr OutputTargetNames kOutputTargetNames[] = {
    {OutputTarget::TEXT, "TEXT", "text"},
    {OutputTarget::WWW, "WWW", "www"},
    {OutputTarget::WWWX, "WWWX", "wwwx"},
    {OutputTarget::CLIP, "CLIP", "clip"},
};

constexpr const OutputTargetNames& NamesOf(OutputTarget target) {
  for (const OutputTargetNames& names : kOutputTargetNames) {
    if (names.target == target) return names;
  }
  return kOutputTargetNames[0];
}

// The target the settings name `setting` stands for; none for another text.
constexpr std::optional<OutputTarget> TargetOfSetting(std::string_view setting) {
  for (const OutputTargetNames& names : kOutputTargetNames) {
    if (names.setting == setting) return names.target;
  }
  return std::nullopt;
}

// The target --target `option` names; none for another text.
constexpr std::optional<OutputTarget> TargetOfOption(std::string_view option) {
  for (const OutputTargetNames& names : kOutputTargetNames) {
    if (names.option == option) return names.target;
  }
  return std::nullopt;
}

}  // namespace brenok

#endif  // BRENOK_REPORT_OUTPUT_TARGETS_H_
