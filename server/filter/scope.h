// Scope: the records a scoped operation (Count, DELETE, Recall, CopyDB)
// acts on, read from its three scope arguments.
//
//   argument       accepted            read as
//   cbForBlock     NIL, block, text    the for condition: which records of
//                                      the range take part (NIL: all)
//   cbWhileBlock   NIL, block, text    the while condition: the range ends at
//                                      the first record that fails it
//   uScope         NIL, number, LOGIC  a number n: at most n records from the
//                                      current one (next); a LOGIC: from the
//                                      current record on (rest)
// A text is trimmed and compiled as the block {|| text }, when the scope is
// read, before anything moves or is told. The arguments are read in that
// order and the first of a wrong kind is refused with "Invalid parameter"
// naming it.
#pragma once

#include <cstdint>

#include "host/value/symbol.h"
#include "host/value/usual.h"
#include "server/core/server_context.h"

namespace qv::filter {

struct Scope {
  host::Usual forBlock;    // NIL or a code block
  host::Usual whileBlock;  // NIL or a code block
  int32_t next = 0;        // 0: not counted (a negative count is refused by the walk)
  bool rest = false;       // start at the current record rather than the top
  // Whether any of the three arguments was given (not NIL): otherwise the
  // operation acts on the current record alone, or on every record.
  bool given = false;
};

// Reads the scope arguments; errors are DbErrors of `self` reported as
// `method`.
Scope readScope(const core::ServerContext& self, host::Symbol method, const host::Usual& cbForBlock,
                const host::Usual& cbWhileBlock, const host::Usual& uScope);

}  // namespace qv::filter
