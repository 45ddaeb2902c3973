// What lumbrix-skin does for each command. Each answers the exit status and
// names any problem on standard error.
#pragma once

#include "tools/skin/SkinToolOptions.h"

namespace lumbrix::skintool {

int RunSlices(const Options& options);
int RunRender(const Options& options);
int RunShadow(const Options& options);

}  // namespace lumbrix::skintool
