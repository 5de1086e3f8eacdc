/*
 * Turns the current Options into a tree of menu items and carries out the commands those items
 * carry. The tree is built anew at each request and nothing of it is kept, so marks, captions and
 * hiding follow options_ and batch_running_ with no update step. A choice by the user passes
 * through IsAvailable, which searches a fresh tree, before RunCommand looks the command up in its
 * table. Most handlers change one option and write its key to the settings store; the output
 * target changes in memory only.
 */
#include "app/menu_model.h"

#include <iterator>

#include "app/settings.h"
#include "platform/ascii_text.h"

namespace brenok {

namespace {

// Sets neither command, index, visible nor enabled: they keep MenuItem's defaults (kNone, -1,
// true, true), so an item that is hidden or carries a command needs a further step after this one.
MenuItem Item(std::string name, std::string caption, MenuItemKind kind,
              std::vector<MenuItem> children = {}) {
  MenuItem item;
  item.name = std::move(name);
  item.caption = std::move(caption);
  item.kind = kind;
  item.children = std::move(children);
  return item;
}

MenuItem Command(std::string name, std::string caption, MenuCommand command) {
  MenuItem item = Item(std::move(name), std::move(caption), MenuItemKind::kCommand);
  item.command = command;
  return item;
}

MenuItem Separator(std::string name) { return Item(std::move(name), "", MenuItemKind::kSeparator); }

// `index` is given only for items that share one name; the others keep -1.
MenuItem Check(std::string name, std::string caption, MenuCommand command, bool checked,
               int index = -1) {
  MenuItem item = Item(std::move(name), std::move(caption), MenuItemKind::kCheck);
  item.command = command;
  item.checked = checked;
  item.index = index;
  return item;
}

// True when an item below `items` carries `command` and it and every
// submenu on the way are visible and enabled.
bool Reachable(const std::vector<MenuItem>& items, MenuCommand command) {
  for (const MenuItem& item : items) {
    // Skipping an item skips its whole subtree. The "LF" item is itself visible and enabled, yet
    // it is not reachable because its parent "mkaigyou" is neither.
    if (!item.visible || !item.enabled) continue;
    if (item.command == command) return true;
    if (Reachable(item.children, command)) return true;
  }
  return false;
}

}  // namespace

// The four references are kept, so their objects must outlive the menu; only the folder text is
// owned.
PopupMenu::PopupMenu(Options& options, SettingsStore& settings, ShellServices& shell,
                     MenuActions& actions, std::string system_temp_folder)
    : options_(options),
      settings_(settings),
      shell_(shell),
      actions_(actions),
      system_temp_folder_(std::move(system_temp_folder)) {}

std::vector<MenuItem> PopupMenu::Items() const {
  using K = MenuItemKind;
  using C = MenuCommand;
  const Options& o = options_;
  // The entries that change how the remaining files of a batch are analysed
  // or reported, and the separator after the last of them, are hidden while
  // a batch runs.
  const bool shown = !batch_running_;
  std::vector<MenuItem> items;
  items.push_back(Item("mifdef", "#ifdef", K::kSubmenu,
                       {Item("mifdeftext", o.Ifdef, K::kDisplay), Separator("sep000"),
                        Command("mifdefset", "設定", C::kSetIfdef)}));
  // Tab alone does not decide the mark: a setting of "04" gives Tab 4 with TabMarked false, and
  // then none of the three is checked.
  items.push_back(Item("mtab", "タブサイズ", K::kSubmenu,
                       {Check("mtab1", "1", C::kTab1, o.TabMarked && o.Tab == 1),
                        Check("mtab2", "2", C::kTab2, o.TabMarked && o.Tab == 2),
                        Check("mtab4", "4", C::kTab4, o.TabMarked && o.Tab == 4)}));
  // All four marks compare the same o.Out, so at most one is on and no handler has to clear the
  // others.
  items.push_back(Item(
      "mout", "出力先", K::kSubmenu,
      {Check("mtextfile", "テキストファイル", C::kTargetText, o.Out == OutputTarget::TEXT),
       Check("mWWW", "ブラウザ(ブレノク全開)", C::kTargetAllOpen, o.Out == OutputTarget::WWW),
       Check("mwwwx", "ブラウザ(ブレノク開閉)", C::kTargetCollapsible, o.Out == OutputTarget::WWWX),
       Check("mclip", "クリップボード", C::kTargetClipboard, o.Out == OutputTarget::CLIP)}));
  items.push_back(
      Item("mbrowserset", "ブラウザ時の設定", K::kSubmenu,
           {Check("mComment", "コメント部分を着色して表示", C::kToggleComment, o.Comment),
            Check("mFrame", "フレーム分割して関数一覧表示", C::kToggleFrame, o.Frame)}));
  // With no folder chosen the caption falls back to the system's folder; OutputPath itself stays
  // empty.
  items.push_back(Item(
      "mFolderMenu", "一時ファイル格納フォルダ", K::kSubmenu,
      {Item("mFolderName", o.OutputPath.empty() ? system_temp_folder_ : o.OutputPath, K::kDisplay),
       Separator("sepaaa"), Command("mFolderset", "設定", C::kChooseTempFolder)}));
  // Reaches just the submenus pushed so far, so position matters: an entry added above this loop
  // is hidden during a batch, one added below stays unless it is hidden separately. Setting the
  // top level is enough, since Reachable does not look inside a hidden submenu.
  for (MenuItem& item : items) item.visible = shown;
  items.push_back(
      Item("mieie", "IEのパス設定", K::kSubmenu,
           {Item("IE", o.IEPath.empty() ? kDefaultBrowserCaption : o.IEPath, K::kDisplay),
            Command("IESetting", "設定", C::kSetBrowserPath)}));
  items.push_back(Separator("sep09"));
  // These three share one name and are told apart by index, which equals the CRLF value each
  // stands for. A CRLF outside 0 to 2, which LoadOptions lets through, marks none of them.
  MenuItem line_ends = Item("mkaigyou", "改行コード種別", K::kSubmenu,
                            {Check("mCRLF", "CRLF/CR", C::kLineEndsCrLf, o.CRLF == 0, 0),
                             Check("mCRLF", "LF", C::kLineEndsLf, o.CRLF == 1, 1),
                             Check("mCRLF", "自動判定", C::kLineEndsAuto, o.CRLF == 2, 2)});
  // Hidden and disabled whatever the batch state, so Choose ignores the three commands while
  // RunCommand still carries them out.
  line_ends.visible = false;
  line_ends.enabled = false;
  items.push_back(std::move(line_ends));
  items.push_back(Check("mListSort", "関数一覧をソートして表示", C::kToggleSortedIndex, o.LSort));
  // back() is the item pushed just before, so this line has to follow its push directly.
  items.back().visible = shown;
  items.push_back(Separator("sep001"));
  items.back().visible = shown;
  items.push_back(Command("mJavaC", "拡張子登録", C::kExtensions));
  items.push_back(Separator("sep201"));
  items.push_back(Command("mver", "バージョン情報", C::kVersion));
  items.push_back(Separator("sep002"));
  items.push_back(Command("mend", "終了", C::kEnd));
  return items;
}

bool PopupMenu::IsAvailable(MenuCommand command) const {
  // kNone is ruled out first because submenus, display items and separators all carry it; the
  // search would otherwise find one and call it available.
  return command != MenuCommand::kNone && Reachable(Items(), command);
}

void PopupMenu::Choose(MenuCommand command) {
  // Availability is tested at the moment of choice, not when the menu was opened. If a batch
  // starts while the menu is open, choosing tab 4 then does nothing.
  if (IsAvailable(command)) RunCommand(command);
}

void PopupMenu::RunCommand(MenuCommand command) {
  using C = MenuCommand;
  using Run = void (*)(PopupMenu&);
  // A row pairs a command with a captureless lambda, which converts to a plain function pointer
  // and, being written inside a member function, may use private members. The size check relies on
  // kNone being 0 and kEnd last: kEnd is 19 and there are 19 rows, so a new command without a row
  // does not compile.
  struct Action {
    MenuCommand command;
    Run run;
  };
  // What each command does; kNone does nothing.
  static constexpr Action kActions[] = {
      {C::kSetIfdef, [](PopupMenu& m) { m.SetIfdef(); }},
      {C::kTab1, [](PopupMenu& m) { m.SetTab(1); }},
      {C::kTab2, [](PopupMenu& m) { m.SetTab(2); }},
      {C::kTab4, [](PopupMenu& m) { m.SetTab(4); }},
      {C::kTargetText, [](PopupMenu& m) { m.options_.Out = OutputTarget::TEXT; }},
      {C::kTargetAllOpen, [](PopupMenu& m) { m.options_.Out = OutputTarget::WWW; }},
      {C::kTargetCollapsible, [](PopupMenu& m) { m.options_.Out = OutputTarget::WWWX; }},
      {C::kTargetClipboard, [](PopupMenu& m) { m.options_.Out = OutputTarget::CLIP; }},
      {C::kToggleComment, [](PopupMenu& m) { m.Toggle(m.options_.Comment, kKeyComment); }},
      {C::kToggleFrame, [](PopupMenu& m) { m.Toggle(m.options_.Frame, kKeyFrame); }},
      {C::kChooseTempFolder, [](PopupMenu& m) { m.ChooseTempFolder(); }},
      {C::kSetBrowserPath, [](PopupMenu& m) { m.SetBrowserPath(); }},
      {C::kLineEndsCrLf, [](PopupMenu& m) { m.SetLineEnds(0); }},
      {C::kLineEndsLf, [](PopupMenu& m) { m.SetLineEnds(1); }},
      {C::kLineEndsAuto, [](PopupMenu& m) { m.SetLineEnds(2); }},
      {C::kToggleSortedIndex, [](PopupMenu& m) { m.Toggle(m.options_.LSort, kKeyLSort); }},
      {C::kExtensions, [](PopupMenu& m) { m.actions_.OpenExtensionDialog(); }},
      {C::kVersion, [](PopupMenu& m) { m.actions_.OpenVersionDialog(); }},
      {C::kEnd, [](PopupMenu& m) { m.actions_.EndProgram(); }},
  };
  // One action for every command but kNone, kEnd being the last command.
  static_assert(std::size(kActions) == static_cast<size_t>(C::kEnd));
  for (const Action& action : kActions) {
    if (action.command == command) {
      action.run(*this);
      return;
    }
  }
}

void PopupMenu::SetTab(int tab) {
  options_.Tab = tab;
  // Needed for the mark to show, and for SaveOptionsOnExit to write the number instead of an empty
  // text.
  options_.TabMarked = true;
  WriteSetting(settings_, kSectionOption, kKeyTab, std::to_string(tab));
}

// `kind` is 0 for CRLF/CR, 1 for LF and 2 for automatic, the same numbers the menu compares for
// its marks.
void PopupMenu::SetLineEnds(int kind) {
  options_.CRLF = kind;
  WriteSetting(settings_, kSectionOption, kKeyCRLF, std::to_string(kind));
}

// `field` refers to a member of options_, and `key` must be the one LoadOptions reads for that
// member, or the change is lost at the next start.
void PopupMenu::Toggle(bool& field, const char* key) {
  const bool now_on = !field;
  WriteSetting(settings_, kSectionOption, key, BoolText(now_on));
  field = now_on;
}

void PopupMenu::SetIfdef() {
  const std::string entered = shell_.InputBox(kIfdefPrompt, options_.Ifdef);
  // An empty answer changes nothing, so the text can be replaced here but not cleared.
  if (entered.empty()) return;
  options_.Ifdef = entered;
  WriteSetting(settings_, kSectionOption, kKeyIfdef, entered);
}

void PopupMenu::SetBrowserPath() {
  const std::string entered = shell_.InputBox(kBrowserPathPrompt, options_.IEPath);
  if (entered.empty()) return;
  // Since an empty answer means no change, "*" is the way to clear the path; the menu then shows
  // the default browser's caption.
  if (TrimBlanks(entered) == "*") {
    options_.IEPath.clear();
    WriteSetting(settings_, kSectionOption, kKeyIEPath, "");
    return;
  }
  // Explorer's "パスのコピー" gives the path in double quotation marks: they
  // are dropped now, as the settings reader would drop them at the next
  // start, so that the browser starts at once.
  std::string_view path = TrimBlanks(entered);
  // The length test keeps a lone quotation mark out: it would be both front and back, and size() -
  // 2 would wrap round. A quoted path of 10 characters becomes substr(1, 8).
  if (path.size() >= 2 && path.front() == '"' && path.back() == '"') {
    path = path.substr(1, path.size() - 2);
  } else {
    // Without a pair of quotation marks the text is kept as entered, blanks at its ends included.
    path = entered;
  }
  // `path` is only a view into `entered`, so the option takes its own copy, and that copy is what
  // gets written.
  options_.IEPath = std::string(path);
  WriteSetting(settings_, kSectionOption, kKeyIEPath, options_.IEPath);
}

void PopupMenu::ChooseTempFolder() {
  // The chooser is given the same folder that the menu shows as its caption.
  const std::string folder = shell_.ChooseFolder(
      kFolderChooserTitle, options_.OutputPath.empty() ? system_temp_folder_ : options_.OutputPath);
  if (folder.empty()) return;
  options_.OutputPath = folder;
  WriteSetting(settings_, kSectionOption, kKeyOutputPath, folder);
}

}  // namespace brenok
