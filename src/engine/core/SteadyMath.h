#pragma once
// Sine, cosine, 2^x and arcsine from + - * / and sqrt alone. libm's answers can differ in
// the last bit between libraries and between CPUs (glibc picks its sincosf by CPU at run
// time), and a replayed run must come out bit for bit everywhere, so the simulation uses
// these. They are accurate to about a double's precision in the ranges the game uses;
// drawing-only code may keep libm.
namespace eng {

double SteadySin(double x);
double SteadyCos(double x);
double SteadyExp2(double x);
double SteadyAsin(double x);  // NaN outside [-1, 1]

inline float SteadySin(float x) { return float(SteadySin(double(x))); }
inline float SteadyCos(float x) { return float(SteadyCos(double(x))); }
inline float SteadyExp2(float x) { return float(SteadyExp2(double(x))); }
inline float SteadyAsin(float x) { return float(SteadyAsin(double(x))); }

}  // namespace eng
