#ifndef BRENOK_PLATFORM_CODE_PAGE_H_
#define BRENOK_PLATFORM_CODE_PAGE_H_

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace brenok {

// Conversion between the bytes of one code page and the UTF-8 text used
// inside the program. Bytes are decoded once when they are read (a source
// line, a setting) and encoded once when they are written (a report, a
// setting).
//
// Not thread-safe: a converter keeps conversion state between calls.
class CodePage {
 public:
  ~CodePage();
  CodePage(const CodePage&) = delete;
  CodePage& operator=(const CodePage&) = delete;

  enum class OpenFailure {
    kUnknown,             // the system knows no such code page
    kNotAsciiCompatible,  // ASCII is not written as itself (UTF-16, UTF-7, EBCDIC ...)
  };

  // Opens the code page `name` ("CP932", "SHIFT_JIS", "UTF-8", "932", ...).
  // An empty name means the system's code page (SystemCodePageName()), and
  // "auto" (in any letter case) the system's code page choosing the code
  // page of each source (SourceCodePage).
  // Only code pages that write each ASCII character as the one byte of the
  // same value open: sources are split into lines at the byte 0x0A and
  // reports are written in pieces. Returns null, and says why in `failure`
  // when it is given, when the code page is unknown or writes ASCII
  // otherwise.
  static std::unique_ptr<CodePage> Open(std::string_view name, OpenFailure* failure = nullptr);

  // Opens `name`, falling back to the system's code page and then to UTF-8
  // when it does not open, so that the result is never null.
  static std::unique_ptr<CodePage> OpenOrDefault(std::string_view name);

  // The name the converter was opened with (after resolving the default).
  const std::string& name() const { return name_; }

  // True when opened as "auto".
  bool automatic() const { return automatic_; }
  // The code page to read a source whose bytes are `bytes` in: UTF-8 when
  // all of `bytes` is valid UTF-8; else, when automatic, CP932 when all of
  // it decodes in CP932; else this one.
  CodePage& SourceCodePage(std::string_view bytes);
  // True when every byte of `bytes` decodes in CP932 (false on a system
  // without it).
  bool DecodesAsCp932(std::string_view bytes);

  // Appends the UTF-8 form of `bytes` to `out`. Bytes that do not decode
  // become U+FFFD: in UTF-8 one for each broken character (platform/utf8.h),
  // in other code pages one for each byte, a double-byte character cut at
  // the end included. Returns the number of bytes that did not decode.
  size_t Decode(std::string_view bytes, std::string& out);
  // True when every byte of `bytes` decodes (Decode would count none).
  bool DecodesWhole(std::string_view bytes);
  // True when Decode would append `bytes` themselves: well-formed text in a
  // UTF-8 code page, ASCII in any, so that they can be read without Decode.
  bool DecodesAsItself(std::string_view bytes);
  // Appends the code-page form of the UTF-8 `text` to `out`. Each character
  // the code page cannot represent, and each broken character, becomes "?".
  void Encode(std::string_view text, std::string& out);
  // True when the code-page form of `text` is `text` itself (a UTF-8 code
  // page and well-formed text), so that it can be written without Encode.
  bool EncodesAsItself(std::string_view text);

  std::string Decoded(std::string_view bytes) {
    std::string out;
    Decode(bytes, out);
    return out;
  }
  std::string Encoded(std::string_view text) {
    std::string out;
    Encode(text, out);
    return out;
  }

 private:
  struct Impl;
  CodePage(std::string name, std::unique_ptr<Impl> impl);
  // Open() for every name but "auto"; one per system.
  static std::unique_ptr<CodePage> OpenNamed(std::string_view name, OpenFailure* failure);

  std::string name_;
  std::unique_ptr<Impl> impl_;
  bool automatic_ = false;
  // The code pages a source may be read in besides this one, opened when
  // first needed.
  std::unique_ptr<CodePage> utf8_;
  std::unique_ptr<CodePage> cp932_;
};

// The system's code page: on Windows the ANSI code page ("CP932" on a
// Japanese system); on POSIX the character set of the user's locale
// (LC_ALL, LC_CTYPE, LANG), and "UTF-8" for the plain C/POSIX locale.
std::string SystemCodePageName();

}  // namespace brenok

#endif  // BRENOK_PLATFORM_CODE_PAGE_H_
