/*
 * Converts table-file text between code page 1252 and code page 437, and picks a file's code page
 * from its language-driver byte. Two 256-entry maps are built at compile time from the table of
 * 437's upper half. The forward map keeps bytes below 0x80 as they are and looks the upper half up
 * in the table. The reverse map starts every upper byte at "?" and then points each 1252 byte the
 * table yields back to its 437 byte. A TextCodec carries only whether the file holds 437, so a
 * 1252 file is copied byte for byte both ways.
 */
#include "host/table/code_page.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "host/value/string_data.h"

namespace host::table {

namespace {

// Code page 437's bytes 0x80..0xFF as code page 1252 bytes; "?" where 1252
// has no such character (box drawing, Greek letters, mathematical signs).
constexpr uint8_t kOemHighToAnsi[128] = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5,
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xA2, 0xA3, 0xA5, 0x3F, 0x83,
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA, 0xBF, 0x3F, 0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB,
    0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F,
    0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F,
    0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F,
    0x3F, 0xDF, 0x3F, 0x3F, 0x3F, 0x3F, 0xB5, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F,
    0x3F, 0xB1, 0x3F, 0x3F, 0x3F, 0x3F, 0xF7, 0x3F, 0xB0, 0x3F, 0xB7, 0x3F, 0x3F, 0xB2, 0x3F, 0xA0,
};

using ByteMap = std::array<uint8_t, 256>;

constexpr ByteMap oemToAnsi() {
  ByteMap m{};
  for (int b = 0; b < 128; ++b) m[b] = static_cast<uint8_t>(b);
  for (int b = 128; b < 256; ++b) m[b] = kOemHighToAnsi[b - 128];
  return m;
}

// The inverse: every 1252 character that 437 has goes back to its byte.
constexpr ByteMap ansiToOem() {
  ByteMap m{};
  for (int b = 0; b < 128; ++b) m[b] = static_cast<uint8_t>(b);
  for (int b = 128; b < 256; ++b) m[b] = '?';
  for (int b = 128; b < 256; ++b) {
    // Table entries of "?" are skipped, so "?" keeps its own ASCII mapping from the first loop,
    // and any 1252 byte no 437 byte reaches stays "?".
    if (kOemHighToAnsi[b - 128] != '?') m[kOemHighToAnsi[b - 128]] = static_cast<uint8_t>(b);
  }
  return m;
}

constexpr ByteMap kOemToAnsi = oemToAnsi();
constexpr ByteMap kAnsiToOem = ansiToOem();

// The 437 language drivers; any other nonzero byte, 0x03 included, falls to Ansi and its text is
// left unconverted.
constexpr uint8_t kOemDrivers[] = {0x01, 0x09, 0x0B, 0x0D, 0x0F, 0x11, 0x15, 0x18, 0x19, 0x1B};

}  // namespace

uint8_t languageDriverByte(FileCodePage page) noexcept {
  return page == FileCodePage::Ansi ? 0x03 : 0x01;
}

FileCodePage codePageOfByte(uint8_t byte, bool ansi) noexcept {
  // Only a zero byte consults the SetAnsi() flag the caller passes.
  if (byte == 0) return ansi ? FileCodePage::Ansi : FileCodePage::Oem;
  return std::ranges::find(kOemDrivers, byte) != std::end(kOemDrivers) ? FileCodePage::Oem
                                                                       : FileCodePage::Ansi;
}

void TextCodec::toFile(std::string_view text, uint8_t* out) const noexcept {
  if (!oem_) {
    std::memcpy(out, text.data(), text.size());
    return;
  }
  // One byte in, one byte out, so `out` must hold text.size() bytes.
  for (size_t i = 0; i < text.size(); ++i) out[i] = kAnsiToOem[static_cast<uint8_t>(text[i])];
}

Usual TextCodec::fromFile(const uint8_t* bytes, size_t n) const {
  const char* chars = reinterpret_cast<const char*>(bytes);
  if (!oem_) return Usual(StringData::make(std::string_view(chars, n)));
  // The string is made at its final length n and each byte is then filled through the map.
  StringData* s = StringData::makeUninitialized(n);
  char* out = s->mutableData();
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<char>(kOemToAnsi[bytes[i]]);
  return Usual(s);
}

}  // namespace host::table
