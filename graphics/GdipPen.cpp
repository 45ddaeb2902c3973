/*
 * Wraps one native pen: creating, cloning and freeing it, and reading or setting its width, unit,
 * caps, join, miter limit, alignment, transform, colour, brush fill, dash pattern and compound
 * array. Setters hand the platform's status to RecordStatus and return its verdict, while
 * single-value getters pass the status and the value read to ReadOrZero. Calls that yield another
 * native object (Clone, the custom caps, the brush fill) give it to the target wrapper through
 * ReplaceWith. The list getters read a count first and then that many values through ReadList.
 * Create and CreateFromBrush release any pen already held before asking for a new one.
 */
#include "graphics/GdipPen.h"

#include "graphics/GdipReads.h"

namespace lumbrix {

namespace {

// These casts turn caller ints into platform enums without range checks, so the platform judges
// each value.
win::GpMatrixOrder Order(int order) { return static_cast<win::GpMatrixOrder>(order); }
win::GpLineCap Cap(int cap) { return static_cast<win::GpLineCap>(cap); }
win::GpDashCap DashCap(int cap) { return static_cast<win::GpDashCap>(cap); }

// The count, then the list rebuilt with that many zeros and filled; a count
// that cannot be read gives 0 and leaves the list as it was.
template <typename Count, typename Fill>
int ReadList(std::vector<float>& list, Count count, Fill fill) {
  // With a count of 4 and a failed fill, the list ends as four zeros and 4 is still returned.
  win::INT size = 0;
  if (!RecordStatus(count(&size))) return 0;
  // A negative count gives an empty list.
  list.assign(std::size_t(size < 0 ? 0 : size), 0.0f);
  // The fill runs only for a positive count; on failure the list is reset to zeros so values the
  // platform may have partly written are not handed back.
  if (size > 0 && !RecordStatus(fill(list.data(), size))) list.assign(std::size_t(size), 0.0f);
  return size;
}

}  // namespace

// Releasing in the destructor ties the native pen's lifetime to the wrapper.
GdipPen::~GdipPen() { Delete(); }

// SetNativeReleasing is given GdipDeletePen as the release function for the native pen type.
void GdipPen::SetNative(GdipHandle handle) { SetNativeReleasing<win::GpPen, win::GdipDeletePen>(handle); }

bool GdipPen::Delete() { return DeleteNative<win::GpPen, win::GdipDeletePen>(); }

bool GdipPen::Create(win::ARGB color, float width, int unit) {
  // The held pen is released before the new one is requested, so even a failed create does not
  // leave the old pen in place.
  Delete();
  win::GpPen* made = nullptr;
  const win::GpStatus status = win::GdipCreatePen1(color, width, static_cast<win::GpUnit>(unit), &made);
  return AttachCreated(status, made);
}

bool GdipPen::CreateFromBrush(const GdipBrush& brush, float width, int unit) {
  Delete();
  win::GpPen* made = nullptr;
  // The new pen is made from the native brush that `brush` holds.
  const win::GpStatus status = win::GdipCreatePen2(brush.Brush(), width, static_cast<win::GpUnit>(unit), &made);
  return AttachCreated(status, made);
}

bool GdipPen::Clone(GdipPen& target) const {
  win::GpPen* made = nullptr;
  // ReplaceWith receives the status and the new native pen and gives the copy to `target`.
  const win::GpStatus status = win::GdipClonePen(Pen(), &made);
  return ReplaceWith(target, status, made);
}

float GdipPen::GetWidth() const {
  float width = 0;
  return ReadOrZero(win::GdipGetPenWidth(Pen(), &width), width);
}

bool GdipPen::SetWidth(float width) { return RecordStatus(win::GdipSetPenWidth(Pen(), width)); }

int GdipPen::GetUnit() const {
  win::GpUnit unit = win::UnitWorld;
  return ReadOrZero(win::GdipGetPenUnit(Pen(), &unit), unit);
}

// The unit arrives as a double and is truncated to int before the enum cast: 2.9 becomes 2.
bool GdipPen::SetUnit(double unit) {
  return RecordStatus(win::GdipSetPenUnit(Pen(), static_cast<win::GpUnit>(static_cast<int>(unit))));
}

bool GdipPen::SetLineCap(int startCap, int endCap, int dashCap) {
  // The start and end caps share the line-cap conversion, and the dash cap uses its own enum.
  return RecordStatus(win::GdipSetPenLineCap197819(Pen(), Cap(startCap), Cap(endCap), DashCap(dashCap)));
}

bool GdipPen::SetStartCap(int cap) { return RecordStatus(win::GdipSetPenStartCap(Pen(), Cap(cap))); }

bool GdipPen::SetEndCap(int cap) { return RecordStatus(win::GdipSetPenEndCap(Pen(), Cap(cap))); }

bool GdipPen::SetDashCap(int cap) { return RecordStatus(win::GdipSetPenDashCap197819(Pen(), DashCap(cap))); }

int GdipPen::GetStartCap() const {
  win::GpLineCap cap = win::LineCapFlat;
  return ReadOrZero(win::GdipGetPenStartCap(Pen(), &cap), cap);
}

int GdipPen::GetEndCap() const {
  win::GpLineCap cap = win::LineCapFlat;
  return ReadOrZero(win::GdipGetPenEndCap(Pen(), &cap), cap);
}

int GdipPen::GetDashCap() const {
  win::GpDashCap cap = win::DashCapFlat;
  return ReadOrZero(win::GdipGetPenDashCap197819(Pen(), &cap), cap);
}

bool GdipPen::SetLineJoin(int join) {
  return RecordStatus(win::GdipSetPenLineJoin(Pen(), static_cast<win::GpLineJoin>(join)));
}

int GdipPen::GetLineJoin() const {
  win::GpLineJoin join = win::LineJoinMiter;
  return ReadOrZero(win::GdipGetPenLineJoin(Pen(), &join), join);
}

bool GdipPen::SetCustomStartCap(const GdipCustomLineCap& cap) {
  return RecordStatus(win::GdipSetPenCustomStartCap(Pen(), cap.Cap()));
}

bool GdipPen::GetCustomStartCap(GdipCustomLineCap& target) const {
  win::GpCustomLineCap* made = nullptr;
  const win::GpStatus status = win::GdipGetPenCustomStartCap(Pen(), &made);
  return ReplaceWith(target, status, made);
}

bool GdipPen::SetCustomEndCap(const GdipCustomLineCap& cap) {
  return RecordStatus(win::GdipSetPenCustomEndCap(Pen(), cap.Cap()));
}

bool GdipPen::GetCustomEndCap(GdipCustomLineCap& target) const {
  win::GpCustomLineCap* made = nullptr;
  const win::GpStatus status = win::GdipGetPenCustomEndCap(Pen(), &made);
  return ReplaceWith(target, status, made);
}

bool GdipPen::SetMiterLimit(float limit) { return RecordStatus(win::GdipSetPenMiterLimit(Pen(), limit)); }

float GdipPen::GetMiterLimit() const {
  float limit = 0;
  return ReadOrZero(win::GdipGetPenMiterLimit(Pen(), &limit), limit);
}

bool GdipPen::SetMode(int alignment) {
  return RecordStatus(win::GdipSetPenMode(Pen(), static_cast<win::GpPenAlignment>(alignment)));
}

int GdipPen::GetMode() const {
  win::GpPenAlignment alignment = win::PenAlignmentCenter;
  return ReadOrZero(win::GdipGetPenMode(Pen(), &alignment), alignment);
}

bool GdipPen::SetTransform(const GdipMatrix& matrix) {
  return RecordStatus(win::GdipSetPenTransform(Pen(), matrix.Matrix()));
}

bool GdipPen::GetTransform(GdipMatrix& target) const {
  // ReadTransformInto supplies the native matrix that the lambda asks the platform to fill with
  // the pen's transform.
  return ReadTransformInto(target, [this](win::GpMatrix* matrix) { return win::GdipGetPenTransform(Pen(), matrix); });
}

bool GdipPen::ResetTransform() { return RecordStatus(win::GdipResetPenTransform(Pen())); }

bool GdipPen::MultiplyTransform(const GdipMatrix& matrix, int order) {
  return RecordStatus(win::GdipMultiplyPenTransform(Pen(), matrix.Matrix(), Order(order)));
}

bool GdipPen::RotateTransform(float angle, int order) {
  return RecordStatus(win::GdipRotatePenTransform(Pen(), angle, Order(order)));
}

bool GdipPen::RotateTransformAt(float angle, PointF centre, int order) {
  // TransformAboutPoint is given the centre, the order, a translate callback and a rotate
  // callback; each callback takes the order it should use, so the helper decides how the steps are
  // arranged around the centre.
  return TransformAboutPoint(
      centre, order,
      [this](float dx, float dy, int o) { return win::GdipTranslatePenTransform(Pen(), dx, dy, Order(o)); },
      [this, angle](int o) { return win::GdipRotatePenTransform(Pen(), angle, Order(o)); });
}

bool GdipPen::ScaleTransform(float sx, float sy, int order) {
  return RecordStatus(win::GdipScalePenTransform(Pen(), sx, sy, Order(order)));
}

bool GdipPen::ScaleTransformAt(float sx, float sy, PointF centre, int order) {
  // Same pattern as RotateTransformAt, with both scale factors captured by value for the scale
  // callback.
  return TransformAboutPoint(
      centre, order,
      [this](float dx, float dy, int o) { return win::GdipTranslatePenTransform(Pen(), dx, dy, Order(o)); },
      [this, sx, sy](int o) { return win::GdipScalePenTransform(Pen(), sx, sy, Order(o)); });
}

bool GdipPen::TranslateTransform(float dx, float dy, int order) {
  return RecordStatus(win::GdipTranslatePenTransform(Pen(), dx, dy, Order(order)));
}

win::ARGB GdipPen::GetColor() const {
  win::ARGB color = 0;
  return ReadOrZero(win::GdipGetPenColor(Pen(), &color), color);
}

bool GdipPen::SetColor(win::ARGB color) { return RecordStatus(win::GdipSetPenColor(Pen(), color)); }

bool GdipPen::SetBrushFill(const GdipBrush& brush) {
  return RecordStatus(win::GdipSetPenBrushFill(Pen(), brush.Brush()));
}

bool GdipPen::GetBrushFill(GdipBrush& target) const {
  win::GpBrush* made = nullptr;
  const win::GpStatus status = win::GdipGetPenBrushFill(Pen(), &made);
  return ReplaceWith(target, status, made);
}

int GdipPen::GetFillType() const {
  win::GpPenType type = win::PenTypeSolidColor;
  return ReadOrZero(win::GdipGetPenFillType(Pen(), &type), type);
}

bool GdipPen::SetDashStyle(int style) {
  return RecordStatus(win::GdipSetPenDashStyle(Pen(), static_cast<win::GpDashStyle>(style)));
}

int GdipPen::GetDashStyle() const {
  win::GpDashStyle style = win::DashStyleSolid;
  return ReadOrZero(win::GdipGetPenDashStyle(Pen(), &style), style);
}

float GdipPen::GetDashOffset() const {
  float offset = 0;
  return ReadOrZero(win::GdipGetPenDashOffset(Pen(), &offset), offset);
}

bool GdipPen::SetDashOffset(float offset) { return RecordStatus(win::GdipSetPenDashOffset(Pen(), offset)); }

int GdipPen::GetDashArray(std::vector<float>& dashes) const {
  // The dash count is read first, then the array of that many values, both through ReadList.
  return ReadList(
      dashes, [this](win::INT* count) { return win::GdipGetPenDashCount(Pen(), count); },
      [this](float* values, win::INT count) { return win::GdipGetPenDashArray(Pen(), values, count); });
}

bool GdipPen::SetDashArray(const std::vector<float>& dashes) {
  // The vector's size is passed as the count, so the whole vector becomes the new dash pattern.
  return RecordStatus(win::GdipSetPenDashArray(Pen(), dashes.data(), win::INT(dashes.size())));
}

bool GdipPen::SetCompoundArray(const std::vector<float>& compound) {
  return RecordStatus(win::GdipSetPenCompoundArray(Pen(), compound.data(), win::INT(compound.size())));
}

int GdipPen::GetCompoundArray(std::vector<float>& compound) const {
  // Same two steps as GetDashArray, using the compound count and the compound array.
  return ReadList(
      compound, [this](win::INT* count) { return win::GdipGetPenCompoundCount(Pen(), count); },
      [this](float* values, win::INT count) { return win::GdipGetPenCompoundArray(Pen(), values, count); });
}

}  // namespace lumbrix
