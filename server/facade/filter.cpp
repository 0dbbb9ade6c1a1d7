// Setting and clearing the filter. Setting or clearing goes to the top;
// the moves that follow apply the filter (the visibility test).
#include "host/object/class_info.h"
#include "server/core/symbols.h"
#include "server/filter/filter_request.h"
#include "server/qv_mem_table.h"

namespace qv {

bool qvMemTable::SetFilter(const Usual& cbFilterBlock, const Usual& cFilterText) {
  return setFilter(cbFilterBlock, cFilterText, 2);
}

bool qvMemTable::setFilter(const Usual& cbFilterBlock, const Usual& cFilterText, uint32_t passed) {
  errors_.clearFlag();
  return frame(sym::SETFILTER(), false, [&] {
    filter::FilterRequest request =
        filter::readFilterRequest(context_, cbFilterBlock, cFilterText, passed);
    if (request.clear) {
      filter_.clear();
    } else {
      filter_.set(std::move(request.text), std::move(request.block));
    }
    // Also when nothing changed; its answer is not the filter's.
    GoTop();
    return true;
  });
}

bool qvMemTable::ClearFilter() {
  errors_.clearFlag();
  return frame(sym::CLEARFILTER(), false, [&] {
    if (filter_.active()) {
      filter_.clear();
      GoTop();
    }
    return true;
  });
}

Usual qvMemTable::Filter() {
  return Usual(filter_.text());
}

// Exactly one argument reaches SetFilter, so NIL is refused rather than read
// as "no argument": ClearFilter() or SetFilter() clear.
Usual qvMemTable::Filter(const Usual& uValue) {
  Usual args[] = {uValue};
  host::Send(context_.self(), sym::SETFILTER(), args);
  return uValue;
}

}  // namespace qv
