// Runs every Qt test class in one QApplication.

#include <QApplication>
#include <QTest>
#include <cstdio>
#include <memory>

#include "gui/qt/qt_translation.h"

namespace brenok {
std::unique_ptr<QObject> MakeDropWindowWidgetTest();
std::unique_ptr<QObject> MakeQtDesktopTest();
std::unique_ptr<QObject> MakeDialogsTest();
}  // namespace brenok

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // As the program does: the standard dialogs speak Japanese.
  if (!brenok::InstallQtJapanese(application)) {
    std::fprintf(stderr, "Qt's Japanese translation (qtbase_ja) is not installed\n");
    return 1;
  }
  int failed = 0;
  for (auto make :
       {brenok::MakeDropWindowWidgetTest, brenok::MakeQtDesktopTest, brenok::MakeDialogsTest}) {
    std::unique_ptr<QObject> test = make();
    failed += QTest::qExec(test.get(), argc, argv);
  }
  return failed == 0 ? 0 : 1;
}
