#include "gui/win32/version_dialog_win32.h"

#include <cmath>
#include <string>
#include <vector>

#include "app/dialogs_version.h"
#include "gui/win32/dialog_frame_win32.h"
#include "platform/wide_string_win32.h"

namespace brenok {

namespace {

struct VersionState {
  std::vector<HGDIOBJ> objects;  // fonts and icon made for the dialog
  // Kept apart from `objects` because it is freed with DestroyIcon, not DeleteObject; null when
  // loading failed.
  HICON icon = nullptr;
};

int CALLBACK NoteFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM found) {
  // Vertical faces ("@...") are not for a label.
  if (font->lfFaceName[0] == L'@') return 1;
  *reinterpret_cast<std::wstring*>(found) = font->lfFaceName;
  return 0;
}

// An installed face named `family` that has `charset` ("" for any such face
// when `family` is empty); "" when there is none.
std::wstring InstalledFace(HDC dc, const std::wstring& family, BYTE charset) {
  LOGFONTW wanted{};
  wanted.lfCharSet = charset;
  family.substr(0, LF_FACESIZE - 1).copy(wanted.lfFaceName, LF_FACESIZE - 1);
  std::wstring found;
  EnumFontFamiliesExW(dc, &wanted, NoteFace, reinterpret_cast<LPARAM>(&found), 0);
  return found;
}

// The first of the label's families that is installed with `charset`, else,
// for a Japanese label, any installed Japanese face, so that the name never
// falls to a face without its characters; else the first family, left to
// the system's font mapping.
std::wstring LabelFace(const LabelFont& font, BYTE charset) {
  HDC dc = GetDC(nullptr);
  std::wstring face;
  for (const char* family : font.families) {
    face = InstalledFace(dc, WideFromUtf8(family), charset);
    if (!face.empty()) break;
  }
  if (face.empty() && charset == SHIFTJIS_CHARSET) face = InstalledFace(dc, L"", charset);
  ReleaseDC(nullptr, dc);
  return face.empty() ? WideFromUtf8(font.families[0]) : face;
}

HFONT MakeLabelFont(const LabelFont& font, UINT dpi, BYTE charset) {
  LOGFONTW description{};
  description.lfHeight = -static_cast<LONG>(std::lround(font.points * dpi / 72.0));
  description.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
  description.lfCharSet = charset;
  LabelFace(font, charset).copy(description.lfFaceName, LF_FACESIZE - 1);
  return CreateFontIndirectW(&description);
}

void Create(HWND dialog, VersionState& s) {
  PlaceDialog(dialog, kVersionDialogSize, nullptr);
  const UINT dpi = WindowDpi(dialog);
  HFONT message_font = MakeMessageFont();
  s.objects.push_back(message_font);
  for (const DialogControl& c : kVersionDialogControls) {
    const std::wstring caption = WideFromUtf8(c.caption);
    if (c.kind == ControlKind::kPicture) {
      const int size = TwipsToDevicePixels(c.width, dpi);
      // Loaded without LR_SHARED, so the handle is this dialog's to destroy. The control's width
      // serves for both sides.
      s.icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr),
                                             MAKEINTRESOURCEW(kIconResourceId), IMAGE_ICON, size,
                                             size, LR_DEFAULTCOLOR));
      HWND picture =
          CreateControl(dialog, L"STATIC", L"", SS_ICON | SS_REALSIZECONTROL, 0, BoxOf(c), nullptr);
      if (s.icon != nullptr)
        SendMessageW(picture, STM_SETICON, reinterpret_cast<WPARAM>(s.icon), 0);
    } else if (c.kind == ControlKind::kLabel) {
      // The program name asks for a Shift-JIS font, so that the font mapping picks one with
      // Japanese characters.
      const bool name = c.id == ControlId::kProgramName;
      HFONT font = MakeLabelFont(name ? kProgramNameFont : kVersionFont, dpi,
                                 name ? SHIFTJIS_CHARSET : ANSI_CHARSET);
      s.objects.push_back(font);
      CreateControl(dialog, L"STATIC", caption, SS_LEFT | SS_NOPREFIX, 0, BoxOf(c), font);
    } else if (c.kind == ControlKind::kButton) {
      HWND ok = CreateControl(dialog, L"BUTTON", caption, BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK,
                              BoxOf(c), message_font);
      SetFocus(ok);
    }
  }
}

// The etched rule across the dialog: a white line and, below it, a line of
// two pixels in the window-text colour, from edge to edge.
void PaintRule(HWND dialog) {
  PAINTSTRUCT paint;
  // Also validates the update region; without it Windows would keep sending WM_PAINT.
  HDC dc = BeginPaint(dialog, &paint);
  RECT client{};
  GetClientRect(dialog, &client);
  const UINT dpi = WindowDpi(dialog);
  const int light = TwipsToDevicePixels(kRuleLightTopTwips, dpi);
  const int dark = TwipsToDevicePixels(kRuleDarkTopTwips, dpi);
  // FillRect leaves out the bottom edge, so `light + 1` paints one row and `dark + 2` paints two,
  // whatever the DPI.
  RECT white{client.left, light, client.right, light + 1};
  FillRect(dc, &white, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  RECT text{client.left, dark, client.right, dark + 2};
  FillRect(dc, &text, GetSysColorBrush(COLOR_WINDOWTEXT));
  EndPaint(dialog, &paint);
}

INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG:
      Create(dialog, *reinterpret_cast<VersionState*>(lparam));
      return FALSE;  // the focus is on OK
    case WM_PAINT:
      PaintRule(dialog);
      return TRUE;
    case WM_COMMAND:
      // Escape and the close box arrive as IDCANCEL, and end the dialog with the same result as
      // OK.
      if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) EndDialog(dialog, IDOK);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void RunVersionDialogView(HWND owner) {
  VersionState state;
  RunEmptyDialog(owner, WideFromUtf8(kVersionDialogCaption),
                 WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, Proc,
                 reinterpret_cast<LPARAM>(&state));
  for (HGDIOBJ object : state.objects) DeleteObject(object);
  if (state.icon != nullptr) DestroyIcon(state.icon);
}

}  // namespace brenok
