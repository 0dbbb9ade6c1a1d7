/*
 * Keeps the library's message texts in a constexpr array ordered by id, with the order checked at
 * build time. messageTable hands out the whole array, and messageText finds one entry by numeric
 * id with a binary search, answering an empty view for an id the table lacks.
 */
#include "resources/message_table.h"

#include <algorithm>

namespace qv {

namespace {

using enum MessageId;

// Sorted by id, so that a lookup is a binary search.
constexpr Message kMessages[] = {
    {NextNotPositive, "The next argument must not be negative or zero."},
    {WrongFieldSpecification, "Wrong field specification."},
    {NoFieldsSpecified, "No fields specified."},
    {SelectionNotSeekValue, "Selection value not equal to seek value."},
    {SelectionNotIndexExpression, "Selection value not equal to index expression."},
    {FieldTooWide, "%V1s%V2s %s : maximum length is %s"},
    {FieldWrongType, "%V1s%V2s %s : invalid data type, should be %s"},
    {IntentToMoveRefused, "IntentToMove returned false."},
    {KeyExpressionMissing, "cKeyValue of cbKeyValue must be specified."},
    {InvalidOrder, "Invalid order."},
    {BadErrorObject, "Bad error object, Valtype="},
    {InvalidParameter, "Invalid parameter"},
    {Failure, "Failure"},
    {WrongArgumentCount, "Incorrect number of arguments."},
    {UnsortableKeyType, "The data type which can't be sorted is found."},
    {WorkAreaChanged, "Not change the current work area."},
    {FieldWord, "Field"},
    {DecimalsWord, "Decimals"},
};

// The build fails if an entry is added out of id order, since lower_bound in messageText relies on
// that order.
static_assert(std::is_sorted(std::begin(kMessages), std::end(kMessages),
                             [](const Message& a, const Message& b) { return a.id < b.id; }));

}  // namespace

std::span<const Message> messageTable() noexcept {
  return kMessages;
}

std::string_view messageText(uint32_t id) noexcept {
  const Message* it =
      std::lower_bound(std::begin(kMessages), std::end(kMessages), id,
                       [](const Message& m, uint32_t wanted) { return number(m.id) < wanted; });
  // lower_bound stops at the first entry whose id is not below the wanted one, so the ids must
  // also match. For 5212 it stops at NoFieldsSpecified (5216), and the answer is an empty view.
  return it != std::end(kMessages) && number(it->id) == id ? it->text : std::string_view();
}

}  // namespace qv
