#include "platform/inet/CurlProcess.h"

#include <openssl/ssl.h>

#include <fstream>
#include <sstream>
#include <string_view>

namespace win::inet {

namespace {

void LockCookies(CURL*, curl_lock_data, curl_lock_access, void* mutex) { static_cast<std::mutex*>(mutex)->lock(); }
void UnlockCookies(CURL*, curl_lock_data, void* mutex) { static_cast<std::mutex*>(mutex)->unlock(); }

std::string SystemBundle() {
  CURL* probe = curl_easy_init();
  char* path = nullptr;
  curl_easy_getinfo(probe, CURLINFO_CAINFO, &path);
  std::string result = path ? path : "/etc/ssl/certs/ca-certificates.crt";
  curl_easy_cleanup(probe);
  return result;
}

// libcurl starts OpenSSL with its tables of error texts, about half a
// megabyte resident that a launcher speaking plain HTTP to its service
// never reads. Started first without them, OpenSSL keeps them unloaded: a
// TLS failure then shows OpenSSL's numbered reason, while libcurl's own
// texts and the certificate checks' reasons stay words.
void StartOpenSslWithoutErrorTexts() {
  const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
  if (info && info->ssl_version && std::string_view(info->ssl_version).starts_with("OpenSSL"))
    OPENSSL_init_ssl(OPENSSL_INIT_NO_LOAD_SSL_STRINGS | OPENSSL_INIT_NO_LOAD_CRYPTO_STRINGS, nullptr);
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

CurlProcess& CurlProcess::Get() {
  // Never destroyed: exit handlers may still close handles.
  static auto* instance = new CurlProcess();
  return *instance;
}

CurlProcess::CurlProcess() {
  StartOpenSslWithoutErrorTexts();
  curl_global_init(CURL_GLOBAL_DEFAULT);
  share_ = curl_share_init();
  curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
  curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, LockCookies);
  curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, UnlockCookies);
  curl_share_setopt(share_, CURLSHOPT_USERDATA, &cookieMutex_);
}

std::string CurlProcess::TrustedRoots() const {
  std::lock_guard lock(mutex_);
  return trustedRoots_;
}

void CurlProcess::TrustRoots(const char* pemFile) {
  std::string blob;
  if (pemFile) blob = ReadWholeFile(SystemBundle()) + "\n" + ReadWholeFile(pemFile);
  std::lock_guard lock(mutex_);
  trustedRoots_ = std::move(blob);
}

Limits CurlProcess::DefaultLimits() const {
  std::lock_guard lock(mutex_);
  return defaults_;
}

bool CurlProcess::SetDefaultLimit(DWORD option, DWORD value) {
  std::lock_guard lock(mutex_);
  return defaults_.Set(option, value);
}

}  // namespace win::inet
