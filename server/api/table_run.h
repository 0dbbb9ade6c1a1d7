// How a typed call runs a framed operation of the server and delivers its
// failure by the policy of include/qv/error.h.
#pragma once

#include "host/value/raise.h"
#include "qv/table.h"
#include "server/api/error_capture.h"
#include "server/qv_mem_table.h"

namespace qv {

namespace api {

// The failure of an operation that just ran: what the error block was
// handed, else what the server reported to a client (ErrInfo), else none.
inline host::Ref<host::Error> failureOf(const ErrorCapture& capture, qvMemTable& server) {
  if (host::Ref<host::Error> seen = capture.seen()) return seen;
  return host::Ref<host::Error>(host::AsError(server.ErrInfo()));
}

// Throws the failure, or hands it to the handler when one is installed.
inline void deliver(const host::Ref<host::Error>& failure, const ErrorHandler& handler) {
  const Error error(failure);
  if (!handler) throw error;
  handler(error);
}

}  // namespace api

template <class R, class Call>
R Table::run(Call&& call) const {
  api::ErrorCapture capture;
  host::Ref<host::Error> failure;
  R result{};
  try {
    result = call();
    failure = api::failureOf(capture, *server_);
  } catch (const host::RaisedError& raised) {
    failure = raised.error();
  }
  if (failure) api::deliver(failure, onError_);
  return result;
}

}  // namespace qv
