// The window system: classes, windows, messages, timers, painting, input,
// layered windows, the message box, shell open and icon resources.
// Behaves as Windows documents for the cases the program uses; everything
// runs on the thread that creates the windows.
#pragma once

#include <string>

#include "platform/gdi/Gdi.h"

namespace win {

// Distinct handle types. HCURSOR below is the same type as HICON, so a cursor handle passes
// wherever an icon handle is taken, and back.
LUMBRIX_DECLARE_HANDLE(HICON);
LUMBRIX_DECLARE_HANDLE(HMENU);
using HCURSOR = HICON;
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using ATOM = WORD;
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

// These take the low and high 16 bits of a word-packed value, the way WPARAM and LPARAM carry two
// numbers.
constexpr WORD LOWORD(ULONG_PTR v) { return WORD(v & 0xFFFF); }
constexpr WORD HIWORD(ULONG_PTR v) { return WORD((v >> 16) & 0xFFFF); }
// Each half is cut to 16 bits before packing, so negative values survive. MAKELPARAM(-1, 5) is
// 0x0005FFFF.
constexpr LPARAM MAKELPARAM(int low, int high) { return LPARAM(DWORD(WORD(low)) | DWORD(WORD(high)) << 16); }
// These go through short, unlike LOWORD, so negative coordinates come back negative: 0x0005FFFF
// gives x -1 and y 5.
constexpr int GET_X_LPARAM(LPARAM l) { return short(LOWORD(ULONG_PTR(l))); }
constexpr int GET_Y_LPARAM(LPARAM l) { return short(HIWORD(ULONG_PTR(l))); }
// An id travels in the pointer value itself. IS_INTRESOURCE tells it from a string by its bits
// above the low 16 being zero, so ids run 0 to 65535 and no string pointer may have a value below
// 0x10000.
inline LPCSTR MAKEINTRESOURCEA(WORD id) { return reinterpret_cast<LPCSTR>(ULONG_PTR(id)); }
inline bool IS_INTRESOURCE(LPCSTR name) { return (ULONG_PTR(name) >> 16) == 0; }

// Messages.
inline constexpr UINT WM_NULL = 0x0000, WM_CREATE = 0x0001, WM_DESTROY = 0x0002, WM_MOVE = 0x0003, WM_SIZE = 0x0005,
                      WM_ACTIVATE = 0x0006, WM_SETFOCUS = 0x0007, WM_KILLFOCUS = 0x0008, WM_ENABLE = 0x000A,
                      WM_SETTEXT = 0x000C, WM_GETTEXT = 0x000D, WM_GETTEXTLENGTH = 0x000E, WM_PAINT = 0x000F,
                      WM_CLOSE = 0x0010, WM_QUIT = 0x0012, WM_ERASEBKGND = 0x0014, WM_SHOWWINDOW = 0x0018,
                      WM_SETCURSOR = 0x0020, WM_MOUSEACTIVATE = 0x0021, WM_SETFONT = 0x0030, WM_GETFONT = 0x0031,
                      WM_WINDOWPOSCHANGED = 0x0047, WM_NOTIFY = 0x004E, WM_NCCREATE = 0x0081, WM_NCDESTROY = 0x0082,
                      WM_NCHITTEST = 0x0084, WM_NCMOUSEMOVE = 0x00A0, WM_NCLBUTTONDOWN = 0x00A1,
                      WM_NCLBUTTONUP = 0x00A2, WM_NCRBUTTONDOWN = 0x00A4, WM_NCRBUTTONUP = 0x00A5, WM_KEYDOWN = 0x0100,
                      WM_KEYUP = 0x0101, WM_CHAR = 0x0102, WM_SYSKEYDOWN = 0x0104, WM_SYSKEYUP = 0x0105,
                      WM_SYSCHAR = 0x0106, WM_SYSCOMMAND = 0x0112, WM_INITDIALOG = 0x0110, WM_COMMAND = 0x0111,
                      WM_TIMER = 0x0113, WM_CTLCOLORSTATIC = 0x0138, WM_MOUSEMOVE = 0x0200, WM_LBUTTONDOWN = 0x0201,
                      WM_LBUTTONUP = 0x0202, WM_RBUTTONDOWN = 0x0204, WM_RBUTTONUP = 0x0205, WM_MOVING = 0x0216,
                      WM_ENTERSIZEMOVE = 0x0231, WM_EXITSIZEMOVE = 0x0232, WM_MOUSEHOVER = 0x02A1,
                      WM_MOUSELEAVE = 0x02A3, WM_USER = 0x0400;

// Window styles.
inline constexpr DWORD WS_OVERLAPPED = 0x00000000, WS_POPUP = 0x80000000, WS_CHILD = 0x40000000,
                       WS_MINIMIZE = 0x20000000, WS_VISIBLE = 0x10000000, WS_MAXIMIZE = 0x01000000,
                       WS_DISABLED = 0x08000000, WS_CLIPSIBLINGS = 0x04000000, WS_CLIPCHILDREN = 0x02000000,
                       WS_CAPTION = 0x00C00000, WS_BORDER = 0x00800000, WS_DLGFRAME = 0x00400000,
                       WS_SYSMENU = 0x00080000, WS_THICKFRAME = 0x00040000, WS_MINIMIZEBOX = 0x00020000,
                       WS_MAXIMIZEBOX = 0x00010000, WS_TABSTOP = 0x00010000, WS_GROUP = 0x00020000,
                       WS_OVERLAPPEDWINDOW =
                           WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
// Extended styles go in the separate exStyle argument. Their bits overlap the WS_ values
// (WS_EX_LAYERED equals WS_SYSMENU), so the two kinds must never share one field.
inline constexpr DWORD WS_EX_TOPMOST = 0x00000008, WS_EX_TRANSPARENT = 0x00000020, WS_EX_TOOLWINDOW = 0x00000080,
                       WS_EX_CLIENTEDGE = 0x00000200, WS_EX_LAYERED = 0x00080000, WS_EX_NOACTIVATE = 0x08000000;
// The most negative int. As a position or size it asks for a default placement instead of a
// coordinate.
inline constexpr int CW_USEDEFAULT = int(0x80000000);

// Class styles.
inline constexpr UINT CS_VREDRAW = 0x1, CS_HREDRAW = 0x2, CS_DBLCLKS = 0x8, CS_DROPSHADOW = 0x20000;

// ShowWindow.
inline constexpr int SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOW = 5, SW_SHOWNA = 8, SW_SHOWNOACTIVATE = 4, SW_MINIMIZE = 6,
                     SW_RESTORE = 9;

// SetWindowPos.
inline const HWND HWND_TOP = reinterpret_cast<HWND>(0);
// Placement pseudo-handles for SetWindowPos's insertAfter. They are small integers rather than
// real windows, and HWND_TOP is the null handle.
inline const HWND HWND_BOTTOM = reinterpret_cast<HWND>(1);
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(-1);
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(-2);
// The flags combine. A move-only call passes SWP_NOSIZE | SWP_NOZORDER so that cx, cy and
// insertAfter are ignored.
inline constexpr UINT SWP_NOSIZE = 0x1, SWP_NOMOVE = 0x2, SWP_NOZORDER = 0x4, SWP_NOREDRAW = 0x8, SWP_NOACTIVATE = 0x10,
                      SWP_FRAMECHANGED = 0x20, SWP_SHOWWINDOW = 0x40, SWP_HIDEWINDOW = 0x80, SWP_NOOWNERZORDER = 0x200;

// Window longs.
inline constexpr int GWLP_WNDPROC = -4, GWLP_HINSTANCE = -6, GWLP_HWNDPARENT = -8, GWLP_ID = -12, GWL_STYLE = -16,
                     GWL_EXSTYLE = -20, GWLP_USERDATA = -21;

// Hit testing and mouse.
inline constexpr LRESULT HTTRANSPARENT = -1, HTNOWHERE = 0, HTCLIENT = 1, HTCAPTION = 2, HTSYSMENU = 3, HTMINBUTTON = 8,
                         HTMAXBUTTON = 9, HTLEFT = 10, HTRIGHT = 11, HTTOP = 12, HTTOPLEFT = 13, HTTOPRIGHT = 14,
                         HTBOTTOM = 15, HTBOTTOMLEFT = 16, HTBOTTOMRIGHT = 17, HTBORDER = 18, HTCLOSE = 20;

// System commands (WM_SYSCOMMAND); the low four bits are the platform's own.
inline constexpr WPARAM SC_SIZE = 0xF000, SC_MOVE = 0xF010, SC_MINIMIZE = 0xF020, SC_MAXIMIZE = 0xF030,
                        SC_CLOSE = 0xF060, SC_RESTORE = 0xF120;

// Virtual keys.
inline constexpr WPARAM VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11,
                        VK_MENU = 0x12, VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_LEFT = 0x25, VK_UP = 0x26,
                        VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_DELETE = 0x2E, VK_F4 = 0x73;
// Button-state bits carried in a mouse message's wParam.
inline constexpr WPARAM MK_LBUTTON = 0x1, MK_RBUTTON = 0x2;
// TME_CANCEL, the top bit, makes TrackMouseEvent turn the listed hover or leave tracking off
// instead of on.
inline constexpr DWORD TME_HOVER = 0x1, TME_LEAVE = 0x2, TME_CANCEL = 0x80000000;
// Given as dwHoverTime, this asks for the system's hover delay instead of a count of milliseconds.
inline constexpr DWORD HOVER_DEFAULT = 0xFFFFFFFF;

// System metrics.
inline constexpr int SM_CXSCREEN = 0, SM_CYSCREEN = 1, SM_CXBORDER = 5, SM_CYBORDER = 6, SM_CYCAPTION = 4,
                     SM_CXICON = 11, SM_CYICON = 12, SM_CXFRAME = 32, SM_CYFRAME = 33, SM_CXSMICON = 49,
                     SM_CYSMICON = 50, SM_CXMOUSEHOVER = 0, SM_CXVIRTUALSCREEN = 78, SM_CYVIRTUALSCREEN = 79;

// PeekMessage.
inline constexpr UINT PM_NOREMOVE = 0, PM_REMOVE = 1;

// Message boxes.
inline constexpr UINT MB_OK = 0x0, MB_ICONERROR = 0x10, MB_ICONINFORMATION = 0x40;
// MB_TIMEDOUT is what MessageBoxTimeoutA returns when its time runs out with no answer.
inline constexpr int IDOK = 1, IDCANCEL = 2, MB_TIMEDOUT = 32000;

// Cursors and images.
inline const LPCSTR IDC_ARROW = MAKEINTRESOURCEA(32512);
// Cursor names are ids in pointer form, and LoadCursorA compares them by value.
inline const LPCSTR IDC_HAND = MAKEINTRESOURCEA(32649);
// LoadImageA handles only IMAGE_ICON and IMAGE_CURSOR; any other type fails with
// ERROR_INVALID_PARAMETER.
inline constexpr UINT IMAGE_BITMAP = 0, IMAGE_ICON = 1, IMAGE_CURSOR = 2;
// Of these flags, LoadImageA reads only LR_DEFAULTSIZE.
inline constexpr UINT LR_DEFAULTCOLOR = 0, LR_DEFAULTSIZE = 0x40, LR_SHARED = 0x8000;

// Layered windows.
inline constexpr DWORD ULW_COLORKEY = 0x1, ULW_ALPHA = 0x2, ULW_OPAQUE = 0x4;

// The member defaults let a caller fill only the fields it needs, and cbSize already holds this
// struct's size.
struct WNDCLASSEXA {
  UINT cbSize = sizeof(WNDCLASSEXA);
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE hInstance = nullptr;
  HICON hIcon = nullptr;
  HCURSOR hCursor = nullptr;
  HBRUSH hbrBackground = nullptr;  // a brush, or a system colour index + 1
  LPCSTR lpszMenuName = nullptr;
  LPCSTR lpszClassName = nullptr;
  HICON hIconSm = nullptr;
};

// Size comes before position here, height first: cy, cx, then y, x.
struct CREATESTRUCTA {
  // The last argument of CreateWindowExA, handed through unchanged.
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy, cx, y, x;
  // LONG here, while CreateWindowExA takes the style as a DWORD, so a style with WS_POPUP's top
  // bit reads as negative in this field.
  LONG style;
  LPCSTR lpszName;
  LPCSTR lpszClass;
  DWORD dwExStyle;
};

// Filled by GetMessageA or PeekMessageA and handed on to TranslateMessage and DispatchMessageA.
struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};

// BeginPaint fills this and EndPaint takes it back. rcPaint bounds the area that needs repainting.
struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};

// dwFlags takes the TME_ bits, and dwHoverTime takes milliseconds or HOVER_DEFAULT.
struct TRACKMOUSEEVENT {
  DWORD cbSize;
  DWORD dwFlags;
  HWND hwndTrack;
  DWORD dwHoverTime;
};

// Classes.
ATOM RegisterClassExA(const WNDCLASSEXA* windowClass);
BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance);
BOOL GetClassInfoExA(HINSTANCE instance, LPCSTR className, WNDCLASSEXA* out);
int GetClassNameA(HWND window, LPSTR buffer, int size);

// Windows.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
BOOL IsWindowVisible(HWND window);
BOOL IsWindowEnabled(HWND window);
BOOL EnableWindow(HWND window, BOOL enable);
HWND GetParent(HWND window);
BOOL IsChild(HWND parent, HWND window);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND window);
HWND FindWindowA(LPCSTR className, LPCSTR windowName);
HWND GetActiveWindow();
HWND SetActiveWindow(HWND window);
HWND GetForegroundWindow();
HWND GetDesktopWindow();
// Calls `proc` for each top-level window, top of the z-order first, until it returns FALSE.
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam);
BOOL ShowWindow(HWND window, int command);
BOOL IsIconic(HWND window);
// insertAfter takes a window or one of the HWND_ pseudo-handles, and the SWP_ flags choose which
// of position, size and order apply.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL GetClientRect(HWND window, RECT* rect);
BOOL GetWindowRect(HWND window, RECT* rect);
BOOL ClientToScreen(HWND window, POINT* point);
BOOL ScreenToClient(HWND window, POINT* point);
// Grows a client rectangle, in place, to the window rectangle that the given styles need around
// it.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);
int GetSystemMetrics(int index);

// Procedures, longs and properties.
LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value);
LONG_PTR GetWindowLongPtrA(HWND window, int index);
// Forwards a message to `proc`, for example a procedure saved before replacing it through
// GWLP_WNDPROC.
LRESULT CallWindowProcA(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Properties are handles stored per window under a name. RemovePropA returns the value it takes
// away.
BOOL SetPropA(HWND window, LPCSTR name, HANDLE value);
HANDLE GetPropA(HWND window, LPCSTR name);
HANDLE RemovePropA(HWND window, LPCSTR name);

// Subclassing as the common controls offer it: hooks that see a window's
// messages before its procedure, without replacing the procedure.
using SUBCLASSPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM, UINT_PTR id, DWORD_PTR refData);
// A hook is identified by proc and id together, and refData is handed back to proc with each
// message. Inside a hook, DefSubclassProc passes the message on down the chain.
BOOL SetWindowSubclass(HWND window, SUBCLASSPROC proc, UINT_PTR id, DWORD_PTR refData);
BOOL RemoveWindowSubclass(HWND window, SUBCLASSPROC proc, UINT_PTR id);
LRESULT DefSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Texts.
BOOL SetWindowTextA(HWND window, LPCSTR text);
// `size` counts the terminating zero, while the return value is the length copied without it.
int GetWindowTextA(HWND window, LPSTR buffer, int size);
int GetWindowTextLengthA(HWND window);

// Messages.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// first and last bound the message numbers taken, and both zero take every message. Returns FALSE
// when the message taken is WM_QUIT.
BOOL GetMessageA(MSG* msg, HWND window, UINT first, UINT last);
BOOL PeekMessageA(MSG* msg, HWND window, UINT first, UINT last, UINT remove);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageA(const MSG* msg);
void PostQuitMessage(int exitCode);
// Runs a modal dialog's message loop until `window` is destroyed or ended
// with EndDialog (then it is destroyed); keys for the dialog pass through
// IsDialogMessageA. A WM_QUIT seen on the way is posted again for the outer
// loop.
void RunModalLoop(HWND window);

// Dialogs: Escape sends WM_COMMAND IDCANCEL, Enter IDOK; DefDlgProcA turns
// WM_CLOSE into IDCANCEL; EndDialog ends the modal loop of the dialog.
BOOL IsDialogMessageA(HWND dialog, MSG* msg);
LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL EndDialog(HWND dialog, INT_PTR result);

// Keyboard focus.
HWND SetFocus(HWND window);
HWND GetFocus();

// Timers.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND window, UINT_PTR id);

// Painting.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND window, const RECT* rect);
BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase);
BOOL UpdateWindow(HWND window);
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
// Each DC obtained here is given back with ReleaseDC. GetWindowDC's DC also covers the non-client
// area.
HDC GetDC(HWND window);
HDC GetWindowDC(HWND window);
int ReleaseDC(HWND window, HDC dc);

// Input.
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();
BOOL TrackMouseEvent(TRACKMOUSEEVENT* track);
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
BOOL GetCursorPos(POINT* point);
HWND WindowFromPoint(POINT point);

// Layered windows.
BOOL UpdateLayeredWindow(HWND window, HDC screenDC, POINT* position, SIZE* size, HDC source, POINT* sourcePoint,
                         COLORREF key, BLENDFUNCTION* blend, DWORD flags);

// The message box that closes itself after `milliseconds` (MB_TIMEDOUT).
int MessageBoxTimeoutA(HWND owner, LPCSTR text, LPCSTR caption, UINT type, WORD language, DWORD milliseconds);
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// Shell open. Returns a value above 32 on success.
HINSTANCE ShellExecuteA(HWND window, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, int show);

// Icons from the executable's resource table.
HINSTANCE GetModuleHandleA(LPCSTR name);
// Icons are looked up in the table given to SetModuleResources, and the instance is passed on only
// for cursors.
HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags);
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
BOOL DestroyIcon(HICON icon);
// An icon from a colour bitmap with alpha, which is copied; the mask is not
// read (the colour bitmap's alpha is the icon's shape).
struct ICONINFO {
  // CreateIconIndirect does not read fIcon or the hotspot either.
  BOOL fIcon;
  DWORD xHotspot;
  DWORD yHotspot;
  HBITMAP hbmMask;
  HBITMAP hbmColor;
};
HICON CreateIconIndirect(const ICONINFO* info);
// The step, flicker brush and flags are ignored, so DI_NORMAL or any other value draws the same
// way.
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH flicker, UINT flags);
inline constexpr UINT DI_NORMAL = 0x3;

}  // namespace win
