// Our headers first: glib's TRUE and FALSE macros must not meet their
// declarations.
#include "platform/gdi/TextLayout.h"
#include "platform/gdi/FontFaces.h"
#include "platform/kernel/CodePage.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cstring>

namespace win::gdi {

namespace {

// This family is added after every requested face, so characters the face lacks still render.
constexpr const char* kFallbackFamily = "WenQuanYi Micro Hei";
// Up to this many laid-out texts stay cached. The least recently used one is dropped past it.
constexpr std::size_t kCachedLayouts = 32;
// A text up to this many bytes is laid out whole when its box also stays
// within kWholeSide pixels each way (cairo's surfaces end at 32767).
constexpr std::size_t kWholeBytes = 2048;
// Text within both limits becomes one piece. Otherwise it is split by line or by run so that no
// mask surface grows too large.
constexpr int kWholeSide = 4096;
// Runs of a long line: about 85 Chinese characters, a few hundred pixels.
constexpr std::size_t kPieceBytes = 256;
// Masks of one text's pieces beyond this are dropped, least recent first.
constexpr std::size_t kMaskBudget = std::size_t(1) << 20;

// The offsets are byte offsets into text, with -1 meaning no underline.
struct Prefixed {
  std::string text;
  int underlineStart = -1;
  int underlineEnd = -1;
};

// The text with "&" prefixes resolved: the underlined character's byte
// range, if any.
Prefixed ResolvePrefixes(const std::string& utf8, bool prefixes) {
  Prefixed out;
  if (!prefixes) {
    out.text = utf8;
    return out;
  }
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] == '&' && i + 1 < utf8.size()) {
      ++i;
      if (utf8[i] != '&' && out.underlineStart < 0) {
        out.underlineStart = int(out.text.size());
        std::size_t length = 1;
        while (i + length < utf8.size() && (static_cast<unsigned char>(utf8[i + length]) & 0xC0) == 0x80) ++length;
        out.underlineEnd = int(out.text.size() + length);
      }
    }
    out.text.push_back(utf8[i]);
  }
  return out;
}

bool ContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Where a run of a long line may end: after a blank or before a character
// of three or more bytes (Chinese), else at any character's start.
std::size_t RunEnd(const std::string& text, std::size_t start, std::size_t end) {
  if (end - start <= kPieceBytes) return end;
  std::size_t limit = start + kPieceBytes;
  while (limit > start && ContinuationByte(text[limit])) --limit;
  // Break points are sought only in the run's second half, so runs stay at least about 128 bytes
  // long.
  for (std::size_t at = limit; at > start + kPieceBytes / 2; --at) {
    if (text[at - 1] == ' ') return at;
    if (static_cast<unsigned char>(text[at]) >= 0xE0) return at;
  }
  return limit > start ? limit : start + 1;
}

class TextEngine {
 public:
  static TextEngine& Get() {
    static auto* engine = new TextEngine();
    return *engine;
  }

  LaidOutText& Find(const LOGFONTA& font, const std::string& ansi, UINT format, int wrapWidth) {
    const std::string key = Key(font, ansi, format, wrapWidth);
    // The search is linear through at most 32 entries. A hit is spliced to the front, which keeps
    // references to list elements valid.
    for (auto it = cache_.begin(); it != cache_.end(); ++it) {
      if (it->key == key) {
        cache_.splice(cache_.begin(), cache_, it);
        return cache_.front();
      }
    }
    cache_.push_front(Build(font, ansi, format, wrapWidth));
    cache_.front().key = key;
    // A reference to the evicted entry would dangle, which is why callers hold TextLock while they
    // use the result.
    if (cache_.size() > kCachedLayouts) cache_.pop_back();
    return cache_.front();
  }

  // The layout of `utf8[start, start + length)` as the piece lays it out.
  PangoLayout* PieceLayout(const LaidOutText& text, const TextPiece& piece) const {
    const int start = int(piece.start), end = int(piece.start + piece.length);
    const int underlineStart = std::max(text.underlineStart, start) - start;
    const int underlineEnd = std::min(text.underlineEnd, end) - start;
    // A piece outside the underline gives start ≥ end and gets no underline.
    const bool underlined = text.underlineStart >= 0 && underlineStart < underlineEnd;
    return MakeLayout(text.font, text.utf8.substr(piece.start, piece.length), underlined ? underlineStart : -1,
                      underlined ? underlineEnd : -1, piece.whole ? text.format : text.format | DT_SINGLELINE,
                      piece.whole ? text.wrapWidth : -1);
  }

 private:
  TextEngine() {
    ShareFontFaces(kFallbackFamily);
    fontMap_ = pango_cairo_font_map_get_default();
    context_ = pango_font_map_create_context(fontMap_);
    // At a resolution of 96, absolute sizes are measured in pixels.
    pango_cairo_context_set_resolution(context_, 96);
    cairo_font_options_t* options = cairo_font_options_create();
    // Grey antialiasing gives the single-channel coverage that Render copies into masks.
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(context_, options);
    cairo_font_options_destroy(options);
  }

  static std::string Key(const LOGFONTA& f, const std::string& text, UINT format, int wrapWidth) {
    // Format bits that only place or clip text are left out of the key, so drawing the same text
    // with different vertical flags reuses one layout.
    const UINT relevant = format & (DT_WORDBREAK | DT_SINGLELINE | DT_NOPREFIX | DT_CENTER | DT_RIGHT | DT_EDITCONTROL);
    return std::to_string(f.lfHeight) + "/" + std::to_string(f.lfWeight) + "/" + std::to_string(f.lfItalic) + "/" +
           std::to_string(f.lfUnderline) + "/" + f.lfFaceName + "/" + std::to_string(relevant) + "/" +
           std::to_string(wrapWidth) + "/" + text;
  }

  PangoFontDescription* Describe(const LOGFONTA& f) const {
    PangoFontDescription* description = pango_font_description_new();
    // The face name is converted from ANSI and read no further than LF_FACESIZE bytes, even if it
    // lacks a terminator.
    const std::string face = Utf8FromAnsi(std::string(f.lfFaceName, strnlen(f.lfFaceName, LF_FACESIZE)));
    pango_font_description_set_family(description,
                                      face.empty() ? kFallbackFamily : (face + "," + kFallbackFamily).c_str());
    // A negative height is the character height, a positive one the cell.
    const double pixels = f.lfHeight < 0 ? -f.lfHeight : f.lfHeight > 0 ? f.lfHeight * 0.8 : 12;
    pango_font_description_set_absolute_size(description, pixels * PANGO_SCALE);
    // Pango weights use the same numbers as GDI's, 400 normal and 700 bold. Weight 0 becomes
    // normal.
    pango_font_description_set_weight(description, PangoWeight(f.lfWeight == 0 ? FW_NORMAL : f.lfWeight));
    pango_font_description_set_style(description, f.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return description;
  }

  PangoLayout* MakeLayout(const LOGFONTA& font, const std::string& utf8, int underlineStart, int underlineEnd,
                          UINT format, int wrapWidth) const {
    PangoLayout* layout = pango_layout_new(context_);
    PangoFontDescription* description = Describe(font);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    pango_layout_set_text(layout, utf8.c_str(), int(utf8.size()));
    // Line breaks inside the text then stay on one line instead of starting new lines.
    if (format & DT_SINGLELINE) pango_layout_set_single_paragraph_mode(layout, TRUE);
    if (wrapWidth >= 0) {
      // A wrap width of 0 is treated as 1 pixel. Alignment is set only for wrapped text; DrawTextA
      // offsets unwrapped text itself.
      pango_layout_set_width(layout, std::max(1, wrapWidth) * PANGO_SCALE);
      // DT_EDITCONTROL also allows breaks inside words too long for the width.
      pango_layout_set_wrap(layout, (format & DT_EDITCONTROL) ? PANGO_WRAP_WORD_CHAR : PANGO_WRAP_WORD);
      if (format & DT_CENTER) pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
      else if (format & DT_RIGHT) pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT);
    }
    PangoAttrList* attributes = pango_attr_list_new();
    if (font.lfUnderline) pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (underlineStart >= 0) {
      PangoAttribute* underline = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
      underline->start_index = guint(underlineStart);
      underline->end_index = guint(underlineEnd);
      pango_attr_list_insert(attributes, underline);
    }
    // The layout keeps its own reference to the attribute list, so this reference can be dropped.
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
    return layout;
  }

  LaidOutText Build(const LOGFONTA& font, const std::string& ansi, UINT format, int wrapWidth) {
    const Prefixed prefixed = ResolvePrefixes(Utf8FromAnsi(ansi), !(format & DT_NOPREFIX));
    LaidOutText out;
    out.utf8 = prefixed.text;
    out.underlineStart = prefixed.underlineStart;
    out.underlineEnd = prefixed.underlineEnd;
    out.font = font;
    out.format = format;
    out.wrapWidth = wrapWidth;
    // Three strategies are tried in order: the whole text, when it is at most 2048 bytes and its
    // box fits; then one piece per wrapped line; then runs. LayOutWrappedLines always succeeds, so
    // runs are used only for unwrapped text.
    if (!(out.utf8.size() <= kWholeBytes && LayOutWhole(out)) && !(wrapWidth >= 0 && LayOutWrappedLines(out)))
      LayOutRuns(out);
    if (out.utf8.empty()) out.width = 0;
    // There is one mask slot per piece. PieceMask fills the slots on demand.
    out.masks.resize(out.pieces.size());
    return out;
  }

  // The whole text as one piece, when its box stays small enough.
  bool LayOutWhole(LaidOutText& out) const {
    PangoLayout* layout =
        MakeLayout(out.font, out.utf8, out.underlineStart, out.underlineEnd, out.format, out.wrapWidth);
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    g_object_unref(layout);
    // A box that is too tall or too wide is dropped here, and the caller falls through to the next
    // strategy.
    if (logical.width > kWholeSide || logical.height > kWholeSide) return false;
    out.width = logical.width;
    out.height = logical.height;
    out.offsetX = logical.x;
    out.pieces.push_back(TextPiece{0, out.utf8.size(), 0, 0, logical.width, logical.height, true});
    return true;
  }

  // A wrapped text: one piece a line, placed as the whole layout places it.
  bool LayOutWrappedLines(LaidOutText& out) const {
    PangoLayout* layout =
        MakeLayout(out.font, out.utf8, out.underlineStart, out.underlineEnd, out.format, out.wrapWidth);
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    out.width = logical.width;
    out.height = logical.height;
    out.offsetX = logical.x;
    PangoLayoutIter* line = pango_layout_get_iter(layout);
    do {
      PangoRectangle box;
      pango_layout_iter_get_line_extents(line, nullptr, &box);
      pango_extents_to_pixels(&box, nullptr);
      const PangoLayoutLine* l = pango_layout_iter_get_line_readonly(line);
      // Line boxes are made relative to the logical box's origin, matching the origin that
      // DrawTextA uses for the whole text.
      out.pieces.push_back(TextPiece{std::size_t(l->start_index), std::size_t(l->length), box.x - logical.x,
                                     box.y - logical.y, box.width, box.height, false});
    } while (pango_layout_iter_next_line(line));
    pango_layout_iter_free(line);
    g_object_unref(layout);
    return true;
  }

  // An unwrapped long text: its lines, each cut into runs laid out one by
  // one and put end to end, so no coordinate grows past what Pango counts.
  void LayOutRuns(LaidOutText& out) const {
    const std::string& text = out.utf8;
    int y = 0;
    std::size_t lineStart = 0;
    while (true) {
      // With DT_SINGLELINE the text is treated as one line, including any line breaks inside it.
      std::size_t lineEnd = (out.format & DT_SINGLELINE) ? text.size() : text.find_first_of("\r\n", lineStart);
      if (lineEnd == std::string::npos) lineEnd = text.size();
      y += LayOutLine(out, lineStart, lineEnd, y);
      if (lineEnd == text.size()) break;
      // "\r\n" counts as one break, and a lone "\r" or "\n" counts as one break too.
      lineStart = lineEnd + (text.compare(lineEnd, 2, "\r\n") == 0 ? 2 : 1);
    }
    out.height = y;
  }

  // Returns the line's height.
  int LayOutLine(LaidOutText& out, std::size_t start, std::size_t end, int y) const {
    int x = 0, height = 0;
    const std::size_t firstPiece = out.pieces.size();
    do {
      const std::size_t runEnd = RunEnd(out.utf8, start, end);
      // Each run starts where the previous one ended in x, so a line's runs sit end to end.
      TextPiece piece{start, runEnd - start, x, y, 0, 0, false};
      PangoLayout* layout = PieceLayout(out, piece);
      PangoRectangle logical;
      pango_layout_get_pixel_extents(layout, nullptr, &logical);
      g_object_unref(layout);
      piece.width = logical.width;
      piece.height = logical.height;
      out.pieces.push_back(piece);
      x += logical.width;
      height = std::max(height, logical.height);
      start = runEnd;
    } while (start < end);
    // Giving every run in a line the line's height keeps the rows that PiecesMeeting relies on:
    // equal y and equal height within a row.
    for (std::size_t i = firstPiece; i < out.pieces.size(); ++i) out.pieces[i].height = height;
    // The text width is that of the widest line.
    out.width = std::max(out.width, x);
    return height;
  }

  PangoFontMap* fontMap_ = nullptr;
  PangoContext* context_ = nullptr;
  std::list<LaidOutText> cache_;
};

// If the A8 surface cannot be made, the mask is returned empty. The layout is shifted by its
// logical offset so that the logical box starts at (0, 0).
Coverage Render(const LaidOutText& text, const TextPiece& piece) {
  Coverage mask;
  if (piece.width <= 0 || piece.height <= 0 || piece.length == 0) return mask;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, piece.width, piece.height);
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    PangoLayout* layout = TextEngine::Get().PieceLayout(text, piece);
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    cairo_t* cr = cairo_create(surface);
    cairo_move_to(cr, -logical.x, -logical.y);
    pango_cairo_show_layout(cr, layout);
    cairo_destroy(cr);
    g_object_unref(layout);
    cairo_surface_flush(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    mask.width = piece.width;
    mask.height = piece.height;
    mask.alpha.resize(std::size_t(mask.width) * std::size_t(mask.height));
    // Rows are copied without cairo's stride padding, so the mask is packed at width bytes per
    // row.
    for (int y = 0; y < mask.height; ++y)
      std::memcpy(&mask.alpha[std::size_t(y) * std::size_t(mask.width)], data + std::size_t(y) * std::size_t(stride),
                  std::size_t(mask.width));
  }
  cairo_surface_destroy(surface);
  return mask;
}

// This mutex guards the engine, its cache and every text's masks and drawn list.
std::mutex textMutex;

}  // namespace

std::unique_lock<std::mutex> TextLock() { return std::unique_lock(textMutex); }

LaidOutText& LayOutText(const LOGFONTA& font, const std::string& ansi, UINT format, int wrapWidth) {
  return TextEngine::Get().Find(font, ansi, format, wrapWidth);
}

// Masks are kept in least-recently-drawn order. A hit moves to the front. A miss renders the mask,
// adds its bytes, and then drops the oldest masks until the total is within 1 MiB.
const Coverage& PieceMask(LaidOutText& text, std::size_t index) {
  Coverage& mask = text.masks[index];
  auto drawn = std::find(text.drawnLru.begin(), text.drawnLru.end(), index);
  if (drawn != text.drawnLru.end()) {
    text.drawnLru.splice(text.drawnLru.begin(), text.drawnLru, drawn);
    return mask;
  }
  // The returned reference is stable, because the masks vector is never resized after Build.
  mask = Render(text, text.pieces[index]);
  text.maskBytes += mask.alpha.size();
  text.drawnLru.push_front(index);
  // The piece just made stays even when it alone is over the budget.
  while (text.maskBytes > kMaskBudget && text.drawnLru.size() > 1) {
    Coverage& old = text.masks[text.drawnLru.back()];
    text.maskBytes -= old.alpha.size();
    old = Coverage{};
    text.drawnLru.pop_back();
  }
  return mask;
}

// The search needs pieces sorted by row and then by x. It finds the first row that reaches below
// top, then walks rows that start above bottom.
std::vector<std::size_t> PiecesMeeting(const LaidOutText& text, int left, int top, int right, int bottom) {
  std::vector<std::size_t> found;
  const auto& pieces = text.pieces;
  // Pieces run row by row (rising y), left to right within a row.
  auto row =
      std::partition_point(pieces.begin(), pieces.end(), [top](const TextPiece& p) { return p.y + p.height <= top; });
  while (row != pieces.end() && row->y < bottom) {
    const int rowY = row->y;
    // A row ends at the first piece with a different y.
    const auto rowEnd = std::partition_point(row, pieces.end(), [rowY](const TextPiece& p) { return p.y == rowY; });
    // Within a row, this skips the pieces that end at or before left.
    auto piece = std::partition_point(row, rowEnd, [left](const TextPiece& p) { return p.x + p.width <= left; });
    for (; piece != rowEnd && piece->x < right; ++piece)
      if (piece->y + piece->height > top) found.push_back(std::size_t(piece - pieces.begin()));
    row = rowEnd;
  }
  return found;
}

}  // namespace win::gdi
