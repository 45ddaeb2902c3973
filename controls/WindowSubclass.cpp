#include "controls/WindowSubclass.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

namespace lumbrix {

namespace {

// No code is generated at run time (no memory is both writable and
// executable): every handler is entered through this one procedure, and the
// chain record tells them apart.
constexpr const char* kChainProperty = "LumbrixSubclassChain";

struct Link {
  std::uint64_t id = 0;
  // Null once its owner left while a procedure of somebody else sat above
  // it: the link then only passes messages on.
  const WindowSubclass::Handler* handler = nullptr;
  win::WNDPROC replaced = nullptr;
};

// The handlers on one window, innermost (first installed) first.
struct Chain {
  std::vector<Link> links;
};

// Owns every chain; the window property only names its window's chain.
std::unordered_map<const Chain*, std::unique_ptr<Chain>>& Chains() {
  static std::unordered_map<const Chain*, std::unique_ptr<Chain>> chains;
  return chains;
}

std::uint64_t nextLinkId = 0;

// A message that a handler passed to a procedure of somebody else, which
// will hand it back to the entry procedure: there it belongs to the link
// below that handler, not to the top of the chain.
struct Hop {
  win::HWND window;
  std::uint64_t next;
  win::UINT message;
  win::WPARAM wParam;
  win::LPARAM lParam;
  Hop* outer;
};
thread_local Hop* pendingHop = nullptr;

win::LRESULT Entry(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);

Chain* ChainOf(win::HWND window) { return reinterpret_cast<Chain*>(win::GetPropA(window, kChainProperty)); }

std::ptrdiff_t IndexOf(const Chain& chain, std::uint64_t id) {
  const auto it = std::find_if(chain.links.begin(), chain.links.end(), [id](const Link& l) { return l.id == id; });
  return it == chain.links.end() ? -1 : it - chain.links.begin();
}

win::LRESULT RunLink(win::HWND window, std::uint64_t id, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);

// Passes a message on from the link whose procedure was `replaced`, with
// `below` the link under it (0: none). Reads nothing of the chain after the
// call, which may change or end it.
win::LRESULT Forward(win::HWND window, win::WNDPROC replaced, std::uint64_t below, win::UINT message,
                     win::WPARAM wParam, win::LPARAM lParam) {
  if (replaced == Entry) return RunLink(window, below, message, wParam, lParam);
  if (!replaced) return win::DefWindowProcA(window, message, wParam, lParam);
  if (below == 0) return win::CallWindowProcA(replaced, window, message, wParam, lParam);
  Hop hop{window, below, message, wParam, lParam, pendingHop};
  pendingHop = &hop;
  const win::LRESULT result = win::CallWindowProcA(replaced, window, message, wParam, lParam);
  pendingHop = hop.outer;
  return result;
}

// What follows link `index`: its replaced procedure and the link below it.
std::pair<win::WNDPROC, std::uint64_t> NextOf(const Chain& chain, std::size_t index) {
  return {chain.links[index].replaced, index > 0 ? chain.links[index - 1].id : 0};
}

win::LRESULT RunLink(win::HWND window, std::uint64_t id, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  const Chain* chain = ChainOf(window);
  const std::ptrdiff_t index = chain ? IndexOf(*chain, id) : -1;
  if (index < 0) return win::DefWindowProcA(window, message, wParam, lParam);
  if (const WindowSubclass::Handler* handler = chain->links[std::size_t(index)].handler)
    return (*handler)(window, message, wParam, lParam);
  const auto [replaced, below] = NextOf(*chain, std::size_t(index));
  return Forward(window, replaced, below, message, wParam, lParam);
}

// The link a message entering the entry procedure belongs to.
std::uint64_t Receiver(win::HWND window, const Chain& chain, win::UINT message, win::WPARAM wParam,
                       win::LPARAM lParam) {
  Hop* hop = pendingHop;
  if (hop && hop->window == window && hop->message == message && hop->wParam == wParam && hop->lParam == lParam) {
    hop->window = nullptr;  // taken: a message sent later starts at the top again
    return hop->next;
  }
  return chain.links.back().id;
}

void Forget(win::HWND window, const Chain* chain) {
  win::RemovePropA(window, kChainProperty);
  Chains().erase(chain);
}

win::LRESULT Entry(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  const Chain* chain = ChainOf(window);
  if (!chain || chain->links.empty()) return win::DefWindowProcA(window, message, wParam, lParam);
  const win::LRESULT result =
      RunLink(window, Receiver(window, *chain, message, wParam, lParam), message, wParam, lParam);
  // A window going away takes the links that were left behind with it.
  if (message == win::WM_NCDESTROY)
    if (const Chain* left = ChainOf(window)) Forget(window, left);
  return result;
}

// Takes link `index` out where nothing above depends on it: the link above
// inherits the procedure it replaced, or, at the top, the window gets that
// procedure back. Under a procedure of somebody else the link has to stay,
// as a pass-through. Returns whether it went.
bool Unlink(win::HWND window, Chain& chain, std::size_t index) {
  const win::WNDPROC replaced = chain.links[index].replaced;
  if (index + 1 < chain.links.size() && chain.links[index + 1].replaced == Entry) {
    chain.links[index + 1].replaced = replaced;
  } else if (index + 1 == chain.links.size() &&
             win::GetWindowLongPtrA(window, win::GWLP_WNDPROC) == reinterpret_cast<win::LONG_PTR>(Entry)) {
    win::SetWindowLongPtrA(window, win::GWLP_WNDPROC, reinterpret_cast<win::LONG_PTR>(replaced));
  } else {
    chain.links[index].handler = nullptr;
    return false;
  }
  chain.links.erase(chain.links.begin() + std::ptrdiff_t(index));
  return true;
}

// Pass-throughs that nothing needs any more go too.
void DropPassThroughs(win::HWND window, Chain& chain) {
  for (std::size_t i = chain.links.size(); i-- > 0;)
    if (!chain.links[i].handler) Unlink(window, chain, i);
}

}  // namespace

bool WindowSubclass::Install(win::HWND window, Handler handler) {
  if (window_ && win::IsWindow(window_)) return false;
  Remove();  // a link left on a window that died
  if (!win::IsWindow(window)) return false;
  Chain* chain = ChainOf(window);
  if (!chain) {
    auto made = std::make_unique<Chain>();
    chain = made.get();
    Chains().emplace(chain, std::move(made));
    win::SetPropA(window, kChainProperty, reinterpret_cast<win::HANDLE>(chain));
  }
  handler_ = std::move(handler);
  id_ = ++nextLinkId;
  const auto replaced = reinterpret_cast<win::WNDPROC>(
      win::SetWindowLongPtrA(window, win::GWLP_WNDPROC, reinterpret_cast<win::LONG_PTR>(Entry)));
  chain->links.push_back(Link{id_, &handler_, replaced});
  window_ = window;
  return true;
}

void WindowSubclass::Remove() {
  if (!window_) return;
  if (Chain* chain = ChainOf(window_)) {
    const std::ptrdiff_t index = IndexOf(*chain, id_);
    if (index >= 0) {
      Unlink(window_, *chain, std::size_t(index));
      DropPassThroughs(window_, *chain);
    }
    if (chain->links.empty()) Forget(window_, chain);
  }
  window_ = nullptr;
  id_ = 0;
}

win::LRESULT WindowSubclass::CallNext(win::HWND window, win::UINT message, win::WPARAM wParam,
                                      win::LPARAM lParam) const {
  const Chain* chain = window_ ? ChainOf(window_) : nullptr;
  const std::ptrdiff_t index = chain ? IndexOf(*chain, id_) : -1;
  if (index < 0) return win::DefWindowProcA(window, message, wParam, lParam);
  const auto [replaced, below] = NextOf(*chain, std::size_t(index));
  return Forward(window, replaced, below, message, wParam, lParam);
}

win::LRESULT WindowSubclass::RemoveAndCallNext(win::HWND window, win::UINT message, win::WPARAM wParam,
                                               win::LPARAM lParam) {
  const Chain* chain = window_ ? ChainOf(window_) : nullptr;
  const std::ptrdiff_t index = chain ? IndexOf(*chain, id_) : -1;
  if (index < 0) {
    Remove();
    return win::DefWindowProcA(window, message, wParam, lParam);
  }
  const auto [replaced, below] = NextOf(*chain, std::size_t(index));
  Remove();
  return Forward(window, replaced, below, message, wParam, lParam);
}

}  // namespace lumbrix
