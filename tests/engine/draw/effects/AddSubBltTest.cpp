// The two-plane add and subtract slots (plain, keyed, ratio, keyed ratio) on real planes of
// every served pair, against the reference model; result codes and locking.
#include "AddSubReference.h"
#include "AddSubTestScreen.h"
#include "tests/engine/draw/BlitGeometry.h"

#include "platform/ddraw.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

namespace {

using addsubref::Family;
using addsubref::Picture;
using S = AddSubTestScreen;

// The order matters: FamilyOf treats every slot from kAddRatio onward as a ratio slot, and
// ForwardSpy reports a slot by its enum value.
enum Slot { kAdd, kSub, kAddKey, kSubKey, kAddRatio, kSubRatio, kAddRatioKey, kSubRatioKey };
constexpr Slot kSlots[] = {kAdd, kSub, kAddKey, kSubKey, kAddRatio, kSubRatio, kAddRatioKey, kSubRatioKey};

// Sets sub, keyed and ratio from the slot; for example, kSubRatioKey gives {true, true, true} and
// kAddKey gives {false, true, false}.
Family FamilyOf(Slot s) {
  return Family{s == kSub || s == kSubKey || s == kSubRatio || s == kSubRatioKey,
                s == kAddKey || s == kSubKey || s == kAddRatioKey || s == kSubRatioKey, s >= kAddRatio};
}

// The four non-ratio slots drop ratio; -1 comes back only for a value outside the enum.
int Call(Slot s, CFastPlane& d, CFastPlane* src, int x, int y, int ratio, const RECT* sr, const int* size,
         const RECT* clip) {
  switch (s) {
    case kAdd: return d.AddBlt(src, x, y, sr, size, clip);
    case kSub: return d.SubBlt(src, x, y, sr, size, clip);
    case kAddKey: return d.AddBltKey(src, x, y, sr, size, clip);
    case kSubKey: return d.SubBltKey(src, x, y, sr, size, clip);
    case kAddRatio: return d.AddRatioBlt(src, x, y, ratio, sr, size, clip);
    case kSubRatio: return d.SubRatioBlt(src, x, y, ratio, sr, size, clip);
    case kAddRatioKey: return d.AddRatioBltKey(src, x, y, ratio, sr, size, clip);
    case kSubRatioKey: return d.SubRatioBltKey(src, x, y, ratio, sr, size, clip);
  }
  return -1;
}

// Copies every pixel, row by row, into a model Picture of the plane's type, sized from rcRect
// right and bottom.
Picture ToPicture(CFastPlane& p) {
  const SurfaceInfo* si = p.GetSurfaceInfo();
  Picture pic{p.GetSurfaceType(), si->rcRect.right, si->rcRect.bottom, {}};
  for (int y = 0; y < pic.h; ++y)
    for (int x = 0; x < pic.w; ++x) pic.px.push_back(S::Read(p, x, y));
  return pic;
}

// The whole plane's bytes as they should be: the old snapshot with the picture's pixels in.
std::vector<uint8_t> Expected(CFastPlane& p, const std::vector<uint8_t>& before, const Picture& pic) {
  // Starting from the snapshot keeps the bytes past each row's last pixel, so the comparison also
  // catches writes into the pitch padding.
  std::vector<uint8_t> out = before;
  const SurfaceInfo* si = p.GetSurfaceInfo();
  const int b = S::BytesOf(pic.type);
  for (int y = 0; y < pic.h; ++y)
    for (int x = 0; x < pic.w; ++x) {
      const uint32_t v = pic.At(x, y);
      // Only the low b bytes of v are stored, in little-endian order, matching what Write stores.
      std::memcpy(out.data() + size_t(y) * si->lPitch + size_t(x) * b, &v, size_t(b));
    }
  return out;
}

// A random source with key pixels mixed in; for the opaque 32-bit types some pixels of the key
// colour carry a non-zero byte 3 and are no key.
uint32_t PlantKeys(CFastPlane& src, std::mt19937& rng) {
  const int t = src.GetSurfaceType();
  S::FillRandom(src, rng);
  // The key is given as RGB and read back in the plane's own pixel format, which is the form the
  // model's IsKey compares.
  EXPECT_EQ(0, src.SetColorKeyRGB(RGB(0x48, 0x90, 0xD8)));
  const uint32_t key = uint32_t(src.GetColorKey());
  const SurfaceInfo* si = src.GetSurfaceInfo();
  // 16-bit types match the key on the low word only, so their upper bits stay random; for 10 and
  // 11 those bits hold alpha.
  const bool k16 = t == 3 || t == 4 || t == 10 || t == 11;
  for (int y = 0; y < si->rcRect.bottom; ++y)
    for (int x = 0; x < si->rcRect.right; ++x) {
      // About one pixel in four becomes a key candidate.
      if (rng() % 4) continue;
      const uint32_t r = rng();
      uint32_t v;
      // 16-bit types take the key as the low word. Types 7 and 8 get the exact key half the time;
      // otherwise byte 3 is forced non-zero through bit 8 (r = 0 gives key | 0x01000000). Other
      // types keep a random byte 3 above the 24-bit key.
      if (k16) v = (r & 0xFFFF0000u) | (key & 0xFFFF);
      else if (t == 7 || t == 8) v = (r & 1) ? key : (key | ((r | 0x100) & 0xFF00) << 16);
      else v = (r & 0xFF000000u) | (key & 0xFFFFFF);
      S::Write(src, x, y, v);
    }
  return key;
}

using Geometry = BlitGeometry;

// Destination 21 x 9, source 13 x 7.
const Geometry kGeometries[] = {
    {"1:1", 3, 1, false, {}, false, {}, false, {}},
    {"1:1 clipped", -2, -1, true, {1, 1, 12, 6}, false, {}, true, {2, 1, 18, 8}},
    {"1:1 odd edges", 5, 2, true, {2, 1, 9, 5}, false, {}, true, {6, 0, 11, 9}},
    {"one pixel at odd x", 5, 3, true, {4, 2, 5, 3}, false, {}, false, {}},
    {"stretched 2x", 0, 0, false, {}, true, {26, 14}, false, {}},
    {"shrunk", 5, 2, false, {}, true, {7, 4}, true, {6, 2, 20, 9}},
    {"stretched clipped", -3, -2, true, {2, 1, 11, 7}, true, {17, 11}, true, {1, 1, 19, 8}},
    {"outside the clip", 2, 2, false, {}, false, {}, true, {16, 0, 21, 1}},
};

// A destination surface type d and a source surface type s.
struct Pair {
  int d, s;
};
// Same-type pairs, plus the mixed pairs whose source is 10 to 13; a later test shows that other
// pairs are refused.
const Pair kServed[] = {{3, 3},   {4, 4},   {5, 5},   {6, 6},  {7, 7},  {8, 8},  {10, 10}, {11, 11},
                        {12, 12}, {13, 13}, {3, 10}, {4, 11}, {5, 12}, {7, 12}, {6, 13}, {8, 13}};

class AddSubBltPair : public ::testing::TestWithParam<Pair> {};

TEST_P(AddSubBltPair, EveryFamilyMatchesTheModel) {
  const Pair pr = GetParam();
  // The screen's mode lets MakePlane produce the screen-backed destination types.
  AddSubTestScreen screen(pr.d);
  CFastPlane dst, src;
  S::MakePlane(dst, pr.d, 21, 9);
  S::MakePlane(src, pr.s, 13, 7);
  // A seed per pair keeps each instance repeatable but distinct; for example, d 3 with s 10 seeds
  // 1058.
  std::mt19937 rng(1000u + unsigned(pr.d) * 16u + unsigned(pr.s));
  // Keys are planted before the source picture and snapshot are taken, so the model sees the same
  // pixels the blit reads.
  const uint32_t key = PlantKeys(src, rng);
  const Picture srcPic = ToPicture(src);
  const auto srcBefore = S::Snapshot(src);
  // The list covers both ends, the 254/255 boundary, values above a byte, and 0x1FF and 0x100 +
  // 77, whose low bytes are 255 and 77.
  const int ratios[] = {0, 1, 31, 32, 100, 128, 200, 224, 239, 240, 254, 255, 0x100, 0x100 + 77, 0x1FF};
  for (Slot slot : kSlots) {
    Family fam = FamilyOf(slot);
    // Non-ratio slots run once, with ratio 255, which they ignore.
    const int nRatios = fam.ratio ? int(std::size(ratios)) : 1;
    for (int ri = 0; ri < nRatios; ++ri) {
      const int ratio = fam.ratio ? ratios[ri] : 255;
      Family model = fam;
      // 0x1FF counts too, since only the low byte decides this; the model then applies the plain
      // rule.
      if ((ratio & 0xFF) == 0xFF) model.ratio = false;  // handed to the unweakened slot
      for (const Geometry& g : kGeometries) {
        // Each geometry starts from fresh random destination pixels, so one case's result does not
        // carry into the next.
        S::FillRandom(dst, rng);
        Picture pic = ToPicture(dst);
        const auto before = S::Snapshot(dst);
        const RECT* sr = g.Src();
        const int* size = g.Size();
        const RECT* clip = g.Clip();
        // Every served call must succeed; the model then runs on a picture of the same starting
        // pixels.
        ASSERT_EQ(eBlt_OK, Call(slot, dst, &src, g.x, g.y, ratio, sr, size, clip));
        addsubref::Blt(model, pic, srcPic, g.x, g.y, unsigned(ratio), key, sr, size, clip);
        // Compares every byte of the plane, padding included, and reports slot, ratio and geometry
        // on a mismatch.
        ASSERT_EQ(Expected(dst, before, pic), S::Snapshot(dst))
            << "slot " << slot << " ratio " << ratio << " " << g.name;
      }
    }
  }
  EXPECT_EQ(srcBefore, S::Snapshot(src));  // the source is only read
}

// Names each instance after its pair, such as d3_s10.
INSTANTIATE_TEST_SUITE_P(Served, AddSubBltPair, ::testing::ValuesIn(kServed),
                         [](const ::testing::TestParamInfo<Pair>& i) {
                           return "d" + std::to_string(i.param.d) + "_s" + std::to_string(i.param.s);
                         });

// Values the model must agree with, written out by hand.
TEST(AddSubBlt, HandWorkedPixels) {
  {
    // Type 3 from type 10: the term is the channel times (alpha & 14) / 15, added to a zero
    // destination.
    AddSubTestScreen screen(3);
    CFastPlane dst, src;
    S::MakePlane(dst, 3, 2, 1);
    S::MakePlane(src, 10, 2, 1);
    S::Write(src, 0, 0, 0x000FFFFF);  // white, alpha 15
    S::Write(src, 1, 0, 0x0001FFFF);  // white, alpha 1
    // At alpha 15, 31 * 14 / 15 = 28 and 63 * 14 / 15 = 58 give the fields below.
    EXPECT_EQ(eBlt_OK, dst.AddBlt(&src, 0, 0));
    EXPECT_EQ(0xE75Cu, S::Read(dst, 0, 0));  // red 28, green 58, blue 28
    // Alpha 1 & 14 is 0, so the term vanishes and the destination stays zero.
    EXPECT_EQ(0u, S::Read(dst, 1, 0));
  }
  {
    AddSubTestScreen screen(5);
    CFastPlane dst, src;
    S::MakePlane(dst, 5, 2, 1);
    S::MakePlane(src, 12, 2, 1);
    // No pixel carries this key colour, so the keyed slots draw every pixel.
    src.SetColorKeyRGB(RGB(1, 2, 3));
    S::Write(src, 0, 0, 0x80FFFFFF);
    S::Write(src, 1, 0, 0x80C8C8C8);  // byte 200, alpha 128
    S::FillValue(dst, 0);
    // Type 5 from type 12 scales the colour by source alpha: Mul(128, 255) = 128, so each byte
    // gets 0x80.
    EXPECT_EQ(eBlt_OK, dst.AddBltKey(&src, 0, 0));
    EXPECT_EQ(0x808080u, S::Read(dst, 0, 0));
    S::FillValue(dst, 0);
    EXPECT_EQ(eBlt_OK, dst.AddRatioBltKey(&src, 0, 0, 128));
    EXPECT_EQ(0x323232u, S::Read(dst, 1, 0));  // M[128][M[128][200]] = 50
    S::FillValue(dst, 0xFFFFFF);
    // Each byte gives 255 - 128 = 127.
    EXPECT_EQ(eBlt_OK, dst.SubBltKey(&src, 0, 0));
    EXPECT_EQ(0x7F7F7Fu, S::Read(dst, 0, 0));
  }
  {
    CFastPlane dst, src;
    // From 12 into 12 the colour is not scaled by alpha, and every drawn pixel gets alpha 0xFF.
    S::MakePlane(dst, 12, 2, 1);
    S::MakePlane(src, 12, 2, 1);
    src.SetColorKeyRGB(RGB(255, 255, 255));
    S::Write(src, 0, 0, 0x00000000);  // black, alpha 0: no key
    S::Write(src, 1, 0, 0x00FFFFFF);  // the key
    S::FillValue(dst, 0x00102030);
    EXPECT_EQ(eBlt_OK, dst.AddBltKey(&src, 0, 0));
    // Black adds nothing, but the drawn pixel's alpha still becomes 0xFF.
    EXPECT_EQ(0xFF102030u, S::Read(dst, 0, 0));
    // The key pixel is skipped, so even its zero alpha byte is kept.
    EXPECT_EQ(0x00102030u, S::Read(dst, 1, 0));
  }
}

// Adding full white saturates every colour channel at its top, subtracting it floors every
// channel at 0, whatever the destination held.
TEST(AddSubBlt, SaturationAtBothEnds) {
  struct Case {
    int d, s;
    uint32_t white;     // source pixel: white at full alpha
    uint32_t colour;    // the destination's colour bits
  } cases[] = {
      {3, 3, 0xFFFF, 0xFFFF},         {4, 4, 0x7FFF, 0x7FFF},         {5, 5, 0xFFFFFF, 0xFFFFFF},
      {6, 6, 0xFFFFFF, 0xFFFFFF},     {7, 7, 0x00FFFFFF, 0xFFFFFF},   {8, 8, 0x00FFFFFF, 0xFFFFFF},
      {10, 10, 0x000FFFFF, 0xFFFF},   {11, 11, 0x000F7FFF, 0x7FFF},   {12, 12, 0xFFFFFFFF, 0xFFFFFF},
      {13, 13, 0xFFFFFFFF, 0xFFFFFF}, {4, 11, 0x000F7FFF, 0x7FFF},    {5, 12, 0xFFFFFFFF, 0xFFFFFF},
      {6, 13, 0xFFFFFFFF, 0xFFFFFF},  {7, 12, 0xFFFFFFFF, 0xFFFFFF},  {8, 13, 0xFFFFFFFF, 0xFFFFFF},
  };
  for (const Case& c : cases) {
    AddSubTestScreen screen(c.d);
    CFastPlane dst, src;
    S::MakePlane(dst, c.d, 9, 2);
    S::MakePlane(src, c.s, 9, 2);
    S::FillValue(src, c.white);
    // No pixel holds this key, so the keyed slots draw as well.
    src.SetColorKeyRGB(RGB(1, 2, 3));
    std::mt19937 rng(unsigned(c.d));
    for (Slot slot : kSlots) {
      S::FillRandom(dst, rng);
      // Ratio 255 forwards the ratio slots to their plain twins, so all eight slots must saturate
      // the same way.
      ASSERT_EQ(eBlt_OK, Call(slot, dst, &src, 0, 0, 255, nullptr, nullptr, nullptr));
      // Only row 1 is checked, masked to the colour bits, so alpha and unused bits may hold
      // anything.
      const bool sub = FamilyOf(slot).sub;
      for (int x = 0; x < 9; ++x)
        EXPECT_EQ(sub ? 0u : c.colour, S::Read(dst, x, 1) & c.colour) << c.d << " <- " << c.s << " slot " << slot;
    }
  }
}

// A plane whose unweakened slots only record that they were called.
class ForwardSpy : public CFastPlane {
 public:
  // These overrides replace the four unweakened slots, so a ratio slot that forwards through the
  // virtual call lands here instead of drawing.
  int AddBltKey(CFastPlane* src, int x, int y, const RECT* sr, const int* size, const RECT* clip) override {
    return Record(kAddKey, src, x, y, sr, size, clip);
  }
  int AddBlt(CFastPlane* src, int x, int y, const RECT* sr, const int* size, const RECT* clip) override {
    return Record(kAdd, src, x, y, sr, size, clip);
  }
  int SubBltKey(CFastPlane* src, int x, int y, const RECT* sr, const int* size, const RECT* clip) override {
    return Record(kSubKey, src, x, y, sr, size, clip);
  }
  int SubBlt(CFastPlane* src, int x, int y, const RECT* sr, const int* size, const RECT* clip) override {
    return Record(kSub, src, x, y, sr, size, clip);
  }
  // The last slot recorded, as its enum value; it is -1 until the first call.
  int last = -1;
  int calls = 0;
  // True when the last call brought x 7, y -3, and the very same rect, size and clip pointers the
  // test set.
  bool argsKept = false;
  const RECT* wantRect = nullptr;
  const int* wantSize = nullptr;
  const RECT* wantClip = nullptr;

 private:
  int Record(Slot s, CFastPlane*, int x, int y, const RECT* sr, const int* size, const RECT* clip) {
    last = s;
    ++calls;
    argsKept = x == 7 && y == -3 && sr == wantRect && size == wantSize && clip == wantClip;
    // The test can tell this value apart from the blit codes it checks, which shows whether a
    // forwarded result comes back unchanged.
    return 42;
  }
};

// A ratio whose low byte is 255 goes to the unweakened twin through the virtual table, with
// the other arguments as they came and its result unchanged; nothing is locked first (the spy
// has no pixels at all, so any lock would fail).
TEST(AddSubBlt, FullRatioGoesToTheUnweakenedSlot) {
  struct Case {
    Slot ratioSlot, twin;
  } cases[] = {{kAddRatio, kAdd}, {kSubRatio, kSub}, {kAddRatioKey, kAddKey}, {kSubRatioKey, kSubKey}};
  ForwardSpy spy;
  // The spy expects these exact objects, so forwarding must pass on the same pointers.
  const RECT sr{0, 0, 2, 2}, clip{0, 0, 5, 5};
  const int size[2] = {4, 4};
  spy.wantRect = &sr;
  spy.wantSize = size;
  spy.wantClip = &clip;
  for (const Case& c : cases) {
    // Each of these has low byte 255; -1 as an int has every bit set.
    for (int ratio : {255, 0x1FF, -1}) {
      spy.calls = 0;
      // A null source is fine here, because a forwarded call reaches only the spy.
      EXPECT_EQ(42, Call(c.ratioSlot, spy, nullptr, 7, -3, ratio, &sr, size, &clip));
      EXPECT_EQ(1, spy.calls);
      EXPECT_EQ(int(c.twin), spy.last);
      EXPECT_TRUE(spy.argsKept);
    }
    spy.calls = 0;
    // Ratio 254 takes the weakened path, which tries to lock the surface-less spy and fails
    // without calling any twin.
    EXPECT_EQ(eBlt_LockFailed, Call(c.ratioSlot, spy, nullptr, 7, -3, 254, &sr, size, &clip));
    EXPECT_EQ(0, spy.calls);
  }
}

TEST(AddSubBlt, UnservedPairsReturn2AndDrawNothing) {
  // Mixed pairs outside kServed, taken in both directions.
  const Pair unserved[] = {{3, 4}, {4, 3}, {10, 3}, {12, 7}, {5, 13}, {7, 13}, {3, 11}, {13, 12}, {11, 10}, {5, 6}};
  for (const Pair& p : unserved) {
    // Uses a screen of type 3, 5 or 7 when either side has that type, and type 3 otherwise, so
    // MakePlane can create the screen-backed types.
    AddSubTestScreen screen(p.d == 3 || p.s == 3 ? 3 : (p.d == 5 || p.s == 5) ? 5 : (p.d == 7 || p.s == 7) ? 7 : 3);
    if (p.d == 5 && p.s == 6) continue;  // a screen gives one 24-bit order at a time
    CFastPlane dst, src;
    // Video-memory surfaces really lock, so an Unlock that reports DDERR_NOTLOCKED shows the blit
    // released them.
    S::MakePlane(dst, p.d, 6, 3, true);
    S::MakePlane(src, p.s, 6, 3, true);
    std::mt19937 rng(5);
    S::FillRandom(dst, rng);
    S::FillRandom(src, rng);
    const auto before = S::Snapshot(dst);
    for (Slot slot : kSlots)
      for (int ratio : {255, 100}) {
        EXPECT_EQ(eBlt_Unsupported, Call(slot, dst, &src, 0, 0, ratio, nullptr, nullptr, nullptr))
            << p.d << " <- " << p.s << " slot " << slot;
        // Both planes are unlocked again.
        if (dst.GetSurface()) EXPECT_EQ(DDERR_NOTLOCKED, dst.GetSurface()->Unlock(nullptr));
        // Memory planes have no DirectDraw surface, so the unlock check runs only where a surface
        // exists.
        if (src.GetSurface()) EXPECT_EQ(DDERR_NOTLOCKED, src.GetSurface()->Unlock(nullptr));
      }
    // Refused pairs leave the destination untouched, byte for byte.
    EXPECT_EQ(before, S::Snapshot(dst));
  }
}

// With two palette planes, every slot, at a ratio that does not forward, reports success yet
// leaves the destination bytes as they were.
TEST(AddSubBlt, TwoPalettePlanesDrawNothingAndReturn0) {
  AddSubTestScreen screen(2);
  CFastPlane dst, src;
  S::MakePlane(dst, 2, 6, 3);
  S::MakePlane(src, 2, 6, 3);
  std::mt19937 rng(3);
  S::FillRandom(dst, rng);
  S::FillRandom(src, rng);
  const auto before = S::Snapshot(dst);
  for (Slot slot : kSlots) EXPECT_EQ(eBlt_OK, Call(slot, dst, &src, 0, 0, 77, nullptr, nullptr, nullptr));
  EXPECT_EQ(before, S::Snapshot(dst));
}

TEST(AddSubBlt, FailedLocksReturn1AndLeaveNothingLocked) {
  AddSubTestScreen screen(3);
  // empty is never made, so it has no surface to lock.
  CFastPlane dst, src, empty;
  S::MakePlane(dst, 3, 6, 3, true);
  S::MakePlane(src, 3, 6, 3, true);
  std::mt19937 rng(9);
  S::FillRandom(dst, rng);
  const auto before = S::Snapshot(dst);
  for (Slot slot : kSlots)
    for (int ratio : {255, 0x1FF, 128}) {
      // A null source, a surface-less source and a surface-less destination must each fail the
      // lock.
      EXPECT_EQ(eBlt_LockFailed, Call(slot, dst, nullptr, 0, 0, ratio, nullptr, nullptr, nullptr));
      EXPECT_EQ(eBlt_LockFailed, Call(slot, dst, &empty, 0, 0, ratio, nullptr, nullptr, nullptr));
      EXPECT_EQ(eBlt_LockFailed, Call(slot, empty, &src, 0, 0, ratio, nullptr, nullptr, nullptr));
      // No failed call may leave either real surface locked.
      EXPECT_EQ(DDERR_NOTLOCKED, dst.GetSurface()->Unlock(nullptr));
      EXPECT_EQ(DDERR_NOTLOCKED, src.GetSurface()->Unlock(nullptr));
      // A drawn blit unlocks both as well.
      EXPECT_EQ(eBlt_OK, Call(slot, dst, &src, 50, 50, ratio, nullptr, nullptr, nullptr));
      EXPECT_EQ(DDERR_NOTLOCKED, dst.GetSurface()->Unlock(nullptr));
      EXPECT_EQ(DDERR_NOTLOCKED, src.GetSurface()->Unlock(nullptr));
    }
  // The destination is unchanged after the failed calls and after the blits at 50, 50, which lie
  // off the 6 x 3 plane.
  EXPECT_EQ(before, S::Snapshot(dst));
}

}  // namespace
