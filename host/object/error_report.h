// Reporting an error that leaves a late-bound call (the policy is stated in
// host/object/class_info.h).
//
// Declared here for the late-binding layer and defined with the error block
// (host/error/error_block.cpp): host/error/ builds on this folder, which
// therefore cannot include it.
#pragma once

#include <exception>

#include "host/value/usual.h"

namespace host {

// Evaluates the global error block with `error`, an exception no error block
// has seen, as the host error errorFromException makes of it, and returns
// the block's answer. What the block raises propagates, marked as seen.
// While the block runs, the error is raised instead.
Usual ReportToErrorBlock(std::exception_ptr error);

}  // namespace host
