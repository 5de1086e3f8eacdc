#include "app/menu_model.h"

#include "app/settings.h"
#include "platform/ascii_text.h"

namespace brenok {

namespace {

// The entries that change how the remaining files of a batch are analysed
// or reported, and the separator after the last of them.
constexpr std::string_view kHiddenDuringBatch[] = {
    "mifdef", "mtab", "mout", "mbrowserset", "mFolderMenu", "mListSort", "sep001"};

MenuItem Item(std::string name, std::string caption, MenuItemKind kind,
              std::vector<MenuItem> children = {}) {
  MenuItem item;
  item.name = std::move(name);
  item.caption = std::move(caption);
  item.kind = kind;
  item.children = std::move(children);
  return item;
}

MenuItem Separator(std::string name) { return Item(std::move(name), "", MenuItemKind::kSeparator); }

MenuItem Check(std::string name, std::string caption, bool checked, int index = -1) {
  MenuItem item = Item(std::move(name), std::move(caption), MenuItemKind::kCheck);
  item.checked = checked;
  item.index = index;
  return item;
}

// Finds `name`/`index` below `items`; true when it and every submenu on
// the way are visible and enabled.
bool Reachable(const std::vector<MenuItem>& items, std::string_view name, int index, bool* found) {
  for (const MenuItem& item : items) {
    const bool usable = item.visible && item.enabled;
    if (item.name == name && item.index == index) {
      *found = true;
      return usable;
    }
    if (!item.children.empty()) {
      const bool inner = Reachable(item.children, name, index, found);
      if (*found) return usable && inner;
    }
  }
  return false;
}

}  // namespace

PopupMenu::PopupMenu(Options& options, SettingsStore& settings, ShellServices& shell,
                     MenuActions& actions, std::string system_temp_folder)
    : options_(options),
      settings_(settings),
      shell_(shell),
      actions_(actions),
      system_temp_folder_(std::move(system_temp_folder)) {}

std::vector<MenuItem> PopupMenu::Items() const {
  using K = MenuItemKind;
  const Options& o = options_;
  std::vector<MenuItem> items;
  items.push_back(Item("mifdef", "#ifdef", K::kSubmenu,
                       {Item("mifdeftext", o.Ifdef, K::kDisplay), Separator("sep000"),
                        Item("mifdefset", "設定", K::kCommand)}));
  items.push_back(Item("mtab", "タブサイズ", K::kSubmenu,
                       {Check("mtab1", "1", o.Tab == 1), Check("mtab2", "2", o.Tab == 2),
                        Check("mtab4", "4", o.Tab == 4)}));
  items.push_back(Item("mout", "出力先", K::kSubmenu,
                       {Check("mtextfile", "テキストファイル", o.Out == OutputTarget::TEXT),
                        Check("mWWW", "ブラウザ(ブレノク全開)", o.Out == OutputTarget::WWW),
                        Check("mwwwx", "ブラウザ(ブレノク開閉)", o.Out == OutputTarget::WWWX),
                        Check("mclip", "クリップボード", o.Out == OutputTarget::CLIP)}));
  items.push_back(Item("mbrowserset", "ブラウザ時の設定", K::kSubmenu,
                       {Check("mComment", "コメント部分を着色して表示", o.Comment),
                        Check("mFrame", "フレーム分割して関数一覧表示", o.Frame)}));
  items.push_back(Item(
      "mFolderMenu", "一時ファイル格納フォルダ", K::kSubmenu,
      {Item("mFolderName", o.OutputPath.empty() ? system_temp_folder_ : o.OutputPath, K::kDisplay),
       Separator("sepaaa"), Item("mFolderset", "設定", K::kCommand)}));
  items.push_back(
      Item("mieie", "IEのパス設定", K::kSubmenu,
           {Item("IE", o.IEPath.empty() ? kDefaultBrowserCaption : o.IEPath, K::kDisplay),
            Item("IESetting", "設定", K::kCommand)}));
  items.push_back(Separator("sep09"));
  MenuItem line_ends =
      Item("mkaigyou", "改行コード種別", K::kSubmenu,
           {Check("mCRLF", "CRLF/CR", o.CRLF == 0, 0), Check("mCRLF", "LF", o.CRLF == 1, 1),
            Check("mCRLF", "自動判定", o.CRLF == 2, 2)});
  line_ends.visible = false;
  line_ends.enabled = false;
  items.push_back(std::move(line_ends));
  items.push_back(Check("mListSort", "関数一覧をソートして表示", o.LSort));
  items.push_back(Separator("sep001"));
  items.push_back(Item("mJavaC", "拡張子登録", K::kCommand));
  items.push_back(Separator("sep201"));
  items.push_back(Item("mver", "バージョン情報", K::kCommand));
  items.push_back(Separator("sep002"));
  items.push_back(Item("mend", "終了", K::kCommand));

  if (batch_running_) {
    for (MenuItem& item : items) {
      for (std::string_view hidden : kHiddenDuringBatch) {
        if (item.name == hidden) item.visible = false;
      }
    }
  }
  return items;
}

bool PopupMenu::IsAvailable(std::string_view name, int index) const {
  bool found = false;
  return Reachable(Items(), name, index, &found);
}

void PopupMenu::Choose(std::string_view name, int index) {
  if (IsAvailable(name, index)) RunCommand(name, index);
}

void PopupMenu::RunCommand(std::string_view name, int index) {
  if (name == "mtextfile") options_.Out = OutputTarget::TEXT;
  if (name == "mWWW") options_.Out = OutputTarget::WWW;
  if (name == "mwwwx") options_.Out = OutputTarget::WWWX;
  if (name == "mclip") options_.Out = OutputTarget::CLIP;
  for (int tab : {1, 2, 4}) {
    if (name == "mtab" + std::to_string(tab)) {
      options_.Tab = tab;
      WriteSetting(settings_, kSectionOption, kKeyTab, std::to_string(tab));
    }
  }
  if (name == "mCRLF" && index >= 0 && index <= 2) {
    options_.CRLF = index;
    WriteSetting(settings_, kSectionOption, kKeyCRLF, std::to_string(index));
  }
  if (name == "mComment") Toggle(options_.Comment, kKeyComment);
  if (name == "mFrame") Toggle(options_.Frame, kKeyFrame);
  if (name == "mListSort") Toggle(options_.LSort, kKeyLSort);
  if (name == "mifdefset") SetIfdef();
  if (name == "IESetting") SetBrowserPath();
  if (name == "mFolderset") ChooseTempFolder();
  if (name == "mJavaC") actions_.OpenExtensionDialog();
  if (name == "mver") actions_.OpenVersionDialog();
  if (name == "mend") actions_.EndProgram();
}

void PopupMenu::Toggle(bool& field, const char* key) {
  const bool now_on = !field;
  WriteSetting(settings_, kSectionOption, key, BoolText(now_on));
  field = now_on;
}

void PopupMenu::SetIfdef() {
  const std::string entered = shell_.InputBox(kIfdefPrompt, options_.Ifdef);
  if (entered.empty()) return;
  options_.Ifdef = entered;
  WriteSetting(settings_, kSectionOption, kKeyIfdef, entered);
}

void PopupMenu::SetBrowserPath() {
  const std::string entered = shell_.InputBox(kBrowserPathPrompt, options_.IEPath);
  if (entered.empty()) return;
  if (TrimBlanks(entered) == "*") {
    options_.IEPath.clear();
    WriteSetting(settings_, kSectionOption, kKeyIEPath, "");
    return;
  }
  options_.IEPath = entered;
  WriteSetting(settings_, kSectionOption, kKeyIEPath, entered);
}

void PopupMenu::ChooseTempFolder() {
  const std::string folder = shell_.ChooseFolder(kFolderChooserTitle);
  if (folder.empty()) return;
  options_.OutputPath = folder;
  WriteSetting(settings_, kSectionOption, kKeyOutputPath, folder);
}

}  // namespace brenok
