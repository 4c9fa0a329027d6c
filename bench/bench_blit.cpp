// The plain copy families on a 640 x 480 plane, against pixman and SDL2 doing the same
// operation and memcpy of the same bytes. Keyed copies are compared with the libraries' own
// way of skipping pixels: SDL's colour key, and for pixman (which has no colour key) OVER
// from a source whose key pixels have alpha 0 and the rest alpha 255.
#include "engine/draw/ARGBImport.h"
#include "engine/draw/BlendTables.h"
#include "engine/draw/CDIBPlane.h"
#include "engine/draw/CFastDraw.h"
#include "engine/draw/CFastPlane.h"
#include "engine/draw/CPUKind.h"
#include "engine/draw/ClearSurface.h"
#include "engine/draw/OpaqueBltLoop.h"
#include "engine/draw/SurfaceType.h"
#include "engine/draw/TransparentBltLoop.h"

#include "platform/testing.h"

#include "bench/BenchSupport.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace bench;

// A picture with a quarter of its pixels set to the key (in runs, as sprites have).
void FillPicture(Plane& p, uint32_t key) {
  // Seed 7 is fixed, so every call gives the same bytes. Every byte is randomised, row padding and
  // the spare tail included, before the key blocks are written.
  std::mt19937 rng(7);
  for (auto& b : p.data) b = uint8_t(rng());
  const int w = p.info.rcRect.right, h = p.info.rcRect.bottom;
  // The 16 x 16 blocks whose block column plus block row is a multiple of 4 get the key, one block
  // in four along each row of blocks: for example blocks (0,0), (1,3) and (2,2). memcpy takes the
  // key's first p.bytes bytes, its low bytes on a little-endian host, so one 32-bit constant
  // serves 2-, 3- and 4-byte pixels.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (((x / 16) + (y / 16)) % 4 == 0) std::memcpy(p.data.data() + y * p.pitch + x * p.bytes, &key, p.bytes);
}

// kKey32's top byte is clear, so it equals a pixel's low 24 bits, the only bits
// BM_Pixman_KeyedOver compares.
constexpr uint32_t kKey565 = 0xF81F;
constexpr uint32_t kKey32 = 0x00FF00FF;

// ---- this engine ----

// The path name of a surface-type pair, for the pairing labels.
std::string PairName(const char* what, int dt, int st) {
  // A type with no case here is printed as its number.
  auto type = [](int t) -> std::string {
    switch (t) {
      case eSurface_RGB565: return "RGB565";
      case eSurface_XRGB8888: return "XRGB";
      case eSurface_ARGB8888: return "ARGB";
      case eSurface_RGB555: return "RGB555";
      case eSurface_RGB888: return "RGB888";
      case eSurface_Palette8: return "8-bit";
      case eSurface_RGB565A4: return "RGB565A4";
      case eSurface_RGB555A4: return "RGB555A4";
      default: return std::to_string(t);
    }
  };
  // The source is named first. dt XRGB8888 and st RGB565 give "surface copy RGB565 to XRGB", and
  // equal types give just "surface copy RGB565".
  return std::string(what) + " " + type(st) + (st == dt ? "" : " to " + type(dt));
}

void BM_Engine_Opaque(benchmark::State& state, int dt, int st) {
  state.SetLabel("ours:" + PairName("surface copy", dt, st));
  Plane src(st), dst(dt);
  // Key 0 makes the key blocks zero, and a plain copy moves them like any other pixel.
  FillPicture(src, 0);
  TimeSteps(state, [&] { BltOpaqueSurface(&dst.info, dt, &src.info, st, 0, 0, nullptr, nullptr, nullptr); });
  SetBytes(state, dst);
}

void BM_Engine_Keyed(benchmark::State& state, int dt, int st, uint32_t key) {
  state.SetLabel("ours:" + PairName("surface keyed copy", dt, st));
  Plane src(st), dst(dt);
  FillPicture(src, key);
  // A quarter of the source, in runs of 16 pixels, equals the key passed to the copy.
  TimeSteps(state, [&] { BltTransparentSurface(&dst.info, dt, &src.info, st, key, 0, 0, nullptr, nullptr, nullptr); });
  SetBytes(state, dst);
}

void BM_Engine_Stretch(benchmark::State& state, int dt, int st) {
  state.SetLabel("ours:" + PairName("surface stretch x2", dt, st));
  // The source is 320 x 240 and size asks for 640 x 480, so each axis is doubled; the byte rate
  // counts the destination.
  Plane src(st, kW / 2, kH / 2), dst(dt);
  FillPicture(src, 0);
  int size[2] = {kW, kH};
  TimeSteps(state, [&] { BltOpaqueSurface(&dst.info, dt, &src.info, st, 0, 0, nullptr, size, nullptr); });
  SetBytes(state, dst);
}

void BM_Engine_Clear(benchmark::State& state, int t) {
  state.SetLabel("ours:" + PairName("clear", t, t));
  Plane dst(t);
  TimeSteps(state, [&] { ClearSurface(&dst.info, t, 0x1234, nullptr); });
  SetBytes(state, dst);
}

// Captures pass the destination type before the source, so RGB565_to_XRGB gives dt XRGB8888 and st
// RGB565.
BENCHMARK_CAPTURE(BM_Engine_Opaque, RGB565_to_RGB565, eSurface_RGB565, eSurface_RGB565);
BENCHMARK_CAPTURE(BM_Engine_Opaque, XRGB_to_XRGB, eSurface_XRGB8888, eSurface_XRGB8888);
BENCHMARK_CAPTURE(BM_Engine_Opaque, RGB565_to_XRGB, eSurface_XRGB8888, eSurface_RGB565);
BENCHMARK_CAPTURE(BM_Engine_Opaque, XRGB_to_RGB565, eSurface_RGB565, eSurface_XRGB8888);
BENCHMARK_CAPTURE(BM_Engine_Opaque, RGB555_to_Palette8, eSurface_Palette8, eSurface_RGB555);
BENCHMARK_CAPTURE(BM_Engine_Opaque, RGB565A4_to_RGB565A4, eSurface_RGB565A4, eSurface_RGB565A4);
BENCHMARK_CAPTURE(BM_Engine_Keyed, RGB565_to_RGB565, eSurface_RGB565, eSurface_RGB565, kKey565);
BENCHMARK_CAPTURE(BM_Engine_Keyed, XRGB_to_XRGB, eSurface_XRGB8888, eSurface_XRGB8888, kKey32);
BENCHMARK_CAPTURE(BM_Engine_Keyed, ARGB_to_XRGB, eSurface_XRGB8888, eSurface_ARGB8888, kKey32);
BENCHMARK_CAPTURE(BM_Engine_Keyed, RGB565A4_to_RGB565, eSurface_RGB565, eSurface_RGB565A4, kKey565);
// RGB888 uses the 32-bit key, of which FillPicture writes three bytes.
BENCHMARK_CAPTURE(BM_Engine_Keyed, RGB888_to_RGB888, eSurface_RGB888, eSurface_RGB888, kKey32);
BENCHMARK_CAPTURE(BM_Engine_Opaque, RGB888_to_XRGB, eSurface_XRGB8888, eSurface_RGB888);
BENCHMARK_CAPTURE(BM_Engine_Stretch, RGB565_x2, eSurface_RGB565, eSurface_RGB565);
BENCHMARK_CAPTURE(BM_Engine_Stretch, XRGB_x2, eSurface_XRGB8888, eSurface_XRGB8888);
BENCHMARK_CAPTURE(BM_Engine_Clear, RGB565, eSurface_RGB565);
BENCHMARK_CAPTURE(BM_Engine_Clear, XRGB, eSurface_XRGB8888);

// A 32-bit ARGB picture (a software plane's pixels, every alpha) imported into a surface type.
void BM_Engine_ImportARGB(benchmark::State& state, int dt, bool alpha) {
  state.SetLabel("ours:" + PairName("ARGB import", dt, eSurface_ARGB8888));
  Plane src(eSurface_ARGB8888), dst(dt);
  FillPicture(src, 0);
  // ImportARGB32Surface takes the source first and the destination second, the reverse of the Blt
  // calls above. alpha is true in each capture below.
  TimeSteps(state, [&] { ImportARGB32Surface(&src.info, alpha, &dst.info, dt, 0, 0, nullptr, nullptr, nullptr); });
  SetBytes(state, dst);
}

BENCHMARK_CAPTURE(BM_Engine_ImportARGB, ARGB_to_RGB565, eSurface_RGB565, true);
BENCHMARK_CAPTURE(BM_Engine_ImportARGB, ARGB_to_RGB555A4, eSurface_RGB555A4, true);
BENCHMARK_CAPTURE(BM_Engine_ImportARGB, ARGB_to_XRGB, eSurface_XRGB8888, true);

// ---- memcpy / memset: the bandwidth limit ----

void BM_Memcpy(benchmark::State& state, int bytes) {
  // These are packed vectors of the plane's pixel count: 614400 bytes at 2 bytes a pixel, 1228800
  // at 4. The source is all ones and the destination zero before the first copy.
  std::vector<uint8_t> src(size_t(kW) * kH * bytes, 1), dst(src.size());
  TimeSteps(state, [&] { std::memcpy(dst.data(), src.data(), src.size()); });
  state.SetBytesProcessed(state.iterations() * int64_t(src.size()));
}
void BM_Memset(benchmark::State& state, int bytes) {
  std::vector<uint8_t> dst(size_t(kW) * kH * bytes);
  TimeSteps(state, [&] { std::memset(dst.data(), 0x34, dst.size()); });
  state.SetBytesProcessed(state.iterations() * int64_t(dst.size()));
}
BENCHMARK_CAPTURE(BM_Memcpy, 16bit, 2);
BENCHMARK_CAPTURE(BM_Memcpy, 32bit, 4);
BENCHMARK_CAPTURE(BM_Memset, 16bit, 2);
BENCHMARK_CAPTURE(BM_Memset, 32bit, 4);

// ---- pixman ----

void BM_Pixman_Src(benchmark::State& state, int t, pixman_format_code_t sf, pixman_format_code_t df) {
  // t only sets the plane's byte size and pitch; sf and df tell pixman how to read that same
  // memory.
  Plane src(t), dst(t);
  FillPicture(src, 0);
  TimePixman(state, PIXMAN_OP_SRC, PixmanImage(src, sf), nullptr, PixmanImage(dst, df));
  SetBytes(state, dst);
}

// Keyed: key pixels get alpha 0 and the others alpha 255 (1 for the 1-bit alpha format).
void BM_Pixman_KeyedOver(benchmark::State& state, int t, pixman_format_code_t sf, pixman_format_code_t df) {
  Plane src(t), dst(t);
  // The 16-bit source is read as a1r5g5b5, where bit 15 is alpha. This key has bit 15 clear, so it
  // stays unchanged once its alpha is cleared below.
  const uint32_t key = t == eSurface_RGB565 ? 0x7C1F : kKey32;
  FillPicture(src, key);
  const int w = kW, h = kH;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = src.data.data() + y * src.pitch + x * src.bytes;
      if (t == eSurface_RGB565) {
        uint16_t v;
        std::memcpy(&v, p, 2);
        // With key 0x7C1F, a key pixel stays 0x7C1F (alpha 0), and a pixel of 0x1234 becomes
        // 0x9234 (alpha 1).
        v = v == key ? uint16_t(v & 0x7FFF) : uint16_t(v | 0x8000);
        std::memcpy(p, &v, 2);
      } else {
        uint32_t v;
        std::memcpy(&v, p, 4);
        // Only the low 24 bits are compared, so a random pixel whose colour happens to equal the
        // key is also given alpha 0.
        v = (v & 0xFFFFFF) == key ? (v & 0xFFFFFF) : (v | 0xFF000000u);
        std::memcpy(p, &v, 4);
      }
    }
  // The destinations' x-formats make pixman ignore the top bit or top byte there.
  TimePixman(state, PIXMAN_OP_OVER, PixmanImage(src, sf), nullptr, PixmanImage(dst, df));
  SetBytes(state, dst);
}

BENCHMARK_CAPTURE(BM_Pixman_Src, RGB565_to_RGB565, eSurface_RGB565, PIXMAN_r5g6b5, PIXMAN_r5g6b5);
BENCHMARK_CAPTURE(BM_Pixman_Src, XRGB_to_XRGB, eSurface_XRGB8888, PIXMAN_x8r8g8b8, PIXMAN_x8r8g8b8);
// eSurface_RGB565 is passed only for its 2-byte pixels; the formats read the bytes as 555.
BENCHMARK_CAPTURE(BM_Pixman_KeyedOver, A1RGB555_to_RGB555, eSurface_RGB565, PIXMAN_a1r5g5b5, PIXMAN_x1r5g5b5);
BENCHMARK_CAPTURE(BM_Pixman_KeyedOver, ARGB_to_XRGB, eSurface_XRGB8888, PIXMAN_a8r8g8b8, PIXMAN_x8r8g8b8);

// ---- the 32-bit software plane (plain and MMX forms) beside pixman ----

// Two 640 x 480 planes of the given form; the source a random picture with a quarter of its
// pixels set to the key.
struct DIBPair {
  CDIBPlane src, dst;
  // kind is the CPU form, plain or MMX in the captures below, and is given to both planes.
  explicit DIBPair(int kind) : src(kind), dst(kind) {
    src.CreateSurface(kW, kH);
    dst.CreateSurface(kW, kH);
    std::mt19937 rng(7);
    DWORD* s = src.GetImpl()->GetBits();
    // Rows are indexed kW words apart. Non-key pixels are masked to 24 bits, so the top byte is
    // zero everywhere, as in kKey32.
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) s[y * kW + x] = ((x / 16) + (y / 16)) % 4 == 0 ? kKey32 : (rng() & 0xFFFFFF);
    src.GetImpl()->SetColorKey(0xFF, 0x00, 0xFF);
  }
};

void BM_DIB_Copy(benchmark::State& state, int kind, bool keyed) {
  DIBPair p(kind);
  for (auto _ : state) {
    if (keyed)
      p.dst.GetImpl()->BltTransparent(&p.src, 0, 0);
    else
      p.dst.GetImpl()->BltOpaque(&p.src, 0, 0);
    benchmark::ClobberMemory();
  }
  // The DIB planes hold 32-bit words, so 4 bytes a pixel are counted, 1228800 a pass.
  state.SetBytesProcessed(state.iterations() * int64_t(kW) * kH * 4);
}

// The constant 50% blend: destination rates 0x7F7F7F, source rates 0x808080.
void BM_DIB_Blend(benchmark::State& state, int kind) {
  DIBPair p(kind);
  TimeSteps(state, [&] { p.dst.GetImpl()->BlendBltOpaqueRGB(&p.src, 0, 0, 0x7F7F7F, 0x808080); });
  state.SetBytesProcessed(state.iterations() * int64_t(kW) * kH * 4);
}

void BM_DIB_Stretch(benchmark::State& state, int kind) {
  DIBPair p(kind);
  // half picks the top-left 320 x 240 of the 640 x 480 source, which size stretches to the whole
  // destination.
  const RECT half = {0, 0, kW / 2, kH / 2};
  const int size[2] = {kW, kH};
  TimeSteps(state, [&] { p.dst.GetImpl()->BltOpaque(&p.src, 0, 0, &half, size); });
  state.SetBytesProcessed(state.iterations() * int64_t(kW) * kH * 4);
}

BENCHMARK_CAPTURE(BM_DIB_Copy, plain, eCPU_NoMMX, false);
BENCHMARK_CAPTURE(BM_DIB_Copy, MMX, eCPU_MMXCMOV, false);
BENCHMARK_CAPTURE(BM_DIB_Copy, plain_keyed, eCPU_NoMMX, true);
BENCHMARK_CAPTURE(BM_DIB_Copy, MMX_keyed, eCPU_MMXCMOV, true);
BENCHMARK_CAPTURE(BM_DIB_Blend, plain, eCPU_NoMMX);
BENCHMARK_CAPTURE(BM_DIB_Blend, MMX, eCPU_MMXCMOV);
BENCHMARK_CAPTURE(BM_DIB_Stretch, plain_x2, eCPU_NoMMX);
BENCHMARK_CAPTURE(BM_DIB_Stretch, MMX_x2, eCPU_MMXCMOV);

// pixman's 50% blend: OVER through a solid mask of alpha 0x80 (pixman rounds, the DIB blend
// truncates; the work per pixel is the same).
void BM_Pixman_Blend50(benchmark::State& state) {
  Plane src(eSurface_XRGB8888), dst(eSurface_XRGB8888);
  FillPicture(src, 0);
  // 0x8080 = 128 * 257, pixman's 16-bit scale for alpha 128 of 255.
  const pixman_color_t half = {0, 0, 0, 0x8080};
  // The mask is made inline; TimePixman unrefs source, mask and destination after timing.
  TimePixman(state, PIXMAN_OP_OVER, PixmanImage(src, PIXMAN_x8r8g8b8), pixman_image_create_solid_fill(&half),
             PixmanImage(dst, PIXMAN_x8r8g8b8));
  SetBytes(state, dst);
}
BENCHMARK(BM_Pixman_Blend50);

// ---- SDL2 ----

void BM_SDL_Blit(benchmark::State& state, int t, Uint32 format, bool keyed) {
  // The label text matches the engine runs', so the "ours:" and "peer:" rows pair up.
  state.SetLabel("peer:" + PairName(keyed ? "surface keyed copy" : "surface copy", t, t));
  Plane src(t), dst(t);
  const uint32_t key = t == eSurface_RGB565 ? kKey565 : kKey32;
  FillPicture(src, keyed ? key : 0);
  SDL_Surface* s = SdlSurface(src, format);
  SDL_Surface* d = SdlSurface(dst, format);
  // With no blending, SDL copies the source pixels as they are, apart from the colour key.
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
  if (keyed) SDL_SetColorKey(s, SDL_TRUE, key);
  TimeSdlBlit(state, s, d);
  SetBytes(state, dst);
}

void BM_SDL_Stretch(benchmark::State& state, int t, Uint32 format) {
  state.SetLabel("peer:" + PairName("surface stretch x2", t, t));
  Plane src(t, kW / 2, kH / 2), dst(t);
  FillPicture(src, 0);
  SDL_Surface* s = SdlSurface(src, format);
  SDL_Surface* d = SdlSurface(dst, format);
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
  // Scaled: SDL_BlitScaled stretches the 320 x 240 source onto the whole 640 x 480 destination.
  TimeSdlBlit(state, s, d, true);
  SetBytes(state, dst);
}

void BM_SDL_Fill(benchmark::State& state, int t, Uint32 format) {
  state.SetLabel("peer:" + PairName("clear", t, t));
  Plane dst(t);
  SDL_Surface* d = SdlSurface(dst, format);
  // This is the same raw value ClearSurface is given, written as a pixel of the surface's format.
  TimeSteps(state, [&] { SDL_FillRect(d, nullptr, 0x1234); });
  // Freed here because TimeSdlBlit, which frees its surfaces, is not used.
  SDL_FreeSurface(d);
  SetBytes(state, dst);
}

BENCHMARK_CAPTURE(BM_SDL_Blit, RGB565_to_RGB565, eSurface_RGB565, SDL_PIXELFORMAT_RGB565, false);
// SDL2's RGB888 is a 32-bit pixel with an unused top byte, the layout of XRGB8888.
BENCHMARK_CAPTURE(BM_SDL_Blit, XRGB_to_XRGB, eSurface_XRGB8888, SDL_PIXELFORMAT_RGB888, false);
BENCHMARK_CAPTURE(BM_SDL_Blit, Keyed_RGB565_to_RGB565, eSurface_RGB565, SDL_PIXELFORMAT_RGB565, true);
BENCHMARK_CAPTURE(BM_SDL_Blit, Keyed_XRGB_to_XRGB, eSurface_XRGB8888, SDL_PIXELFORMAT_RGB888, true);
BENCHMARK_CAPTURE(BM_SDL_Stretch, RGB565_x2, eSurface_RGB565, SDL_PIXELFORMAT_RGB565);
BENCHMARK_CAPTURE(BM_SDL_Stretch, XRGB_x2, eSurface_XRGB8888, SDL_PIXELFORMAT_RGB888);
BENCHMARK_CAPTURE(BM_SDL_Fill, RGB565, eSurface_RGB565, SDL_PIXELFORMAT_RGB565);
BENCHMARK_CAPTURE(BM_SDL_Fill, XRGB, eSurface_XRGB8888, SDL_PIXELFORMAT_RGB888);

// SDL's unblended conversion of the same ARGB picture, beside the ARGB import.
void BM_SDL_ConvertARGB(benchmark::State& state, int dt, Uint32 format) {
  state.SetLabel("peer:" + PairName("ARGB import", dt, eSurface_ARGB8888));
  Plane src(eSurface_ARGB8888), dst(dt);
  FillPicture(src, 0);
  SDL_Surface* s = SdlSurface(src, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* d = SdlSurface(dst, format);
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
  TimeSdlBlit(state, s, d);
  SetBytes(state, dst);
}
BENCHMARK_CAPTURE(BM_SDL_ConvertARGB, ARGB_to_RGB565, eSurface_RGB565, SDL_PIXELFORMAT_RGB565);
BENCHMARK_CAPTURE(BM_SDL_ConvertARGB, ARGB_to_XRGB, eSurface_XRGB8888, SDL_PIXELFORMAT_RGB888);

// ---- the keyed copy through the plane's public path, on planes of the screen's format ----

struct ScreenPlanes {
  CFastDraw draw;
  CFastPlane src, dst;
  // SetDisplay runs before the planes are made. The fill below writes bpp / 8 bytes a pixel at the
  // plane's own pitch, so it relies on the planes having the display's depth.
  explicit ScreenPlanes(int bpp) {
    // The fake clock and the fresh display are undone in the destructor, in reverse order.
    testing_hooks::UseFakeClock();
    testing_hooks::ResetDisplay();
    draw.SetDisplay(true, kW, kH, bpp);
    src.CreateSurface(kW, kH);
    dst.CreateSurface(kW, kH);
    // pSurface is written only between Lock and Unlock.
    src.Lock();
    const SurfaceInfo* info = src.GetSurfaceInfo();
    const int bytes = bpp / 8;
    const uint32_t key = bpp == 16 ? kKey565 : kKey32;
    std::mt19937 rng(7);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const uint32_t v = ((x / 16) + (y / 16)) % 4 == 0 ? key : (rng() & (bpp == 16 ? 0xFFFFu : 0xFFFFFFu));
        std::memcpy(info->pSurface + y * info->lPitch + x * bytes, &v, bytes);
      }
    src.Unlock();
    // The key is taken from pixel (0, 0), which lies in block (0, 0), where (0 + 0) % 4 is 0, so
    // it holds the key.
    src.SetColorKeyPos(0, 0);
  }
  ~ScreenPlanes() {
    testing_hooks::ResetDisplay();
    testing_hooks::UseRealClock();
  }
};

void BM_PlaneKeyed(benchmark::State& state, int bpp) {
  state.SetLabel("ours:keyed copy through BltTransparent, screen plane " + std::to_string(bpp));
  ScreenPlanes p(bpp);
  TimeSteps(state, [&] { p.dst.BltTransparent(&p.src, 0, 0); });
  // This counts 2 or 4 bytes a pixel over 640 x 480: 614400 or 1228800 bytes a pass.
  state.SetBytesProcessed(state.iterations() * int64_t(kW) * kH * (bpp / 8));
}
BENCHMARK_CAPTURE(BM_PlaneKeyed, 16, 16);
BENCHMARK_CAPTURE(BM_PlaneKeyed, 32, 32);

void BM_SDL_PlaneKeyed(benchmark::State& state, int bpp) {
  state.SetLabel("peer:keyed copy through BltTransparent, screen plane " + std::to_string(bpp));
  // The SDL peer works on plain planes of the matching type, filled by FillPicture with the same
  // key.
  const int t = bpp == 16 ? eSurface_RGB565 : eSurface_XRGB8888;
  Plane src(t), dst(t);
  const uint32_t key = bpp == 16 ? kKey565 : kKey32;
  FillPicture(src, key);
  SDL_Surface* s = SdlSurface(src, bpp == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888);
  SDL_Surface* d = SdlSurface(dst, bpp == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888);
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
  SDL_SetColorKey(s, SDL_TRUE, key);
  TimeSdlBlit(state, s, d);
  SetBytes(state, dst);
}
BENCHMARK_CAPTURE(BM_SDL_PlaneKeyed, 16, 16);
BENCHMARK_CAPTURE(BM_SDL_PlaneKeyed, 32, 32);

}  // namespace

BENCHMARK_MAIN();
