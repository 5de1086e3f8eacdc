#ifndef BRENOK_APP_DIALOGS_LAYOUT_H_
#define BRENOK_APP_DIALOGS_LAYOUT_H_

#include <cmath>
#include <string_view>

namespace brenok {

// Dialog layouts are kept in twips (1/1440 inch); a logical pixel is 15
// twips, whatever the screen reports: the toolkit scales logical pixels.
inline constexpr int kTwipsPerPixel = 15;

inline int TwipsToPixels(double twips) {
  return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

// A twip is 1/1440 inch: pixels at `dpi` for `twips`, and twips for
// `pixels` at `dpi` (15 a pixel at 96 DPI, 10 at 144).
inline constexpr int kTwipsPerInch = 1440;
inline int TwipsToPixelsAt(double twips, int dpi) {
  return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch));
}
inline double PixelsToTwipsAt(int pixels, int dpi) {
  return std::round(static_cast<double>(pixels) * kTwipsPerInch / dpi);
}

enum class ControlKind { kLabel, kOptionButton, kListBox, kTextBox, kButton, kPicture, kLine };

// The controls of the program's dialogs, by what each one does.
enum class ControlId {
  // The extension dialog.
  kLanguageLabel,
  kLanguageC,
  kLanguageJava,
  kCList,
  kJavaList,
  kEndingLabel,
  kEndingText,
  kAddButton,
  kDeleteButton,
  kOkButton,
  kCancelButton,
  // The version dialog.
  kIcon,
  kProgramName,
  kVersionLabel,
  kVersionOkButton,
};

// One control of a dialog: what it is, its name in the layout, kind,
// caption, place and size in twips.
struct DialogControl {
  ControlId id;
  std::string_view name;
  int index;  // position within a control array, else -1
  ControlKind kind;
  std::string_view caption;
  int left;
  int top;
  int width;
  int height;
};

struct TwipsSize {
  int width;
  int height;
};

}  // namespace brenok

#endif  // BRENOK_APP_DIALOGS_LAYOUT_H_
