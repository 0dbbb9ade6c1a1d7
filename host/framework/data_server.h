// DataServer: the base class of every data server (the in-memory table, the
// table-file server).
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
#pragma once

#include <cstdint>
#include <string_view>

#include "host/object/object.h"
#include "host/value/usual.h"

namespace host {

class ClassInfo;

class DataServer : public Object {
 public:
  static const ClassInfo& Class();

  // --- fields of the base class, used directly by subclasses ---
  Usual oServerLabel;        // a HyperLabel, or NULL_OBJECT
  Usual uServerStatus;       // status HyperLabel of the last error, or NIL
  uint32_t nFieldCount = 0;  // number of fields
  Usual aFieldObjects;       // ARRAY with one slot per field, or NIL
  Usual aClientList;         // ARRAY of registered clients, in registration order
  uint32_t nClientCount = 0; // ALen(aClientList)

  // --- lifecycle ---
  // Base initialisation: an empty client list. Returns the server.
  virtual Usual Init();
  // Base close: forgets the clients. Returns TRUE.
  virtual bool Close();

  // --- clients ---
  // Adds a client at the end of the list (a client already registered is not
  // added twice). Returns TRUE when the client is registered afterwards.
  virtual bool RegisterClient(const Usual& oClient);
  // Removes a client; TRUE when it was registered.
  virtual bool UnRegisterClient(const Usual& oClient);
  // Sends Notify(code, description) to the clients; subclasses decide more.
  virtual Usual Notify(const Usual& kNotification, const Usual& uDescription);
  // Lock bookkeeping hooks of the protocol; the base does nothing.
  virtual Usual SetupLocks();
  virtual Usual ClearLocks();
  // The client list (the `__Clients` access).
  virtual Usual Clients();

  // --- field protocol (subclasses override; the base has no fields) ---
  virtual Usual FIELDGET(const Usual& uField);
  virtual Usual FIELDPUT(const Usual& uField, const Usual& uValue);
  // Field number of a designation (number, name or symbol), 0 when none.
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
  void bumpStructureVersion() noexcept { ++structureVersion_; }

  bool getUnknown(Symbol name, Usual& out) override;
  bool putUnknown(Symbol name, const Usual& value) override;

 private:
  uint64_t serial_;
  uint32_t structureVersion_ = 0;
};

}  // namespace host
