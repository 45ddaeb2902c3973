// The text holders the surfaces and paths take: a font family, a font of a
// family, size, style and unit, and a string format (alignment, flags,
// trimming, measurable ranges). Names are ANSI text like every other.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "graphics/GdipObject.h"

namespace lumbrix {

// The platform's font style bits.
enum FontStyleBits : int { FontRegular = 0, FontBold = 1, FontItalic = 2, FontUnderline = 4, FontStrikeout = 8 };

class GdipFontFamily : public GdipObject {
 public:
  // The generic families the platform always has.
  enum Generic : int { SansSerif = 0, Serif = 1, Monospace = 2 };

  GdipFontFamily() = default;
  ~GdipFontFamily() override;

  void SetNative(GdipHandle handle) override;

  bool Delete();
  // A family installed under `name`; FontFamilyNotFound when none is.
  bool Create(std::string_view name);
  // A family of its own, like the generic one.
  bool CreateGeneric(int generic);
  // The copy replaces what `target` holds.
  bool Clone(GdipFontFamily& target) const;
  // The family's name, UTF-16; empty when it cannot be read.
  std::u16string GetName() const;
  bool IsStyleAvailable(int style) const;
  // Design units; 0 when they cannot be read.
  int GetEmHeight(int style) const;
  int GetCellAscent(int style) const;
  int GetCellDescent(int style) const;
  int GetLineSpacing(int style) const;
  bool IsValid() const { return GetHandle() != nullptr; }

  win::GpFontFamily* Family() const { return HandleAs<win::GpFontFamily>(); }
};

class GdipFont : public GdipObject {
 public:
  GdipFont() = default;
  ~GdipFont() override;

  void SetNative(GdipHandle handle) override;

  bool Delete();
  // `style` is FontStyleBits; the unit defaults to points (3).
  bool Create(const GdipFontFamily& family, float emSize, int style = FontRegular, int unit = win::UnitPoint);
  // The family is looked up by its ANSI name first.
  bool CreateFromName(std::string_view familyName, float emSize, int style = FontRegular, int unit = win::UnitPoint);
  bool Clone(GdipFont& target) const;
  // A new family like the font's replaces what `target` holds.
  bool GetFamily(GdipFontFamily& target) const;
  float GetSize() const;
  int GetStyle() const;
  int GetUnit() const;
  // The line spacing in pixels at `dpi` dots per inch.
  float GetHeight(float dpi) const;
  bool IsValid() const { return GetHandle() != nullptr; }

  win::GpFont* Font() const { return HandleAs<win::GpFont>(); }
};

// A range of characters a measure reports on.
struct CharacterRangeRecord {
  int first = 0;
  int length = 0;
};

class GdipStringFormat : public GdipObject {
 public:
  // The platform's string alignments.
  enum Alignment : int { AlignNear = 0, AlignCenter = 1, AlignFar = 2 };

  GdipStringFormat() = default;
  ~GdipStringFormat() override;

  void SetNative(GdipHandle handle) override;

  bool Delete();
  bool Create(int flags = 0, int language = 0);
  // A format of its own, like the generic default or typographic one.
  bool CreateGenericDefault();
  bool CreateGenericTypographic();
  bool Clone(GdipStringFormat& target) const;
  bool SetFlags(int flags);
  int GetFlags() const;
  bool SetAlignment(int alignment);
  int GetAlignment() const;
  bool SetLineAlignment(int alignment);
  int GetLineAlignment() const;
  bool SetTrimming(int trimming);
  int GetTrimming() const;
  bool SetHotkeyPrefix(int prefix);
  int GetHotkeyPrefix() const;
  bool SetMeasurableCharacterRanges(const std::vector<CharacterRangeRecord>& ranges);
  int GetMeasurableCharacterRangeCount() const;
  bool IsValid() const { return GetHandle() != nullptr; }

  win::GpStringFormat* Format() const { return HandleAs<win::GpStringFormat>(); }

 private:
  // Create from a generic format the platform keeps: a copy of it.
  template <auto Generic>
  bool CreateCopyOfGeneric();
};

}  // namespace lumbrix
