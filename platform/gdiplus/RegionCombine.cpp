// Exclude, Xor and Complement of regions made of rectangles, computed here.
// libgdiplus splits such regions with a heuristic that keeps pieces it should
// remove once a region has several rectangles (a piece equal to any but the
// first rectangle of the other region survives), and its Xor and Complement
// go through the same split. Here both regions are read as rectangle lists
// and combined exactly, one horizontal band at a time. The other modes, and
// regions made from paths (libgdiplus combines those as pixel masks), are
// right in libgdiplus and stay its own.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "platform/gdiplus/GdiPlusHandles.h"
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

using Rectangles = std::vector<GpRectF>;

bool ComputedHere(CombineMode mode) {
  return mode == CombineModeExclude || mode == CombineModeXor || mode == CombineModeComplement;
}

// The rectangles the region is made of; nothing for a region made from a
// path (or data of a form not known here), which libgdiplus combines itself.
std::optional<Rectangles> RectanglesOf(GpRegion* region) {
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
  if (mode == CombineModeXor) return inOwn != inOther;
  if (mode == CombineModeExclude) return inOwn && !inOther;
  return inOther && !inOwn;  // Complement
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

// The combination as rectangles that do not overlap, band by band; a band
// whose spans equal the band above it lengthens that band's rectangles.
Rectangles Combined(const Rectangles& own, const Rectangles& other, CombineMode mode) {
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

// A region of rectangles that do not overlap. libgdiplus takes no list. Its
// Xor of two regions that share no point lists the rectangles of both as they
// are (its union merges and splits them, at a higher cost), after testing
// every pair; halves joined pairwise keep the whole near n^2 / 2 pair tests,
// where one rectangle at a time would copy the list n times.
GpStatus RegionOf(std::span<const GpRectF> rects, UniqueGpRegion& made) {
  if (rects.size() == 1) return GdipCreateRegionRect(rects.data(), made.put());
  const std::size_t half = rects.size() / 2;
  UniqueGpRegion second;
  GpStatus status = RegionOf(rects.first(half), made);
  if (status == Ok) status = RegionOf(rects.subspan(half), second);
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

GpStatus Store(GpRegion* region, const Rectangles& rects) {
  if (rects.empty()) return GdipSetEmpty(region);
  if (rects.size() == 1 && SameRect(rects.front(), kInfinite)) return GdipSetInfinite(region);
  UniqueGpRegion made;
  const GpStatus status = RegionOf(ShortOfInfinite(rects), made);
  return status == Ok ? lib::GdipCombineRegionRegion(region, made.get(), CombineModeReplace) : status;
}

// The combination computed here; nothing when it is libgdiplus's to make: a
// region made from a path, or an empty side (its answers there are right).
std::optional<GpStatus> CombineRectangles(GpRegion* region, const Rectangles& other, CombineMode mode) {
  const std::optional<Rectangles> own = RectanglesOf(region);
  if (!own) return std::nullopt;
  const Rectangles ownRects = WithArea(*own), otherRects = WithArea(other);
  if (ownRects.empty() || otherRects.empty()) return std::nullopt;
  return Store(region, Combined(ownRects, otherRects, mode));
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
    if (const std::optional<Rectangles> rects = RectanglesOf(other)) {
      if (const std::optional<GpStatus> status = CombineRectangles(region, *rects, mode)) return *status;
    }
  }
  return lib::GdipCombineRegionRegion(region, other, mode);
}

}  // namespace win
