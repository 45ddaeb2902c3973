// Sending, posting and retrieving messages; timers; painting; modal loops.
#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "platform/gdi/GdiInternal.h"
#include "platform/kernel/Clock.h"
#include "platform/user/UserInternal.h"

namespace win::user {

namespace {

// The posted-message queue, guarded by its mutex. Quit is a flag rather than a queued message, so
// it is reported only when no posted message matches.
struct Queue {
  std::mutex mutex;
  std::condition_variable arrived;
  std::deque<MSG> posted;
  bool quit = false;
  int quitCode = 0;
};

Queue& TheQueue() {
  // Never freed, so it stays usable during static destruction.
  static auto* queue = new Queue();
  return *queue;
}

std::vector<Timer>& Timers() {
  static auto* timers = new std::vector<Timer>();
  return *timers;
}

// Run by GetMessageA when nothing is ready. Returning true makes it look again at once instead of
// waiting.
std::function<bool()>& IdleHandler() {
  static std::function<bool()> handler;
  return handler;
}

// The subclass hooks still to run for a message being dispatched.
struct SubclassFrame {
  HWND window;
  // A copy of the window's hooks taken at send time. Hooks added or removed during the call do not
  // change this chain.
  std::vector<Subclass> hooks;
  // Index of the next hook to run; RunChain advances it.
  std::size_t next;
  WNDPROC proc;
};
// Made once per thread and never destroyed: messages may still be sent from
// exit handlers, after thread-local destruction.
std::vector<SubclassFrame>& SubclassFrames() {
  thread_local auto* frames = new std::vector<SubclassFrame>();
  return *frames;
}

// Each call runs the next hook, and a hook calling DefSubclassProc comes back here for the one
// after it. Past the last hook the window procedure runs, or DefWindowProcA if there is none. With
// hooks A and B, A runs first, its DefSubclassProc runs B, and B's runs the procedure.
LRESULT RunChain(SubclassFrame& frame, UINT message, WPARAM wParam, LPARAM lParam) {
  if (frame.next < frame.hooks.size()) {
    const Subclass hook = frame.hooks[frame.next++];
    return hook.proc(frame.window, message, wParam, lParam, hook.id, hook.refData);
  }
  return frame.proc ? frame.proc(frame.window, message, wParam, lParam)
                    : DefWindowProcA(frame.window, message, wParam, lParam);
}

bool InRange(UINT message, UINT first, UINT last) {
  // A range of 0,0 accepts every message.
  return (first == 0 && last == 0) || (message >= first && message <= last);
}

// A null filter matches every window. Otherwise it matches the window itself or a descendant of
// it.
bool ForWindow(HWND target, HWND filter) { return filter == nullptr || target == filter || IsChild(filter, target); }

DWORD Now() { return GetTickCount(); }

// Oldest first, returns the first posted message that matches both filters. Without remove, it
// only copies the message.
bool TakePosted(MSG* msg, HWND filter, UINT first, UINT last, bool remove) {
  Queue& q = TheQueue();
  std::lock_guard lock(q.mutex);
  for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
    if (!InRange(it->message, first, last) || !ForWindow(it->hwnd, filter)) continue;
    *msg = *it;
    if (remove) q.posted.erase(it);
    return true;
  }
  // Quit goes only to unfiltered calls and ignores the message range.
  if (q.quit && filter == nullptr) {
    *msg = MSG{nullptr, WM_QUIT, WPARAM(q.quitCode), 0, Now(), {}};
    if (remove) q.quit = false;
    return true;
  }
  return false;
}

// A window, parent before children, that has something to paint.
HWND NeedsPaint(HWND handle) {
  auto w = FindWindow(handle);
  if (!w || !w->Visible()) return nullptr;
  RECT box;
  // A window with a non-empty update region is chosen before any of its children is looked at.
  if (GetRgnBox(w->update, &box) != NULLREGION) return handle;
  for (HWND child : w->children)
    if (HWND found = NeedsPaint(child)) return found;
  return nullptr;
}

// Paint messages are made on demand, not queued. The update region is untouched, so the same
// window keeps coming back until BeginPaint or ValidateRect empties it.
bool TakePaint(MSG* msg, HWND filter) {
  for (HWND top : TopLevelWindows()) {
    HWND found = NeedsPaint(top);
    if (found && ForWindow(found, filter)) {
      *msg = MSG{found, WM_PAINT, 0, 0, Now(), {}};
      return true;
    }
  }
  return false;
}

// Takes the first due timer in list order, with its callback in lParam. Removing it reschedules it
// one period after now, not after its old due time, so a late timer fires once rather than
// catching up.
bool TakeTimer(MSG* msg, HWND filter, bool remove) {
  const std::uint64_t now = GetTickCount64();
  for (Timer& t : Timers()) {
    if (t.due > now || !ForWindow(t.window, filter)) continue;
    *msg = MSG{t.window, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc), Now(), {}};
    if (remove) t.due = now + t.period;
    return true;
  }
  return false;
}

}  // namespace

void KillWindowTimers(HWND window) {
  auto& timers = Timers();
  timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.window == window; }),
               timers.end());
}

// Earliest due time among all timers; empty when there are none.
std::optional<std::uint64_t> NextTimerDue() {
  std::optional<std::uint64_t> next;
  for (const Timer& t : Timers())
    if (!next || t.due < *next) next = t.due;
  return next;
}

void SetIdleHandler(std::function<bool()> handler) { IdleHandler() = std::move(handler); }

// Handles at most 10000 messages. A WM_QUIT is posted again and stops the loop, so an outer
// GetMessageA still sees it.
void PumpPendingMessages() {
  MSG msg;
  for (int i = 0; i < 10000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(int(msg.wParam));
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

LRESULT EraseWithClassBrush(Window& window, HDC dc) {
  HBRUSH brush = window.windowClass->background;
  if (!brush) return 0;
  const auto value = reinterpret_cast<ULONG_PTR>(brush);
  // Values 1 to 31 are a system colour + 1. COLOR_BTNFACE + 1 becomes
  // GetSysColorBrush(COLOR_BTNFACE).
  if (value <= 31) brush = GetSysColorBrush(int(value) - 1);  // a system colour + 1
  RECT client;
  GetClientRect(window.handle, &client);
  FillRect(dc, &client, brush);
  // Nonzero tells BeginPaint the background was erased.
  return 1;
}

// Pushes to the front, ahead of everything already posted. TranslateMessage uses it so a character
// is taken right after its key-down.
void PostMessageFirst(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  Queue& q = TheQueue();
  {
    std::lock_guard lock(q.mutex);
    POINT pt{};
    GetCursorPos(&pt);
    q.posted.push_front(MSG{handle, message, wParam, lParam, Now(), pt});
  }
  q.arrived.notify_all();
}

}  // namespace win::user

namespace win {

using namespace user;

// Calls the window's hook chain and procedure directly on the calling thread. Each send pushes its
// own frame, so nested sends keep separate chain positions.
LRESULT SendMessageA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  auto w = FindWindow(handle);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  auto& frames = SubclassFrames();
  frames.push_back(SubclassFrame{handle, w->subclasses, 0, w->proc});
  const LRESULT result = RunChain(frames.back(), message, wParam, lParam);
  frames.pop_back();
  return result;
}

LRESULT DefSubclassProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  // Continues the innermost send in progress for this window. Called outside any send, it goes
  // straight to the window procedure.
  for (auto it = SubclassFrames().rbegin(); it != SubclassFrames().rend(); ++it)
    if (it->window == handle) return RunChain(*it, message, wParam, lParam);
  auto w = FindWindow(handle);
  return w ? CallWindowProcA(w->proc, handle, message, wParam, lParam) : 0;
}

BOOL PostMessageA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  // A null handle posts a message with no window, which DispatchMessageA ignores.
  if (handle && !IsWindow(handle)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  Queue& q = TheQueue();
  {
    std::lock_guard lock(q.mutex);
    POINT pt{};
    GetCursorPos(&pt);
    q.posted.push_back(MSG{handle, message, wParam, lParam, Now(), pt});
  }
  q.arrived.notify_all();
  return TRUE;
}

// Only sets the flag and code. A second call before the quit is taken overwrites the code.
void PostQuitMessage(int exitCode) {
  Queue& q = TheQueue();
  {
    std::lock_guard lock(q.mutex);
    q.quit = true;
    q.quitCode = exitCode;
  }
  q.arrived.notify_all();
}

BOOL PeekMessageA(MSG* msg, HWND filter, UINT first, UINT last, UINT remove) {
  if (!msg) return FALSE;
  const bool take = remove & PM_REMOVE;
  // Hover is checked on every peek, so a due WM_MOUSEHOVER is posted before the queue is searched.
  CheckHover();
  // Order of search: posted messages and quit, then paint, then timers. Paint and timers are
  // searched only when their message is in the range.
  if (TakePosted(msg, filter, first, last, take)) return TRUE;
  if (InRange(WM_PAINT, first, last) && TakePaint(msg, filter)) return TRUE;
  if (InRange(WM_TIMER, first, last) && TakeTimer(msg, filter, take)) return TRUE;
  return FALSE;
}

BOOL GetMessageA(MSG* msg, HWND filter, UINT first, UINT last) {
  for (;;) {
    // FALSE only for WM_QUIT.
    if (PeekMessageA(msg, filter, first, last, PM_REMOVE)) return msg->message != WM_QUIT;
    if (IdleHandler() && IdleHandler()()) continue;
    // Waits at most 100 ms, less when a timer or hover is due sooner, and 0 when one is already
    // due. A deadline at tick 5030 seen at tick 5000 gives 30.
    int waitMs = 100;
    if (auto next = NextDue()) {
      const std::uint64_t now = GetTickCount64();
      waitMs = *next <= now ? 0 : int(std::min<std::uint64_t>(*next - now, 100));
    }
    // A display that can wait for its own events does the wait. Otherwise the queue's condition
    // variable wakes on a post or a quit.
    if (Display().waitForEvents) {
      Display().waitForEvents(waitMs);
    } else {
      Queue& q = TheQueue();
      std::unique_lock lock(q.mutex);
      q.arrived.wait_for(lock, std::chrono::milliseconds(waitMs), [&] { return !q.posted.empty() || q.quit; });
    }
  }
}

LRESULT DispatchMessageA(const MSG* msg) {
  if (!msg || !msg->hwnd) return 0;
  // A timer with a callback calls it instead of the window procedure, passing the current tick
  // count.
  if (msg->message == WM_TIMER && msg->lParam) {
    reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  return SendMessageA(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

void RunModalLoop(HWND window) {
  MSG msg;
  // The loop ends when the window is destroyed or EndDialog has marked it.
  auto ended = [&] {
    auto w = FindWindow(window);
    return !w || w->dialogEnded;
  };
  while (!ended()) {
    if (!GetMessageA(&msg, nullptr, 0, 0)) {
      // Re-posted so the enclosing message loop also ends.
      PostQuitMessage(int(msg.wParam));  // for the loop outside
      return;
    }
    // Enter and Escape for the dialog become commands and are not dispatched.
    if (IsDialogMessageA(window, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  // A dialog ended by EndDialog is only hidden, so it is destroyed here.
  if (IsWindow(window)) DestroyWindow(window);
}

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  if (window && !IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // Timers without a window take ids counting up from 0x7000, and the id argument is ignored.
  static UINT_PTR nextThreadTimer = 0x7000;
  if (!window) id = nextThreadTimer++;
  const UINT period = std::max<UINT>(elapse, 10);  // the platform's minimum
  auto& timers = Timers();
  for (Timer& t : timers)
    if (t.window == window && t.id == id) {
      // Setting an existing window and id pair replaces it and restarts its period from now.
      t = Timer{window, id, period, GetTickCount64() + period, proc};
      // An id of 0 is reported as 1, since 0 is the failure value.
      return id ? id : 1;
    }
  timers.push_back(Timer{window, id, period, GetTickCount64() + period, proc});
  return id ? id : 1;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
  auto& timers = Timers();
  const auto before = timers.size();
  timers.erase(
      std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.window == window && t.id == id; }),
      timers.end());
  // TRUE only when some timer was removed.
  return timers.size() != before;
}

// ---- Painting ----------------------------------------------------------------

BOOL InvalidateRect(HWND handle, const RECT* rect, BOOL erase) {
  if (!handle) {
    // A null handle invalidates the whole client area of every top-level window.
    for (HWND top : TopLevelWindows()) InvalidateRect(top, nullptr, erase);
    return TRUE;
  }
  auto w = FindWindow(handle);
  if (!w) return FALSE;
  RECT area;
  GetClientRect(handle, &area);
  // Clipped to the client area. A rectangle outside it adds an empty piece.
  if (rect) IntersectRect(&area, &area, rect);
  HRGN piece = CreateRectRgnIndirect(&area);
  CombineRgn(w->update, w->update, piece, RGN_OR);
  DeleteObject(piece);
  // The erase request stays until the next BeginPaint, even if the region is validated first.
  if (erase) w->eraseNeeded = true;
  return TRUE;
}

BOOL ValidateRect(HWND handle, const RECT* rect) {
  auto w = FindWindow(handle);
  if (!w) return FALSE;
  if (!rect) {
    // XOR of the region with itself empties it.
    CombineRgn(w->update, w->update, w->update, RGN_XOR);
  } else {
    HRGN piece = CreateRectRgnIndirect(rect);
    CombineRgn(w->update, w->update, piece, RGN_DIFF);
    DeleteObject(piece);
  }
  return TRUE;
}

BOOL GetUpdateRect(HWND handle, RECT* rect, BOOL) {
  auto w = FindWindow(handle);
  if (!w) return FALSE;
  RECT box{};
  const int type = GetRgnBox(w->update, &box);
  if (rect) *rect = box;
  return type != NULLREGION;
}

BOOL UpdateWindow(HWND handle) {
  if (!IsWindow(handle)) return FALSE;
  // Paints at once through SendMessageA when something is pending, without going through the
  // queue.
  if (GetUpdateRect(handle, nullptr, FALSE)) SendMessageA(handle, WM_PAINT, 0, 0);
  return TRUE;
}

namespace {

// Visible children cover their client areas in every picture of the window,
// so its painting leaves them out (as WS_CLIPCHILDREN does): those pixels
// would never be seen, and a surface's pages that nothing draws on are never
// made resident. A child hidden, moved or destroyed invalidates its parent,
// which then paints what it uncovered.
void ExcludeVisibleChildren(const Window& window, HRGN region) {
  // Child rectangles are shifted to this window's client origin, the coordinates the paint region
  // uses.
  const RECT client = ClientRectOnScreen(window);
  for (HWND handle : window.children) {
    auto child = FindWindow(handle);
    if (!child || !child->Visible()) continue;
    RECT covered = ClientRectOnScreen(*child);
    OffsetRect(&covered, -client.left, -client.top);
    HRGN piece = CreateRectRgnIndirect(&covered);
    CombineRgn(region, region, piece, RGN_DIFF);
    DeleteObject(piece);
  }
}

}  // namespace

HDC BeginPaint(HWND handle, PAINTSTRUCT* paint) {
  auto w = FindWindow(handle);
  if (!w || !paint) return nullptr;
  *paint = PAINTSTRUCT{};
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  // The region is copied and the update region emptied, so BeginPaint validates it whatever the
  // handler draws.
  CombineRgn(region, w->update, nullptr, RGN_COPY);
  GetRgnBox(region, &paint->rcPaint);
  CombineRgn(w->update, w->update, w->update, RGN_XOR);  // validated
  ExcludeVisibleChildren(*w, region);
  paint->hdc = gdi::CreateWindowDC(handle, w->surface, region);
  DeleteObject(region);
  if (w->eraseNeeded) {
    w->eraseNeeded = false;
    // fErase is TRUE when WM_ERASEBKGND returned zero, meaning the handler must erase.
    paint->fErase = SendMessageA(handle, WM_ERASEBKGND, WPARAM(paint->hdc), 0) ? FALSE : TRUE;
  }
  return paint->hdc;
}

BOOL EndPaint(HWND handle, const PAINTSTRUCT* paint) {
  if (!paint) return FALSE;
  DeleteDC(paint->hdc);
  // The display is told the window has new pixels.
  NotifyWindowRepainted(handle);
  return TRUE;
}

HDC GetDC(HWND handle) {
  // A null window gives a screen DC.
  if (!handle) return gdi::CreateScreenDC();
  auto w = FindWindow(handle);
  // An unclipped DC on the window's surface. ReleaseDC deletes it.
  return w ? gdi::CreateWindowDC(handle, w->surface, nullptr) : nullptr;
}

HDC GetWindowDC(HWND handle) { return GetDC(handle); }

int ReleaseDC(HWND handle, HDC dc) {
  if (!DeleteDC(dc)) return 0;
  // Drawing done through GetDC is reported to the display once the DC is released.
  if (handle) NotifyWindowRepainted(handle);
  return 1;
}

}  // namespace win
