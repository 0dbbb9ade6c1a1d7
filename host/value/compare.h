// The comparison operators of the host language.
//
//   ExactEqual  `==`  same family and equal; strings equal in length and bytes;
//                     NIL equals only NIL; arrays, objects, blocks by identity.
//                     Never raises.
//   Equal       `=`   strings: with SetExact() FALSE, a = b when a begins with b
//                     (an empty b matches everything); with it TRUE, both are
//                     compared without trailing blanks. Numbers by value, dates
//                     by day, logic by value, NIL = NIL; arrays, objects,
//                     blocks, symbols by identity. NIL against another family
//                     is FALSE; any other mix raises an argument error (code 1).
//   Compare     `<` `<=` `>` `>=` as a three-way result: numbers, dates,
//                     strings (byte order), logic (FALSE before TRUE). With
//                     SetExact() FALSE only the first Len(right) bytes of the
//                     left string take part, so "ABC" >= "AB" and "ABC" <= "AB"
//                     both hold; with it TRUE trailing blanks are ignored.
//                     Mixing families, NIL or other kinds raises code 1.
//   Contains    `$`   a $ b: string a occurs in string b.
//
// For strings Equal(a, b) holds exactly when Compare(a, b) == 0.
#pragma once

#include <string_view>

#include "host/value/usual.h"

namespace host {

// The comparison families: all numeric kinds are one family.
enum class Family : uint8_t {
  Nil,
  Number,
  String,
  Date,
  Logic,
  Array,
  Object,
  CodeBlock,
  Symbol,
  Ptr
};
Family FamilyOf(const Usual& u) noexcept;

bool ExactEqual(const Usual& a, const Usual& b) noexcept;
bool Equal(const Usual& a, const Usual& b);
bool NotEqual(const Usual& a, const Usual& b);
int Compare(const Usual& a, const Usual& b);
bool Less(const Usual& a, const Usual& b);
bool LessEqual(const Usual& a, const Usual& b);
bool Greater(const Usual& a, const Usual& b);
bool GreaterEqual(const Usual& a, const Usual& b);
bool Contains(const Usual& a, const Usual& b);

// The string parts, for callers that already hold bytes (the order index).
// `exact` is the SetExact() setting to apply.
int CompareStrings(std::string_view a, std::string_view b, bool exact) noexcept;
bool EqualStrings(std::string_view a, std::string_view b, bool exact) noexcept;

}  // namespace host
