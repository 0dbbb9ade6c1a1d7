// The notification codes of the data-server protocol, named once.
//
// A server calls its own Notify(code, description) when it moves, changes or
// closes; Notify decides by the code whom to tell. The codes are numbers on
// the protocol's side (any number may be sent by name); C++ code sends and
// dispatches them through these names.
#pragma once

#include <cstdint>

namespace host {

enum class Notification : int32_t {
  FieldChange = -1,     // a field of the current record changed; the field's symbol
  Closing = 0,          // the server is closing
  Committed = 1,        // a change was committed; #COMMIT
  IntentToMove = 2,     // may the server leave the current record? (an answer)
  RecordChange = 3,     // the position or the record changed
  MovedToBottom = 4,    // moved to the last record
  MovedToTop = 5,       // moved to the first record
  RecordDeleted = 6,    // the current record was marked deleted
  RecordAppended = 7,   // a record was appended
  TableChange = 10,     // the whole table changed (data, order, filter, visibility)
  MasterChange = 20,    // from a master to its children: its position or data changed
  ClearSelection = 25,  // from a master to its children: the relation is dropped
};

constexpr int32_t number(Notification code) noexcept {
  return static_cast<int32_t>(code);
}

}  // namespace host
