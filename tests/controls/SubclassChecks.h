// What the tests of window subclassing share: the procedure a window has
// now, and every order in which n handlers can leave a chain.
#pragma once

#include <algorithm>
#include <numeric>
#include <vector>

#include "platform/user/User.h"

namespace lumbrix::testing {

inline win::WNDPROC ProcedureOf(win::HWND window) {
  return reinterpret_cast<win::WNDPROC>(win::GetWindowLongPtrA(window, win::GWLP_WNDPROC));
}

inline std::vector<std::vector<int>> Permutations(int n) {
  std::vector<int> order(std::size_t(n), 0);
  std::iota(order.begin(), order.end(), 0);
  std::vector<std::vector<int>> all;
  do all.push_back(order);
  while (std::next_permutation(order.begin(), order.end()));
  return all;
}

}  // namespace lumbrix::testing
