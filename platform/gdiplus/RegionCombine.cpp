// Exclude, Xor and Complement of regions made of rectangles, computed here.
// libgdiplus splits such regions with a heuristic that keeps pieces it should
// remove once a region has several rectangles (a piece equal to any but the
// first rectangle of the other region survives), and its Xor and Complement
// go through the same split. Here both regions are read as rectangle lists
// and combined exactly, one horizontal band at a time. The other modes, and
// regions made from paths (libgdiplus combines those as pixel masks), are
// right in libgdiplus and stay its own, except where the mask would be too
// large for it (RegionMaskCombine.cpp). The rectangle lists, their exact
// combination and the one builder of regions from lists serve the other
// sources of the bridge too (GdiPlusBridge.h).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "platform/gdiplus/GdiPlusBridge.h"
#include "platform/gdiplus/LibGdiplus.h"

namespace win {

namespace {

// libgdiplus's region data: a 16-byte header, the kind, then for a region of
// rectangles every rectangle as four floats.
constexpr std::size_t kHeaderSize = 16;
constexpr DWORD kDataRectangles = 0x10000000;
constexpr DWORD kDataEmpty = 0x10000002;
constexpr DWORD kDataInfinite = 0x10000003;
constexpr GpRectF kInfinite{-4194304.0f, -4194304.0f, 8388608.0f, 8388608.0f};

using gdiplus::Rectangles;

bool ComputedHere(CombineMode mode) {
  return mode == CombineModeExclude || mode == CombineModeXor || mode == CombineModeComplement;
}

}  // namespace

std::optional<Rectangles> gdiplus::RectanglesOf(GpRegion* region) {
  UINT size = 0;
  if (GdipGetRegionDataSize(region, &size) != Ok || size < kHeaderSize + sizeof(DWORD)) return std::nullopt;
  std::vector<BYTE> data(size);
  UINT filled = 0;
  if (GdipGetRegionData(region, data.data(), size, &filled) != Ok || filled != size) return std::nullopt;
  DWORD kind = 0;
  std::memcpy(&kind, data.data() + kHeaderSize, sizeof kind);
  const std::size_t bytes = size - kHeaderSize - sizeof kind;
  if (kind == kDataEmpty) return Rectangles{};
  if (kind == kDataInfinite) return Rectangles{kInfinite};
  if (kind != kDataRectangles || bytes % sizeof(GpRectF) != 0) return std::nullopt;
  Rectangles rects(bytes / sizeof(GpRectF));
  std::memcpy(rects.data(), data.data() + kHeaderSize + sizeof kind, bytes);
  return rects;
}

namespace {

// The rectangles with an area, each with a positive width and height (and
// no coordinate that is not a number, which no sweep could order).
Rectangles WithArea(const Rectangles& rects) {
  Rectangles kept;
  for (GpRectF r : rects) {
    if (!std::isfinite(r.X) || !std::isfinite(r.Y) || !std::isfinite(r.Width) || !std::isfinite(r.Height)) continue;
    if (r.Width < 0) r = {r.X + r.Width, r.Y, -r.Width, r.Height};
    if (r.Height < 0) r = {r.X, r.Y + r.Height, r.Width, -r.Height};
    if (r.Width > 0 && r.Height > 0) kept.push_back(r);
  }
  return kept;
}

struct Span {
  REAL left, right;
  bool operator==(const Span&) const = default;
};

// A rectangle of either region, tagged with the region it belongs to.
struct Tagged {
  GpRectF rect;
  bool own;
};

bool Keeps(CombineMode mode, bool inOwn, bool inOther) {
  switch (mode) {
    case CombineModeReplace: return inOther;
    case CombineModeIntersect: return inOwn && inOther;
    case CombineModeUnion: return inOwn || inOther;
    case CombineModeXor: return inOwn != inOther;
    case CombineModeExclude: return inOwn && !inOther;
    case CombineModeComplement: return inOther && !inOwn;
  }
  return false;
}

// The x-ranges of one band that the mode keeps, given the rectangles that
// cross the whole band: a sweep over their left and right edges.
std::vector<Span> SpansOfBand(const std::vector<const Tagged*>& crossing, CombineMode mode) {
  struct Edge {
    REAL x;
    int depth;
    bool own;
  };
  std::vector<Edge> edges;
  edges.reserve(crossing.size() * 2);
  for (const Tagged* t : crossing) {
    edges.push_back({t->rect.X, 1, t->own});
    edges.push_back({t->rect.X + t->rect.Width, -1, t->own});
  }
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.x < b.x; });
  std::vector<Span> spans;
  int ownDepth = 0, otherDepth = 0;
  bool inside = false;
  for (std::size_t i = 0; i < edges.size();) {
    const REAL x = edges[i].x;
    for (; i < edges.size() && edges[i].x == x; ++i) (edges[i].own ? ownDepth : otherDepth) += edges[i].depth;
    const bool kept = Keeps(mode, ownDepth > 0, otherDepth > 0);
    if (kept && !inside) spans.push_back({x, x});
    if (!kept && inside) spans.back().right = x;
    inside = kept;
  }
  return spans;
}

// Every distinct top and bottom edge, in order: the bands lie between them.
std::vector<REAL> BandEdges(const std::vector<Tagged>& all) {
  std::vector<REAL> ys;
  ys.reserve(all.size() * 2);
  for (const Tagged& t : all) {
    ys.push_back(t.rect.Y);
    ys.push_back(t.rect.Y + t.rect.Height);
  }
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  return ys;
}

}  // namespace

// Band by band; a band whose spans equal the band above it lengthens that
// band's rectangles.
Rectangles gdiplus::CombinedRects(const Rectangles& ownRects, const Rectangles& otherRects, CombineMode mode) {
  const Rectangles own = WithArea(ownRects), other = WithArea(otherRects);
  std::vector<Tagged> all;
  for (const GpRectF& r : own) all.push_back({r, true});
  for (const GpRectF& r : other) all.push_back({r, false});
  std::sort(all.begin(), all.end(), [](const Tagged& a, const Tagged& b) { return a.rect.Y < b.rect.Y; });
  const std::vector<REAL> ys = BandEdges(all);
  Rectangles result;
  std::vector<const Tagged*> crossing;
  std::vector<Span> above;
  std::size_t aboveFirst = 0, next = 0;
  for (std::size_t band = 0; band + 1 < ys.size(); ++band) {
    const REAL top = ys[band], bottom = ys[band + 1];
    std::erase_if(crossing, [&](const Tagged* t) { return t->rect.Y + t->rect.Height <= top; });
    for (; next < all.size() && all[next].rect.Y <= top; ++next) crossing.push_back(&all[next]);
    std::vector<Span> spans = SpansOfBand(crossing, mode);
    if (!spans.empty() && spans == above) {
      for (std::size_t i = aboveFirst; i < result.size(); ++i) result[i].Height = bottom - result[i].Y;
      continue;
    }
    aboveFirst = result.size();
    for (const Span& s : spans) result.push_back({s.left, top, s.right - s.left, bottom - top});
    above = std::move(spans);
  }
  return result;
}

namespace {

// A region of rectangles that do not overlap. libgdiplus takes no list. Its
// Xor of two regions that share no point lists the rectangles of both as they
// are (its union merges and splits them, at a higher cost), after testing
// every pair; halves joined pairwise keep the whole near n^2 / 2 pair tests,
// where one rectangle at a time would copy the list n times.
GpStatus RegionOfDisjoint(std::span<const GpRectF> rects, UniqueGpRegion& made) {
  if (rects.size() == 1) return GdipCreateRegionRect(rects.data(), made.put());
  const std::size_t half = rects.size() / 2;
  UniqueGpRegion second;
  GpStatus status = RegionOfDisjoint(rects.first(half), made);
  if (status == Ok) status = RegionOfDisjoint(rects.subspan(half), second);
  if (status == Ok) status = lib::GdipCombineRegionRegion(made.get(), second.get(), CombineModeXor);
  return status;
}

bool SameRect(const GpRectF& a, const GpRectF& b) {
  return a.X == b.X && a.Y == b.Y && a.Width == b.Width && a.Height == b.Height;
}

// libgdiplus takes any region of one rectangle as long as the infinite
// region's side for the infinite region (and the Xor of two such regions for
// the empty one): a rectangle that long (a band across the whole infinite
// region) ends half a unit short of the far edge instead, so that the pieces
// join as they are.
Rectangles ShortOfInfinite(Rectangles rects) {
  const REAL shorter = std::nextafter(kInfinite.Width, 0.0f);
  for (GpRectF& r : rects) {
    r.Width = std::min(r.Width, shorter);
    r.Height = std::min(r.Height, shorter);
  }
  return rects;
}

// The region of rectangles that already do not overlap.
GpStatus MadeOfDisjoint(const Rectangles& rects, UniqueGpRegion& made) {
  if (rects.empty()) {
    const GpStatus status = GdipCreateRegion(made.put());
    return status == Ok ? GdipSetEmpty(made.get()) : status;
  }
  if (rects.size() == 1 && SameRect(rects.front(), kInfinite)) return GdipCreateRegion(made.put());
  return RegionOfDisjoint(ShortOfInfinite(rects), made);
}

}  // namespace

GpStatus gdiplus::RegionOfRects(const Rectangles& rects, UniqueGpRegion& made) {
  return MadeOfDisjoint(CombinedRects(rects, {}, CombineModeUnion), made);
}

GpStatus gdiplus::StoreRects(GpRegion* region, const Rectangles& rects) {
  const Rectangles disjoint = CombinedRects(rects, {}, CombineModeUnion);
  if (disjoint.empty()) return GdipSetEmpty(region);
  if (disjoint.size() == 1 && SameRect(disjoint.front(), kInfinite)) return GdipSetInfinite(region);
  UniqueGpRegion made;
  const GpStatus status = MadeOfDisjoint(disjoint, made);
  return status == Ok ? lib::GdipCombineRegionRegion(region, made.get(), CombineModeReplace) : status;
}

namespace {

// The combination computed here; nothing when it is libgdiplus's to make: a
// region made from a path, or an empty side (its answers there are right).
std::optional<GpStatus> CombineRectangles(GpRegion* region, const Rectangles& other, CombineMode mode) {
  const std::optional<Rectangles> own = gdiplus::RectanglesOf(region);
  if (!own) return std::nullopt;
  if (WithArea(*own).empty() || WithArea(other).empty()) return std::nullopt;
  return gdiplus::StoreRects(region, gdiplus::CombinedRects(*own, other, mode));
}

}  // namespace

GpStatus GdipCombineRegionRect(GpRegion* region, const GpRectF* rect, CombineMode mode) {
  if (region != nullptr && rect != nullptr && ComputedHere(mode)) {
    if (const std::optional<GpStatus> status = CombineRectangles(region, {*rect}, mode)) return *status;
  }
  return lib::GdipCombineRegionRect(region, rect, mode);
}

GpStatus GdipCombineRegionRectI(GpRegion* region, const GpRect* rect, CombineMode mode) {
  if (rect == nullptr) return lib::GdipCombineRegionRectI(region, rect, mode);
  const GpRectF exact{REAL(rect->X), REAL(rect->Y), REAL(rect->Width), REAL(rect->Height)};
  return GdipCombineRegionRect(region, &exact, mode);
}

GpStatus GdipCombineRegionRegion(GpRegion* region, GpRegion* other, CombineMode mode) {
  if (region != nullptr && other != nullptr && ComputedHere(mode)) {
    if (const std::optional<Rectangles> rects = gdiplus::RectanglesOf(other)) {
      if (const std::optional<GpStatus> status = CombineRectangles(region, *rects, mode)) return *status;
    }
  }
  if (region != nullptr && other != nullptr) {
    if (const std::optional<GpStatus> status = gdiplus::CombineWithMask(region, other, mode)) return *status;
  }
  return lib::GdipCombineRegionRegion(region, other, mode);
}

}  // namespace win
