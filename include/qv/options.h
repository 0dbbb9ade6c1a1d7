// Options of the typed calls, as named fields with defaults.
//
//   qv::Table t = qv::Table::create(columns, rows, {.dataFormat = qv::DataFormat::Strict});
//   t.createOrder("BYCITY", "UPPER(CITY)", {.forCondition = "AGE >= 18", .unique = true});
//   t.seek("SMI", {.soft = true});
//   t.count({.forCondition = "AGE >= 18"});
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "qv/value.h"

namespace qv {

// How strictly values are tested: Loose stores and reads values as they
// are; Checked (the default) tests and shapes reads and writes to the
// fields; Strict also refuses numbers too wide for their field on reads,
// and "O" and "U" fields.
enum class DataFormat : uint32_t { Loose = 0, Checked = 1, Strict = 2 };

struct TableOptions {
  DataFormat dataFormat = DataFormat::Checked;
  bool readOnly = false;
};

// Which records an order's build visits.
enum class BuildFrom {
  AllRecords,         // every record, from the first
  CurrentRecord,      // from the current record to the last
  CurrentOrderScope,  // the records the current order holds within its scope
  OneRecord,          // the record `OrderOptions::record` alone
};

struct OrderOptions {
  // The records the order holds: a condition text (an expression of the
  // host's language, "" for none) or a block given the server.
  std::string_view forCondition = {};
  Value forBlock = {};
  // The build stops at the first record for which this block, given the
  // server, is not TRUE.
  Value whileBlock = {};
  // One element per key; nullopt follows the host's SetUnique().
  std::optional<bool> unique = {};
  bool descending = false;
  // Keys are added and removed only by hand (Table::addKey, removeKey).
  bool custom = false;
  BuildFrom from = BuildFrom::AllRecords;
  uint32_t record = 0;  // with BuildFrom::OneRecord
};

// An order's key given as a block (called with the server) instead of a text.
struct KeyBlock {
  Value block;
};

// A filter condition given as a block (called with the server) instead of a
// text: t.setFilter(qv::ConditionBlock{block}, "adults").
struct ConditionBlock {
  Value block;
};

// The records a scoped call acts on (count, markDeleted, erase, recall): by
// default every record navigation shows (current order, scope, filter,
// deleted records hidden or shown), from the top.
struct Scope {
  // Which records of the range take part: a condition text (an expression of
  // the host's language) or a block; empty and NIL for every record.
  std::string_view forCondition = {};
  Value forBlock = {};
  // The range ends at the first record for which this is not true; with one,
  // the range starts at the current record.
  std::string_view whileCondition = {};
  Value whileBlock = {};
  // At most this many records, from the current one.
  std::optional<uint32_t> next = {};
  // From the current record to the end.
  bool rest = false;
};

struct SeekOptions {
  // Land on the first key not below the value when none equals it;
  // nullopt follows the host's SetSoftSeek().
  std::optional<bool> soft = {};
  // Land on the last record of the key found instead of the first.
  bool last = false;
};

}  // namespace qv
