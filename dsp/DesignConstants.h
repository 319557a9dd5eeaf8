// The shortened constants every filter design uses, exactly as written, so that
// designs and graph agree bit for bit wherever they are built.
#pragma once

namespace kv {

constexpr double kPi = 3.14159265358979;
constexpr double kPiSquared = 9.86960440108936;
constexpr double kTwoPi = 6.28318530717958;
constexpr double kHalfLn2 = 0.3465735;  // ln 2 / 2: octaves to the sinh argument

}  // namespace kv
