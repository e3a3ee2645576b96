#pragma once
// Runs are replayed on other machines and must come out bit for bit: the simulation's
// floats follow IEEE single and double precision exactly, with no excess precision and no
// reassociation. The build adds -ffp-contract=off; these stop a build that loosens the rest.
#include <cfloat>

#if defined(__FAST_MATH__)
#error "brinewick: -ffast-math changes the simulation's results; build without it"
#endif
#if defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__
#error "brinewick: -ffinite-math-only changes the simulation's results; build without it"
#endif
#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
#error "brinewick: floats must be evaluated at their own precision (FLT_EVAL_METHOD 0; use SSE, not x87)"
#endif

namespace eng {
// a * b + c as two roundings; true when the compiler did not fuse it (tested).
bool MultiplyAddIsUnfused();
}  // namespace eng
