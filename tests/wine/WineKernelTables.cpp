// Every kernel table the processor offers, run in the real DLL through its
// exports, against the scalar reference bit for bit. The DLL is loaded once
// per table, named by KARVELO_KERNELS; each buffer reaches FxProcessBuffer
// with the stack at another offset from a 16-byte boundary, since the host
// promises 4 bytes only. The reference runs here, on the same words applied
// offline, with the noise source seeded as FxInit seeds the module's (from
// the calendar second, read around the call).
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "dsp/BufferProcessor.h"
#include "dsp/Kernels.h"
#include "host/FxPlugInInfo.h"
#include "params/ApplyParameter.h"
#include "params/BufferDesigns.h"
#include "params/OfflineEnvironment.h"
#include "tests/wine/WineTestSupport.h"

namespace {

using FxInitFn = char*(__stdcall*)(kv::FxPlugInInfo*);
using FxMainHandlerFn = int32_t(__stdcall*)(int32_t);
using FxProcessBufferFn = void(__stdcall*)(int32_t, int32_t*);

kv::wine::Checks Check;
constexpr uint32_t kRate = 48000;

LRESULT CALLBACK HostProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, msg, wp, lp); }

// FxProcessBuffer entered with the stack pointer `offset` bytes (0, 4, 8 or
// 12) past where a 16-byte aligned caller would leave it.
struct CallArgs {
  FxProcessBufferFn process;
  int32_t slot;
  int32_t* buffer;
  uint32_t offset;
};

void CallAtStackOffset(const CallArgs& args) {
  asm volatile(
      "mov %%esp, %%esi\n\t"
      "and $-16, %%esp\n\t"
      "sub 12(%%edi), %%esp\n\t"
      "sub $8, %%esp\n\t"
      "mov 4(%%edi), %%eax\n\t"
      "mov %%eax, (%%esp)\n\t"
      "mov 8(%%edi), %%eax\n\t"
      "mov %%eax, 4(%%esp)\n\t"
      "call *(%%edi)\n\t"  // stdcall: the callee takes its two arguments off
      "mov %%esi, %%esp\n\t"
      :
      : "D"(&args)
      : "esi", "eax", "ecx", "edx", "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "memory", "cc");
}

struct Config {
  const char* name;
  int32_t mode[8];  // bands 1..7
  int32_t b1Slope, b7Slope, hq;
};

constexpr int32_t LR = kv::modeLR, L = kv::modeL, M = kv::modeM, S = kv::modeS;
const Config kConfigs[] = {
    {"seven LR, 48 dB, hq", {0, LR, LR, LR, LR, LR, LR, LR}, 3, 3, 1},
    {"seven LR, 48 dB", {0, LR, LR, LR, LR, LR, LR, LR}, 3, 3, 0},
    {"seven LR, 12 dB", {0, LR, LR, LR, LR, LR, LR, LR}, 1, 1, 0},
    {"mixed modes, hq", {0, LR, LR, M, S, LR, L, LR}, 2, 3, 1},
};

// The words of a configuration: its modes, slopes and quality, every other
// table word at random within its range.
void ConfigWords(const Config& c, std::mt19937& random, int32_t (&words)[kv::kParamCount]) {
  for (int p = 0; p < kv::kParamCount; ++p) {
    const kv::ParamInfo& info = kv::Info(p);
    words[p] = info.minimum + static_cast<int32_t>(random() % (info.maximum - info.minimum + 1));
  }
  words[kv::bypass] = 0;
  words[kv::monitor] = 0;
  words[kv::abSelect] = kv::Info(kv::abSelect).defaultValue;
  words[kv::graphRange] = kv::Info(kv::graphRange).defaultValue;
  for (int band = 1; band <= 7; ++band) words[kv::ModeParam(band)] = c.mode[band];
  words[kv::b1Slope] = c.b1Slope, words[kv::b7Slope] = c.b7Slope, words[kv::hq] = c.hq;
}

// The scalar reference on the same words, as the module starts and runs them.
struct Reference {
  kv::ParamBlock live;
  kv::DerivedValues derived;
  kv::CoefficientStore coefficients;
  kv::ProcessState state;
  kv::AssignmentParams a{live, derived, coefficients, state};
  kv::OfflineEnvironment env{kRate, 1};
  kv::Dither& dither;  // the module's one noise source serves every assignment
  kv::BufferSettings settings;

  Reference(const int32_t (&words)[kv::kParamCount], kv::Dither& noise) : dither(noise) {
    for (int p = 0; p < kv::kParamCount; ++p) live.Set(p, words[p]);
    kv::ApplyParameter(env, 0, a, -1);
    int32_t modes[8] = {};
    for (int band = 1; band <= 7; ++band) modes[band] = words[kv::ModeParam(band)];
    const bool highQuality = words[kv::hq] == 1;
    kv::PrepareForStart(state, modes, derived.trimTarget.load(), highQuality ? 536 : 0);
    std::copy(std::begin(modes), std::end(modes), settings.mode);
    kv::TakeBufferDesigns(a, settings);
    settings.trimCoefficient = std::exp(-4.6051702 / (0.02 * kRate));
    const uint32_t fade = static_cast<uint32_t>(0.02 * kRate);
    settings.fadeLength = highQuality ? 2 * fade : fade;
  }
  uint32_t Process(int32_t* frames, uint32_t bytes) {
    return kv::ProcessBuffer(state, settings, dither, frames, bytes);
  }
};

std::vector<int32_t> Music(uint32_t frames, std::mt19937& random) {
  std::vector<int32_t> v(2 * frames);
  const double hz = 30.0 + random() % 15000, phase = (random() % 628) / 100.0;
  for (uint32_t i = 0; i < frames; ++i) {
    v[2 * i] = static_cast<int32_t>(4000000.0 * std::sin(phase + 6.28318530717958 * hz * i / kRate)) +
               static_cast<int32_t>(random() % 200000) - 100000;
    v[2 * i + 1] = static_cast<int32_t>(random() % 4000000) - 2000000;
  }
  return v;
}

// One table: a fresh load of the DLL with it named, every configuration on
// an assignment of its own, buffers of many lengths at every stack offset.
// False when the DLL could not be driven at all.
bool RunTable(const char* path, const kv::Kernels& kernels) {
  const std::string setting = std::string("KARVELO_KERNELS=") + kernels.name;
  _putenv(setting.c_str());
  HMODULE dll = LoadLibraryA(path);
  if (dll == nullptr) return false;
  auto init = kv::wine::Export<FxInitFn>(dll, "FxInit");
  auto handler = kv::wine::Export<FxMainHandlerFn>(dll, "FxMainHandler");
  auto process = kv::wine::Export<FxProcessBufferFn>(dll, "FxProcessBuffer");
  if (!(init && handler && process)) return false;

  static uint8_t chunk[kv::kChunkBufferBytes];
  static kv::FxPlugInInfo info;
  std::memset(&info, 0, sizeof info);
  HWND host = kv::wine::CreateHostWindow("KvKernelTablesHost", HostProc);
  kv::wine::FillKvhostRecord(info, host, chunk);
  // The module seeds its noise source from the calendar second within FxInit.
  std::time_t before = 0, after = 0;
  do {
    before = std::time(nullptr);
    init(&info);
    after = std::time(nullptr);
    if (before != after) handler(1);
  } while (before != after);

  kv::Dither noise;
  noise.Seed(static_cast<uint32_t>(before));
  std::mt19937 random(11);
  bool same = true;
  int buffers = 0;
  const uint32_t lengths[] = {1, 7, 32, 66, 67, 68, 255, 256, 257, 511, 1000, 4096};
  // Each configuration on a new assignment (a slot's previous noise values
  // outlive its removal), on a channel of its own.
  int32_t channel = 3;
  for (const Config& c : kConfigs) {
    int32_t words[kv::kParamCount];
    ConfigWords(c, random, words);
    ++channel;
    info.cmdSlot = 0, info.cmdChannel = channel;
    handler(8);
    const int32_t slot = info.newSlot;
    for (int p = 0; p < kv::kParamCount; ++p) {
      info.cmdSlot = slot, info.cmdChannel = channel, info.cmdIndex = p, info.cmdValue = words[p];
      handler(101);  // set only: the start applies the whole block
    }
    info.cmdSlot = slot, info.cmdChannel = channel, info.runState = 1;
    handler(2);
    const auto reference = std::make_unique<Reference>(words, noise);
    for (int i = 0; i < 48 && same; ++i) {
      const uint32_t frames = lengths[i % std::size(lengths)];
      std::vector<int32_t> viaDll = Music(frames, random), viaReference = viaDll;
      info.channelCount = 2, info.bytesPerSample = 4, info.bufferBytes = frames * 8;
      CallAtStackOffset({process, slot, viaDll.data(), 4u * (i % 4)});
      const uint32_t expected = reference->Process(viaReference.data(), frames * 8);
      ++buffers;
      if (info.bufferBytes != expected || viaDll != viaReference) {
        size_t word = 0;
        while (word < viaDll.size() && viaDll[word] == viaReference[word]) ++word;
        std::printf("%s, %s: buffer %d of %u frames at stack offset %d: %u bytes (the reference %u)", kernels.name,
                    c.name, i, frames, 4 * (i % 4), info.bufferBytes, expected);
        if (word < viaDll.size())
          std::printf(", word %u is %d, not %d", static_cast<unsigned>(word), viaDll[word], viaReference[word]);
        std::printf("\n");
        same = false;
      }
    }
    info.cmdSlot = slot, info.cmdChannel = channel;
    handler(3);
  }
  handler(1);
  DestroyWindow(host);
  FreeLibrary(dll);
  const std::string what = std::string(kernels.name) + ": " + std::to_string(buffers) +
                           " buffers through the exports equal the scalar reference bit for bit";
  Check(same, what.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const char* path = argc > 1 ? argv[1] : "Karvelo_Equalizer_SSE2.dll";
  int run = 0;
  for (const kv::Kernels* kernels : kv::BuiltKernels()) {
    if (!kernels->runsOn(kv::DetectCpu())) {
      std::printf("no %s on this processor: its kernels are not run\n", kernels->name);
      continue;
    }
    Check(RunTable(path, *kernels), (std::string(kernels->name) + ": the DLL loads and exports its entries").c_str());
    ++run;
  }
  Check(run >= 1, "at least the SSE2 table ran");
  std::printf("%d failure(s)\n", Check.failures);
  return Check.failures == 0 ? 0 : 1;
}
