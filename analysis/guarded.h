#ifndef BRENOK_ANALYSIS_GUARDED_H_
#define BRENOK_ANALYSIS_GUARDED_H_

#include <string_view>
#include <utility>

#include "platform/feedback.h"

namespace brenok {

// Runs one step of the analysis or of a writer: reading the source, the
// analysis of one line, the making of one page, the writing of one report
// line, the opening of a report. A step that fails (an exception: out of
// memory, a failed service) is skipped, `feedback` is told its name
// (StepSkipped), and the work goes on with what the step had not yet
// changed. Returns whether the step ran to its end. The analysis and the
// report writers catch failures here alone; elsewhere only a page writer's
// destructor (which must not throw) and the start of a project's job
// threads (a thread the system cannot start) catch their own.
template <typename Step>
bool Guarded(Feedback& feedback, std::string_view name, Step&& step) noexcept {
  try {
    std::forward<Step>(step)();
    return true;
  } catch (...) {
    try {
      feedback.StepSkipped(name);
    } catch (...) {
      // An observer that fails itself changes nothing.
    }
    return false;
  }
}

}  // namespace brenok

#endif  // BRENOK_ANALYSIS_GUARDED_H_
