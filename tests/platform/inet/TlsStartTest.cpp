// The process's first Internet handle starts OpenSSL without its tables of
// error texts (half a megabyte resident), before libcurl would load them.
#include <gtest/gtest.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include "platform/inet/Internet.h"

namespace win {
namespace {

TEST(TlsStart, TheTlsLibraryStartsWithoutItsErrorTexts) {
  HINTERNET session = InternetOpenA("t", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  ASSERT_NE(session, nullptr);
  // libcurl's own start of OpenSSL would have loaded this one.
  EXPECT_EQ(ERR_reason_error_string(ERR_PACK(ERR_LIB_X509, 0, X509_R_CERT_ALREADY_IN_HASH_TABLE)), nullptr);
  InternetCloseHandle(session);
}

}  // namespace
}  // namespace win
