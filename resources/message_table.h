// The library's message table (language 1033): ids 5207 to 5268 and 20000 to
// 20006. Texts are returned exactly as they stand.
#pragma once

#include <cstdint>
#include <string_view>

namespace qv {

// The text of message `id`, or "" when the table has no such message.
std::string_view messageText(uint32_t id) noexcept;

}  // namespace qv
