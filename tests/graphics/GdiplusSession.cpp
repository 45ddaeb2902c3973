// The graphics interface is started once for the whole test process, as the
// modules that use the library do, and never shut down.
#include <gtest/gtest.h>

#include "platform/gdiplus/GdiPlus.h"

namespace {

class GdiplusSession : public ::testing::Environment {
 public:
  void SetUp() override {
    win::ULONG_PTR token = 0;
    const win::GdiplusStartupInput input;
    ASSERT_EQ(win::GdiplusStartup(&token, &input, nullptr), win::Ok);
  }
};

const ::testing::Environment* const session = ::testing::AddGlobalTestEnvironment(new GdiplusSession);

}  // namespace
