/*
 * Turns the table indexes and switches in an assignment's live block into physical values and
 * filter sections. ApplyParameter either runs the whole chain or picks the steps that one word
 * affects. The Compute functions fill the derived values, which DesignBand reads back to design
 * sections for the coefficient store, so a band's values must be current before it is designed.
 * AssignmentParams holds references, so a copy passed by value still writes to the assignment
 * itself.
 */
#include "params/ApplyParameter.h"

#include <cmath>

#include "dsp/FilterDesign.h"
#include "params/ParamTable.h"
#include "params/ValueTables.h"

namespace kv {

namespace {

// The trim word counts quarter decibels down from 55, and 0.115129254 is ln(10)/20, so exp gives
// the linear factor: word 35 means 5 dB, about 1.778. With hq on, trimTarget doubles to about
// 3.557 while trimLevel stays undoubled.
void ComputeTrimTarget(AssignmentParams a) {
  double m = LiveWord(a.live, hq) == 1 ? 2.0 : 1.0;
  const double level = std::exp((55 - LiveWord(a.live, trim)) * 0.25 * 0.115129254);
  a.derived.trimLevel.store(level, std::memory_order_relaxed);
  a.derived.trimTarget.store(level * m, std::memory_order_relaxed);
}

void ComputeGain(AssignmentParams a, int band) {
  a.derived.bandGainDb[band] = ParseGainText(TableText(ValueTable::Gain, LiveWord(a.live, GainParam(band))));
}

void ComputeWidth(AssignmentParams a, int band) {
  a.derived.bandWidth[band] =
      ParseWidthText(TableText(ValueTable::Width, LiveWord(a.live, WidthParam(band))));
}

void ComputeFrequency(AssignmentParams a, int band) {
  double hz = ParseFrequencyText(TableText(ValueTable::Frequency, LiveWord(a.live, FreqParam(band))));
  a.derived.bandFreqHz[band] = hz;
}

// Each scale puts the end of its range 72 pixels from zero: 6 dB at 12 pixels, or 24 dB at 3. The
// word is read unclamped, so a value outside 0..2 keeps the previous scale.
void ComputePixelsPerDb(AssignmentParams a) {
  switch (a.live.Get(graphRange)) {
    case 0: a.derived.pixelsPerDb = 12.0; break;
    case 1: a.derived.pixelsPerDb = 6.0; break;
    case 2: a.derived.pixelsPerDb = 3.0; break;
    default: break;
  }
}

void ApplyAll(ApplyEnvironment& env, int slot, AssignmentParams a) {
  if (env.TransportState() == 1 && a.live.Get(bypass) == 1) env.RefreshMeterArea(slot);
  ComputeTrimTarget(a);
  for (int band = 2; band <= 6; ++band) ComputeGain(a, band);
  ComputePixelsPerDb(a);
  for (int band = 1; band <= 7; ++band) ComputeFrequency(a, band);
  for (int band = 2; band <= 6; ++band) ComputeWidth(a, band);
  DesignBand(env.SampleRate(), a, -1);
  a.derived.meterDecay.store(2, std::memory_order_relaxed);
  env.ComputeResponse(slot, -1);
}

void ApplyGain(uint32_t rate, AssignmentParams a, int band) {
  ComputeGain(a, band);
  DesignBand(rate, a, band);
}

// Expects p in 0..35, as ApplyParameter ensures: a band lacking a gain, width or type word yields
// -1 for it, which then cannot match p.
void ApplyOne(ApplyEnvironment& env, int slot, AssignmentParams a, int p) {
  const uint32_t rate = env.SampleRate();
  const int band = BandOfParam(p);
  if (p == bypass) {
    if (env.TransportState() == 1 && a.live.Get(bypass) == 1) env.RefreshMeterArea(slot);
  } else if (p == trim) {
    ComputeTrimTarget(a);
  } else if (p == FreqParam(band)) {
    ComputeFrequency(a, band);
    DesignBand(rate, a, band);
  } else if (p == GainParam(band)) {
    ApplyGain(rate, a, band);
  } else if (p == WidthParam(band)) {
    ComputeWidth(a, band);
    DesignBand(rate, a, band);
  } else if (p == b1Slope || p == b7Slope || p == TypeParam(band)) {
    DesignBand(rate, a, band);
  } else if (p == ModeParam(band)) {
    if (band == 1 || band == 7)
      DesignBand(rate, a, band);
    else
      ApplyGain(rate, a, band);
    a.process.RequestFadeRestart(band);
  } else if (p == graphRange) {
    ComputePixelsPerDb(a);
  } else if (p == hq) {
    ComputeTrimTarget(a);
    // hq changes the processing rate, on which every section depends, so all seven bands are
    // redesigned.
    DesignBand(rate, a, -1);
  }
  // monitor and abSelect: processing and the graph read the word itself.
}

}  // namespace

void ApplyParameter(ApplyEnvironment& env, int slot, AssignmentParams a, int p) {
  if (p == -1) {
    ApplyAll(env, slot, a);
    return;
  }
  if (p < 0 || p >= kParamCount) return;
  env.LockDrawing();
  ApplyOne(env, slot, a, p);
  env.UnlockDrawing();
  env.NotifyParameterApplied();
}

void DesignBand(uint32_t sampleRate, AssignmentParams a, int band) {
  if (band == -1) {
    for (int b = 1; b <= 7; ++b) DesignBand(sampleRate, a, b);
    return;
  }
  // The processing rate, formed in 32-bit unsigned arithmetic.
  const int32_t highQuality = LiveWord(a.live, hq);
  const uint32_t rate = highQuality == 1 ? sampleRate * 2u : sampleRate;
  const double fs = static_cast<double>(rate);
  const DerivedValues& d = a.derived;
  CoefficientStore& store = a.coefficients;
  if (band == 1 || band == 7) {
    const int32_t slope = LiveWord(a.live, band == 1 ? b1Slope : b7Slope);
    CutSections cut = band == 1 ? DesignHighPass(slope, d.bandFreqHz[1], fs) : DesignLowPass(slope, d.bandFreqHz[7], fs);
    int first = band == 1 ? kB1First : kB7First;
    // The hq and slope stored are the values read above, not fresh reads, so a word changed
    // meanwhile cannot mislabel these designs.
    store.Store(first, cut.first, highQuality, slope);
    store.Store(first + 1, cut.repeated, highQuality, slope);
    return;
  }
  // Band 4 has no type word; testing it first keeps LiveWord from being called with parameter -1.
  const bool peak = band == 4 || LiveWord(a.live, TypeParam(band)) == 1;
  const int section = band;  // bands 2..6 own sections 2..6
  FilterSection s;
  if (peak)
    s = DesignPeak(store.Section(section), d.bandGainDb[band], d.bandFreqHz[band], d.bandWidth[band], fs);
  else if (band <= 3)
    s = DesignLowShelf(d.bandGainDb[band], d.bandFreqHz[band], d.bandWidth[band], fs);
  else
    s = DesignHighShelf(d.bandGainDb[band], d.bandFreqHz[band], d.bandWidth[band], fs);
  store.Store(section, s, highQuality);
}

}  // namespace kv
