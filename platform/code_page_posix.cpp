// The code-page layer over the C library's iconv.

#include <errno.h>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/ascii_text.h"
#include "platform/code_page.h"

namespace brenok {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD

// The position of the first byte from `i` on that is not ASCII, eight
// bytes at a time.
size_t SkipAscii(std::string_view s, size_t i) {
  while (i + 8 <= s.size()) {
    uint64_t word;
    std::memcpy(&word, s.data() + i, 8);
    if ((word & 0x8080808080808080ull) != 0) break;
    i += 8;
  }
  while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80) ++i;
  return i;
}

bool IsAscii(std::string_view s) { return SkipAscii(s, 0) == s.size(); }

// Length of the UTF-8 sequence that starts with `lead`, 1 for a byte that
// starts none.
size_t Utf8SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC2) return 2;
  return 1;
}

// The length of the valid UTF-8 sequence at the start of `s`, 0 when it is
// not one (overlong forms, surrogates and code points above U+10FFFF are
// not valid).
size_t ValidUtf8Length(std::string_view s) {
  const unsigned char c = static_cast<unsigned char>(s[0]);
  size_t n = Utf8SequenceLength(c);
  if (n == 1 || n > s.size()) return 0;
  const unsigned char c1 = static_cast<unsigned char>(s[1]);
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (c == 0xE0) low = 0xA0;
  if (c == 0xED) high = 0x9F;
  if (c == 0xF0) low = 0x90;
  if (c == 0xF4) high = 0x8F;
  if (c1 < low || c1 > high) return 0;
  for (size_t i = 2; i < n; ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0;
  }
  return n;
}

// Appends `s` to `out`, each byte that starts no valid UTF-8 sequence
// replaced by `stand_in`: the conversion between UTF-8 and itself.
void AppendValidUtf8(std::string_view s, std::string_view stand_in, std::string& out) {
  size_t run = 0;  // start of the valid run not yet appended
  size_t i = 0;
  while (i < s.size()) {
    i = SkipAscii(s, i);
    if (i == s.size()) break;
    const size_t n = ValidUtf8Length(s.substr(i));
    if (n > 0) {
      i += n;
      continue;
    }
    out.append(s, run, i - run);
    out.append(stand_in);
    run = ++i;
  }
  out.append(s, run, s.size() - run);
}

// Windows names code pages by number; iconv knows them as "CP" + number.
std::string IconvName(std::string_view name) {
  bool digits = !name.empty();
  for (char c : name) digits = digits && std::isdigit(static_cast<unsigned char>(c));
  if (digits) return "CP" + std::string(name);
  return std::string(name);
}

// Runs `cd` over `in`, appending to `out`. On a sequence that does not
// convert, `on_error` appends a stand-in and says how many bytes to skip.
template <typename OnError>
void Convert(iconv_t cd, std::string_view in, std::string& out, OnError on_error) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* src = const_cast<char*>(in.data());
  size_t src_left = in.size();
  char buffer[4096];
  while (src_left > 0) {
    char* dst = buffer;
    size_t dst_left = sizeof buffer;
    size_t rc = iconv(cd, &src, &src_left, &dst, &dst_left);
    int error = rc == static_cast<size_t>(-1) ? errno : 0;
    out.append(buffer, static_cast<size_t>(dst - buffer));
    if (error == 0 || error == E2BIG) continue;
    // EILSEQ: an invalid sequence; EINVAL: a sequence cut by the end.
    size_t skip = on_error(static_cast<unsigned char>(*src), error == EINVAL);
    if (skip > src_left) skip = src_left;
    src += skip;
    src_left -= skip;
  }
  // Flush a stateful encoding back to its initial shift state.
  char* dst = buffer;
  size_t dst_left = sizeof buffer;
  if (iconv(cd, nullptr, nullptr, &dst, &dst_left) != static_cast<size_t>(-1)) {
    out.append(buffer, static_cast<size_t>(dst - buffer));
  }
}

// The character set of the locale named by the environment, without
// changing the process's own locale.
std::string LocaleCharset() {
  const char* value = nullptr;
  for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* v = std::getenv(var);
    if (v != nullptr && *v != '\0') {
      value = v;
      break;
    }
  }
  if (value == nullptr || std::strcmp(value, "C") == 0 || std::strcmp(value, "POSIX") == 0) {
    return "UTF-8";
  }
  if (locale_t loc = newlocale(LC_CTYPE_MASK, value, static_cast<locale_t>(0))) {
    std::string charset = nl_langinfo_l(CODESET, loc);
    freelocale(loc);
    if (!charset.empty() && charset != "ANSI_X3.4-1968") return charset;
    return "UTF-8";
  }
  // The locale is not installed: take the character set from its name,
  // "ja_JP.SJIS@modifier" -> "SJIS".
  std::string_view name = value;
  size_t dot = name.find('.');
  if (dot == std::string_view::npos) return "UTF-8";
  std::string_view charset = name.substr(dot + 1);
  charset = charset.substr(0, charset.find('@'));
  return charset.empty() ? "UTF-8" : std::string(charset);
}

}  // namespace

struct CodePage::Impl {
  iconv_t decoder = reinterpret_cast<iconv_t>(-1);
  iconv_t encoder = reinterpret_cast<iconv_t>(-1);
  // True when every 7-bit byte stands for the same ASCII character on its
  // own (no shift states), so that ASCII runs need no conversion.
  bool ascii_transparent = false;
  // The code page is UTF-8 itself: conversion is validation.
  bool utf8 = false;

  // Encodes the UTF-8 `in` with `cd`, copying ASCII runs as they are when
  // the code page allows it. (A UTF-8 byte below 0x80 is always a character
  // of its own; in the code page it may not be: a Shift_JIS trail byte can
  // be "{", so decoding cannot be split this way.)
  template <typename OnError>
  void EncodeRuns(iconv_t cd, std::string_view in, std::string& out, OnError on_error) {
    if (!ascii_transparent) {
      Convert(cd, in, out, on_error);
      return;
    }
    size_t i = 0;
    while (i < in.size()) {
      size_t ascii_end = i;
      while (ascii_end < in.size() && static_cast<unsigned char>(in[ascii_end]) < 0x80) ++ascii_end;
      out.append(in, i, ascii_end - i);
      if (ascii_end == in.size()) break;
      size_t other_end = ascii_end;
      while (other_end < in.size() && static_cast<unsigned char>(in[other_end]) >= 0x80)
        ++other_end;
      Convert(cd, in.substr(ascii_end, other_end - ascii_end), out, on_error);
      i = other_end;
    }
  }

  ~Impl() {
    if (decoder != reinterpret_cast<iconv_t>(-1)) iconv_close(decoder);
    if (encoder != reinterpret_cast<iconv_t>(-1)) iconv_close(encoder);
  }
};

CodePage::CodePage(std::string name, std::unique_ptr<Impl> impl)
    : name_(std::move(name)), impl_(std::move(impl)) {}

CodePage::~CodePage() = default;

std::unique_ptr<CodePage> CodePage::Open(std::string_view name) {
  std::string resolved = name.empty() ? SystemCodePageName() : IconvName(name);
  auto impl = std::make_unique<Impl>();
  impl->decoder = iconv_open("UTF-8", resolved.c_str());
  impl->encoder = iconv_open(resolved.c_str(), "UTF-8");
  if (impl->decoder == reinterpret_cast<iconv_t>(-1) ||
      impl->encoder == reinterpret_cast<iconv_t>(-1)) {
    return nullptr;
  }
  std::unique_ptr<CodePage> page(new CodePage(resolved, std::move(impl)));
  bool transparent = true;
  for (int c = 1; c < 0x80 && transparent; ++c) {
    std::string one(1, static_cast<char>(c));
    std::string decoded;
    Convert(page->impl_->decoder, one, decoded, [](unsigned char, bool) { return size_t{1}; });
    transparent = decoded == one;
  }
  page->impl_->ascii_transparent = transparent;
  const std::string upper = AsciiUpperCase(resolved);
  page->impl_->utf8 = upper == "UTF-8" || upper == "UTF8";
  return page;
}

void CodePage::Decode(std::string_view bytes, std::string& out) {
  if (impl_->utf8) {
    AppendValidUtf8(bytes, kReplacementCharacter, out);
    return;
  }
  if (impl_->ascii_transparent && IsAscii(bytes)) {
    out.append(bytes);
    return;
  }
  Convert(impl_->decoder, bytes, out, [&out](unsigned char, bool) {
    out.append(kReplacementCharacter);
    return size_t{1};
  });
}

void CodePage::Encode(std::string_view text, std::string& out) {
  if (impl_->utf8) {
    AppendValidUtf8(text, "?", out);
    return;
  }
  impl_->EncodeRuns(impl_->encoder, text, out, [&out](unsigned char lead, bool cut) {
    out.push_back('?');
    return cut ? static_cast<size_t>(-1) : Utf8SequenceLength(lead);
  });
}

std::string SystemCodePageName() { return LocaleCharset(); }

}  // namespace brenok
