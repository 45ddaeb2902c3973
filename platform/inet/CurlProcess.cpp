#include "platform/inet/CurlProcess.h"

#include <fstream>
#include <sstream>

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
