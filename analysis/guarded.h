#ifndef BRENOK_ANALYSIS_GUARDED_H_
#define BRENOK_ANALYSIS_GUARDED_H_

#include <utility>

namespace brenok {

// Runs one step of the analysis or of a writer. A step that fails (an
// exception: out of memory, a failed write) is skipped and the work goes on
// with what the step had not yet changed. Returns whether the step ran to
// its end. The one place where failures are caught.
template <typename Step>
bool Guarded(Step&& step) noexcept {
  try {
    std::forward<Step>(step)();
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace brenok

#endif  // BRENOK_ANALYSIS_GUARDED_H_
