// The process's first Internet handle starts OpenSSL without its tables of
// error texts (half a megabyte resident), before libcurl would load them.
#include <gtest/gtest.h>
#include <openssl/err.h>
#include <openssl/ssl.h>

#include "platform/inet/Internet.h"

namespace win {
namespace {

TEST(TlsStart, TheTlsLibraryStartsWithoutItsErrorTexts) {
  HINTERNET session = InternetOpenA("t", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(ERR_reason_error_string(ERR_PACK(ERR_LIB_SSL, 0, SSL_R_CERTIFICATE_VERIFY_FAILED)), nullptr);
  InternetCloseHandle(session);
}

}  // namespace
}  // namespace win
