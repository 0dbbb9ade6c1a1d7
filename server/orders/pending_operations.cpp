// Placeholders for the order information, seek and scope operations while
// they are being finished: each raises "unsupported" (generic code 30). This
// file goes away when those operations land.
#include "server/qv_mem_table.h"

namespace qv {

namespace {
[[noreturn]] void notYet() { host::raiseGeneric(30, host::ErrString(30)); }
}  // namespace

bool qvMemTable::Seek(const Usual&, const Usual&, const Usual&) { notYet(); }
bool qvMemTable::DBSSeek(const Usual&, const Usual&, const Usual&) { notYet(); }
bool qvMemTable::DBOrderInfo(uint32_t, const Usual&, const Usual&, Usual&) { notYet(); }
Usual qvMemTable::OrderInfo(const Usual&, const Usual&, const Usual&, const Usual&) { notYet(); }
Usual qvMemTable::INDEXKEY(const Usual&) { notYet(); }
int32_t qvMemTable::INDEXORD() { notYet(); }
Usual qvMemTable::OrderKeyNo(const Usual&, const Usual&) { notYet(); }
Usual qvMemTable::OrderKeyNo() { notYet(); }
Usual qvMemTable::OrderKeyCount(const Usual&, const Usual&) { notYet(); }
Usual qvMemTable::OrderKeyVal() { notYet(); }
Usual qvMemTable::OrderScope(const Usual&, const Usual&) { notYet(); }
Usual qvMemTable::ClearOrderScope() { notYet(); }
Usual qvMemTable::OrderTopScope() { notYet(); }
Usual qvMemTable::OrderTopScope(const Usual&) { notYet(); }
Usual qvMemTable::OrderBottomScope() { notYet(); }
Usual qvMemTable::OrderBottomScope(const Usual&) { notYet(); }
uint32_t qvMemTable::currentKeyPos() { notYet(); }

}  // namespace qv
