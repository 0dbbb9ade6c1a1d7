// The payload of a STRING value: an immutable byte string with its count.
//
// One allocation holds the header and the bytes (plus a terminating zero for
// the convenience of C interfaces). Bytes, not characters: the host has 8-bit
// text semantics. The empty string is a shared, never-freed instance, so an
// empty STRING value costs no allocation.
#pragma once

#include <cstdint>
#include <string_view>

#include "host/value/ref.h"

namespace host {

class StringData : public HeapCount {
 public:
  // A new string holding a copy of `s`. Raises a host error (generic code 11)
  // when the text is beyond the 32-bit length limit.
  static StringData* make(std::string_view s);
  // A new string of `n` bytes for the caller to fill before sharing it.
  static StringData* makeUninitialized(size_t n);
  static StringData* empty() noexcept;

  void release() const noexcept {
    if (--refs == 0) destroy(this);
  }

  std::string_view view() const noexcept { return {data(), size_}; }
  uint32_t size() const noexcept { return size_; }
  // The bytes follow the header in the same allocation, then a zero.
  const char* data() const noexcept { return reinterpret_cast<const char*>(this + 1); }
  // Writable only between makeUninitialized() and the first share.
  char* mutableData() noexcept { return reinterpret_cast<char*>(this + 1); }

 private:
  explicit StringData(uint32_t n) noexcept : size_(n) {}
  static void destroy(const StringData* s) noexcept;

  uint32_t size_;
};

}  // namespace host
