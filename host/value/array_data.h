// ARRAY payload: a growable vector of dynamic values, shared by reference.
//
// A new array keeps its first elements in the same allocation as its header
// (a row of six fields costs one allocation); growing beyond that capacity
// moves the elements to a separate buffer. Indexes here are 0-based C++
// indexes, checked by assert; the 1-based, bound-checked functions of the
// language side are in host/value/array_functions.h.
//
// Arrays are reference counted: an array that contains itself is never freed
// (the host has no cycle collector). Releasing a deeply nested array does not
// recurse without bound.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

#include "host/value/usual.h"

namespace host {

class ArrayData : public HeapCount {
 public:
  // A new array of `n` NIL elements.
  static Ref<ArrayData> make(size_t n = 0);
  static Ref<ArrayData> of(std::initializer_list<Usual> items);
  static Ref<ArrayData> of(std::span<const Usual> items);

  void release() const noexcept {
    if (--refs == 0) destroy(const_cast<ArrayData*>(this));
  }

  uint32_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  Usual& operator[](size_t i) noexcept {
    assert(i < size_);
    return items_[i];
  }
  const Usual& operator[](size_t i) const noexcept {
    assert(i < size_);
    return items_[i];
  }
  Usual* begin() noexcept { return items_; }
  Usual* end() noexcept { return items_ + size_; }
  const Usual* begin() const noexcept { return items_; }
  const Usual* end() const noexcept { return items_ + size_; }
  std::span<Usual> items() noexcept { return {items_, size_}; }
  std::span<const Usual> items() const noexcept { return {items_, size_}; }

  void push_back(Usual v);
  // Grows with NIL elements or drops elements from the end.
  void resize(size_t n);
  void reserve(size_t n);
  // Inserts before index i (i == size() appends); the array grows by one.
  void insertAt(size_t i, Usual v);
  // Removes element i; the array shrinks by one.
  void eraseAt(size_t i);
  // Removes `count` elements from index i on in one move.
  void eraseRange(size_t i, size_t count);
  // Removes, in one pass, every element from + k for which marked[k] is
  // set; the others keep their order. REQUIRES: from + marked.size() <= size().
  void eraseMarked(size_t from, std::span<const uint8_t> marked);

  // Largest element count an array can hold.
  static constexpr size_t kMaxSize = 0x7FFFFFFF;

 private:
  explicit ArrayData(uint32_t capacity) noexcept;
  static void destroy(ArrayData* a) noexcept;
  Usual* inlineItems() noexcept { return reinterpret_cast<Usual*>(this + 1); }
  void growTo(size_t capacity);

  uint32_t size_ = 0;
  uint32_t cap_;
  Usual* items_;  // inlineItems() or a separate buffer
};

using ArrayRef = Ref<ArrayData>;

inline Usual::Usual(const Ref<ArrayData>& a) noexcept {
  hdr_.type = UsualType::Array;
  setHeap(a.get());
}
inline ArrayData& Usual::asArray() const noexcept {
  assert(isArray());
  return *static_cast<ArrayData*>(payload_.heap);
}
inline Ref<ArrayData> Usual::arrayRef() const noexcept {
  return Ref<ArrayData>(&asArray());
}

}  // namespace host
