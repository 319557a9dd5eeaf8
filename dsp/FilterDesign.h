// Pure filter designs of the equaliser's bands.
//
// Each design returns one FilterSection in both descriptions: the digital one for
// the processing rate `sampleRate` (the host rate, or twice it in high quality),
// the analog one in rad/s for the response graph, independent of the rate.
//
// - Peak: the peaking filter with prescribed Nyquist-frequency gain (Orfanidis),
//   reference gain 1, bandwidth `width` in octaves measured at the level gB.
// - Shelves: the cookbook low and high shelves with slope S = 0.675 * width.
// - High-pass and low-pass: Butterworth-family cascades (CutDesign.cpp).
//
// Digital designs never run at or above the Nyquist frequency: a band frequency
// beyond kMaxDesignFraction of the rate is designed at that fraction instead,
// while the analog description keeps the true frequency. Preconditions:
// freqHz > 0 and sampleRate > 0 (the caller keeps a valid rate).
#pragma once

#include "dsp/FilterSection.h"

namespace kv {

// Just above 20 kHz / 44.1 kHz, the nearest to Nyquist any table frequency comes
// at the usual rates, so only rates below about 44 kHz are affected. Nearer to
// Nyquist the peak's prewarped width term grows like sinh(w0 / sin w0): at 0.48
// of the rate a wide peak already has poles within 1e-15 of the unit circle,
// at this fraction they stay about 2e-7 inside it, as for 20 kHz at 44.1 kHz.
constexpr double kMaxDesignFraction = 0.454;

// The frequency at which the digital description of a band is designed.
double DigitalDesignFrequencyHz(double freqHz, double sampleRate);

// Level of a peak's band edges: 3 dB inside the peak for gains beyond +-6 dB,
// half the gain otherwise.
double PeakBandEdgeGainDb(double gainDb);

// |gainDb| not > 0 gives a pass-through digital section and keeps the analog
// coefficients of `previous` (the graph ignores a peak at 0 dB).
FilterSection DesignPeak(const FilterSection& previous, double gainDb, double freqHz,
                         double width, double sampleRate);
FilterSection DesignLowShelf(double gainDb, double freqHz, double width, double sampleRate);
FilterSection DesignHighShelf(double gainDb, double freqHz, double width, double sampleRate);

// slopeIndex 0..3 = 6/12/24/48 dB per octave (clamped to that range). The cascade is
// `first` alone for 0 and 1, `first` + `repeated` for 2, `first` + 3 x `repeated`
// for 3. For 0 and 1 `repeated` is a pass-through in both descriptions.
struct CutSections {
  FilterSection first, repeated;
};
CutSections DesignHighPass(int slopeIndex, double freqHz, double sampleRate);
CutSections DesignLowPass(int slopeIndex, double freqHz, double sampleRate);

}  // namespace kv
