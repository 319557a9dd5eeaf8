// The linear-phase half-band low-pass that brings high-quality mode back to
// the host rate: 267 taps, symmetric about the centre tap 133, every tap at
// an even distance from the centre zero except the centre itself.
#pragma once

namespace kv {

constexpr int kHalfBandTaps = 267;
constexpr int kHalfBandCentre = 133;
constexpr int kHalfBandPairs = 67;

// Tap at odd distance d = 2i + 1 from the centre (h[133 - d] = h[133 + d]).
extern const double kHalfBandSide[kHalfBandPairs];
constexpr double kHalfBandCentreTap = 0.5000000000020115;

// Tap h[k] of the full table, k = 0..266.
double HalfBandTap(int k);

}  // namespace kv
