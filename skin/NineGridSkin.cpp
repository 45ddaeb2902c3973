// Loading, decoding and the plain operations of the nine-grid skin; the
// drawing is in NineGridDraw.cpp.
#include "skin/NineGridSkin.h"

#include <cmath>

#include "graphics/GdipBitmap.h"
#include "skin/SkinSlices.h"

namespace lumbrix {

namespace {

// Load applies these defaults when the options leave the spare value or border width unset;
// frame-mode drawing uses the border width as the fixed frame thickness.
constexpr std::int32_t kDefaultSpareValue = 10;
constexpr std::int32_t kDefaultBorderWidth = 3;
// The tolerance Update uses to decide whether a target width or height was given.
constexpr float kNonZero = 1e-7f;

// DecodeState's answer, width in the low and height in the high 16 bits,
// each read as a signed 16-bit value.
SkinSize SizeFromDecoded(std::int32_t decoded) {
  const auto bits = static_cast<std::uint32_t>(decoded);
  // For example, 0x00200040 gives width 64 and height 32; a half equal to 0xFFFF reads as −1.
  return {static_cast<std::int16_t>(bits & 0xFFFF), static_cast<std::int16_t>(bits >> 16)};
}

void ApplySettings(SkinStateRecord& state, const SkinStateSettings& settings) {
  state.mode = settings.mode;
  state.spareRect = settings.spareRect;
  state.targetRect = settings.targetRect;
  state.window = settings.window;
  state.sizeCallbackIndex = settings.sizeCallbackIndex;
}

void EmptyImage(SkinStateRecord& state) {
  state.slices.clear();
  state.imageBytes.clear();
  // Mode, window and rects are left alone here; ResetForLoad reapplies them and Clear keeps them.
  state.noGuides = false;
}

}  // namespace

// Each object registers its own address with skin_registry and hands it back on destruction.
NineGridSkin::NineGridSkin() : address_(skin_registry::Enter(this)) {}

NineGridSkin::~NineGridSkin() { skin_registry::Leave(address_); }

NineGridSkin::NineGridSkin(const NineGridSkin& other)
    : loaded_(other.loaded_),
      spareValue_(other.spareValue_),
      borderWidth_(other.borderWidth_),
      states_(other.states_),
      destination_(other.destination_),
      stateSizes_(other.stateSizes_),
      text_(other.text_),
      address_(skin_registry::Enter(this)) {}

NineGridSkin& NineGridSkin::operator=(const NineGridSkin& other) {
  // Everything but the address, which names this object.
  loaded_ = other.loaded_;
  spareValue_ = other.spareValue_;
  borderWidth_ = other.borderWidth_;
  states_ = other.states_;
  destination_ = other.destination_;
  stateSizes_ = other.stateSizes_;
  text_ = other.text_;
  return *this;
}

void NineGridSkin::ResetForLoad(const SkinStateSettings& settings) {
  loaded_ = false;
  spareValue_ = 0;
  borderWidth_ = 0;
  for (SkinStateRecord& state : states_) {
    EmptyImage(state);
    ApplySettings(state, settings);
  }
  destination_ = Rect{};
  stateSizes_ = {};
}

int NineGridSkin::Load(std::span<const std::uint8_t> state0, const SkinLoadOptions& options) {
  // Resets first, so a failed load leaves the skin unloaded with every state emptied, and the
  // spare value and border width at 0 rather than their defaults.
  ResetForLoad(options.settings);
  if (state0.empty()) return 0;
  spareValue_ = options.spareValue.value_or(kDefaultSpareValue);
  borderWidth_ = options.borderWidth.value_or(kDefaultBorderWidth);
  stateSizes_[0] = SizeFromDecoded(DecodeState(state0, states_[0]));
  // Only state 0's size is checked; another state whose image decodes to a zero size still loads.
  if (stateSizes_[0].width == 0 || stateSizes_[0].height == 0) return 0;
  for (int state = 1; state < kSkinStateCount; ++state) {
    const std::optional<SkinBytes>& bytes = options.moreStates[std::size_t(state - 1)];
    if (bytes) {
      stateSizes_[state] = SizeFromDecoded(DecodeState(*bytes, states_[state]));
    } else {
      // A state given no bytes copies state 0's whole record, image and slices included, along
      // with its size.
      states_[state] = states_[0];
      stateSizes_[state] = stateSizes_[0];
    }
  }
  loaded_ = true;
  return 1;
}

std::int32_t NineGridSkin::DecodeState(std::span<const std::uint8_t> bytes, SkinStateRecord& state) {
  // Nine empty slices are set first, so a state whose image has no guides still holds nine, all
  // empty.
  state.slices.assign(9, RectF{});
  state.imageBytes.assign(bytes.begin(), bytes.end());
  GdipBitmap bitmap;
  // An empty byte span is not decoded, and CutSkinImage then receives the default-constructed
  // bitmap.
  if (!bytes.empty()) bitmap.CreateFromBytes(bytes);
  const SkinCut cut = CutSkinImage(bitmap);
  state.noGuides = cut.noGuides;
  if (!cut.noGuides) state.slices.assign(cut.slices.begin(), cut.slices.end());
  const std::uint32_t decoded =
      (static_cast<std::uint32_t>(cut.width) & 0xFFFF) | static_cast<std::uint32_t>(cut.height) << 16;
  return static_cast<std::int32_t>(decoded);
}

void NineGridSkin::Update(const SkinUpdate& update) {
  // Zero, a null window and an empty image each mean "not given" and leave the current value.
  if (update.borderWidth != 0) borderWidth_ = update.borderWidth;
  if (update.spareValue != 0) spareValue_ = update.spareValue;
  for (int state = 0; state < kSkinStateCount; ++state) {
    const SkinBytes& bytes = update.images[std::size_t(state)];
    if (!bytes.empty()) stateSizes_[state] = SizeFromDecoded(DecodeState(bytes, states_[state]));
  }
  // The spare rect needs both sides exactly non-zero; the target's sides are instead compared
  // against the tolerance.
  const bool spareGiven = update.spareRect.width != 0 && update.spareRect.height != 0;
  const bool targetGiven =
      std::fabs(update.targetRect.width) > kNonZero && std::fabs(update.targetRect.height) > kNonZero;
  for (SkinStateRecord& state : states_) {
    if (update.mode) state.mode = *update.mode;
    if (update.window != nullptr) state.window = update.window;
    if (update.sizeCallbackIndex != 0) state.sizeCallbackIndex = update.sizeCallbackIndex;
    if (spareGiven) state.spareRect = update.spareRect;
    if (targetGiven) state.targetRect = update.targetRect;
  }
}

SkinSettings NineGridSkin::GetSettings() const {
  SkinSettings settings;
  settings.borderWidth = borderWidth_;
  settings.spareValue = spareValue_;
  for (int state = 0; state < kSkinStateCount; ++state) settings.images[std::size_t(state)] = states_[state].imageBytes;
  // Mode, window, callback index and rects come from state 0 only, so rects set on other states
  // through StateSpareRect or StateTargetSize don't appear here.
  const SkinStateRecord& first = states_[0];
  settings.mode = first.mode;
  settings.window = first.window;
  settings.sizeCallbackIndex = first.sizeCallbackIndex;
  settings.spareRect = first.spareRect;
  settings.targetRect = first.targetRect;
  return settings;
}

// Unlike ResetForLoad, this keeps the per-state mode, window, callback index and rects.
void NineGridSkin::Clear() {
  loaded_ = false;
  spareValue_ = 0;
  borderWidth_ = 0;
  for (SkinStateRecord& state : states_) EmptyImage(state);
  destination_ = Rect{};
  stateSizes_ = {};
}

// Sets loaded without decoding anything; only the values passed replace the current ones.
void NineGridSkin::MarkLoaded(std::optional<std::int32_t> borderWidth, std::optional<std::int32_t> spareValue) {
  loaded_ = true;
  if (borderWidth) borderWidth_ = *borderWidth;
  if (spareValue) spareValue_ = *spareValue;
}

SkinSize NineGridSkin::StateSize(int state) const {
  // An out-of-range state gives a zero size.
  return state >= 0 && state < kSkinStateCount ? stateSizes_[state] : SkinSize{};
}

void NineGridSkin::SetDestination(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  destination_ = {x, y, width, height};
}

void NineGridSkin::SetStateRects(const RectF& spareRect, const RectF& targetRect) {
  for (SkinStateRecord& state : states_) {
    state.spareRect = spareRect;
    state.targetRect = targetRect;
  }
}

RectF NineGridSkin::StateSpareRect(int state, std::optional<RectF> rect) {
  const bool inRange = state >= 0 && state < kSkinStateCount;
  // Writes only for a valid state; the read goes through ClampedState either way.
  if (inRange && rect) states_[state].spareRect = *rect;
  return states_[ClampedState(state)].spareRect;
}

RectF NineGridSkin::StateTargetSize(int state, std::optional<RectF> rect) {
  const bool inRange = state >= 0 && state < kSkinStateCount;
  if (inRange && rect) states_[state].targetRect = *rect;
  return states_[ClampedState(state)].targetRect;
}

std::string NineGridSkin::Text(std::optional<std::string> text) {
  if (text) text_ = std::move(*text);
  return text_;
}

void NineGridSkin::DrawState(int state, GdipDrawing& surface) {
  // Out-of-range states draw nothing.
  if (state >= 0 && state < kSkinStateCount) DrawStateRecord(surface, states_[state]);
}

}  // namespace lumbrix
