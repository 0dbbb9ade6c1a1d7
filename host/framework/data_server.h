// DataServer: the base class of every data server (the in-memory table, the
// table-file server).
//
// Layering: host/framework/ builds on host/value/, host/object/ and
// host/error/; only host/expr/ (a data server as field context) builds on
// it. Its start-up unit, class_registration.cpp, registers every host class.
//
// The base keeps the clients registered with a server (a list and a count),
// the server label and status, the field count and the field objects; a
// subclass supplies records and fields. The field protocol below is what
// clients, late binding (o:NAME reads a field when the class has no access of
// that name, o:NAME := v writes it) and the expression compiler's field
// context use.
//
// Names follow the data-server protocol. Operations whose protocol name starts
// with a double underscore keep that spelling as their late-bound name
// (#__SETUPLOCKS) and drop the underscores in C++ (SetupLocks).
//
// Late binding: the class "DataServer" declares, with fixed argument counts,
//   methods  Init 0, Close 0, RegisterClient 1, UnRegisterClient 1, Notify 2,
//            __SetupLocks 0, __ClearLocks 0, FIELDGET 1, FIELDPUT 2,
//            FieldPos 1, FieldName 1
//   accesses __Clients, FCount, Status, HyperLabel
// Each entry calls the virtual member of the same name, so a C++ override is
// honoured whichever way the operation is reached. A subclass written in C++
// registers its own ClassInfo with DataServer::Class() as base, and its C++
// type must derive from DataServer.
//
// Ownership: servers live on the heap and are owned through Ref/Usual (see
// host/value/object.h); the destructor is not public.
//
// The client list is replaced, never changed in place, when a client registers
// or unregisters; so a loop over a reference to aClientList taken before the
// loop stays valid when a client registers or unregisters during a
// notification.
#pragma once

#include <cstdint>
#include <string_view>

#include "host/value/object.h"
#include "host/value/usual.h"

namespace host {

class ClassInfo;

// The field a number designates among `count` fields: the number converted
// as the host converts a number to a whole number (rounding half away from
// zero), 0 when that lies outside 1..count or the number is not finite.
uint32_t NumberedField(double n, size_t count) noexcept;

class DataServer : public Object {
 public:
  static const ClassInfo& Class();

  // A plain server with no fields: useful as a master or client in tests and
  // as the object CreateInstance(#DataServer) makes.
  DataServer();

  // --- fields of the base class, used directly by subclasses ---
  Usual oServerLabel;         // a HyperLabel, or NULL_OBJECT
  Usual uServerStatus;        // status HyperLabel of the last error, or NIL
  uint32_t nFieldCount = 0;   // number of fields
  Usual aFieldObjects;        // ARRAY with one slot per field, or NIL
  Usual aClientList;          // ARRAY of registered clients, in registration order
  uint32_t nClientCount = 0;  // ALen(aClientList)

  // --- lifecycle ---
  // Base initialisation: an empty client list, no label, no status. The field
  // count and field objects belong to the subclass's structure and are left
  // alone. Returns the server.
  virtual Usual Init();
  // Base close: releases the lock bookkeeping (ClearLocks). The clients stay
  // registered so that a subclass can still tell them it is closing; a
  // subclass that forgets them calls ClearClients() afterwards. Returns TRUE.
  virtual bool Close();

  // --- clients ---
  // Adds a client at the end of the list (a client already registered is not
  // added twice). Returns TRUE when the client is registered afterwards.
  // A client is a non-null object with a Notify method; anything else raises
  // an argument error (generic code 1).
  virtual bool RegisterClient(const Usual& oClient);
  // Removes a client; TRUE when it was registered.
  virtual bool UnRegisterClient(const Usual& oClient);
  // Forgets every client (an empty list, count 0).
  void ClearClients();
  // The base broadcast: sends Notify(code, description) to every client in
  // list order. For code 2 (intent to move) it asks the clients in order and
  // stops at the first that answers FALSE (an answer that is not a LOGIC
  // counts as TRUE); the result is then FALSE. Otherwise the result is TRUE.
  // A client unregistered during the broadcast is not called afterwards.
  // Subclasses decide more (child servers, suspension).
  virtual Usual Notify(const Usual& kNotification, const Usual& uDescription);
  // Lock bookkeeping hooks of the protocol; the base does nothing and returns
  // NIL.
  virtual Usual SetupLocks();
  virtual Usual ClearLocks();
  // The client list (the `__Clients` access).
  virtual Usual Clients();

  // --- field protocol (subclasses override; the base has no fields) ---
  // The base FIELDGET and FIELDPUT hold no values: they raise an argument
  // error (generic code 1) naming the operation.
  virtual Usual FIELDGET(const Usual& uField);
  virtual Usual FIELDPUT(const Usual& uField, const Usual& uValue);
  // Field number of a designation (number, name or symbol), 0 when none.
  // The base resolves a number in 1..nFieldCount (an integral value of any
  // numeric kind) as itself, and a name or symbol (trimmed, case-insensitive)
  // by asking FieldName for each field; a subclass that supplies FieldName
  // gets FieldPos for free. Any other kind raises an argument error.
  virtual uint32_t FieldPos(const Usual& uField);
  // Name of field n, "" when there is none.
  virtual Usual FieldName(const Usual& nField);

  // --- identity for caches ---
  // A number no other server instance has had in this process.
  uint64_t serial() const noexcept { return serial_; }
  // Changes whenever the field list changes; caches of field numbers keyed on
  // (serial(), structureVersion()) stay valid until it does.
  uint32_t structureVersion() const noexcept { return structureVersion_; }

 protected:
  explicit DataServer(const ClassInfo& cls);
  ~DataServer() override = default;
  void bumpStructureVersion() noexcept { ++structureVersion_; }
  // o:NAME and o:NAME := v for a name the class declares no access or assign
  // for: the field of that name through FieldPos and FIELDGET / FIELDPUT.
  bool getUnknown(Symbol name, Usual& out) override;
  bool putUnknown(Symbol name, const Usual& value) override;

 private:
  bool isRegistered(const Usual& oClient) const noexcept;

  uint64_t serial_;
  uint32_t structureVersion_ = 0;
};

}  // namespace host
