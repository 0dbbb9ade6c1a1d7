// Intrusive reference counting for the heap payloads of dynamic values.
//
// The host is single-threaded, so counts are plain integers. A payload type T
// provides retain() and release(); release() destroys the payload when the
// last reference goes. Ref<T> is the owning handle: copying it costs one
// increment and never allocates.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

namespace host {

// The count every heap payload starts with. A Usual holds its payload as a
// HeapCount*, so copying a value retains it inline whatever the kind; only the
// final release needs to know the kind.
struct HeapCount {
  mutable uint32_t refs = 0;

  void retain() const noexcept { ++refs; }
  uint32_t refCount() const noexcept { return refs; }
};

// Base of the polymorphic payloads (objects and code blocks). Strings and
// arrays derive from HeapCount directly and carry no virtual table.
class Counted : public HeapCount {
 public:
  Counted() = default;
  Counted(const Counted&) = delete;
  Counted& operator=(const Counted&) = delete;

  void release() const noexcept {
    if (--refs == 0) const_cast<Counted*>(this)->lastReleased();
  }

 protected:
  virtual ~Counted() = default;
  // Runs when the count drops to zero; the default deletes the payload.
  // Objects override it to run their destruction hook first.
  virtual void lastReleased() noexcept { delete this; }
};

template <class T>
class Ref {
 public:
  Ref() noexcept = default;
  Ref(std::nullptr_t) noexcept {}
  // Adopts a raw pointer by adding a reference (payloads start at count 0).
  explicit Ref(T* p) noexcept : p_(p) {
    if (p_) p_->retain();
  }
  Ref(const Ref& o) noexcept : Ref(o.p_) {}
  Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  // Only the conversions C++ allows implicitly (derived to base).
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o)
  noexcept : Ref(static_cast<T*>(o.get())) {}
  ~Ref() {
    if (p_) p_->release();
  }
  Ref& operator=(Ref o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }

  T* get() const noexcept { return p_; }
  T* operator->() const noexcept { return p_; }
  T& operator*() const noexcept { return *p_; }
  explicit operator bool() const noexcept { return p_ != nullptr; }
  friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.p_ == b.p_; }

  // Gives up ownership without releasing; the caller takes over the reference.
  T* detach() noexcept { return std::exchange(p_, nullptr); }

 private:
  T* p_ = nullptr;
};

template <class T, class... Args>
Ref<T> makeRef(Args&&... args) {
  return Ref<T>(new T(std::forward<Args>(args)...));
}

}  // namespace host
