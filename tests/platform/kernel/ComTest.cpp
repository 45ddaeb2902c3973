/*
 * Checks COM start counting and GUID text conversion in platform/kernel. CoInitialize and
 * CoUninitialize move a per-thread depth that ComInitializationDepth reports. StringFromGUID2 and
 * CLSIDFromString convert GUIDs to and from braced hex text and refuse malformed text.
 */
#include <gtest/gtest.h>

#include "platform/kernel/Com.h"

namespace win {
namespace {

TEST(Com, InitializationIsCountedPerThread) {
  const unsigned before = ComInitializationDepth();
  // Only the call that takes the depth from 0 returns S_OK. A nested call returns S_FALSE but
  // still counts, so two calls need two CoUninitialize calls.
  EXPECT_EQ(CoInitialize(nullptr), before == 0 ? S_OK : S_FALSE);
  EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
  EXPECT_EQ(ComInitializationDepth(), before + 2);
  CoUninitialize();
  CoUninitialize();
  EXPECT_EQ(ComInitializationDepth(), before);
}

TEST(Guid, TextRoundTripsInUpperCaseBraces) {
  const GUID guid = {0x0E59F1D5, 0x1FBE, 0x11D0, {0x8F, 0xF2, 0x00, 0xA0, 0xD1, 0x00, 0x38, 0xBC}};
  char16_t text[39];
  // 38 characters plus the terminator need 39 units; with only 38 the call returns 0.
  ASSERT_EQ(StringFromGUID2(guid, text, 39), 39);
  EXPECT_EQ(std::u16string(text), u"{0E59F1D5-1FBE-11D0-8FF2-00A0D10038BC}");
  GUID back{};
  ASSERT_EQ(CLSIDFromString(text, &back), NOERROR);
  EXPECT_EQ(back, guid);
  // Lower-case hex is accepted on the way in.
  ASSERT_EQ(CLSIDFromString(u"{0e59f1d5-1fbe-11d0-8ff2-00a0d10038bc}", &back), NOERROR);
  EXPECT_EQ(back, guid);
  EXPECT_EQ(StringFromGUID2(guid, text, 38), 0);
}

TEST(Guid, MalformedTextsAreRefused) {
  // Empty, truncated, unbraced, a non-hex digit, trailing text and a wrong separator each give
  // CO_E_CLASSSTRING.
  const char16_t* bad[] = {u"",
                           u"{0E59F1D5}",
                           u"0E59F1D5-1FBE-11D0-8FF2-00A0D10038BC",
                           u"{0E59F1D5-1FBE-11D0-8FF2-00A0D10038BG}",
                           u"{0E59F1D5-1FBE-11D0-8FF2-00A0D10038BC}x",
                           u"{0E59F1D5+1FBE-11D0-8FF2-00A0D10038BC}"};
  for (const char16_t* text : bad) {
    GUID g{};
    EXPECT_EQ(CLSIDFromString(text, &g), CO_E_CLASSSTRING);
  }
}

}  // namespace
}  // namespace win
