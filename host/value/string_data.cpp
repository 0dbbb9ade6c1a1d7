/*
 * Allocates string payloads as one malloc block holding the header, the bytes and a terminating
 * zero. make() copies text into a block from makeUninitialized(), which hands back the shared
 * empty instance for zero bytes. That empty instance is a static with a very high count, and
 * destroy() resets its count instead of freeing it.
 */
#include "host/value/string_data.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "host/value/raise.h"

namespace host {

StringData* StringData::makeUninitialized(size_t n) {
  if (n == 0) return empty();
  // Lengths close to UINT32_MAX are refused so that n always fits the 32-bit size_ field.
  if (n > UINT32_MAX - 64) raiseGeneric(GenCode::MemoryLow, "string too long");
  void* mem = std::malloc(sizeof(StringData) + n + 1);
  if (!mem) raiseGeneric(GenCode::MemoryLow, "memory low");
  auto* s = new (mem) StringData(static_cast<uint32_t>(n));
  // The zero after the last byte is written here, so callers of makeUninitialized() fill only the
  // n bytes.
  s->mutableData()[n] = '\0';
  return s;
}

StringData* StringData::make(std::string_view text) {
  StringData* s = makeUninitialized(text.size());
  if (!text.empty()) std::memcpy(s->mutableData(), text.data(), text.size());
  return s;
}

StringData* StringData::empty() noexcept {
  // Never freed: its count starts high and the release path ignores it.
  static StringData* e = [] {
    alignas(StringData) static unsigned char storage[sizeof(StringData) + 1];
    auto* s = new (storage) StringData(0);
    s->mutableData()[0] = '\0';
    s->refs = 1u << 30;
    return s;
  }();
  return e;
}

void StringData::destroy(const StringData* s) noexcept {
  // A release that brought the shared empty instance to zero restores its high count, so it is
  // never passed to free().
  if (s == empty()) {
    s->refs = 1u << 30;
    return;
  }
  std::free(const_cast<StringData*>(s));
}

}  // namespace host
