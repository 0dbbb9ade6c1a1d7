#include "server/core/ascan.h"

#include <algorithm>
#include <cmath>

#include "host/value/array_data.h"
#include "host/value/compare.h"
#include "host/value/convert.h"
#include "host/value/eval.h"
#include "host/value/settings.h"

namespace qv {

using host::Usual;

namespace {

// Whole positions and counts; fractions are cut, magnitudes beyond the
// array's reach are clamped (the scan stops at the array's bounds anyway).
int64_t wholeNumber(const Usual& n) {
  const double d = std::trunc(n.asDouble());
  if (std::isnan(d)) return 0;
  return static_cast<int64_t>(std::clamp(d, -4.0e9, 4.0e9));
}

// A search block must answer a LOGIC; anything else is a conversion failure.
bool blockAnswer(const Usual& answer) {
  if (!answer.isLogic()) host::raiseConversionError("LOGIC", answer);
  return answer.asLogic();
}

// The scan shared by both searches: from `start` toward `end` over at most
// `count` positions.
template <class Test>
uint32_t scan(const host::ArrayData& a, int64_t start, int64_t count, int64_t end, Test&& test) {
  if (start < end) {
    for (int64_t i = start; i <= end && count > 0; ++i, --count) {
      if (i >= 1 && i <= a.size() && test(a[static_cast<size_t>(i - 1)]))
        return static_cast<uint32_t>(i);
    }
  } else {
    for (int64_t i = start; i >= end && count > 0; --i, --count) {
      if (i >= 1 && i <= a.size() && test(a[static_cast<size_t>(i - 1)]))
        return static_cast<uint32_t>(i);
    }
  }
  return 0;
}

template <class Equal>
uint32_t search(const Usual& aTarget, const Usual& uSearch, int64_t start, int64_t count,
                int64_t end, Equal&& equal) {
  const host::ArrayRef keep = aTarget.arrayRef();  // the array stays alive while blocks run
  const host::ArrayData& a = *keep;
  if (uSearch.isCodeBlock()) {
    return scan(a, start, count, end,
                [&](const Usual& e) { return blockAnswer(host::Eval(uSearch, e)); });
  }
  return scan(a, start, count, end, [&](const Usual& e) { return equal(e, uSearch); });
}

}  // namespace

uint32_t AScanExact(const Usual& aTarget, const Usual& uSearch, const Usual& nStart,
                    const Usual& nCount) {
  if (!aTarget.isArray() || aTarget.asArray().empty()) return 0;
  const int64_t len = aTarget.asArray().size();
  int64_t count = nCount.isNumeric() ? wholeNumber(nCount) : len;
  int64_t start;
  if (nStart.isNumeric()) {
    start = wholeNumber(nStart);
    if (start > len) return 0;
  } else {
    start = count < 0 ? len : 1;
  }
  int64_t end = len;
  if (count < 0) {
    count = -count;
    end = 1;
  }
  if (host::settings().exact) return search(aTarget, uSearch, start, count, end, host::ExactEqual);
  return search(aTarget, uSearch, start, count, end, host::Equal);
}

uint32_t AScanAlwaysExact(const Usual& aTarget, const Usual& uSearch, const Usual& nStart,
                          const Usual& nCount) {
  if (!aTarget.isArray() || aTarget.asArray().empty()) return 0;
  const int64_t len = aTarget.asArray().size();
  int64_t count = nCount.isNumeric() ? wholeNumber(nCount) : len;
  int64_t start = 1;
  int64_t end = len;
  if (nStart.isNumeric()) {
    start = wholeNumber(nStart);
  } else if (count < 0) {
    start = len;
    count = -count;
    end = 1;
  }
  return search(aTarget, uSearch, start, count, end, host::ExactEqual);
}

}  // namespace qv
