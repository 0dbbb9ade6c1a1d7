// Bounds on the work the expression compiler and evaluator accept.
//
// Input texts come from users, so every recursion over them is bounded: the
// parser refuses nesting beyond kMaxParseDepth, the compiled tree may not be
// taller than kMaxTreeHeight (a long operator chain parses in a loop but
// evaluates recursively), and nested block evaluations (a block calling Eval
// on itself) stop at kMaxEvalDepth or when they have used kEvalStackBudget
// bytes of stack since the outermost evaluation began. Each refusal is a host
// error with generic code 8 ("operation too complex"), never a stack overflow.
#pragma once

#include <cstddef>
#include <cstdint>

namespace host::expr {

inline constexpr uint32_t kMaxParseDepth = 256;
inline constexpr uint32_t kMaxTreeHeight = 1024;
inline constexpr uint32_t kMaxEvalDepth = 2000;
inline constexpr size_t kEvalStackBudget = size_t{2} << 20;
// More parameters than any hand-written block needs; keeps frames small.
inline constexpr uint32_t kMaxParams = 255;

}  // namespace host::expr
