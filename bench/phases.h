// The benchmark phases, in the order bench_main.cpp runs them.
#pragma once

#include "bench.h"

namespace bench {

// Evaluates the key expression UPPER(NAME) + STR(AMOUNT, 12, 2) once per row
// through a data server acting as field context.
void evalKeyExpr(Bench& b);

}  // namespace bench
