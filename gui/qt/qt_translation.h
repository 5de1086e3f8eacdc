#ifndef BRENOK_GUI_QT_QT_TRANSLATION_H_
#define BRENOK_GUI_QT_QT_TRANSLATION_H_

class QCoreApplication;

namespace brenok {

// Installs Qt's own Japanese texts (qtbase_ja from Qt's translations
// folder) on `application`, whatever the user's locale: the program speaks
// Japanese, and the standard dialogs (the folder chooser, the buttons of
// boxes) must not speak another language beside it. Returns false when the
// translation is not installed (the standard dialogs then stay in English).
bool InstallQtJapanese(QCoreApplication& application);

}  // namespace brenok

#endif  // BRENOK_GUI_QT_QT_TRANSLATION_H_
