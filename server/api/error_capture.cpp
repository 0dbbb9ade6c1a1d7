/*
 * Keeps a stack of live captures through a global pointer. One shared native block, installed by
 * each capture's scope, stores its first argument in the innermost capture and answers NIL.
 */
#include "server/api/error_capture.h"

#include "host/value/codeblock.h"

namespace qv::api {

namespace {

ErrorCapture* gCurrent = nullptr;

}  // namespace

const host::Usual& ErrorCapture::block() {
  static const host::Usual kBlock(host::makeNativeBlock([](std::span<const host::Usual> args) {
    if (gCurrent && !args.empty()) gCurrent->seen_ = args[0];
    return host::Usual();
  }));
  return kBlock;
}

// previous_ takes gCurrent before this capture replaces it, so the destructor can put the outer
// capture back.
ErrorCapture::ErrorCapture() : previous_(gCurrent), scope_(block()) {
  gCurrent = this;
}

ErrorCapture::~ErrorCapture() {
  gCurrent = previous_;
}

host::Ref<host::Error> ErrorCapture::seen() const {
  return host::Ref<host::Error>(host::AsError(seen_));
}

}  // namespace qv::api
