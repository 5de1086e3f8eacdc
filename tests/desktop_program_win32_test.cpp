// The desktop program's whole path on Windows with the system's services
// and views that nobody sees:
// the settings file, the system's code page, a text report in the
// temporary folder opened by the program registered for ".txt" files, the
// clipboard, and the closing steps.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop_program.h"
#include "platform/wide_string_win32.h"
#include "support/clipboard_lock_win32.h"
#include "support/desktop_fakes.h"
#include "support/platform_fakes.h"
#include "support/scratch_folder_win32.h"
#include "support/temp_dir.h"

namespace brenok {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::ReadFileBytes;
using testing::ScratchFolder;
using ::testing::StartsWith;
using testing::WriteFileBytes;

constexpr wchar_t kClasses[] = L"Software\\Classes";
constexpr wchar_t kProbeClass[] = L"brenok.probe.txt";

// Passing no value name addresses the key's default value. A missing key, a value that is not a
// string and one too long for the buffer all come back as an empty string, so callers cannot tell
// them apart.
std::wstring DefaultValue(HKEY root, const std::wstring& key) {
  wchar_t value[512] = {};
  DWORD size = sizeof value;
  if (RegGetValueW(root, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value, &size) !=
      ERROR_SUCCESS) {
    return L"";
  }
  return value;
}

bool SetDefaultValue(HKEY root, const std::wstring& key, const std::wstring& value) {
  // The registry wants the size in bytes with the terminator included: the 16 characters of
  // kProbeClass give (16 + 1) * 2 = 34.
  return RegSetKeyValueW(root, key.c_str(), nullptr, REG_SZ, value.c_str(),
                         static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

// Makes `program` the program that opens ".txt" files while it lives.
class TextFileHandler {
 public:
  explicit TextFileHandler(const std::string& program)
      : txt_key_(std::wstring(kClasses) + L"\\.txt"),
        class_key_(std::wstring(kClasses) + L"\\" + kProbeClass),
        saved_(DefaultValue(HKEY_LOCAL_MACHINE, txt_key_)) {
    // Both pairs of quotes are needed because the probe's path and the report's path contain
    // blanks; without them the report would arrive split into several arguments.
    const std::wstring command = L"\"" + WideFromUtf8(program) + L"\" \"%1\"";
    // The class gets its command before .txt is pointed at it, and a failed first write skips the
    // second, so .txt is not left naming a class without a command.
    ok_ = SetDefaultValue(HKEY_LOCAL_MACHINE, class_key_ + L"\\shell\\open\\command", command) &&
          SetDefaultValue(HKEY_LOCAL_MACHINE, txt_key_, kProbeClass);
  }
  ~TextFileHandler() {
    // The old default goes back before the probe's class is deleted, so .txt does not name a
    // deleted class in between. An empty saved value is replaced by txtfile instead of being
    // written back.
    SetDefaultValue(HKEY_LOCAL_MACHINE, txt_key_, saved_.empty() ? L"txtfile" : saved_);
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, class_key_.c_str());
  }
  // A copy would restore the association and delete the class a second time, perhaps while the
  // other object still needs them.
  TextFileHandler(const TextFileHandler&) = delete;
  TextFileHandler& operator=(const TextFileHandler&) = delete;
  // False when either registry write failed, for instance for lack of rights on the machine-wide
  // key; the test must check it before relying on the association.
  bool ok() const { return ok_; }

 private:
  std::wstring txt_key_;
  std::wstring class_key_;
  // Initialised by reading txt_key_, so it must stay declared after that member.
  std::wstring saved_;
  bool ok_ = false;
};

std::vector<std::string> NamesIn(const std::string& folder) {
  return testing::EntryNames(*MakeSystemFileSystem(), folder);
}

// The desktop program with the system's services over the settings file
// `settings`, its views unseen; it notes the messages it shows.
struct SystemDesktop {
  explicit SystemDesktop(const std::string& settings) {
    // The callback keeps a pointer to this object, so the object has to stay where it was built.
    views.on_message = [this](const std::string& text) { messages.push_back(text); };
    DesktopServices services = DesktopServices::OfSystem();
    // Only the settings store is swapped, and this must happen before the services are moved into
    // the program.
    services.settings = std::make_unique<ProfileSettingsStore>(settings);
    program = std::make_unique<DesktopProgram>(views.Shell(), std::move(services));
  }
  // Declared before program, which is built on its shell, so that the program is destroyed first.
  testing::UnseenDesktop views;
  std::vector<std::string> messages;
  std::unique_ptr<DesktopProgram> program;
};

TEST(WindowsDesktopProgram, TextReportIsWrittenOpenedAndDeleted) {
  if (GetACP() != 932) GTEST_SKIP() << "needs a Japanese system";
  ScratchFolder scratch("brenok 一式");
  const std::string program = scratch.Child("viewer probe.exe");
  // The probe is copied to a name with a blank in it, to exercise the quoting of the registered
  // command. The last argument makes the copy fail if the target already exists.
  ASSERT_TRUE(
      CopyFileW(WideFromUtf8(BRENOK_ARGV_PROBE).c_str(), WideFromUtf8(program).c_str(), TRUE));
  TextFileHandler handler(program);
  ASSERT_TRUE(handler.ok());

  const std::string reports = scratch.Child("報告 folder");
  ASSERT_TRUE(CreateDirectoryW(WideFromUtf8(reports).c_str(), nullptr));
  const std::string settings = scratch.Child("BRENOKIE.ini");
  {
    // The inner block ends this store's life before the desktop program opens the same settings
    // file.
    ProfileSettingsStore store(settings);
    auto sjis = CodePage::Open("CP932");
    ASSERT_NE(sjis, nullptr);
    store.SetCodePage(sjis.get());
    store.Write("Option", "OutputPath", reports);  // 報告 in Shift_JIS
  }
  const std::string source = scratch.Child("表示 file.c");
  WriteFileBytes(source, "int \x95\x5C\x8E\xA6(void)\r\n{\r\n  return 0;\r\n}\r\n");  // 表示

  {
    SystemDesktop desktop(settings);
    EXPECT_EQ(desktop.program->Start({source}), DropWindow::StartOutcome::kEnded);
    EXPECT_EQ(desktop.program->code_page().name(), "CP932");
    EXPECT_EQ(desktop.program->options().OutputPath, reports);
    EXPECT_THAT(desktop.messages, ElementsAre());

    // The first start wrote the extension defaults.
    EXPECT_THAT(ReadFileBytes(settings), HasSubstr("C=C,CPP"));
    std::vector<std::string> names = NamesIn(reports);
    ASSERT_EQ(names.size(), 1u);
    const std::string report = reports + "\\" + names[0];
    EXPECT_THAT(names[0], StartsWith("~ks"));
    EXPECT_TRUE(names[0].ends_with(".txt")) << names[0];
    EXPECT_THAT(ReadFileBytes(report),
                StartsWith("\x81\x79\x83\x74\x83\x40\x83\x43\x83\x8B\x96\xBC\x81\x7A\r\n" +
                           desktop.program->code_page().Encoded(source) + "\r\n\r\n\r\n"));

    // The registered program got the report's path as one argument.
    std::string args;
    // The viewer runs on its own, so its record is polled for at most 200 * 50 ms = 10 seconds. If
    // it never comes, args stays empty and the comparison below fails.
    for (int i = 0; i < 200 && args.empty(); ++i) {
      Sleep(50);
      args = ReadFileBytes(report + ".args");
    }
    // The probe records its own path first and then each argument, one per line; a path split at
    // its blank would show as an extra line.
    EXPECT_EQ(args, program + "\n" + report + "\n");

    desktop.program->OnCloseRequested();
  }
  // The closing deleted the report and saved the exit keys.
  std::vector<std::string> left = NamesIn(reports);
  ASSERT_EQ(left.size(), 1u);
  // What remains is the probe's record, whose name continues past .txt and which the closing
  // therefore leaves alone.
  EXPECT_TRUE(left[0].ends_with(".txt.args")) << left[0];
  EXPECT_THAT(ReadFileBytes(settings), HasSubstr("Out=TEXT"));
}

TEST(WindowsDesktopProgram, ClipboardReportIsPasteable) {
  ScratchFolder scratch("brenok clip");
  const std::string settings = scratch.Child("BRENOKIE.ini");
  WriteFileBytes(settings, "[Option]\r\nOut=CLIP\r\nOutputPath=" + scratch.path() + "\r\n");
  const std::string source = scratch.Child("a.c");
  WriteFileBytes(source, "int main(void)\r\n{\r\n}\r\n");
  // Taken before the report is copied and held until the test ends, so writing and reading the
  // clipboard both happen under it.
  testing::ClipboardTestLock lock;
  SystemDesktop desktop(settings);
  desktop.program->Start({source});
  EXPECT_THAT(desktop.messages, ElementsAre());

  std::string pasted;
  ASSERT_TRUE(OpenClipboard(nullptr));
  // Plain conditions are used here because a failing ASSERT would return with the clipboard still
  // open. The handle belongs to the clipboard, so the text is copied while locked and the handle
  // is not freed.
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const void* p = GlobalLock(data)) {
      pasted = Utf8FromWide(static_cast<const wchar_t*>(p));
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  // These bytes are UTF-8 because the UTF-16 clipboard text was converted above; the system's code
  // page plays no part.
  EXPECT_THAT(pasted, StartsWith("\xE3\x80\x90\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB"
                                 "\xE5\x90\x8D\xE3\x80\x91" +
                                 source + "\r\n\r\n\r\n"));
  EXPECT_TRUE(pasted.ends_with("\r\n\r\n")) << pasted;
  EXPECT_THAT(NamesIn(scratch.path()), ElementsAre("BRENOKIE.ini", "a.c"));  // no report file
}

}  // namespace
}  // namespace brenok
