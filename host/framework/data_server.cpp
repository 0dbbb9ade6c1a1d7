/*
 * Implements the DataServer base: client registration and broadcast, the field-protocol defaults,
 * and the late-bound class that forwards each protocol name to a virtual member. Every register or
 * unregister rebuilds the client list as a new array. Notify walks a snapshot of that list and
 * rechecks membership, so clients may change the list from inside their Notify. FieldPos resolves
 * names through the virtual FieldName, and the unknown-name hooks route o:NAME through FieldPos to
 * FIELDGET or FIELDPUT.
 */
#include "host/framework/data_server.h"

#include <cmath>
#include <string>

#include "host/framework/notification.h"
#include "host/object/class_info.h"
#include "host/value/array_data.h"
#include "host/value/ascii.h"
#include "host/value/raise.h"
#include "host/value/text.h"

namespace host {

namespace {

// Serials start at 1 and only grow, so a cache keyed on a serial can never be
// fooled by a new server at the address of a released one.
uint64_t nextSerial() noexcept {
  static uint64_t last = 0;
  return ++last;
}

DataServer& server(Object& o) noexcept {
  assert(dynamic_cast<DataServer*>(&o) && "a DataServer subclass must derive from DataServer");
  return static_cast<DataServer&>(o);
}

// ASCII case-insensitive equality: "Cust" and "CUST" match, while "CUST" and "CUSTNO" fail on
// length before any character is compared.
bool sameName(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (toAsciiUpper(a[i]) != toAsciiUpper(b[i])) return false;
  }
  return true;
}

void declareProtocol(ClassInfo& c) {
  c.method("Init", 0, [](Object& o, CallArgs&) { return server(o).Init(); });
  c.method("Close", 0, [](Object& o, CallArgs&) { return Usual(server(o).Close()); });
  c.method("RegisterClient", 1,
           [](Object& o, CallArgs& a) { return Usual(server(o).RegisterClient(a[0])); });
  c.method("UnRegisterClient", 1,
           [](Object& o, CallArgs& a) { return Usual(server(o).UnRegisterClient(a[0])); });
  c.method("Notify", 2, [](Object& o, CallArgs& a) { return server(o).Notify(a[0], a[1]); });
  c.method("__SetupLocks", 0, [](Object& o, CallArgs&) { return server(o).SetupLocks(); });
  c.method("__ClearLocks", 0, [](Object& o, CallArgs&) { return server(o).ClearLocks(); });
  c.method("FIELDGET", 1, [](Object& o, CallArgs& a) { return server(o).FIELDGET(a[0]); });
  c.method("FIELDPUT", 2, [](Object& o, CallArgs& a) { return server(o).FIELDPUT(a[0], a[1]); });
  c.method("FieldPos", 1,
           [](Object& o, CallArgs& a) { return Usual::fromInteger(server(o).FieldPos(a[0])); });
  c.method("FieldName", 1, [](Object& o, CallArgs& a) { return server(o).FieldName(a[0]); });
  c.access("__Clients", [](Object& o) { return server(o).Clients(); });
  c.access("FCount", [](Object& o) { return Usual::fromInteger(server(o).nFieldCount); });
  c.access("Status", [](Object& o) { return server(o).uServerStatus; });
  c.access("HyperLabel", [](Object& o) { return server(o).oServerLabel; });
}

ObjectRef newDataServer() {
  return ObjectRef(new DataServer());
}

}  // namespace

const ClassInfo& DataServer::Class() {
  static ClassInfo& c = []() -> ClassInfo& {
    ClassInfo& info = RegisterClass("DataServer", nullptr, newDataServer);
    declareProtocol(info);
    return info;
  }();
  return c;
}

DataServer::DataServer() : DataServer(Class()) {}

DataServer::DataServer(const ClassInfo& cls)
    : Object(cls),
      oServerLabel(Usual::nullObject()),
      aFieldObjects(ArrayData::make()),
      aClientList(ArrayData::make()),
      serial_(nextSerial()) {
  // A subclass constructor passes its own ClassInfo. That ClassInfo must descend from DataServer's
  // so that the protocol methods declared here apply to it.
  assert(cls.isSameOrSubclassOf(Class()));
}

Usual DataServer::Init() {
  ClearClients();
  oServerLabel = Usual::nullObject();
  uServerStatus = Usual();
  return Usual(Ref<DataServer>(this));
}

bool DataServer::Close() {
  ClearLocks();
  return true;
}

bool DataServer::isRegistered(const Usual& oClient) const noexcept {
  // Matching is by object identity, so two distinct objects count as separate clients. Entries
  // that are not objects never match.
  if (!aClientList.isArray()) return false;
  for (const Usual& c : aClientList.asArray()) {
    if (c.isObject() && c.identity() == oClient.identity()) return true;
  }
  return false;
}

bool DataServer::RegisterClient(const Usual& oClient) {
  static const Symbol kNotify("NOTIFY");
  // Every entry must answer NOTIFY, since Notify later sends NOTIFY to each registered client.
  if (!oClient.isObject() || !oClient.asObject() || !IsMethodOf(oClient, kNotify)) {
    raiseArgError("REGISTERCLIENT", 1, oClient);
  }
  if (isRegistered(oClient)) return true;
  // A fresh array is built and swapped in rather than appended to. A snapshot of aClientList held
  // by a running Notify therefore keeps its original entries.
  Ref<ArrayData> list = ArrayData::make();
  if (aClientList.isArray()) {
    list->reserve(aClientList.asArray().size() + 1);
    for (const Usual& c : aClientList.asArray()) list->push_back(c);
  }
  list->push_back(oClient);
  nClientCount = list->size();
  aClientList = Usual(list);
  return true;
}

bool DataServer::UnRegisterClient(const Usual& oClient) {
  if (!oClient.isObject() || !isRegistered(oClient)) return false;
  Ref<ArrayData> list = ArrayData::make();
  for (const Usual& c : aClientList.asArray()) {
    if (c.identity() != oClient.identity()) list->push_back(c);
  }
  nClientCount = list->size();
  // The old list may hold the last reference to the client; keep it alive
  // until the new list is in place.
  Usual old = std::exchange(aClientList, Usual(list));
  return true;
}

void DataServer::ClearClients() {
  // The previous list is released only after aClientList already holds the new empty array.
  Usual old = std::exchange(aClientList, Usual(ArrayData::make()));
  nClientCount = 0;
}

Usual DataServer::Notify(const Usual& kNotification, const Usual& uDescription) {
  static const Symbol kNotify("NOTIFY");
  // A client's answer matters only for the intent-to-move code. A value of any numeric kind that
  // equals that code counts.
  const bool intentToMove = kNotification.isNumeric() &&
                            kNotification.asDouble() == number(Notification::IntentToMove);
  const Usual clients = aClientList;  // the snapshot this broadcast walks
  if (!clients.isArray()) return Usual(true);
  for (const Usual& client : clients.asArray()) {
    // The snapshot may still hold clients that an earlier client unregistered during this
    // broadcast, and those are skipped. With clients A, B, C where A's Notify unregisters B, only
    // A and C are called. A client registered meanwhile is not in the snapshot and waits for the
    // next broadcast.
    if (!isRegistered(client)) continue;
    Usual args[] = {kNotification, uDescription};
    Usual answer = Send(client, kNotify, args);
    // The first LOGIC FALSE vetoes the move and ends the broadcast, so later clients are not
    // asked.
    if (intentToMove && answer.isLogic() && !answer.asLogic()) return Usual(false);
  }
  return Usual(true);
}

Usual DataServer::SetupLocks() {
  return Usual();
}
Usual DataServer::ClearLocks() {
  return Usual();
}
Usual DataServer::Clients() {
  return aClientList;
}

Usual DataServer::FIELDGET(const Usual& uField) {
  raiseArgError("FIELDGET", 1, uField);
}

Usual DataServer::FIELDPUT(const Usual& uField, const Usual&) {
  raiseArgError("FIELDPUT", 1, uField);
}

// With count 5, 2.5 rounds to 3 and yields 3. 0.4 rounds to 0 and 5.5 rounds to 6; both lie
// outside 1..5, so both yield 0. An infinity also fails the range test.
uint32_t NumberedField(double n, size_t count) noexcept {
  const double whole = std::round(n);  // NaN compares false below
  return whole >= 1 && whole <= static_cast<double>(count) ? static_cast<uint32_t>(whole) : 0;
}

uint32_t DataServer::FieldPos(const Usual& uField) {
  if (uField.isNumeric()) return NumberedField(uField.asDouble(), nFieldCount);
  std::string_view name;
  if (uField.isString()) {
    name = TrimBlanks(uField.asString());
  } else if (uField.isSymbol()) {
    name = uField.asSymbol().name();
  } else {
    raiseArgError("FIELDPOS", 1, uField);
  }
  // An all-blank STRING trims to empty and matches no field.
  if (name.empty()) return 0;
  // Field numbers are 1-based. Each candidate name is trimmed as well, so "cust " finds a field
  // that FieldName reports as "CUST  ". With the base FieldName returning "", a non-empty name
  // never matches.
  for (uint32_t i = 1; i <= nFieldCount; ++i) {
    const Usual fieldName = FieldName(Usual::fromInteger(i));
    if (fieldName.isString() && sameName(TrimBlanks(fieldName.asString()), name)) return i;
  }
  return 0;
}

Usual DataServer::FieldName(const Usual&) {
  return Usual("");
}

bool DataServer::getUnknown(Symbol name, Usual& out) {
  const uint32_t n = FieldPos(Usual(name));
  // 0 means no field has that name, and false reports the name as not handled here.
  if (n == 0) return false;
  out = FIELDGET(Usual::fromInteger(n));
  return true;
}

bool DataServer::putUnknown(Symbol name, const Usual& value) {
  const uint32_t n = FieldPos(Usual(name));
  if (n == 0) return false;
  FIELDPUT(Usual::fromInteger(n), value);
  return true;
}

}  // namespace host
