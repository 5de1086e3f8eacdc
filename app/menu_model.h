#ifndef BRENOK_APP_MENU_MODEL_H_
#define BRENOK_APP_MENU_MODEL_H_

#include <string>
#include <vector>

#include "analysis/options.h"
#include "app/shell_services.h"
#include "platform/settings_store.h"

namespace brenok {

// The texts of the menu's commands.
inline constexpr char kIfdefPrompt[] = "#ifdefの文字列を設定してください。";
inline constexpr char kBrowserPathPrompt[] =
    "IE(iexplore.exe)を完全パス名で設定してください。\r\n"
    "例) C:\\Program Files\\Internet Explorer\\iexplore.exe\r\n\r\n"
    "通常のブラウザを使用するときは、 *  と入れてください。";
inline constexpr char kFolderChooserTitle[] = "一時ファイル作成フォルダ";

enum class MenuItemKind {
  kSubmenu,    // opens its children
  kCommand,    // runs a command
  kCheck,      // runs a command and shows a check mark when `checked`
  kDisplay,    // shows a value; choosing it does nothing
  kSeparator,  // a line
};

// What choosing an item does. Every command item has its own command, so a
// shell may use the value as the item's identifier.
enum class MenuCommand {
  kNone,  // submenus, display items and separators
  kSetIfdef,
  kTab1,
  kTab2,
  kTab4,
  kTargetText,
  kTargetAllOpen,
  kTargetCollapsible,
  kTargetClipboard,
  kToggleComment,
  kToggleFrame,
  kChooseTempFolder,
  kSetBrowserPath,
  kLineEndsCrLf,
  kLineEndsLf,
  kLineEndsAuto,
  kToggleSortedIndex,
  kExtensions,
  kVersion,
  kEnd,  // stays the last
};

// One entry of the pop-up menu as it stands now.
struct MenuItem {
  std::string name;  // the item's name: "mifdef", "mtab1", "mCRLF", ...
  int index = -1;    // position within a control array ("mCRLF" 0, 1, 2), else -1
  std::string caption;
  MenuItemKind kind = MenuItemKind::kCommand;
  MenuCommand command = MenuCommand::kNone;
  bool checked = false;
  bool visible = true;
  bool enabled = true;
  std::vector<MenuItem> children;
};

// What the menu opens and ends, provided by the window side.
class MenuActions {
 public:
  virtual ~MenuActions() = default;
  // The extension dialog, modal: returns when it has closed.
  virtual void OpenExtensionDialog() = 0;
  // The version dialog, modal.
  virtual void OpenVersionDialog() = 0;
  // Closes the drop window (its closing steps run) and ends the program.
  virtual void EndProgram() = 0;
};

// The pop-up menu `mpop`: its items with captions and marks that always show
// the current Options, the commands that change one option each and write
// it to the settings at once (the output target waits for the exit), and
// the entries hidden while dropped files are processed.
class PopupMenu {
 public:
  // `system_temp_folder` is shown as the folder item's caption while no
  // folder is chosen. None of the references is owned.
  PopupMenu(Options& options, SettingsStore& settings, ShellServices& shell, MenuActions& actions,
            std::string system_temp_folder);

  // The whole menu, top to bottom, hidden items included (with visible
  // false): the toolkit builds its menu from this each time it opens.
  std::vector<MenuItem> Items() const;

  // While a batch of files runs, the entries that change how files are
  // analysed or reported are hidden.
  void SetBatchRunning(bool running) { batch_running_ = running; }
  bool batch_running() const { return batch_running_; }

  // Runs `command` when an item that the user can reach now carries it
  // (visible and enabled, inside visible and enabled submenus); otherwise
  // nothing happens.
  void Choose(MenuCommand command);

  // Runs `command` whether or not the user can reach it (the line-end group
  // is never shown, yet its commands exist).
  void RunCommand(MenuCommand command);

 private:
  bool IsAvailable(MenuCommand command) const;
  void SetTab(int tab);
  void SetLineEnds(int kind);
  void SetIfdef();
  void SetBrowserPath();
  void ChooseTempFolder();
  void Toggle(bool& field, const char* key);

  Options& options_;
  SettingsStore& settings_;
  ShellServices& shell_;
  MenuActions& actions_;
  std::string system_temp_folder_;
  bool batch_running_ = false;
};

}  // namespace brenok

#endif  // BRENOK_APP_MENU_MODEL_H_
