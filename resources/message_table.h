// The library's message table (language 1033): ids 5207 to 5268 and 20000 to
// 20006 (resources/message_ids.h). Texts are returned exactly as they stand.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "resources/message_ids.h"

namespace qv {

struct Message {
  MessageId id;
  std::string_view text;
};

// The whole table, sorted by id.
std::span<const Message> messageTable() noexcept;
// The text of message `id`, or "" when the table has no such message.
std::string_view messageText(uint32_t id) noexcept;

}  // namespace qv
