// A Windows program for the desktop program's end-to-end test: it looks at
// the drop window and the boxes of a running brenok.exe from outside, as
// another program on the same desktop would.
//
//   window_probe style
//     prints the drop window's styles ("popup topmost toolwindow ..."); exit
//     status 1 when there is no drop window.
//   window_probe place
//     prints the screen position of the drop window's top-left corner
//     ("X Y"); exit status 1 when there is no drop window.
//   window_probe moving
//     exit status 0 when the drop window is in the system's move loop, 1
//     when it is not or there is none.
//   window_probe menu TIMEOUT_MS
//     waits for a pop-up menu to show; exit status 1 when none came.
//   window_probe message TIMEOUT_MS
//     waits for the message box titled "ブレノク", prints its text and
//     whether the drop window was out of the topmost band while it showed
//     ("lowered" or "topmost"), then presses its OK button and waits for the
//     box to go; exit status 1 when no box came.
//   window_probe glyphs TEXT
//     prints the face of the menu font and how many characters of TEXT it
//     has no glyph for; exit status 1 when it lacks any.
//   window_probe resources PATH
//     prints the version, the product's name, description and copyright of
//     its Japanese string table, the sizes of the icon images and whether
//     the manifest asks for common controls 6 and DPI awareness, as read
//     from the program file PATH; exit status 1 when any of the version,
//     icon and manifest is missing.
//   window_probe clipboard MS
//     keeps the clipboard open MS milliseconds (a program that holds it),
//     after printing "held".
//   window_probe close
//     asks the drop window to close (WM_CLOSE), as the system's close
//     keystroke or another program does; exit status 1 when there is none.
//   window_probe hold PATH MS
//     opens PATH sharing nothing, prints "held" and keeps it open MS
//     milliseconds (a file another program holds); exit status 1 when it
//     cannot be opened.

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/wide_string_win32.h"

namespace {

constexpr wchar_t kDropWindowClass[] = L"BrenokDropWindow";

HWND DropWindow() { return FindWindowW(kDropWindowClass, nullptr); }

std::string Styles(HWND window) {
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  const LONG_PTR ex = GetWindowLongPtrW(window, GWL_EXSTYLE);
  std::string out;
  if (style & WS_POPUP) out += "popup ";
  if (style & WS_CAPTION) out += "caption ";
  if (style & WS_VISIBLE) out += "visible ";
  if (ex & WS_EX_TOPMOST) out += "topmost ";
  if (ex & WS_EX_TOOLWINDOW) out += "toolwindow ";
  if (ex & WS_EX_APPWINDOW) out += "appwindow ";
  if (ex & WS_EX_ACCEPTFILES) out += "acceptfiles ";
  return out;
}

void Print(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

int Style() {
  HWND window = DropWindow();
  if (window == nullptr) return 1;
  Print(Styles(window));
  return 0;
}

int Place() {
  HWND window = DropWindow();
  RECT rect{};
  if (window == nullptr || !GetWindowRect(window, &rect)) return 1;
  Print(std::to_string(rect.left) + " " + std::to_string(rect.top));
  return 0;
}

int Moving() {
  HWND window = DropWindow();
  if (window == nullptr) return 1;
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  const DWORD thread = GetWindowThreadProcessId(window, nullptr);
  return GetGUIThreadInfo(thread, &info) && (info.flags & GUI_INMOVESIZE) != 0 ? 0 : 1;
}

int Menu(int timeout_ms) {
  for (int waited = 0; waited < timeout_ms; waited += 50) {
    HWND menu = FindWindowW(L"#32768", nullptr);  // the class of pop-up menus
    if (menu != nullptr && IsWindowVisible(menu)) return 0;
    Sleep(50);
  }
  return 1;
}

int Message(int timeout_ms) {
  HWND box = nullptr;
  for (int waited = 0; waited < timeout_ms && box == nullptr; waited += 50) {
    box = FindWindowW(L"#32770", L"ブレノク");
    if (box == nullptr) Sleep(50);
  }
  if (box == nullptr) return 1;
  Sleep(200);  // the box has its text and the window its place
  // The message is the box's static text that is not empty (the icon, when
  // there is one, is a static too).
  std::wstring text;
  EnumChildWindows(
      box,
      [](HWND child, LPARAM found) -> BOOL {
        wchar_t kind[32] = {};
        GetClassNameW(child, kind, 32);
        wchar_t caption[1024] = {};
        GetWindowTextW(child, caption, 1024);
        if (lstrcmpiW(kind, L"Static") != 0 || caption[0] == 0) return TRUE;
        *reinterpret_cast<std::wstring*>(found) = caption;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&text));
  HWND window = DropWindow();
  const bool topmost =
      window != nullptr && (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  Print("text=" + brenok::Utf8FromWide(text));
  Print(topmost ? "topmost" : "lowered");
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  for (int waited = 0; waited < 5000 && IsWindow(box); waited += 50) Sleep(50);
  return 0;
}

int Glyphs(const std::string& utf8) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  HFONT font = CreateFontIndirectW(&metrics.lfMenuFont);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, font);
  wchar_t face[LF_FACESIZE] = {};
  GetTextFaceW(dc, LF_FACESIZE, face);
  const std::wstring text = brenok::WideFromUtf8(utf8);
  std::wstring indices(text.size(), L'\0');
  GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()),
                   reinterpret_cast<WORD*>(indices.data()), GGI_MARK_NONEXISTING_GLYPHS);
  int missing = 0;
  for (wchar_t index : indices) missing += index == 0xFFFF;
  DeleteDC(dc);
  DeleteObject(font);
  Print("menu font " + brenok::Utf8FromWide(metrics.lfMenuFont.lfFaceName) + " -> " +
        brenok::Utf8FromWide(face) + ", missing glyphs " + std::to_string(missing));
  return missing == 0 ? 0 : 1;
}

int Hold(const std::wstring& path, int ms) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  Print("held");
  Sleep(static_cast<DWORD>(ms));
  CloseHandle(file);
  return 0;
}

#pragma pack(push, 2)
struct IconGroupEntry {
  BYTE width, height, colours, reserved;
  WORD planes, bits;
  DWORD bytes;
  WORD id;
};
#pragma pack(pop)

int Resources(const std::wstring& path) {
  HMODULE program = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (program == nullptr) return 1;
  int missing = 0;
  // The version.
  DWORD ignored = 0;
  std::string version_bytes(GetFileVersionInfoSizeW(path.c_str(), &ignored), '\0');
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT fixed_size = 0;
  if (!version_bytes.empty() &&
      GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(version_bytes.size()),
                          version_bytes.data()) &&
      VerQueryValueW(version_bytes.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixed_size)) {
    Print("version " + std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
          std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
          std::to_string(HIWORD(fixed->dwFileVersionLS)));
    // The texts of the Japanese string table, as UTF-8.
    for (const auto& [key, label] :
         {std::pair{L"ProductName", "product"}, std::pair{L"FileDescription", "description"},
          std::pair{L"LegalCopyright", "copyright"}}) {
      wchar_t* text = nullptr;
      UINT length = 0;
      const std::wstring query = std::wstring(L"\\StringFileInfo\\041104B0\\") + key;
      if (VerQueryValueW(version_bytes.data(), query.c_str(), reinterpret_cast<void**>(&text),
                         &length) &&
          length > 0) {
        Print(std::string(label) + " " + brenok::Utf8FromWide(std::wstring(text, length - 1)));
      }
    }
  } else {
    ++missing;
  }
  // The icon group (resource type 14): a 6-byte header, then one entry a
  // size.
  if (HRSRC group = FindResourceW(program, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14))) {
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(program, group)));
    const WORD count = *reinterpret_cast<const WORD*>(bytes + 4);
    std::string sizes = "icon";
    for (WORD i = 0; i < count; ++i) {
      const auto* entry = reinterpret_cast<const IconGroupEntry*>(bytes + 6 + 14 * i);
      sizes += " " + std::to_string(entry->width == 0 ? 256 : entry->width);
    }
    Print(sizes);
  } else {
    ++missing;
  }
  // The manifest (resource type 24).
  if (HRSRC manifest = FindResourceW(program, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
    const std::string text(static_cast<const char*>(LockResource(LoadResource(program, manifest))),
                           SizeofResource(program, manifest));
    const bool controls = text.find("Microsoft.Windows.Common-Controls") != std::string::npos &&
                          text.find("version=\"6.0.0.0\"") != std::string::npos;
    const bool dpi = text.find("PerMonitorV2") != std::string::npos;
    Print(std::string("manifest") + (controls ? " common-controls-6" : "") +
          (dpi ? " dpi-aware" : ""));
    missing += !controls + !dpi;
  } else {
    ++missing;
  }
  FreeLibrary(program);
  return missing == 0 ? 0 : 1;
}

int HoldClipboard(int ms) {
  if (!OpenClipboard(nullptr)) return 1;
  Print("held");
  Sleep(static_cast<DWORD>(ms));
  CloseClipboard();
  return 0;
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argv == nullptr || argc < 2) return 2;
  const std::wstring command = argv[1];
  if (command == L"style") return Style();
  if (command == L"close") return PostMessageW(DropWindow(), WM_CLOSE, 0, 0) ? 0 : 1;
  if (command == L"place") return Place();
  if (command == L"moving") return Moving();
  if (command == L"menu" && argc == 3) return Menu(_wtoi(argv[2]));
  if (command == L"message" && argc == 3) return Message(_wtoi(argv[2]));
  if (command == L"glyphs" && argc == 3) return Glyphs(brenok::Utf8FromWide(argv[2]));
  if (command == L"hold" && argc == 4) return Hold(argv[2], _wtoi(argv[3]));
  if (command == L"resources" && argc == 3) return Resources(argv[2]);
  if (command == L"clipboard" && argc == 3) return HoldClipboard(_wtoi(argv[2]));
  return 2;
}
