#ifndef BRENOK_PLATFORM_CLIPBOARD_H_
#define BRENOK_PLATFORM_CLIPBOARD_H_

#include <memory>
#include <string>

namespace brenok {

// The desktop clipboard.
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // Replaces the clipboard's content with the UTF-8 `utf8`, exactly as
  // given (CR LF line ends included). The text stays pasteable after the
  // program has ended. Returns false when no clipboard can be reached; the
  // service then says so on standard error.
  virtual bool SetText(const std::string& utf8) = 0;
};

// This system's clipboard. On Linux the text is handed to a clipboard
// program that keeps serving it: wl-copy on Wayland, xclip or xsel on X11.
std::unique_ptr<Clipboard> MakeDesktopClipboard();

}  // namespace brenok

#endif  // BRENOK_PLATFORM_CLIPBOARD_H_
