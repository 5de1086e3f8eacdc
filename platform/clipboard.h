#ifndef BRENOK_PLATFORM_CLIPBOARD_H_
#define BRENOK_PLATFORM_CLIPBOARD_H_

#include <functional>
#include <memory>
#include <string>
#include <string_view>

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

  // Hands each piece of a text to the function it is given, in order.
  using TextPieces = std::function<void(const std::function<void(std::string_view)>&)>;
  // SetText with the text `pieces` hands over. The desktop clipboards take
  // the text whole, so by default the pieces are gathered first; one that
  // can write the text as it comes (a page) overrides this.
  virtual bool SetTextInPieces(const TextPieces& pieces) {
    std::string text;
    pieces([&](std::string_view piece) { text.append(piece); });
    return SetText(text);
  }
};

// This system's clipboard. On Linux the text is handed to a clipboard
// program that keeps serving it: wl-copy on Wayland, xclip or xsel on X11.
std::unique_ptr<Clipboard> MakeDesktopClipboard();

}  // namespace brenok

#endif  // BRENOK_PLATFORM_CLIPBOARD_H_
