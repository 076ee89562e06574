// The arithmetic of the engine: operator and function routines that clamp instead of failing, and
// the small state machine behind "?" and ":". Pure functions of their arguments (and of the
// conditional state), shared by both tree walkers.
#pragma once
#include <cmath>
#include <cstdint>

#include "engine/engine.h"

inline constexpr double TINY_VALUE = 1e-100;
inline constexpr double TRUTH_THRESHOLD = 0.5;

// The conditional operator's state machine: "c ? x : y" evaluates every operand, and the "?"
// and ":" routines pick the value between them through these fields, which outlive a statement.
struct ConditionalState {
    int32_t active = 1;  // 1 while the conditions met so far hold: the ":" returns the saved value
    int32_t depth = 0;   // "?" routines minus ":" routines run, so a nested "?" knows it is nested
    int32_t seen = 0;    // 1 once a "?" ran since the last reset
    double saved = 0;    // the "?" branch's value, taken while active

    // Fresh counters, at the start of a statement and for a "?" nested right of a ":"; saved stays.
    void Reset() {
        active = 1;
        depth = 0;
        seen = 0;
    }
};

inline bool IsTrue(double v) { return v > TRUTH_THRESHOLD; }

// The short cut of a ":" whose right operand is a "?", taken after its left operand: true when the
// branch chosen is known already, and the ":" returns at once without a value; otherwise the
// counters start afresh for the nested "?".
inline bool ColonReturnsEarly(ConditionalState& c) {
    if (c.seen > 0 && c.active == 1) return true;
    c.Reset();
    return false;
}

// Counters step in unsigned arithmetic so that no input can make them overflow undefinedly.
inline int32_t Step(int32_t v, int32_t by) {
    return static_cast<int32_t>(static_cast<uint32_t>(v) + static_cast<uint32_t>(by));
}

inline double RoutineQuestion(ConditionalState& c, double a, double b) {
    c.seen = 1;
    if (c.depth == 0) c.active = 1;
    c.depth = Step(c.depth, 1);
    if (c.active == 1) c.saved = b;
    if (!IsTrue(a)) c.active = 0;
    return b;
}

inline double RoutineColon(ConditionalState& c, double /*a*/, double b) {
    c.depth = Step(c.depth, -1);
    return c.active != 0 ? c.saved : b;
}

// "&" and "|" read both operands; neither stops after the first.
inline double RoutineAnd(double a, double b) { return IsTrue(a) && IsTrue(b) ? 1 : 0; }
inline double RoutineOr(double a, double b) { return IsTrue(a) || IsTrue(b) ? 1 : 0; }

inline double RoutineDivide(double a, double b) { return b == 0 ? OUT_OF_RANGE_VALUE : a / b; }

inline double RoutinePower(double a, double b) {
    if (a == 0 && b == 0) return 0;
    if (a < 0) {
        double n = std::round(b);
        if (std::fabs(n - b) > 1e-13)
            a = TINY_VALUE;  // a negative base with a fractional exponent
        else
            b = n;
    } else if (a == 0) {
        if (b > 0) return 0;
        if (b < 0) return OUT_OF_RANGE_VALUE;
    }
    double r = std::pow(a, b);
    return r > OUT_OF_RANGE_VALUE ? OUT_OF_RANGE_VALUE : r;
}

// sin and cos reduce by whole turns counted in a 32-bit integer; past that range the library's own
// reduction is the sound one.
inline double ReduceAngle(double x, double inverse, double period) {
    double q = x * inverse;
    if (!(q > -2147483649.0 && q < 2147483648.0)) return x;
    return x - std::trunc(q) * period;
}

inline double FnAbs(double x, double) { return x < 0 ? -x : x; }
inline double FnSgn(double x, double) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }
inline double FnAcos(double x, double) { return (x < -1 || x > 1) ? OUT_OF_RANGE_VALUE : std::acos(x); }
inline double FnAsin(double x, double) { return (x < -1 || x > 1) ? OUT_OF_RANGE_VALUE : std::asin(x); }
inline double FnAcosh(double x, double) {
    if (x < 1) x = 1;
    return std::log(x + std::sqrt(x * x - 1));
}
inline double FnAsinh(double x, double) { return std::log(x + std::sqrt(x * x + 1)); }
inline double FnAtan(double x, double) { return std::atan(x); }
inline double FnAtanh(double x, double) {
    if (x >= 1) x = 0.999999999999;
    if (x <= -1) x = -0.999999999999;
    return 0.5 * std::log((1 + x) / (1 - x));
}
inline double FnCos(double x, double) {
    return std::cos(ReduceAngle(x, 0.15915494309189535, 6.283185307179586));
}
inline double FnSin(double x, double) {
    return std::sin(ReduceAngle(x, 0.15915494309189535, 6.283185307179586));
}
inline double FnTan(double x, double) {
    return std::tan(ReduceAngle(x, 0.3183098861837907, 3.141592653589793));
}
inline double FnCosh(double x, double) { return std::cosh(x); }
inline double FnSinh(double x, double) { return std::sinh(x); }
inline double FnTanh(double x, double) { return std::tanh(x); }
// Past 230.26 the exponential goes on as a straight line, so it never overflows.
inline double FnExp(double x, double) {
    if (x <= 230.26) return std::exp(x);
    return std::exp(230.26) * (x - 230.26 + 1);
}
inline double FnExpl(double x, double l) { return x < l ? FnExp(x, 0) : FnExp(l, 0) * (x - l + 1); }
inline double FnExpld(double x, double l) { return x < l ? FnExp(x, 0) : FnExp(l, 0); }
inline double FnLn(double x, double) {
    if (x <= 0) return std::log(TINY_VALUE);
    if (x > OUT_OF_RANGE_VALUE) return std::log(OUT_OF_RANGE_VALUE);
    return std::log(x);
}
inline double FnLog(double x, double) {
    if (x <= 0) return std::log10(TINY_VALUE);
    if (x > OUT_OF_RANGE_VALUE) return std::log10(OUT_OF_RANGE_VALUE);
    return std::log10(x);
}
inline double FnSqrt(double x, double) { return x < 0 ? 0 : std::sqrt(x); }
inline double FnNegate(double x, double) { return -x; }
inline double FnNot(double x, double) { return IsTrue(x) ? 0 : 1; }
