// Usual: the dynamic value of the host runtime.
//
// Layering: host/value/ is the bottom of the host runtime and includes no
// other folder of it; above it come host/object/ (classes, late binding),
// host/error/ (error objects, the error block), host/framework/ (data
// servers) and host/expr/ (the expression compiler), each including only
// the folders before it. The value model holds objects through their base
// (host/value/object.h) and raises through host/value/raise.h; what those
// need from higher up (the class table, building an Error) is defined there.
//
// A Usual is 16 bytes: an 8-byte header (kind tag and, for FLOAT, the display
// form) and an 8-byte payload. Kinds whose payload does not fit (STRING,
// ARRAY, OBJECT, CODEBLOCK) hold a pointer to a reference-counted heap payload,
// so copying a Usual never allocates: it copies 16 bytes and increments a
// count. Arrays, objects and blocks are therefore shared by reference; strings
// are immutable, so sharing them is invisible.
//
//   kind        UsualType  ValType  payload
//   NIL          0          U       none
//   LONG         1          N       int32
//   DATE         2          D       day number, 0 = empty date
//   FLOAT        3          N       double + display form (length, decimals) or none
//   ARRAY        5          A       ArrayData*
//   OBJECT       6          O       Object*, null for NULL_OBJECT
//   STRING       7          C       StringData*
//   LOGIC        8          L       bool
//   CODEBLOCK    9          B       CodeBlock*, null for a null block
//   SYMBOL      10          #       SymbolEntry*
//   BYTE..REAL8 11-16       N       int64 (integers) or double (REAL4, REAL8)
//   PTR         18          -       void*
//
// Accessors named asX() require the kind (checked by assert in debug builds);
// the conversions that may fail on user input live in host/value/convert.h.
#pragma once

#include <cassert>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/value/codeblock.h"
#include "host/value/date.h"
#include "host/value/object.h"
#include "host/value/ref.h"
#include "host/value/string_data.h"
#include "host/value/symbol.h"

namespace host {

class ArrayData;

enum class UsualType : uint8_t {
  Nil = 0,
  Long = 1,
  Date = 2,
  Float = 3,
  Array = 5,
  Object = 6,
  String = 7,
  Logic = 8,
  CodeBlock = 9,
  Symbol = 10,
  Byte = 11,
  ShortInt = 12,
  Word = 13,
  DWord = 14,
  Real4 = 15,
  Real8 = 16,
  Ptr = 18,
};

class Usual {
 public:
  Usual() noexcept {
    hdr_.type = UsualType::Nil;
    payload_.i = 0;
  }
  Usual(int32_t v) noexcept {
    hdr_.type = UsualType::Long;
    payload_.i = v;
  }
  Usual(double v) noexcept {
    hdr_.type = UsualType::Float;
    payload_.d = v;
  }
  Usual(bool v) noexcept {
    hdr_.type = UsualType::Logic;
    payload_.i = v;
  }
  Usual(Date d) noexcept {
    hdr_.type = UsualType::Date;
    payload_.i = d.day;
  }
  Usual(Symbol s) noexcept {
    hdr_.type = UsualType::Symbol;
    payload_.sym = s.entry();
  }
  Usual(std::string_view s) : Usual(StringData::make(s)) {}
  Usual(const char* s) : Usual(std::string_view(s)) {}
  Usual(char* s) : Usual(std::string_view(s)) {}
  Usual(const std::string& s) : Usual(std::string_view(s)) {}
  // Takes a fresh string payload (count 0) or a shared one.
  explicit Usual(StringData* s) noexcept {
    hdr_.type = UsualType::String;
    setHeap(s);
  }
  Usual(const Ref<ArrayData>& a) noexcept;
  Usual(const CodeBlockRef& b) noexcept {
    hdr_.type = UsualType::CodeBlock;
    setHeap(b.get());
  }
  template <class T>
  requires std::is_base_of_v<Object, T> Usual(const Ref<T>& o)
  noexcept {
    hdr_.type = UsualType::Object;
    setHeap(static_cast<Object*>(o.get()));
  }
  // No pointer silently becomes a LOGIC.
  template <class T>
  Usual(T*) = delete;

  // LONG when it fits 32 bits, else a FLOAT with 0 decimals whose display form
  // is as wide as its digits (at least SetDigit()).
  static Usual fromInteger(int64_t v) noexcept;
  static Usual fromFloat(double v, int len, int dec) noexcept;  // FLOAT with display form
  // DWORD, REAL8, ...: an integer kind truncates `v` and clamps it to its range.
  static Usual fromNumber(UsualType kind, double v) noexcept;
  static Usual fromPtr(void* p) noexcept;
  static Usual nullObject() noexcept;
  static Usual nullCodeBlock() noexcept;

  Usual(const Usual& o) noexcept : hdr_(o.hdr_), payload_(o.payload_) { retain(); }
  Usual(Usual&& o) noexcept : hdr_(o.hdr_), payload_(o.payload_) { o.setNilNoRelease(); }
  Usual& operator=(const Usual& o) noexcept {
    o.retain();
    releasePayload();
    hdr_ = o.hdr_;
    payload_ = o.payload_;
    return *this;
  }
  Usual& operator=(Usual&& o) noexcept {
    if (this != &o) {
      releasePayload();
      hdr_ = o.hdr_;
      payload_ = o.payload_;
      o.setNilNoRelease();
    }
    return *this;
  }
  ~Usual() { releasePayload(); }

  UsualType type() const noexcept { return hdr_.type; }
  bool isNil() const noexcept { return hdr_.type == UsualType::Nil; }
  bool isLong() const noexcept { return hdr_.type == UsualType::Long; }
  bool isFloat() const noexcept { return hdr_.type == UsualType::Float; }
  bool isString() const noexcept { return hdr_.type == UsualType::String; }
  bool isDate() const noexcept { return hdr_.type == UsualType::Date; }
  bool isLogic() const noexcept { return hdr_.type == UsualType::Logic; }
  bool isArray() const noexcept { return hdr_.type == UsualType::Array; }
  bool isObject() const noexcept { return hdr_.type == UsualType::Object; }
  bool isCodeBlock() const noexcept { return hdr_.type == UsualType::CodeBlock; }
  bool isSymbol() const noexcept { return hdr_.type == UsualType::Symbol; }
  bool isPtr() const noexcept { return hdr_.type == UsualType::Ptr; }
  // Every numeric kind: LONG, FLOAT and the kinds 11 to 16.
  bool isNumeric() const noexcept {
    return hdr_.type == UsualType::Long || hdr_.type == UsualType::Float ||
           (hdr_.type >= UsualType::Byte && hdr_.type <= UsualType::Real8);
  }
  // A 32-bit integer value: LONG or DWORD (the kinds a "32-bit integer" accepts).
  bool isInt32Kind() const noexcept {
    return hdr_.type == UsualType::Long || hdr_.type == UsualType::DWord;
  }
  // Integer kinds: LONG, BYTE, SHORTINT, WORD, DWORD.
  bool isIntegerKind() const noexcept {
    return hdr_.type == UsualType::Long ||
           (hdr_.type >= UsualType::Byte && hdr_.type <= UsualType::DWord);
  }

  int32_t asLong() const noexcept {
    assert(isLong());
    return static_cast<int32_t>(payload_.i);
  }
  // The value of any integer kind.
  int64_t asInteger() const noexcept {
    assert(isIntegerKind());
    return payload_.i;
  }
  // The value of any numeric kind as a double.
  double asDouble() const noexcept {
    assert(isNumeric());
    return isIntegerKind() ? static_cast<double>(payload_.i) : payload_.d;
  }
  bool asLogic() const noexcept {
    assert(isLogic());
    return payload_.i != 0;
  }
  Date asDate() const noexcept {
    assert(isDate());
    return Date{static_cast<int32_t>(payload_.i)};
  }
  Symbol asSymbol() const noexcept {
    assert(isSymbol());
    return Symbol::fromEntry(payload_.sym);
  }
  std::string_view asString() const noexcept {
    assert(isString());
    return static_cast<const StringData*>(payload_.heap)->view();
  }
  StringData* stringData() const noexcept {
    assert(isString());
    return static_cast<StringData*>(payload_.heap);
  }
  ArrayData& asArray() const noexcept;
  Ref<ArrayData> arrayRef() const noexcept;
  // Null for NULL_OBJECT.
  Object* asObject() const noexcept {
    assert(isObject());
    return static_cast<Object*>(static_cast<Counted*>(payload_.heap));
  }
  // Null for a null block.
  CodeBlock* asCodeBlock() const noexcept {
    assert(isCodeBlock());
    return static_cast<CodeBlock*>(static_cast<Counted*>(payload_.heap));
  }
  void* asPtr() const noexcept {
    assert(isPtr());
    return payload_.ptr;
  }

  // What identity comparisons look at for ARRAY, OBJECT, CODEBLOCK, SYMBOL
  // and PTR: the target's address.
  const void* identity() const noexcept { return payload_.ptr; }

  // FLOAT display form; hasFloatForm() is false for a FLOAT without one.
  bool hasFloatForm() const noexcept { return isFloat() && hdr_.floatLen != 0; }
  int floatLen() const noexcept { return hdr_.floatLen; }
  int floatDec() const noexcept { return hdr_.floatDec; }

 private:
  // Kinds whose payload is a HeapCount*.
  static constexpr uint32_t kHeapKinds =
      (1u << static_cast<int>(UsualType::String)) | (1u << static_cast<int>(UsualType::Array)) |
      (1u << static_cast<int>(UsualType::Object)) | (1u << static_cast<int>(UsualType::CodeBlock));
  bool holdsHeap() const noexcept {
    return ((kHeapKinds >> static_cast<int>(hdr_.type)) & 1u) && payload_.heap != nullptr;
  }
  void setHeap(HeapCount* h) noexcept {
    payload_.heap = h;
    if (h) h->retain();
  }
  void retain() const noexcept {
    if (holdsHeap()) payload_.heap->retain();
  }
  void releasePayload() noexcept {
    if (!holdsHeap()) return;
    if (payload_.heap->refs > 1) {
      --payload_.heap->refs;
    } else {
      releaseLast();
    }
  }
  void releaseLast() noexcept;  // out of line: the kind decides how to free
  void setNilNoRelease() noexcept {
    hdr_ = Header{};
    payload_.i = 0;
  }

  struct Header {
    UsualType type = UsualType::Nil;
    uint8_t floatDec = 0;
    uint16_t floatLen = 0;  // 0: no display form
    uint32_t spare = 0;
  };
  union Payload {
    int64_t i;  // LONG, LOGIC, DATE and the integer kinds
    double d;   // FLOAT, REAL4, REAL8
    const SymbolEntry* sym;
    HeapCount* heap;
    void* ptr;
  };

  explicit Usual(UsualType t) noexcept {
    hdr_.type = t;
    payload_.i = 0;
  }

  Header hdr_;
  Payload payload_;
};

static_assert(sizeof(Usual) == 16, "a Usual is 16 bytes");

// The one-letter type code of the xBase family ("U", "N", "C", ...).
char ValType(const Usual& u) noexcept;
// The letter as a one-character string, for messages and the expression language.
std::string_view ValTypeText(const Usual& u) noexcept;

}  // namespace host
