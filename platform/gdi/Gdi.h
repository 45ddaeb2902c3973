// GDI: device contexts, bitmaps, brushes, pens, fonts and regions, on cairo
// and Pango. Every bitmap is premultiplied 32-bit BGRA, top-down. GDI
// primitives write their colour with alpha 0, as GDI does on 32-bit
// surfaces; BitBlt copies all four bytes.
#pragma once

#include "platform/kernel/Types.h"

namespace win {

LUMBRIX_DECLARE_HANDLE(HDC);
LUMBRIX_DECLARE_HANDLE(HBITMAP);
LUMBRIX_DECLARE_HANDLE(HBRUSH);
LUMBRIX_DECLARE_HANDLE(HPEN);
LUMBRIX_DECLARE_HANDLE(HFONT);
LUMBRIX_DECLARE_HANDLE(HRGN);
using HGDIOBJ = void*;
using COLORREF = DWORD;

// Red goes in the low byte and blue in the third byte. For example, RGB(0, 120, 215) gives
// 0x00D77800, and GetRValue, GetGValue and GetBValue take those bytes back out.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) { return COLORREF(r) | COLORREF(g) << 8 | COLORREF(b) << 16; }
constexpr BYTE GetRValue(COLORREF c) { return BYTE(c); }
constexpr BYTE GetGValue(COLORREF c) { return BYTE(c >> 8); }
constexpr BYTE GetBValue(COLORREF c) { return BYTE(c >> 16); }
// All four bytes are set, so it never equals a value built by RGB(), whose top byte is always
// zero.
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;

struct POINT {
  LONG x;
  LONG y;
};
struct SIZE {
  LONG cx;
  LONG cy;
};
// Right and bottom are exclusive. RectsOfRegion builds them as x + width and y + height, so a
// 10-pixel-wide box at x 5 has right 15.
struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
  // The defaulted comparison checks the four edges in declaration order.
  friend bool operator==(const RECT&, const RECT&) = default;
};

// Bitmaps and DIB sections.
struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
};
struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;  // negative: top-down
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
struct RGBQUAD {
  BYTE rgbBlue, rgbGreen, rgbRed, rgbReserved;
};
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};
inline constexpr DWORD BI_RGB = 0;
inline constexpr UINT DIB_RGB_COLORS = 0;

// Fonts.
inline constexpr int LF_FACESIZE = 32;
// Text layout reads only the height, weight, italic and underline flags and the face name. Width,
// escapement, charset and the precision bytes do not change how text is drawn.
struct LOGFONTA {
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  // CreateFontIndirectA overwrites the last byte with a terminator, so at most 31 characters of
  // the name are kept.
  char lfFaceName[LF_FACESIZE];
};
inline constexpr LONG FW_NORMAL = 400;
inline constexpr LONG FW_BOLD = 700;
// This is the charset given to both stock fonts.
inline constexpr BYTE GB2312_CHARSET = 134;

// GetObjectA reports lbStyle 1 for a hollow brush and 0 otherwise, with lbHatch always 0.
struct LOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  ULONG_PTR lbHatch;
};

// Stock objects.
inline constexpr int WHITE_BRUSH = 0;
// Stock indexes address a 20-entry table. Indexes with no constant here, such as 9 to 12, return
// null from GetStockObject.
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
// This is an alias, so it yields the same handle as NULL_BRUSH.
inline constexpr int HOLLOW_BRUSH = NULL_BRUSH;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
inline constexpr int SYSTEM_FONT = 13;
inline constexpr int DEFAULT_GUI_FONT = 17;
// These are separate objects from WHITE_BRUSH and BLACK_PEN, even though they share the same
// colours.
inline constexpr int DC_BRUSH = 18;
inline constexpr int DC_PEN = 19;

inline constexpr int PS_SOLID = 0;
inline constexpr int PS_NULL = 5;

// System colours (classic scheme).
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWTEXT = 8;
// GetSysColor returns fixed colours for the indexes listed here and 0 for any other index.
// GetSysColorBrush accepts indexes 0 to 31.
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_GRAYTEXT = 17;
inline constexpr int COLOR_BTNTEXT = 18;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_ACTIVECAPTION = 2;
inline constexpr int COLOR_CAPTIONTEXT = 9;
inline constexpr int COLOR_3DFACE = COLOR_BTNFACE;
inline constexpr int COLOR_INFOTEXT = 23;
inline constexpr int COLOR_INFOBK = 24;
inline constexpr int COLOR_BTNHIGHLIGHT = 20;
inline constexpr int COLOR_3DDKSHADOW = 21;

// Background modes and raster operations.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;
// These are the raster-operation codes taken by the rop parameter of BitBlt and StretchBlt.
inline constexpr DWORD SRCCOPY = 0x00CC0020;
inline constexpr DWORD SRCPAINT = 0x00EE0086;
inline constexpr DWORD SRCAND = 0x008800C6;
inline constexpr DWORD BLACKNESS = 0x00000042;
inline constexpr DWORD WHITENESS = 0x00FF0062;
inline constexpr DWORD CAPTUREBLT = 0x40000000;
inline constexpr DWORD NOMIRRORBITMAP = 0x80000000;

// AlphaBlend.
struct BLENDFUNCTION {
  BYTE BlendOp;
  BYTE BlendFlags;
  BYTE SourceConstantAlpha;
  BYTE AlphaFormat;
};
inline constexpr BYTE AC_SRC_OVER = 0;
// This flag marks the source as carrying per-pixel alpha, as opposed to only SourceConstantAlpha.
inline constexpr BYTE AC_SRC_ALPHA = 1;

// DrawText.
inline constexpr UINT DT_TOP = 0x0;
inline constexpr UINT DT_LEFT = 0x0;
inline constexpr UINT DT_CENTER = 0x1;
inline constexpr UINT DT_RIGHT = 0x2;
inline constexpr UINT DT_VCENTER = 0x4;
inline constexpr UINT DT_BOTTOM = 0x8;
// DT_WORDBREAK wraps only when DT_SINGLELINE is absent. The layout cache keys on these bits, on
// DT_NOPREFIX and DT_EDITCONTROL, and on the alignment bits. The vertical-placement, clip and
// measure flags do not change a layout.
inline constexpr UINT DT_WORDBREAK = 0x10;
inline constexpr UINT DT_SINGLELINE = 0x20;
inline constexpr UINT DT_EXPANDTABS = 0x40;
// With DT_NOCLIP, drawing is limited only by the DC clip and the bitmap, not by the given
// rectangle.
inline constexpr UINT DT_NOCLIP = 0x100;
// With DT_CALCRECT, DrawTextA only sets the rectangle's right and bottom edges and draws nothing.
inline constexpr UINT DT_CALCRECT = 0x400;
inline constexpr UINT DT_NOPREFIX = 0x800;
inline constexpr UINT DT_EDITCONTROL = 0x2000;
inline constexpr UINT DT_END_ELLIPSIS = 0x8000;

// Regions.
inline constexpr int ERROR = 0;
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;
inline constexpr int COMPLEXREGION = 3;
inline constexpr int RGN_AND = 1;
inline constexpr int RGN_OR = 2;
inline constexpr int RGN_XOR = 3;
inline constexpr int RGN_DIFF = 4;
// With RGN_COPY the second source may be null or stale. Only the first source is read.
inline constexpr int RGN_COPY = 5;

inline constexpr int OBJ_PEN = 1;
inline constexpr int OBJ_BRUSH = 2;
inline constexpr int OBJ_DC = 3;
inline constexpr int OBJ_FONT = 6;
inline constexpr int OBJ_BITMAP = 7;
inline constexpr int OBJ_REGION = 8;
// GetObjectType returns this for memory DCs, and OBJ_DC for window and screen DCs.
inline constexpr int OBJ_MEMDC = 10;

// Device contexts.
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
// With a null buffer this returns the record size. With a buffer smaller than the record it
// returns 0 and copies nothing. Only bitmaps, fonts and brushes have records.
int GetObjectA(HGDIOBJ object, int size, LPVOID buffer);
DWORD GetObjectType(HGDIOBJ object);
HGDIOBJ GetStockObject(int index);
HGDIOBJ GetCurrentObject(HDC dc, UINT type);
HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
HFONT CreateFontIndirectA(const LOGFONTA* font);
// Unlisted indexes give 0, which is black.
DWORD GetSysColor(int index);
HBRUSH GetSysColorBrush(int index);

// Attributes.
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);

// Drawing.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
// This returns the laid-out text height, even when nothing is drawn because the DC has no bitmap.
int DrawTextA(HDC dc, LPCSTR text, int length, RECT* rect, UINT format);
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, SIZE* size);
BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop);
BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth, int srcHeight,
                DWORD rop);
BOOL GdiAlphaBlend(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                   int srcHeight, BLENDFUNCTION blend);
BOOL AlphaBlend(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth, int srcHeight,
                BLENDFUNCTION blend);
BOOL GdiTransparentBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                       int srcHeight, UINT transparent);
BOOL TransparentBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                    int srcHeight, UINT transparent);
COLORREF GetPixel(HDC dc, int x, int y);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);

// Regions and clipping.
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
int CombineRgn(HRGN dst, HRGN src1, HRGN src2, int mode);
int GetRgnBox(HRGN region, RECT* rect);
BOOL PtInRegion(HRGN region, int x, int y);
int SelectClipRgn(HDC dc, HRGN region);
int ExtSelectClipRgn(HDC dc, HRGN region, int mode);
int GetClipBox(HDC dc, RECT* rect);
int GetClipRgn(HDC dc, HRGN region);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);

// The screen: a DC of no window reads the virtual screen, composed of the
// windows shown on it.
HWND WindowFromDC(HDC dc);

// Rectangles.
BOOL SetRect(RECT* rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(RECT* rect);
BOOL IsRectEmpty(const RECT* rect);
BOOL PtInRect(const RECT* rect, POINT point);
BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b);
BOOL OffsetRect(RECT* rect, int dx, int dy);
BOOL InflateRect(RECT* rect, int dx, int dy);

}  // namespace win
