// ErrorCapture: what a server reports during one typed call.
//
// While a capture lives, the global error block is one that keeps the error
// it is handed and answers NIL, so that the server's recovery frame returns
// its fallback instead of raising; the typed layer then delivers the error
// by its own policy (include/qv/error.h). Captures nest: an inner one puts
// the outer one back.
#pragma once

#include "host/error/error.h"
#include "host/error/error_block.h"
#include "host/value/usual.h"

namespace qv::api {

class ErrorCapture {
 public:
  ErrorCapture();
  ~ErrorCapture();
  ErrorCapture(const ErrorCapture&) = delete;
  ErrorCapture& operator=(const ErrorCapture&) = delete;

  // The last error the block was handed, null when none.
  host::Ref<host::Error> seen() const;

 private:
  static const host::Usual& block();

  host::Usual seen_;
  ErrorCapture* previous_;
  host::ErrorBlockScope scope_;
};

}  // namespace qv::api
