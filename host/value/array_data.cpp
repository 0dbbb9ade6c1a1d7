#include "host/value/array_data.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "host/value/raise.h"

namespace host {

namespace {

[[noreturn]] void tooLarge() {
  raiseGeneric(GenCode::MemoryLow, "array too large");
}

Usual* allocateItems(size_t n) {
  void* mem = std::malloc(n * sizeof(Usual));
  if (!mem) raiseGeneric(GenCode::MemoryLow, "memory low");
  return static_cast<Usual*>(mem);
}

// Elements are moved between buffers bytewise: a Usual is trivially
// relocatable (its move leaves a NIL and copies the 16 bytes).
void relocate(Usual* to, Usual* from, size_t n) noexcept {
  if (n) std::memmove(static_cast<void*>(to), static_cast<const void*>(from), n * sizeof(Usual));
}

// Releases `values` in order. Releasing a value that owns memory elsewhere
// (a row array, its strings) costs a cache miss or more for each; asking for
// the memory of the values some places ahead lets those misses overlap.
void releaseAhead(std::vector<Usual>& values) noexcept {
  constexpr size_t kAhead = 8;
  auto prefetchOwned = [](const Usual& v) {
    if (v.isArray() || v.isString()) __builtin_prefetch(v.identity());
  };
  for (size_t i = 0; i < values.size(); ++i) {
    if (i + 2 * kAhead < values.size()) prefetchOwned(values[i + 2 * kAhead]);
    if (i + kAhead < values.size() && values[i + kAhead].isArray()) {
      for (const Usual& item : values[i + kAhead].asArray()) prefetchOwned(item);
    }
    values[i] = Usual();
  }
}

}  // namespace

ArrayData::ArrayData(uint32_t capacity) noexcept : cap_(capacity), items_(inlineItems()) {}

Ref<ArrayData> ArrayData::make(size_t n) {
  if (n > kMaxSize) tooLarge();
  void* mem = std::malloc(sizeof(ArrayData) + n * sizeof(Usual));
  if (!mem) raiseGeneric(GenCode::MemoryLow, "memory low");
  auto* a = new (mem) ArrayData(static_cast<uint32_t>(n));
  for (size_t i = 0; i < n; ++i) new (&a->items_[i]) Usual();
  a->size_ = static_cast<uint32_t>(n);
  return Ref<ArrayData>(a);
}

Ref<ArrayData> ArrayData::of(std::span<const Usual> items) {
  Ref<ArrayData> a = make(items.size());
  std::copy(items.begin(), items.end(), a->begin());
  return a;
}

Ref<ArrayData> ArrayData::of(std::initializer_list<Usual> items) {
  return of(std::span<const Usual>(items.begin(), items.size()));
}

void ArrayData::growTo(size_t capacity) {
  if (capacity > kMaxSize) tooLarge();
  Usual* fresh = nullptr;
  if (items_ == inlineItems()) {
    fresh = allocateItems(capacity);
    relocate(fresh, items_, size_);
  } else {
    // A separate buffer is reallocated: a large one then moves by remapping
    // its pages, not by copying them (a million-row table grows in place).
    fresh = static_cast<Usual*>(std::realloc(items_, capacity * sizeof(Usual)));
    if (!fresh) raiseGeneric(GenCode::MemoryLow, "memory low");
  }
  items_ = fresh;
  cap_ = static_cast<uint32_t>(capacity);
}

void ArrayData::reserve(size_t n) {
  if (n > cap_) growTo(n);
}

void ArrayData::push_back(Usual v) {
  if (size_ == cap_) {
    if (size_ >= kMaxSize) tooLarge();
    growTo(std::min<size_t>(kMaxSize, std::max<size_t>(4, size_t{cap_} * 2)));
  }
  new (&items_[size_]) Usual(std::move(v));
  ++size_;
}

void ArrayData::resize(size_t n) {
  if (n > kMaxSize) tooLarge();
  if (n < size_) {
    // Release in place, then shrink; the released values may run destructors
    // that look at this array, so the size is updated first.
    std::vector<Usual> dropped;
    dropped.reserve(size_ - n);
    for (size_t i = n; i < size_; ++i) dropped.push_back(std::move(items_[i]));
    for (size_t i = n; i < size_; ++i) items_[i].~Usual();
    size_ = static_cast<uint32_t>(n);
    return;
  }
  if (n > cap_) growTo(std::max<size_t>(n, std::min<size_t>(kMaxSize, size_t{cap_} * 2)));
  for (size_t i = size_; i < n; ++i) new (&items_[i]) Usual();
  size_ = static_cast<uint32_t>(n);
}

void ArrayData::insertAt(size_t i, Usual v) {
  assert(i <= size_);
  if (size_ == cap_) {
    if (size_ >= kMaxSize) tooLarge();
    growTo(std::min<size_t>(kMaxSize, std::max<size_t>(4, size_t{cap_} * 2)));
  }
  relocate(items_ + i + 1, items_ + i, size_ - i);
  new (&items_[i]) Usual(std::move(v));
  ++size_;
}

void ArrayData::eraseAt(size_t i) {
  eraseRange(i, 1);
}

void ArrayData::eraseRange(size_t i, size_t count) {
  assert(i + count <= size_);
  if (count == 0) return;
  std::vector<Usual> dropped(std::make_move_iterator(items_ + i),
                             std::make_move_iterator(items_ + i + count));
  for (size_t k = i; k < i + count; ++k) items_[k].~Usual();
  relocate(items_ + i, items_ + i + count, size_ - i - count);
  size_ -= static_cast<uint32_t>(count);
}

void ArrayData::eraseMarked(size_t from, std::span<const uint8_t> marked) {
  assert(from + marked.size() <= size_);
  // The dropped values are released once the array is whole again (see
  // resize), the kept ones slide down as they are met.
  std::vector<Usual> dropped;
  dropped.reserve(marked.size() - static_cast<size_t>(std::count(marked.begin(), marked.end(), 0)));
  size_t to = from;
  for (size_t k = 0; k < marked.size(); ++k) {
    Usual* item = items_ + from + k;
    if (marked[k]) {
      dropped.push_back(std::move(*item));
      item->~Usual();
    } else {
      if (item != items_ + to) relocate(items_ + to, item, 1);
      ++to;
    }
  }
  const size_t after = from + marked.size();
  relocate(items_ + to, items_ + after, size_ - after);
  size_ -= static_cast<uint32_t>(dropped.size());
  releaseAhead(dropped);
}

void ArrayData::destroy(ArrayData* a) noexcept {
  // Arrays released while another array is being destroyed are queued, so
  // freeing a chain of nested arrays takes a loop instead of deep recursion.
  static std::vector<ArrayData*>* pending = nullptr;
  static bool destroying = false;
  if (destroying) {
    if (!pending) pending = new std::vector<ArrayData*>();
    pending->push_back(a);
    return;
  }
  destroying = true;
  for (;;) {
    for (size_t i = 0; i < a->size_; ++i) a->items_[i].~Usual();
    if (a->items_ != a->inlineItems()) std::free(a->items_);
    a->~ArrayData();
    std::free(a);
    if (!pending || pending->empty()) break;
    a = pending->back();
    pending->pop_back();
  }
  destroying = false;
}

}  // namespace host
