// Filter: the record filter of a server.
//
// What it owns: the filter text (as given, for the Filter access and Info)
// and the filter block. A filter is in force exactly when the block is set;
// navigation then hides every record for which the block, given the server
// while the server stands on the record, does not answer TRUE.
#pragma once

#include <string>

#include "host/value/usual.h"

namespace qv::filter {

class Filter {
 public:
  bool active() const noexcept { return block_.isCodeBlock() && block_.asCodeBlock(); }
  const std::string& text() const noexcept { return text_; }
  const host::Usual& block() const noexcept { return block_; }

  void set(std::string text, host::Usual block) {
    text_ = std::move(text);
    block_ = std::move(block);
  }
  void clear() {
    text_.clear();
    block_ = host::Usual::nullCodeBlock();
  }

 private:
  std::string text_;
  host::Usual block_ = host::Usual::nullCodeBlock();
};

}  // namespace qv::filter
