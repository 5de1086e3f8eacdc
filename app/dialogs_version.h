#ifndef BRENOK_APP_DIALOGS_VERSION_H_
#define BRENOK_APP_DIALOGS_VERSION_H_

#include <array>

#include "app/dialogs_layout.h"
#include "app/version.h"

namespace brenok {

// The version dialog: caption, fixed border, centred on the
// screen, closed by OK (the default button) or Enter.
inline constexpr char kVersionDialogCaption[] = "バージョン情報";
inline constexpr char kProgramName[] = "ブレノク";
inline constexpr char kVersionText[] = "Version " BRENOK_VERSION;

inline constexpr TwipsSize kVersionDialogSize{3945, 1125};

// `Image1` shows the program's icon: the drop window's figure on a
// transparent background.
inline constexpr std::array<DialogControl, 4> kVersionDialogControls = {{
    {ControlId::kIcon, "Image1", -1, ControlKind::kPicture, "", 180, 210, 480, 480},
    {ControlId::kProgramName, "Label3", -1, ControlKind::kLabel, kProgramName, 750, 180, 2055, 285},
    {ControlId::kVersionLabel, "Label2", 1, ControlKind::kLabel, kVersionText, 1425, 525, 1620,
     345},
    {ControlId::kVersionOkButton, "Command1", -1, ControlKind::kButton, "OK", 3075, 120, 795, 345},
}};

// The fonts of the two labels: family, size in points, bold. The first
// family is the one the dialog was laid out for; the others stand in where
// it is missing.
struct LabelFont {
  std::array<const char*, 3> families;
  double points;
  bool bold;
};
inline constexpr LabelFont kProgramNameFont{
    {"ＭＳ Ｐ明朝", "Noto Serif CJK JP", "serif"}, 11.25, true};
inline constexpr LabelFont kVersionFont{
    {"Times New Roman", "Liberation Serif", "serif"}, 9.75, true};

// The etched rule across the dialog: white lines at height 870 twips and a
// 2-pixel line in the window-text colour at 885 twips.
inline constexpr int kRuleLightTopTwips = 870;
inline constexpr int kRuleDarkTopTwips = 885;

}  // namespace brenok

#endif  // BRENOK_APP_DIALOGS_VERSION_H_
