// ServerSettings: how a server is set up, by Init and by its assigns.
//
//   dataFormat   0, 1 or 2: how strictly values are tested and shaped
//   readOnly     field writes (and deletions) refused
//   ansi         the ANSI mode a copy to a table file defaults to
//   decimalSep   the separator order keys are built under: the host's at
//                construction, then the one the first order was built under
//   viewDeleted  visibility of deleted records: 0 follows the host's
//                SetDeleted(), 1 shows them, 2 hides them
#pragma once

#include <cstdint>

namespace qv::core {

struct ServerSettings {
  uint32_t dataFormat = 1;
  bool readOnly = false;
  bool ansi = true;
  uint16_t decimalSep = '.';
  uint32_t viewDeleted = 0;
};

}  // namespace qv::core
