// Laid-out texts for DrawTextA, kept as pieces. A short text is one piece,
// laid out whole; a long one is cut (into lines, and long lines into runs of
// characters) so that no piece needs more pixels than a drawing surface may
// have, measuring never overflows, and a draw renders only the pieces it
// shows. A piece's pixels are a coverage mask made at its first draw and
// kept within a fixed budget. Internal to platform/gdi.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"

namespace win::gdi {

// One byte of ink a pixel, `width` bytes a row.
struct Coverage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> alpha;
};

struct TextPiece {
  std::size_t start = 0;  // bytes of the laid-out UTF-8 text
  std::size_t length = 0;
  int x = 0;  // its logical box, inside the text's logical box
  int y = 0;
  int width = 0;
  int height = 0;
  bool whole = false;  // laid out with the text's own wrap and alignment
};

struct LaidOutText {
  std::string key;
  std::string utf8;  // "&" prefixes resolved
  int underlineStart = -1;
  int underlineEnd = -1;
  LOGFONTA font{};
  UINT format = 0;
  int wrapWidth = -1;
  int width = 0;  // logical size
  int height = 0;
  int offsetX = 0;                  // where the logical box starts inside the wrap width
  std::vector<TextPiece> pieces;    // by rows, left to right
  std::vector<Coverage> masks;      // per piece; empty until drawn
  std::list<std::size_t> drawnLru;  // pieces with a mask, most recent first
  std::size_t maskBytes = 0;
};

// Lays out `ansi` (code page 936) in `font`, or finds it laid out already.
// wrapWidth < 0: no wrapping. Callers hold TextLock().
LaidOutText& LayOutText(const LOGFONTA& font, const std::string& ansi, UINT format, int wrapWidth);

// The mask of piece `index`, made now when it has none.
const Coverage& PieceMask(LaidOutText& text, std::size_t index);

// The indices of the pieces whose boxes meet the box (left, top, right,
// bottom), in text coordinates; rows and columns are found by halving.
std::vector<std::size_t> PiecesMeeting(const LaidOutText& text, int left, int top, int right, int bottom);

std::unique_lock<std::mutex> TextLock();

}  // namespace win::gdi
