/*
 * Implements the host's comparison operators by first mapping each value to a family, so every
 * numeric kind compares as one group, and then dispatching on that family. Numbers compare as
 * 64-bit integers when both are integer kinds and as doubles otherwise. Strings go through
 * CompareStrings and EqualStrings, which get the SetExact() setting from Equal and Compare. Other
 * families compare by type and identity. Equal, Compare and Contains raise argument errors for
 * mixed or unsupported families, while ExactEqual never raises.
 */
#include "host/value/compare.h"

#include <cmath>
#include <cstring>

#include "host/value/raise.h"
#include "host/value/settings.h"
#include "host/value/text.h"

namespace host {

namespace {

// Byte order; a proper prefix sorts first.
int lexCompare(std::string_view a, std::string_view b) noexcept {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  // memcmp is only called for a nonzero length, since an empty view may carry a null pointer.
  if (n) {
    if (int c = std::memcmp(a.data(), b.data(), n)) return c < 0 ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

int compareNumbers(const Usual& a, const Usual& b) noexcept {
  // Integers are compared exactly because conversion to double loses precision above 2^53:
  // 9007199254740993 and 9007199254740992 would otherwise compare equal.
  if (a.isIntegerKind() && b.isIntegerKind()) {
    const int64_t x = a.asInteger(), y = b.asInteger();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  const double x = a.asDouble(), y = b.asDouble();
  // NaN sorts after every other number and equals itself, so that numbers
  // keep a total order: sorts and the order index rely on one.
  if (std::isnan(x) || std::isnan(y)) {
    // With x NaN and y 1.0 this gives 1 - 0 = 1, so NaN sorts after; two NaNs give 0 and count as
    // equal.
    return static_cast<int>(std::isnan(x)) - static_cast<int>(std::isnan(y));
  }
  return x < y ? -1 : (x > y ? 1 : 0);
}

bool sameTarget(const Usual& a, const Usual& b) noexcept {
  // Both the type and the identity must match, so values of different types are never the same
  // target.
  return a.type() == b.type() && a.identity() == b.identity();
}

[[noreturn]] void mixError(std::string_view op, const Usual& b) {
  raiseArgError(op, 2, b);
}

}  // namespace

Family FamilyOf(const Usual& u) noexcept {
  switch (u.type()) {
    case UsualType::Nil:
      return Family::Nil;
    case UsualType::String:
      return Family::String;
    case UsualType::Date:
      return Family::Date;
    case UsualType::Logic:
      return Family::Logic;
    case UsualType::Array:
      return Family::Array;
    case UsualType::Object:
      return Family::Object;
    case UsualType::CodeBlock:
      return Family::CodeBlock;
    case UsualType::Symbol:
      return Family::Symbol;
    case UsualType::Ptr:
      return Family::Ptr;
    // Every type not listed above is a numeric kind and joins the Number family.
    default:
      return Family::Number;
  }
}

int CompareStrings(std::string_view a, std::string_view b, bool exact) noexcept {
  if (exact) return lexCompare(TrimTrailingBlanks(a), TrimTrailingBlanks(b));
  // The left string is cut to the right string's length. "ABC" against "AB" compares "AB" with
  // "AB" and gives 0, while "A" against "AB" gives -1.
  return lexCompare(a.substr(0, b.size()), b);
}

bool EqualStrings(std::string_view a, std::string_view b, bool exact) noexcept {
  if (exact) return TrimTrailingBlanks(a) == TrimTrailingBlanks(b);
  // An empty b matches any a.
  return a.size() >= b.size() && a.substr(0, b.size()) == b;
}

namespace {

// Equality of two values of family `f`; strings compare with `sameText`.
template <class SameText>
bool equalInFamily(Family f, const Usual& a, const Usual& b, SameText&& sameText) {
  switch (f) {
    case Family::Nil:
      return true;
    case Family::Number:
      return compareNumbers(a, b) == 0;
    case Family::String:
      return sameText(a.asString(), b.asString());
    case Family::Date:
      return a.asDate() == b.asDate();
    case Family::Logic:
      return a.asLogic() == b.asLogic();
    default:
      return sameTarget(a, b);
  }
}

}  // namespace

bool ExactEqual(const Usual& a, const Usual& b) noexcept {
  const Family fa = FamilyOf(a);
  if (fa != FamilyOf(b)) return false;
  return equalInFamily(fa, a, b, [](std::string_view x, std::string_view y) { return x == y; });
}

bool Equal(const Usual& a, const Usual& b) {
  const Family fa = FamilyOf(a), fb = FamilyOf(b);
  if (fa != fb) {
    // NIL against another family gives FALSE rather than an error, so a value can be tested
    // against NIL.
    if (fa == Family::Nil || fb == Family::Nil) return false;
    mixError("=", b);
  }
  const bool exact = settings().exact;
  return equalInFamily(fa, a, b, [exact](std::string_view x, std::string_view y) {
    return EqualStrings(x, y, exact);
  });
}

bool NotEqual(const Usual& a, const Usual& b) {
  return !Equal(a, b);
}

int Compare(const Usual& a, const Usual& b) {
  const Family fa = FamilyOf(a);
  if (fa != FamilyOf(b)) mixError("<", b);
  switch (fa) {
    case Family::Number:
      return compareNumbers(a, b);
    case Family::String:
      return CompareStrings(a.asString(), b.asString(), settings().exact);
    case Family::Date: {
      const int32_t x = a.asDate().day, y = b.asDate().day;
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    case Family::Logic:
      // FALSE before TRUE: FALSE - TRUE is 0 - 1 = -1.
      return static_cast<int>(a.asLogic()) - static_cast<int>(b.asLogic());
    default:
      // NIL, arrays, objects, blocks, symbols and pointers have no order. mixError does not
      // return, so control never runs off the end of the switch.
      mixError("<", b);
  }
}

bool Less(const Usual& a, const Usual& b) {
  return Compare(a, b) < 0;
}
bool LessEqual(const Usual& a, const Usual& b) {
  return Compare(a, b) <= 0;
}
bool Greater(const Usual& a, const Usual& b) {
  return Compare(a, b) > 0;
}
bool GreaterEqual(const Usual& a, const Usual& b) {
  return Compare(a, b) >= 0;
}

bool Contains(const Usual& a, const Usual& b) {
  if (!a.isString()) raiseArgError("$", 1, a);
  if (!b.isString()) raiseArgError("$", 2, b);
  // The arguments are searched in reverse order: a $ b looks for a inside b. An empty a is found
  // in any string.
  return b.asString().find(a.asString()) != std::string_view::npos;
}

}  // namespace host
