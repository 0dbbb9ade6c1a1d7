// DATE payload: a day number (Julian day number); 0 is the empty date.
#pragma once

#include <compare>
#include <cstdint>

namespace host {

struct Date {
  int32_t day = 0;

  bool empty() const noexcept { return day == 0; }
  friend bool operator==(Date a, Date b) noexcept { return a.day == b.day; }
  friend auto operator<=>(Date a, Date b) noexcept { return a.day <=> b.day; }
};

}  // namespace host
