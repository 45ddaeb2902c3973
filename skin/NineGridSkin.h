// A nine-grid skin image: up to four state images of one skinned element
// (states 0 to 3), each kept as encoded bytes and cut into nine pieces by its
// magenta guides. Drawing a state fills a destination of any size: corners
// at their natural size, edges and centre tiled. An image without guides is
// drawn whole at its natural size. Frame mode places the pieces round a
// target size with a fixed border instead.
//
// Native images exist only while a state is decoded or drawn; the object
// itself holds bytes, slice tables and plain values, so copying it copies
// everything deeply.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "graphics/GdipConventions.h"
#include "graphics/GdipDrawing.h"
#include "platform/user/User.h"
#include "skin/SkinAddress.h"

namespace lumbrix {

using SkinBytes = std::vector<std::uint8_t>;

// The mode value that selects frame mode; any other value is nine-grid.
inline constexpr std::int32_t kFrameMode = 1;
inline constexpr int kSkinStateCount = 4;

struct SkinStateRecord {
  std::vector<RectF> slices;  // empty, or the nine pieces of SliceTable order
  SkinBytes imageBytes;
  bool noGuides = false;  // drawn whole
  std::int32_t mode = 0;
  RectF spareRect;                     // kept for the caller
  RectF targetRect;                    // frame mode: its width and height
  win::HWND window = nullptr;          // frame mode: the target size comes from it
  std::int32_t sizeCallbackIndex = 0;  // frame mode: non-zero makes the target 0 x 0
};

// The values Load sets in all four states beside their images.
struct SkinStateSettings {
  std::int32_t mode = 0;
  RectF spareRect;
  RectF targetRect;
  win::HWND window = nullptr;
  std::int32_t sizeCallbackIndex = 0;
};

struct SkinLoadOptions {
  // Images of states 1, 2 and 3; a state without one copies state 0.
  std::array<std::optional<SkinBytes>, 3> moreStates;
  std::optional<std::int32_t> spareValue;   // 10 when not given
  std::optional<std::int32_t> borderWidth;  // 3 when not given
  SkinStateSettings settings;
};

// What Update replaces: a zero number, empty bytes, a zero window or index,
// an empty rectangle and a mode not given all keep what the skin holds.
struct SkinUpdate {
  std::int32_t borderWidth = 0;
  std::int32_t spareValue = 0;
  std::array<SkinBytes, kSkinStateCount> images;
  std::optional<std::int32_t> mode;
  win::HWND window = nullptr;
  std::int32_t sizeCallbackIndex = 0;
  RectF spareRect;
  RectF targetRect;
};

// The skin's values as GetSettings reads them (state 0's for the per-state ones).
struct SkinSettings {
  std::int32_t borderWidth = 0;
  std::int32_t spareValue = 0;
  std::array<SkinBytes, kSkinStateCount> images;
  std::int32_t mode = 0;
  win::HWND window = nullptr;
  std::int32_t sizeCallbackIndex = 0;
  RectF spareRect;
  RectF targetRect;
};

struct SkinSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
};

class NineGridSkin {
 public:
  NineGridSkin();
  ~NineGridSkin();
  // A deep copy with an address of its own.
  NineGridSkin(const NineGridSkin& other);
  NineGridSkin& operator=(const NineGridSkin& other);

  // 1 when state 0 decodes to a picture of non-zero size, else 0 (the skin
  // then stays unloaded).
  int Load(std::span<const std::uint8_t> state0, const SkinLoadOptions& options = {});
  // Cuts `bytes` into `state` (which keeps a copy of them); answers
  // width | height << 16 of the decoded picture, 0 when it does not decode.
  std::int32_t DecodeState(std::span<const std::uint8_t> bytes, SkinStateRecord& state);
  void Update(const SkinUpdate& update);
  SkinSettings GetSettings() const;
  // Back to the state before Load.
  void Clear();
  // Sets the loaded flag without decoding anything, then each value given.
  void MarkLoaded(std::optional<std::int32_t> borderWidth = std::nullopt,
                  std::optional<std::int32_t> spareValue = std::nullopt);

  // Width and height of a state's picture; 0 x 0 for an index outside 0-3.
  SkinSize StateSize(int state) const;
  bool IsLoaded() const { return loaded_; }
  std::int32_t BorderWidth() const { return borderWidth_; }
  std::int32_t SpareValue() const { return spareValue_; }
  void SetDestination(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
  Rect Destination() const { return destination_; }

  // Draws `state` on `surface` (see the file comment); sets the surface's
  // smoothing mode to none and leaves it so.
  void DrawStateRecord(GdipDrawing& surface, SkinStateRecord& state);
  // DrawStateRecord with state 0 to 3; an index outside 0-3 draws nothing.
  void DrawState(int state, GdipDrawing& surface);
  void DrawState0(GdipDrawing& surface) { DrawState(0, surface); }
  void DrawState1(GdipDrawing& surface) { DrawState(1, surface); }
  void DrawState2(GdipDrawing& surface) { DrawState(2, surface); }
  void DrawState3(GdipDrawing& surface) { DrawState(3, surface); }

  // Sets both rectangles in all four states.
  void SetStateRects(const RectF& spareRect, const RectF& targetRect);
  // Each sets the state's rectangle when one is given, then answers it. An
  // index outside 0-3 sets nothing and reads state 0.
  RectF StateSpareRect(int state, std::optional<RectF> rect = std::nullopt);
  RectF StateTargetSize(int state, std::optional<RectF> rect = std::nullopt);
  // Sets the text when one is given (a copy), then answers a copy of it.
  std::string Text(std::optional<std::string> text = std::nullopt);

  // The value that names this skin to the window system (see SkinAddress.h):
  // valid while the skin lives, never reused for another skin.
  SkinAddress Address() const { return address_; }

  // The record of a state; state 0's for an index outside 0-3.
  SkinStateRecord& State(int state) { return states_[ClampedState(state)]; }
  const SkinStateRecord& State(int state) const { return states_[ClampedState(state)]; }

 private:
  static int ClampedState(int state) { return state >= 0 && state < kSkinStateCount ? state : 0; }
  void ResetForLoad(const SkinStateSettings& settings);
  void DrawNineGrid(GdipDrawing& surface, const SkinStateRecord& state);
  void DrawFrame(GdipDrawing& surface, SkinStateRecord& state);

  bool loaded_ = false;
  std::int32_t spareValue_ = 0;
  std::int32_t borderWidth_ = 0;
  std::array<SkinStateRecord, kSkinStateCount> states_;
  Rect destination_;
  std::array<SkinSize, kSkinStateCount> stateSizes_{};
  std::string text_;
  SkinAddress address_ = 0;
};

}  // namespace lumbrix
