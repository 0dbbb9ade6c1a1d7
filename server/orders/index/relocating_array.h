// RelocatingArray: a growable array of elements that may be moved bytewise
// (integers, host::Usual), grown with realloc.
//
// A key column holds one slot per row: at ten million rows its arrays reach
// hundreds of megabytes, and a std::vector that outgrows its buffer copies
// all of it into a fresh one, faulting in every page on the way. realloc
// moves a buffer that large by remapping its pages instead, so the append
// that crosses a capacity costs little more than the others.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

namespace qv::orders {

template <class T>
class RelocatingArray {
 public:
  RelocatingArray() = default;
  RelocatingArray(const RelocatingArray&) = delete;
  RelocatingArray& operator=(const RelocatingArray&) = delete;
  RelocatingArray(RelocatingArray&& other) noexcept { swap(other); }
  RelocatingArray& operator=(RelocatingArray&& other) noexcept {
    RelocatingArray(std::move(other)).swap(*this);
    return *this;
  }
  ~RelocatingArray() {
    destroy(0, size_);
    std::free(items_);
  }

  size_t size() const noexcept { return size_; }
  size_t capacity() const noexcept { return capacity_; }
  T* data() noexcept { return items_; }
  const T* data() const noexcept { return items_; }
  T* begin() noexcept { return items_; }
  T& operator[](size_t i) noexcept { return items_[i]; }
  const T& operator[](size_t i) const noexcept { return items_[i]; }

  void reserve(size_t n) {
    if (n > capacity_) reallocate(n);
  }
  // New elements are value-initialised (0, NIL); growth is geometric.
  void resize(size_t n) {
    if (n > capacity_) reallocate(std::max(n, capacity_ * 2));
    for (size_t i = size_; i < n; ++i) new (&items_[i]) T();
    destroy(n, size_);
    size_ = n;
  }
  void swap(RelocatingArray& other) noexcept {
    std::swap(items_, other.items_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
  }

 private:
  void reallocate(size_t n) {
    void* fresh = std::realloc(items_, n * sizeof(T));
    if (!fresh) throw std::bad_alloc();
    items_ = static_cast<T*>(fresh);
    capacity_ = n;
  }
  void destroy(size_t from, size_t to) noexcept {
    if constexpr (!std::is_trivially_destructible_v<T>) {
      for (size_t i = from; i < to; ++i) items_[i].~T();
    }
  }

  T* items_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

}  // namespace qv::orders
