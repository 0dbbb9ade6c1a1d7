// The text of table files: which code page a file holds, and converting
// between it and the host's text.
//
// The host's text is Windows code page 1252 ("ANSI"). A table file holds its
// text (character fields and text memos) either in that code page, stored
// as it is, or in DOS code page 437 ("OEM"), converted on the way into the
// file and back on the way out. Header offset 29, the language-driver byte,
// says which:
//
//   byte                                   file text
//   0x03, 0x57, 0x58, 0x59                 code page 1252, as it is
//   0x01 and the other code page 437       code page 437, converted
//   drivers (0x09 0x0B 0x0D 0x0F 0x11
//   0x15 0x18 0x19 0x1B)
//   0x00 (many programs write none)        as SetAnsi() said when the file
//                                          was opened: TRUE 1252, FALSE 437
//   any other (another code page)          as it is: the layer converts only
//                                          between 1252 and 437
//
// A new file gets 0x03 when SetAnsi() is TRUE at its creation and 0x01 when
// it is FALSE. A character one code page lacks becomes "?" in the other
// (the euro sign in a 437 file, a box-drawing character read from one).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/value/usual.h"

namespace host::table {

enum class FileCodePage : uint8_t { Ansi, Oem };

// The language-driver byte of a new file in `page`.
uint8_t languageDriverByte(FileCodePage page) noexcept;
// The code page of a file whose language-driver byte is `byte`; `ansi` is
// SetAnsi() at the time the file is opened.
FileCodePage codePageOfByte(uint8_t byte, bool ansi) noexcept;

class TextCodec {
 public:
  explicit TextCodec(FileCodePage page) noexcept : oem_(page == FileCodePage::Oem) {}

  bool converts() const noexcept { return oem_; }
  // Writes the file's form of `text` (as many bytes) to `out`.
  void toFile(std::string_view text, uint8_t* out) const noexcept;
  // A STRING holding the host's form of `n` file bytes.
  Usual fromFile(const uint8_t* bytes, size_t n) const;

 private:
  bool oem_;
};

}  // namespace host::table
