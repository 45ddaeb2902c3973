/*
 * Builds the launcher's main window and its child controls, and handles the window's messages.
 * Create registers the class once and passes this object as the creation parameter. At WM_CREATE,
 * Proc stores it in the window's user data, creates the controls and runs the start-up sequence,
 * whose last step is the onCreated callback; all of this happens before CreateWindowExA returns.
 * Control looks up a child by id on the window and then on the tab page. The link is subclassed
 * with this object as its data, so the MainWindow must outlive its window.
 */
#include "launcher/MainWindow.h"

#include "launcher/BannerPicture.h"
#include "launcher/Resources.h"
#include "platform/comctl/CommCtrl.h"
#include "platform/kernel/CodePage.h"

namespace lumbrix {

namespace {

constexpr const char* kClassName = "LumbrixMainWindow";
constexpr win::DWORD kStyle =
    win::WS_POPUP | win::WS_CAPTION | win::WS_SYSMENU | win::WS_MINIMIZEBOX | win::WS_CLIPCHILDREN;

win::HFONT GuiFont() { return static_cast<win::HFONT>(win::GetStockObject(win::DEFAULT_GUI_FONT)); }

// The control id travels in the menu-handle argument, which for a child window is its id; that is
// what GetDlgItem, and so Control, finds it by. Every child gets the stock GUI font, which is not
// owned here and not freed.
win::HWND Child(const char* cls, const std::string& text, win::DWORD style, int x, int y, int w, int h,
                win::HWND parent, ControlId id) {
  win::HWND control = win::CreateWindowExA(0, cls, text.c_str(), win::WS_CHILD | style, x, y, w, h, parent,
                                           reinterpret_cast<win::HMENU>(win::ULONG_PTR(id)), nullptr, nullptr);
  win::SendMessageA(control, win::WM_SETFONT, win::WPARAM(GuiFont()), 0);
  return control;
}

}  // namespace

MainWindow::MainWindow(LauncherSettings settings, std::function<void(MainWindow&)> onCreated)
    : settings_(std::move(settings)), onCreated_(std::move(onCreated)) {}

// Only the first call registers the class; if that failed, every later call returns false without
// trying again.
bool MainWindow::Create() {
  static const bool registered = [] {
    win::WNDCLASSEXA wc;
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = kClassName;
    wc.hCursor = win::LoadCursorA(nullptr, win::IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<win::HBRUSH>(win::ULONG_PTR(win::COLOR_BTNFACE + 1));
    wc.hInstance = win::GetModuleHandleA(nullptr);
    wc.hIcon = win::LoadIconA(wc.hInstance, win::MAKEINTRESOURCEA(kIconId));
    return win::RegisterClassExA(&wc) != 0;
  }();
  if (!registered) return false;
  // `this` reaches Proc through lpCreateParams, and Proc sets window_ there too, because the
  // controls and the start-up sequence run before this call returns.
  window_ = win::CreateWindowExA(0, kClassName, "", kStyle, kX, kY, kWidth, kHeight, nullptr, nullptr,
                                 win::GetModuleHandleA(nullptr), this);
  return window_ != nullptr;
}

void MainWindow::Show() {
  win::ShowWindow(window_, win::SW_SHOW);
  win::UpdateWindow(window_);
}

// The page's controls are children of the page, not of the window, so a miss on the window falls
// through to the page.
win::HWND MainWindow::Control(ControlId id) const {
  win::HWND onWindow = win::GetDlgItem(window_, id);
  return onWindow ? onWindow : win::GetDlgItem(page_, id);
}

void MainWindow::CreateControls() {
  Child(win::kPictureBoxClass, "", win::WS_VISIBLE, 0, 0, 376, 189, window_, 图片框1);
  win::HWND tabs =
      Child(win::WC_TABCONTROLA, "", win::WS_VISIBLE | win::WS_CLIPCHILDREN, 0, 188, 376, 150, window_, 选择夹1);
  std::string caption = win::AnsiText("公告");
  win::TCITEMA item{win::TCIF_TEXT, 0, 0, caption.data(), 0, 0, 0};
  win::SendMessageA(tabs, win::TCM_INSERTITEMA, 0, win::LPARAM(&item));
  // The page window is read back from the item's parameter, and the label, the link and the static
  // data are created as its children.
  win::TCITEMA read{win::TCIF_PARAM, 0, 0, nullptr, 0, 0, 0};
  win::SendMessageA(tabs, win::TCM_GETITEMA, 0, win::LPARAM(&read));
  page_ = reinterpret_cast<win::HWND>(read.lParam);

  // Positions on the tab page are relative to the page.
  const win::DWORD label = win::WS_VISIBLE | win::SS_NOTIFY | win::SS_NOPREFIX;
  Child("Static", "", label, 0, 0, 373, 20, page_, 标签1);
  // Created without WS_VISIBLE; the service-information display shows it only when the published
  // version differs.
  win::HWND link = Child("Static", win::AnsiText("下载最新版本"), win::SS_NOTIFY | win::SS_NOPREFIX, 296, 104, 72, 18,
                         page_, 下载新版本);
  // Subclass id 1, with this object as reference data; LinkHook casts that back to call
  // OpenDownload.
  win::SetWindowSubclass(link, LinkHook, 1, reinterpret_cast<win::DWORD_PTR>(this));
  // This position lies below the page's 150-pixel height, as the window
  // definition places it.
  Child("Static", win::AnsiText("静态数据"), label, 10, 249, 168, 19, page_, 静态数据);

  // Zero size, because the status bar places itself; Proc forwards WM_SIZE to it.
  win::HWND status = Child(win::STATUSCLASSNAMEA, "", win::WS_VISIBLE, 0, 0, 0, 0, window_, 状态条1);
  // Right edges of the two parts: 140 and 140 + 235 = 375.
  int rights[] = {kStatusPart0, kStatusPart0 + kStatusPart1};
  win::SendMessageA(status, win::SB_SETPARTS, 2, win::LPARAM(rights));
  SetStatusText(0, win::AnsiText("运营状态:"));
  SetStatusText(1, win::AnsiText("当前版本:"));
}

// Runs from WM_CREATE after CreateControls, so the banner, the caption and the callback find their
// controls in place. The callback goes last, as its failure path may end the process.
void MainWindow::RunStartupSequence() {
  win::SendMessageA(Control(图片框1), win::PBM_SETIMAGE, kBannerGif.size(), win::LPARAM(kBannerGif.data()));
  win::SetWindowTextA(window_, settings_.Caption().c_str());
  if (onCreated_) onCreated_(*this);
}

void MainWindow::SetStatusText(int part, const std::string& text) {
  win::SendMessageA(Control(状态条1), win::SB_SETTEXTA, win::WPARAM(part), win::LPARAM(text.c_str()));
}

std::string MainWindow::StatusText(int part) const {
  win::HWND status = Control(状态条1);
  // One byte beyond the reported length holds the terminator that SB_GETTEXTA writes, and it is
  // cut off afterwards: a length of 9 gives a 10-byte buffer and a 9-byte result.
  std::string text(std::size_t(win::SendMessageA(status, win::SB_GETTEXTLENGTHA, win::WPARAM(part), 0)) + 1, '\0');
  win::SendMessageA(status, win::SB_GETTEXTA, win::WPARAM(part), win::LPARAM(text.data()));
  text.resize(text.size() - 1);
  return text;
}

void MainWindow::OpenDownload() {
  // No test is made first: the link is only visible once an address is set.
  win::ShellExecuteA(window_, "open", downloadAddress_.c_str(), "", "", win::SW_SHOW);
}

win::LRESULT MainWindow::LinkHook(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam,
                                  win::UINT_PTR, win::DWORD_PTR self) {
  if (message == win::WM_LBUTTONDOWN) reinterpret_cast<MainWindow*>(self)->OpenDownload();
  return win::DefSubclassProc(window, message, wParam, lParam);
}

win::LRESULT MainWindow::Proc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  // Messages that arrive before WM_CREATE find no user data yet, so self is null for them; the
  // cases below check it.
  auto* self = reinterpret_cast<MainWindow*>(win::GetWindowLongPtrA(window, win::GWLP_USERDATA));
  switch (message) {
    case win::WM_CREATE: {
      self = static_cast<MainWindow*>(reinterpret_cast<const win::CREATESTRUCTA*>(lParam)->lpCreateParams);
      win::SetWindowLongPtrA(window, win::GWLP_USERDATA, reinterpret_cast<win::LONG_PTR>(self));
      self->window_ = window;
      self->CreateControls();
      self->RunStartupSequence();
      return 0;
    }
    case win::WM_SIZE:
      // Forwarding WM_SIZE lets the status bar lay itself out along the new bottom edge.
      if (self) win::SendMessageA(self->Control(状态条1), win::WM_SIZE, wParam, lParam);
      return 0;
    case win::WM_SETCURSOR:
      // The download link shows the hand.
      if (self && reinterpret_cast<win::HWND>(wParam) == self->Control(下载新版本)) {
        win::SetCursor(win::LoadCursorA(nullptr, win::IDC_HAND));
        return win::TRUE;
      }
      return win::DefWindowProcA(window, message, wParam, lParam);
    case win::WM_COMMAND:
      // The window is a modal dialog: cancelling it (Escape, its close box) ends it.
      if (win::LOWORD(wParam) == win::IDCANCEL) win::EndDialog(window, win::IDCANCEL);
      return 0;
    default: return win::DefDlgProcA(window, message, wParam, lParam);
  }
}

}  // namespace lumbrix
