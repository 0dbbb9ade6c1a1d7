// Array functions that read, resize, shift and copy arrays.
#include "host/value/array_functions.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/value/arg_check.h"
#include "host/value/raise.h"

namespace host {

namespace {

// A 1-based position within the array, as a 0-based index.
size_t elementIndex(std::string_view fn, const ArrayData& a, const Usual& n) {
  const int64_t pos = detail::integerArg(fn, 2, n);
  if (pos < 1 || pos > static_cast<int64_t>(a.size())) raiseBoundError(fn, pos);
  return static_cast<size_t>(pos - 1);
}

}  // namespace

ArrayRef cloneArray(const ArrayData& source) {
  // Each array met is copied once; `pending` holds the copies whose elements
  // are still to be filled, so nesting costs heap, not stack.
  std::unordered_map<const ArrayData*, ArrayRef> copies;
  std::vector<std::pair<const ArrayData*, ArrayData*>> pending;
  const auto copyOf = [&](const ArrayData& original) -> const ArrayRef& {
    auto [it, fresh] = copies.try_emplace(&original);
    if (fresh) {
      it->second = ArrayData::make(original.size());
      pending.emplace_back(&original, it->second.get());
    }
    return it->second;
  };
  ArrayRef root = copyOf(source);
  while (!pending.empty()) {
    const auto [original, copy] = pending.back();
    pending.pop_back();
    for (size_t i = 0; i < original->size(); ++i) {
      const Usual& item = (*original)[i];
      (*copy)[i] = item.isArray() ? Usual(copyOf(item.asArray())) : item;
    }
  }
  return root;
}

Usual ALen(const Usual& a) {
  return Usual::fromInteger(detail::arrayArg("ALEN", 1, a).size());
}

Usual AAdd(const Usual& a, const Usual& v) {
  detail::arrayArg("AADD", 1, a).push_back(v);
  return v;
}

Usual ASize(const Usual& a, const Usual& n) {
  ArrayData& array = detail::arrayArg("ASIZE", 1, a);
  const int64_t size = detail::integerArg("ASIZE", 2, n);
  if (size < 0) raiseArgError("ASIZE", 2, n);
  array.resize(static_cast<size_t>(std::min<int64_t>(size, ArrayData::kMaxSize + int64_t{1})));
  return a;
}

// ADel and AIns move the element that leaves into a local, so that whatever
// its release runs sees the array already whole again.
Usual ADel(const Usual& a, const Usual& n) {
  ArrayData& array = detail::arrayArg("ADEL", 1, a);
  const size_t i = elementIndex("ADEL", array, n);
  const Usual removed = std::move(array[i]);
  std::move(array.begin() + i + 1, array.end(), array.begin() + i);
  array[array.size() - 1] = Usual();
  return a;
}

Usual AIns(const Usual& a, const Usual& n) {
  ArrayData& array = detail::arrayArg("AINS", 1, a);
  const size_t i = elementIndex("AINS", array, n);
  const Usual dropped = std::move(array[array.size() - 1]);
  std::move_backward(array.begin() + i, array.end() - 1, array.end());
  array[i] = Usual();
  return a;
}

Usual AClone(const Usual& a) {
  return Usual(cloneArray(detail::arrayArg("ACLONE", 1, a)));
}

Usual ATail(const Usual& a) {
  const ArrayData& array = detail::arrayArg("ATAIL", 1, a);
  return array.empty() ? Usual() : array[array.size() - 1];
}

}  // namespace host
