#ifndef BRENOK_GUI_WIN32_EXTENSION_DIALOG_WIN32_H_
#define BRENOK_GUI_WIN32_EXTENSION_DIALOG_WIN32_H_

#include <windows.h>

#include "app/dialogs_extension.h"

namespace brenok {

// The control number of an extension dialog control, by which the view and
// tests find it.
inline constexpr int kExtensionControlIdBase = 1000;
inline int ExtensionControlId(ControlId id) {
  return kExtensionControlIdBase + static_cast<int>(id);
}

// The extension dialog on Win32, laid out from its twips layout at the
// window's DPI and centred over `owner`; modal, returns when it has closed.
// The refusals of its delete button show as plain boxes over it.
void RunExtensionDialogView(HWND owner, ExtensionDialog& model);

}  // namespace brenok

#endif  // BRENOK_GUI_WIN32_EXTENSION_DIALOG_WIN32_H_
