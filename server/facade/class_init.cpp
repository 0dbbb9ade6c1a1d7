// Registration of qvMemTable with the host: every operation reachable by
// name, with its fixed argument count.
#include "host/object/method_binding.h"
#include "host/value/raise.h"
#include "server/core/messages.h"
#include "server/core/symbols.h"
#include "server/qv_mem_table.h"

namespace qv {

using host::DeclareAccess;
using host::DeclareAssign;
using host::DeclareMethod;
using host::Member;
using T = qvMemTable;

namespace {

// This is the factory handed to RegisterClass: each new host instance is a fresh qvMemTable behind
// a host reference.
host::ObjectRef newInstance() {
  return host::ObjectRef(host::makeRef<qvMemTable>());
}

void declareLifecycle(host::ClassInfo& c) {
  DeclareMethod<"Init", &T::Init>(c);
  // An omitted lAppend replaces the data, as Init's own call does.
  c.method("Use", 2, [](host::Object& o, host::CallArgs& a) {
    // The second argument must be NIL or a logic. Use(x, 1), for instance, raises an argument
    // error for USE at position 2.
    if (!a[1].isNil() && !a[1].isLogic()) host::raiseArgError("USE", 2, a[1]);
    // Only a logic TRUE appends; NIL and FALSE both replace.
    return Usual(static_cast<T&>(o).Use(a[0], a[1].isLogic() && a[1].asLogic()));
  });
  DeclareMethod<"Close", &T::Close>(c);
  DeclareMethod<"Axit", &T::Axit>(c);
}

void declareErrors(host::ClassInfo& c) {
  // Error takes whatever it is given: a method that is not a symbol (or a
  // name) is reported as #UNKNOWN, as the empty symbol is.
  c.method("Error", 2, [](host::Object& o, host::CallArgs& a) {
    // Starts as the empty symbol, which a number or NIL leaves unchanged. A string is turned into
    // a symbol by its text.
    Symbol method;
    if (a[1].isSymbol()) method = a[1].asSymbol();
    if (a[1].isString()) method = Symbol(a[1].asString());
    return static_cast<T&>(o).Error(a[0], method);
  });
  DeclareMethod<"__GenerateStatusHL", &T::GenerateStatusHL>(c);
  DeclareAccess<"ErrInfo", &T::ErrInfo>(c);
  DeclareAccess<"Status", &T::Status>(c);
}

void declareNotification(host::ClassInfo& c) {
  DeclareMethod<"Notify", &T::Notify>(c);
  DeclareMethod<"SuspendNotification", &T::SuspendNotification>(c);
  DeclareMethod<"ResetNotification", &T::ResetNotification>(c);
  DeclareMethod<"__NotifyBufferFlush", &T::NotifyBufferFlush>(c);
  DeclareMethod<"ClearSelection", &T::ClearSelection>(c);
}

void declareStructure(host::ClassInfo& c) {
  // DbStruct, DataFormat, ReadOnly and SetViewDeleted are each overloaded as getter and setter.
  // Member<signature> picks the overload bound to the access and to the assign of the same name.
  DeclareAccess<"DbStruct", Member<Usual()>(&T::DbStruct)>(c);
  DeclareAssign<"DbStruct", Member<bool(const Usual&)>(&T::DbStruct)>(c);
  DeclareAccess<"DataFormat", Member<uint32_t()>(&T::DataFormat)>(c);
  DeclareAssign<"DataFormat", Member<uint32_t(uint32_t)>(&T::DataFormat)>(c);
  DeclareAccess<"ReadOnly", Member<bool()>(&T::ReadOnly)>(c);
  DeclareAssign<"ReadOnly", Member<bool(bool)>(&T::ReadOnly)>(c);
  DeclareAccess<"Data", &T::Data>(c);
  DeclareAccess<"Used", &T::Used>(c);
  DeclareAccess<"LastRec", &T::LastRec>(c);
  DeclareAccess<"RecCount", &T::RecCount>(c);
  DeclareAccess<"SetViewDeleted", Member<uint32_t()>(&T::SetViewDeleted)>(c);
  DeclareAssign<"SetViewDeleted", Member<uint32_t(uint32_t)>(&T::SetViewDeleted)>(c);
  DeclareAccess<"__IsViewDeleted", &T::IsViewDeleted>(c);
}

void declareFields(host::ClassInfo& c) {
  DeclareMethod<"FIELDGET", &T::FIELDGET>(c);
  // FIELDPUT insists on being given both arguments.
  c.method("FIELDPUT", 2, [](host::Object& o, host::CallArgs& a) {
    // The argument count is passed so fieldPut can tell a second argument left out from one given
    // as NIL.
    return static_cast<T&>(o).fieldPut(a[0], a[1], a.PCount());
  });
  DeclareMethod<"FieldPos", &T::FieldPos>(c);
  DeclareMethod<"FieldName", &T::FieldName>(c);
  DeclareMethod<"FieldSym", &T::FieldSym>(c);
  DeclareMethod<"FieldSpec", &T::FieldSpec>(c);
  // FieldInfo counts its arguments, and its answer goes back in the third.
  c.method("FieldInfo", 3, [](host::Object& o, host::CallArgs& a) {
    return static_cast<T&>(o).FieldInfo(a[0], a[1], a[2], a.PCount());
  });
  DeclareMethod<"__BuildDataField", &T::BuildDataField>(c);
}

void declareNavigation(host::ClassInfo& c) {
  DeclareMethod<"__DBSGoTop", &T::DBSGoTop>(c);
  DeclareMethod<"__DBSGoBottom", &T::DBSGoBottom>(c);
  DeclareMethod<"__DBSGoTo", &T::DBSGoTo>(c);
  DeclareMethod<"__DBSSkip", &T::DBSSkip>(c);
  DeclareMethod<"GoTop", &T::GoTop>(c);
  DeclareMethod<"GoBottom", &T::GoBottom>(c);
  DeclareMethod<"GoTo", &T::GoTo>(c);
  DeclareMethod<"Skip", &T::Skip>(c);
  // The host names BOF and EOF are bound to the members Bof and Eof.
  DeclareAccess<"BOF", &T::Bof>(c);
  DeclareAccess<"EOF", &T::Eof>(c);
  DeclareAccess<"RecNo", Member<Usual()>(&T::RecNo)>(c);
  // RecNo's assign takes the new position and answers a value, unlike the boolean-returning
  // assigns above.
  DeclareAssign<"RecNo", Member<Usual(const Usual&)>(&T::RecNo)>(c);
  DeclareMethod<"Refresh", &T::Refresh>(c);
}

void declareSeekAndOrderInformation(host::ClassInfo& c) {
  DeclareMethod<"Seek", &T::Seek>(c);
  DeclareMethod<"__DBSSeek", &T::DBSSeek>(c);
  DeclareMethod<"__DBOrderInfo", &T::DBOrderInfo>(c);
  DeclareMethod<"OrderInfo", &T::OrderInfo>(c);
  DeclareMethod<"INDEXKEY", &T::INDEXKEY>(c);
  DeclareMethod<"INDEXORD", &T::INDEXORD>(c);
  // OrderKeyNo is reachable both as a two-argument method and as an access with none, each bound
  // to its own overload.
  DeclareMethod<"OrderKeyNo", Member<Usual(const Usual&, const Usual&)>(&T::OrderKeyNo)>(c);
  DeclareAccess<"OrderKeyNo", Member<Usual()>(&T::OrderKeyNo)>(c);
  DeclareMethod<"OrderKeyCount", &T::OrderKeyCount>(c);
  DeclareAccess<"OrderKeyVal", &T::OrderKeyVal>(c);
  DeclareMethod<"OrderScope", &T::OrderScope>(c);
  DeclareMethod<"ClearOrderScope", &T::ClearOrderScope>(c);
  DeclareAccess<"OrderTopScope", Member<Usual()>(&T::OrderTopScope)>(c);
  DeclareAssign<"OrderTopScope", Member<Usual(const Usual&)>(&T::OrderTopScope)>(c);
  DeclareAccess<"OrderBottomScope", Member<Usual()>(&T::OrderBottomScope)>(c);
  DeclareAssign<"OrderBottomScope", Member<Usual(const Usual&)>(&T::OrderBottomScope)>(c);
}

void declareEditing(host::ClassInfo& c) {
  DeclareMethod<"Append", &T::Append>(c);
  DeclareMethod<"Commit", &T::Commit>(c);
  DeclareMethod<"RLOCK", &T::RLOCK>(c);
  DeclareMethod<"FLOCK", &T::FLOCK>(c);
  DeclareMethod<"Unlock", &T::Unlock>(c);
  DeclareMethod<"RLockVerify", &T::RLockVerify>(c);
  DeclareMethod<"Info", &T::Info>(c);
  DeclareMethod<"DELETE", &T::DELETE>(c);
  DeclareMethod<"Recall", &T::Recall>(c);
  DeclareMethod<"RecallAll", &T::RecallAll>(c);
  DeclareMethod<"__DBDelete", &T::DBDelete>(c);
  DeclareMethod<"__DBRecall", &T::DBRecall>(c);
  DeclareAccess<"Deleted", &T::Deleted>(c);
  DeclareMethod<"Pack", &T::Pack>(c);
  DeclareMethod<"Zap", &T::Zap>(c);
}

// The evaluation loops' typed arguments: an omitted (NIL) count is 0 and an
// omitted switch FALSE, as for any typed parameter left out; other kinds
// are refused.
using EvaluationLoop = bool (T::*)(const Usual&, const Usual&, const Usual&, int32_t, const Usual&,
                                   bool, bool, bool);

// Loop is the member to call, and Name is the upper-case name that argument errors report.
template <EvaluationLoop Loop, host::MemberName Name>
Usual callEvaluationLoop(host::Object& o, host::CallArgs& a) {
  auto logic = [&](uint32_t i) {
    // Positions are reported 1-based: a bad a[5] is reported as argument 6.
    if (!a[i].isNil() && !a[i].isLogic()) host::raiseArgError(Name.view(), i + 1, a[i]);
    return a[i].isLogic() && a[i].asLogic();
  };
  // A NIL count becomes 0; anything else goes through ToInt32Arg, which reports a failure as
  // argument 4.
  const int32_t next = a[3].isNil() ? 0 : host::ToInt32Arg(a[3], Name.view(), 4);
  // The first three arguments and a[4] pass through unchanged; only the count and the three
  // switches are converted.
  return Usual(
      (static_cast<T&>(o).*Loop)(a[0], a[1], a[2], next, a[4], logic(5), logic(6), logic(7)));
}

void declareFilterAndEvaluation(host::ClassInfo& c) {
  // SetFilter without any argument clears the filter: it counts them.
  c.method("SetFilter", 2, [](host::Object& o, host::CallArgs& a) {
    // Counting lets SetFilter() with no arguments differ from SetFilter(NIL).
    return Usual(static_cast<T&>(o).setFilter(a[0], a[1], a.PCount()));
  });
  DeclareMethod<"ClearFilter", &T::ClearFilter>(c);
  DeclareAccess<"Filter", Member<Usual()>(&T::Filter)>(c);
  DeclareAssign<"Filter", Member<Usual(const Usual&)>(&T::Filter)>(c);
  // Both loops share one wrapper and differ only in the member called and the name their errors
  // carry.
  c.method("__DbServerEval", 8, callEvaluationLoop<&T::DbServerEval, "__DBSERVEREVAL">);
  c.method("__DbEraseEval", 8, callEvaluationLoop<&T::DbEraseEval, "__DBERASEEVAL">);
  DeclareMethod<"Count", &T::Count>(c);
}

void declareOrders(host::ClassInfo& c) {
  DeclareMethod<"SetOrderCondition", &T::SetOrderCondition>(c);
  DeclareMethod<"CreateOrder", &T::CreateOrder>(c);
  // The "__" forms take an order number, while the public OrderKeyAdd and OrderKeyDel take host
  // values; Member selects each overload.
  DeclareMethod<"__OrderKeyAdd", Member<bool(uint32_t, const Usual&)>(&T::OrderKeyAdd)>(c);
  DeclareMethod<"__OrderKeyDel", Member<bool(uint32_t, int32_t, bool)>(&T::OrderKeyDel)>(c);
  DeclareMethod<"__OrderKeyUpd", &T::OrderKeyUpd>(c);
  DeclareMethod<"OrderKeyAdd",
                Member<bool(const Usual&, const Usual&, const Usual&)>(&T::OrderKeyAdd)>(c);
  DeclareMethod<"OrderKeyDel", Member<bool(const Usual&, const Usual&)>(&T::OrderKeyDel)>(c);
  DeclareMethod<"SetOrder", &T::SetOrder>(c);
  DeclareMethod<"ClearOrder", &T::ClearOrder>(c);
}

}  // namespace

const host::ClassInfo& qvMemTable::Class() {
  // A function-local static is initialised only once, so the lambda runs on the first call and
  // later calls return the same ClassInfo.
  static host::ClassInfo& c = []() -> host::ClassInfo& {
    host::ClassInfo& info =
        host::RegisterClass("qvMemTable", &host::DataServer::Class(), newInstance);
    // Each declare function adds one group of members to the same ClassInfo.
    declareLifecycle(info);
    declareErrors(info);
    declareNotification(info);
    declareStructure(info);
    declareFields(info);
    declareNavigation(info);
    declareSeekAndOrderInformation(info);
    declareEditing(info);
    declareFilterAndEvaluation(info);
    declareOrders(info);
    return info;
  }();
  return c;
}

void qvMemTable::ClassInit() {
  // Called for its registration side effect; because of the static in Class(), repeated ClassInit
  // calls register the class only once.
  Class();
  registerMessageFunctions();
}

}  // namespace qv
