// AScan and ASort: the array functions that may run a block per element.
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

#include "host/value/arg_check.h"
#include "host/value/array_functions.h"
#include "host/value/compare.h"
#include "host/value/eval.h"
#include "host/value/raise.h"

namespace host {

namespace {

bool isBlock(const Usual& v) noexcept {
  return v.isCodeBlock() && v.asCodeBlock() != nullptr;
}

// The LOGIC a block returned; anything else is an argument error of `fn`.
bool logicResult(std::string_view fn, uint32_t argNum, const Usual& result) {
  if (!result.isLogic()) raiseArgError(fn, argNum, result);
  return result.asLogic();
}

bool matches(const Usual& element, const Usual& search) {
  if (isBlock(search)) return logicResult("ASCAN", 2, Eval(search, element));
  // Elements of another family are not the value searched for.
  return FamilyOf(element) == FamilyOf(search) && Equal(element, search);
}

// A stable bottom-up merge sort of `order`. It only ever moves indexes
// between two buffers, one merge step at a time, so a comparison that is
// inconsistent (or not an order at all) still ends with a permutation after
// about n log n comparisons: no undefined behaviour, no endless loop.
template <class Before>
void mergeSort(std::vector<uint32_t>& order, Before before) {
  const size_t n = order.size();
  std::vector<uint32_t> buffer(n);
  for (size_t width = 1; width < n; width *= 2) {
    for (size_t lo = 0; lo < n; lo += 2 * width) {
      const size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
      size_t l = lo, r = mid, out = lo;
      while (l < mid && r < hi)
        buffer[out++] = before(order[r], order[l]) ? order[r++] : order[l++];
      while (l < mid) buffer[out++] = order[l++];
      while (r < hi) buffer[out++] = order[r++];
    }
    order.swap(buffer);
  }
}

}  // namespace

Usual AScan(const Usual& a, const Usual& search, const Usual& start, const Usual& count) {
  // Held, so that a block dropping the caller's reference cannot free it.
  const ArrayRef keep(&detail::arrayArg("ASCAN", 1, a));
  const ArrayData& array = *keep;
  const int64_t len = array.size();
  const bool backwards = !count.isNil() && detail::integerArg("ASCAN", 4, count) < 0;
  const int64_t from = detail::integerArg("ASCAN", 3, start, backwards ? len : 1);
  // One past the end in the direction of the search is an empty search.
  if (backwards ? (from < 0 || from > len) : (from < 1 || from > len + 1)) {
    raiseBoundError("ASCAN", from);
  }
  const int64_t available = backwards ? from : len - from + 1;
  const int64_t wanted =
      count.isNil() ? available : std::abs(detail::integerArg("ASCAN", 4, count));
  const int64_t steps = std::min(wanted, available);
  const int64_t step = backwards ? -1 : 1;
  for (int64_t k = 0, i = from - 1; k < steps; ++k, i += step) {
    // A block may have shrunk the array meanwhile.
    if (i >= static_cast<int64_t>(array.size())) break;
    const Usual element = array[static_cast<size_t>(i)];
    if (matches(element, search)) return Usual::fromInteger(i + 1);
  }
  return Usual(0);
}

Usual ASort(const Usual& a, const Usual& start, const Usual& count, const Usual& before) {
  const ArrayRef keep(&detail::arrayArg("ASORT", 1, a));
  ArrayData& array = *keep;
  const int64_t len = array.size();
  const int64_t from = detail::integerArg("ASORT", 2, start, 1);
  if (from < 1 || from > len + 1) raiseBoundError("ASORT", from);
  const int64_t wanted = detail::integerArg("ASORT", 3, count, len - from + 1);
  if (wanted < 0) raiseArgError("ASORT", 3, count);
  if (!before.isNil() && !isBlock(before)) raiseArgError("ASORT", 4, before);
  const size_t first = static_cast<size_t>(from - 1);
  const size_t n = static_cast<size_t>(std::min(wanted, len - from + 1));
  if (n < 2) return a;

  // Sorted on a snapshot: a block that changes the array cannot disturb the
  // sort, and an error leaves the array as it was.
  std::vector<Usual> items(array.begin() + first, array.begin() + first + n);
  std::vector<uint32_t> order(n);
  std::iota(order.begin(), order.end(), 0u);
  if (before.isNil()) {
    mergeSort(order, [&](uint32_t x, uint32_t y) { return Less(items[x], items[y]); });
  } else {
    mergeSort(order, [&](uint32_t x, uint32_t y) {
      return logicResult("ASORT", 4, Eval(before, items[x], items[y]));
    });
  }
  // Written back where the array still reaches, should a block have shrunk it.
  // `order` is a permutation, so each item is moved out once.
  for (size_t i = 0; i < n && first + i < array.size(); ++i) {
    array[first + i] = std::move(items[order[i]]);
  }
  return a;
}

}  // namespace host
