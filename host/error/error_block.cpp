#include "host/error/error_block.h"

#include <new>

#include "host/object/error_report.h"
#include "host/value/eval.h"

namespace host {

namespace {

// The default block raises what it is given: an error object as it is,
// anything else as a new error with generic code 53.
Usual defaultBlock() {
  return Usual(makeNativeBlock([](std::span<const Usual> args) -> Usual {
    const Usual arg = args.empty() ? Usual() : args[0];
    if (Error* e = AsError(arg)) Raise(Ref<Error>(e));
    Raise(Error::fromCode(GenCode::WrongClass, ValTypeText(arg)));
  }));
}

// The current block and the reserve for reports of memory exhaustion. They
// are function-local, so that a start-up initialiser of another unit that
// reports an error finds them made, and made before main (below) in any
// case, while memory is plentiful.
struct Reporting {
  Usual block = defaultBlock();
  const Ref<Error> reservedMemoryLow = Error::fromCode(GenCode::MemoryLow);
  uint32_t running = 0;  // evaluations of the block in progress
};

Reporting& reporting() {
  static Reporting* r = new Reporting();
  return *r;
}

const Reporting& madeBeforeMain = reporting();

// Counts an evaluation of the block for as long as it runs.
class RunningBlock {
 public:
  RunningBlock() noexcept { ++reporting().running; }
  ~RunningBlock() { --reporting().running; }
  RunningBlock(const RunningBlock&) = delete;
  RunningBlock& operator=(const RunningBlock&) = delete;
};

Ref<Error> translate(std::exception_ptr e) {
  try {
    std::rethrow_exception(e);
  } catch (const RaisedError& raised) {
    if (raised.error()) return raised.error();
    return Error::fromCode(GenCode::Failure, "raised without an error object");
  } catch (const std::bad_alloc&) {
    return Error::fromCode(GenCode::MemoryLow);
  } catch (const std::exception& ex) {
    return Error::fromCode(GenCode::Failure, ex.what());
  } catch (...) {
    return Error::fromCode(GenCode::Failure);
  }
}

}  // namespace

Usual ErrorBlock() {
  return reporting().block;
}

Usual ErrorBlock(const Usual& block) {
  if (!block.isCodeBlock() || !block.asCodeBlock()) raiseArgError("ERRORBLOCK", 1, block);
  Usual previous = reporting().block;
  reporting().block = block;
  return previous;
}

Usual EvalErrorBlock(const Usual& error) {
  RunningBlock running;
  try {
    return Eval(reporting().block, error);
  } catch (RaisedError& raised) {
    raised.markSeenByErrorBlock();
    throw;
  }
}

Usual ReportToErrorBlock(std::exception_ptr error) {
  Ref<Error> e = errorFromException(error);
  // Handing the block an error of its own late-bound calls could start it
  // over without end (a block reading an access its argument lacks).
  if (reporting().running > 0) Raise(std::move(e));
  return EvalErrorBlock(Usual(std::move(e)));
}

Ref<Error> errorFromException(std::exception_ptr e) noexcept {
  try {
    return translate(e);
  } catch (...) {
    return reporting().reservedMemoryLow;
  }
}

}  // namespace host
