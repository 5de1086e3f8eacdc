/*
 * Checks the Windows settings store on real files in scratch folders: where the file lies, how
 * single keys are read and written, and what happens when the place cannot be read or written. The
 * store tests put a ProfileSettingsStore on a path, drive it through Read, Write or LoadOptions,
 * and compare what reads back or lies on disk. The two agreement tests leave the store aside and
 * run ProfileValue and WithProfileValue beside the system's profile functions, whose answers serve
 * as the expected values.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "app/settings.h"
#include "platform/code_page.h"
#include "platform/profile_format.h"
#include "platform/settings_path_win32.h"
#include "platform/settings_store.h"
#include "platform/wide_string_win32.h"
#include "support/scratch_folder_win32.h"
#include "support/temp_dir.h"

namespace brenok {
namespace {

using testing::ReadFileBytes;
using testing::ScratchFolder;
using testing::WriteFileBytes;

// The table passes paths as plain text, so the programs it names need not exist; the second half
// then checks the place of the running test program itself.
TEST(SettingsStore, FileLiesBesideTheProgram) {
  struct Case {
    const char* program;
    const char* settings;
  } cases[] = {
      {"C:\\brenok.exe", "C:\\BRENOKIE.ini"},  // a drive root: one backslash
      {"C:\\Program Files\\brenok\\brenok.exe", "C:\\Program Files\\brenok\\BRENOKIE.ini"},
      {"\\\\server\\tools\\brenok.exe", "\\\\server\\tools\\BRENOKIE.ini"},
  };
  for (const Case& c : cases) EXPECT_EQ(SettingsFilePathBeside(c.program), c.settings);

  wchar_t program[MAX_PATH] = {};
  ASSERT_NE(GetModuleFileNameW(nullptr, program, MAX_PATH), 0u);
  std::string expected = Utf8FromWide(program);
  // The index of the last backslash plus one is the length that still includes it: for C:\t\a.exe
  // the index is 4, and the first 5 characters, C:\t\, are kept.
  expected = expected.substr(0, expected.find_last_of('\\') + 1) + "BRENOKIE.ini";
  EXPECT_EQ(SettingsFilePath(), expected);
}

// The facts of the system's profile functions that the settings rely on.
TEST(SettingsStore, ProfileFunctionsReadAndWriteSingleKeys) {
  ScratchFolder folder("brenok 設定");
  ProfileSettingsStore store(folder.Child("BRENOKIE.ini"));
  EXPECT_EQ(store.Read("Extension", "C"), "");  // no file
  // Reading must not write anything, so there are still no bytes at the path.
  EXPECT_EQ(ReadFileBytes(store.path()), "");

  store.Write("Extension", "C", "C,CPP");  // the first write creates file and section
  EXPECT_EQ(store.Read("Extension", "C"), "C,CPP");
  EXPECT_EQ(store.Read("EXTENSION", "c"), "C,CPP");  // names match in any case
  EXPECT_EQ(store.Read("Extension", "JAVA"), "");    // missing key
  EXPECT_EQ(store.Read("Option", "C"), "");          // missing section

  store.Write("Extension", "JAVA", "JAVA");
  store.Write("Extension", "C", "C");  // replaced in place
  store.Write("Option", "Tab", "");    // stored empty
  EXPECT_EQ(store.Read("Extension", "C"), "C");
  EXPECT_EQ(store.Read("Option", "Tab"), "");
  const std::string file = ReadFileBytes(store.path());
  // C was written first and then replaced, so it must still stand before JAVA. Searching with the
  // line end keeps an old C=C,CPP from matching, and if the line is missing, find gives npos, the
  // largest value, and the check fails too.
  EXPECT_LT(file.find("C=C\r\n"), file.find("JAVA=JAVA")) << file;
  // An empty value and a missing key both read as an empty string, so only the section in the
  // file's bytes shows that the empty Tab was stored.
  EXPECT_NE(file.find("[Option]"), std::string::npos) << file;

  const std::string long_value(600, 'x');
  store.Write("Option", "IEPath", long_value);
  EXPECT_EQ(store.Read("Option", "IEPath"), std::string(510, 'x'));

  // The carriage return and the line feed become one blank each, which is why two blanks stand
  // between A and B.
  store.Write("Option", "Ifdef", "A\r\nB");  // never a line of its own
  EXPECT_EQ(store.Read("Option", "Ifdef"), "A  B");
}

TEST(SettingsStore, ValuesPassThroughTheCodePage) {
  ScratchFolder folder;
  ProfileSettingsStore store(folder.Child("BRENOKIE.ini"));
  auto sjis = CodePage::Open("CP932");
  ASSERT_NE(sjis, nullptr);
  // Only a bare pointer goes to the store; sjis keeps the ownership and must stay alive through
  // the calls below.
  store.SetCodePage(sjis.get());
  store.Write("Option", "OutputPath", "C:\\\xE4\xBD\x9C\xE6\xA5\xAD");  // C:\作業
  EXPECT_EQ(store.Read("Option", "OutputPath"), "C:\\\xE4\xBD\x9C\xE6\xA5\xAD");
  // Reading the value back would also succeed if nothing were converted, so the raw bytes are
  // checked: the two characters take six bytes in UTF-8 and four in CP932.
  EXPECT_NE(ReadFileBytes(store.path()).find("OutputPath=C:\\\x8D\xEC\x8B\xC6"), std::string::npos);
}

// A folder whose name the ANSI code page cannot spell is reached by its wide
// path: the file is found, read and written there.
TEST(SettingsStore, FolderOutsideTheCodePageIsReached) {
  ScratchFolder folder("Zo\xC3\xAB\xF0\x9F\x98\x80");  // Zoë😀
  const std::string path = folder.Child("BRENOKIE.ini");
  ProfileSettingsStore store(path);
  Options options;
  LoadOptions(store, options);
  // With no C key to be found, LoadOptions writes both default lists, and these writes make the
  // file.
  EXPECT_EQ(ReadFileBytes(path), "[Extension]\r\nC=C,CPP\r\nJAVA=JAVA\r\n");
  // The file changes behind the store's back, and the next Read must give the new list, not one
  // kept from the load above.
  WriteFileBytes(path, "[Extension]\r\nC=C,H\r\n[Option]\r\nTab=4\r\n");
  EXPECT_EQ(store.Read("extension", "c"), "C,H");
  store.Write("Option", "Tab", "1");
  EXPECT_EQ(ReadFileBytes(path), "[Extension]\r\nC=C,H\r\n[Option]\r\nTab=1\r\n");
}

// A settings file that cannot be read (a folder of that name) reads as all
// keys absent and is never replaced; the run has the default lists.
TEST(SettingsStore, UnreadableFileGivesTheDefaults) {
  ScratchFolder folder;
  const std::string path = folder.Child("BRENOKIE.ini");
  ASSERT_TRUE(CreateDirectoryW(WideFromUtf8(path).c_str(), nullptr));
  ProfileSettingsStore store(path);
  Options options;
  // Emptied first, so that the list checked below must come from LoadOptions.
  options.C.clear();
  LoadOptions(store, options);
  EXPECT_EQ(options.C, (std::vector<std::string>{"C", "CPP"}));
  EXPECT_EQ(options.JAVA, (std::vector<std::string>{"JAVA"}));
  // A regular file put in the folder's place by the attempted writes would lack this bit.
  EXPECT_NE(GetFileAttributesW(WideFromUtf8(path).c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
}

// The value has nowhere to go: the write must pass quietly, and the key then reads as absent.
TEST(SettingsStore, UnwritableFolderIsNoError) {
  ProfileSettingsStore store("Z:\\no such folder\\brenok\\BRENOKIE.ini");
  store.Write("Extension", "C", "C,CPP");
  EXPECT_EQ(store.Read("Extension", "C"), "");
}

// The portable reader that other systems use gives what the system's
// profile functions give, on the same files.
TEST(SettingsStore, PortableReaderAgreesWithTheSystem) {
  // No expected value is listed, because the system's own answer for the same content is taken
  // instead; a new case needs only content, section and key.
  struct Case {
    std::string content;
    const char* section;
    const char* key;
  } cases[] = {
      {"[Option]\r\nTab=4\r\n", "Option", "Tab"},
      {"[option]\r\n  tab  =  4  \r\n", "Option", "Tab"},
      {"[Option]\nTab=4\nOut=WWW\n", "Option", "Out"},
      {"[A]\r\nk=1\r\nk=2\r\n", "A", "k"},
      {"[A]\r\nk=1\r\n[A]\r\nk=2\r\n", "A", "k"},
      {"k=0\r\n[A]\r\nk=1\r\n", "A", "k"},
      {"[A]\r\nk=\r\n", "A", "k"},
      {"[A]\r\nk==2\r\n", "A", "k"},
      {"[A]\r\nk\r\n", "A", "k"},
      {"[A]\r\nother=1\r\n", "A", "k"},
      {"[A]\r\nk=C:\\Program Files\\x.exe\r\n", "A", "k"},
      {"[A]\r\nk=a;b\r\n", "A", "k"},
      {"[A]\r\nk=1", "A", "k"},
      {"[ A ]\r\nk=1\r\n", "A", "k"},
      {"[A]\r\n\tk\t=\t1\t\r\n", "A", "k"},
      {"[A\r\nk=1\r\n", "A", "k"},
      {"[A]\r\nk=\"a b\"\r\n", "A", "k"},
      {"[A]\r\nk='a'\r\n", "A", "k"},
      {"[A]\r\nk=\"a\r\n", "A", "k"},
      {"[A]\r\nk=\"\r\n", "A", "k"},
      {"[A]\r\nk=\"a'\r\n", "A", "k"},
      {"[A]\r\nk=1\r\n[A]\r\nlate=2\r\n", "A", "late"},
  };
  ScratchFolder folder;
  const std::string path = folder.Child("probe.ini");
  for (const Case& c : cases) {
    WriteFileBytes(path, c.content);
    char buffer[512] = {};
    // The profile functions look for a bare file name in the Windows folder, hence the path with
    // its folder. The empty default makes a missing key look like an empty value, so this
    // comparison does not tell the two apart.
    GetPrivateProfileStringA(c.section, c.key, "", buffer, sizeof buffer, path.c_str());
    EXPECT_EQ(ProfileValue(c.content, c.section, c.key), buffer) << c.content;
  }
}

// The portable writer changes a file as the system's profile functions do:
// the same keys read back afterwards.
TEST(SettingsStore, PortableWriterAgreesWithTheSystem) {
  struct Case {
    std::string content;
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"", "Extension", "C", "C,CPP"},
      {"[Option]\r\nTab=1\r\nOut=WWW\r\n", "Option", "Tab", "4"},
      {"[Option]\r\nTab=1\r\n", "option", "TAB", ""},
      {"[Option]\r\nTab=1\r\n[Location]\r\nLeft=0\r\n", "Option", "Ifdef", "X"},
      {"[Option]\r\nTab=1\r\n", "Location", "Top", "15"},
      {"[A]\r\nk=1\r\n[A]\r\nk=2\r\n", "A", "k", "3"},
      {"[A]\r\nk=1", "A", "j", "2"},
      {"junk\r\n[A]\r\n  k  =  1  \r\n", "A", "k", "\x93\xFA"},
  };
  // These cover the sections and keys used in the table, so a write that spoils a neighbouring key
  // is found as well as one that misses its target: 4 sections by 8 keys give 32 reads a case.
  const char* keys[] = {"C", "Tab", "Out", "Ifdef", "Left", "Top", "k", "j"};
  const char* sections[] = {"Extension", "Option", "Location", "A"};
  ScratchFolder folder;
  const std::string path = folder.Child("probe.ini");
  for (const Case& c : cases) {
    WriteFileBytes(path, c.content);
    ASSERT_TRUE(WritePrivateProfileStringA(c.section, c.key, c.value, path.c_str()));
    // Starts from the case's content, not from the file the system has just changed, so both
    // writers begin with the same text.
    const std::string portable = WithProfileValue(c.content, c.section, c.key, c.value);
    for (const char* section : sections) {
      for (const char* key : keys) {
        char buffer[512] = {};
        GetPrivateProfileStringA(section, key, "", buffer, sizeof buffer, path.c_str());
        // The values are compared, not the bytes of the two results. The portable text is read
        // with ProfileValue, so a difference in that reader would show up here as well.
        EXPECT_EQ(ProfileValue(portable, section, key), buffer)
            << c.content << " after " << c.section << "/" << c.key << ", read " << section << "/"
            << key;
      }
    }
  }
}

}  // namespace
}  // namespace brenok
