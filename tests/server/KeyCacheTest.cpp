// The service's store of derived keys: derives once per key, again when an
// application's key changes, and stays bounded.
#include "server/KeyCache.h"

#include <gtest/gtest.h>

#include "server/InfoService.h"
#include "service/ServiceClient.h"

namespace lumbrix::server {
namespace {

constexpr const char* kKey = "Lx7Qm2Vb9Rt4Kp8Zw3Nc6Hd1Fj5Gs0Ya2Ue9Wo4T";
constexpr const char* kOtherKey = "AnotherKeyAnotherKeyAnotherKeyAnotherKey";

void ExpectKeysOf(const std::shared_ptr<const AuthCode::DerivedKeys>& keys, const std::string& key) {
  const AuthCode::DerivedKeys expected = AuthCode::DeriveKeys(key);
  EXPECT_EQ(keys->keya, expected.keya);
  EXPECT_EQ(keys->keyb, expected.keyb);
}

TEST(DerivedKeyCache, DerivesOncePerKeyAndAgainWhenTheKeyChanges) {
  DerivedKeyCache cache;
  ExpectKeysOf(cache.For("3", kKey), kKey);
  ExpectKeysOf(cache.For("3", kKey), kKey);
  EXPECT_EQ(cache.Derivations(), 1u);

  ExpectKeysOf(cache.For("3", kOtherKey), kOtherKey);  // the admin changed the key
  EXPECT_EQ(cache.Derivations(), 2u);
  ExpectKeysOf(cache.For("8", kKey), kKey);  // another application, the same key text
  ExpectKeysOf(cache.For("3", kOtherKey), kOtherKey);
  EXPECT_EQ(cache.Derivations(), 3u);
}

TEST(DerivedKeyCache, StartsAfreshPastItsCapacityAndStaysCorrect) {
  DerivedKeyCache cache(2);
  for (const char* id : {"1", "2", "3", "1", "2", "3"})
    ExpectKeysOf(cache.For(id, std::string(kKey) + id), std::string(kKey) + id);
  EXPECT_LE(cache.Derivations(), 6u);
  ExpectKeysOf(cache.For("3", std::string(kKey) + "3"), std::string(kKey) + "3");
}

// The answer made with kept keys is the answer made with the key itself.
TEST(DerivedKeyCache, AnswersDecipherWithTheApplicationKey) {
  Application application{"3", kKey, "notice", "1.0", "http://x/", "1", "static"};
  const ApplicationLookup lookup = [&](const std::string& id) -> std::optional<Application> {
    return id == application.id ? std::optional(application) : std::nullopt;
  };
  DerivedKeyCache cache;
  for (const char* key : {kKey, kKey, kOtherKey}) {
    application.key = key;
    const std::string body = "id=3&data=" + EscapeCipherText(AuthCode::Encode("1", key));
    const ServiceAnswer answer = AnswerGetInfo(body, lookup, cache);
    EXPECT_EQ(answer.outcome, Outcome::Answered);
    EXPECT_EQ(AuthCode::DecodeNative(answer.body, key), SoftwareInfoJson(application));
  }
  const ServiceAnswer refused =
      AnswerGetInfo("id=3&data=" + EscapeCipherText(AuthCode::Encode("1", kKey)), lookup, cache);
  EXPECT_EQ(refused.outcome, Outcome::Refused);
  EXPECT_EQ(cache.Derivations(), 2u);
}

// Answers on one thread, one after another, each show the row as read for
// that request, whichever field changed in between.
TEST(DerivedKeyCache, EachAnswerShowsTheRowAsReadForIt) {
  Application application{"3", kKey, "notice", "1.0", "http://x/", "1", "static"};
  const ApplicationLookup lookup = [&](const std::string&) -> std::optional<Application> { return application; };
  DerivedKeyCache cache;
  const std::vector<std::string Application::*> fields{&Application::notice, &Application::version,
                                                       &Application::updateData, &Application::softwareState,
                                                       &Application::staticData};
  for (const auto field : fields) {
    for (const char* value : {"first", "second", "second"}) {
      application.*field = value;
      const ServiceAnswer answer =
          AnswerGetInfo("id=3&data=" + EscapeCipherText(AuthCode::Encode("1", kKey)), lookup, cache);
      EXPECT_EQ(AuthCode::DecodeNative(answer.body, kKey), SoftwareInfoJson(application)) << value;
    }
  }
}

}  // namespace
}  // namespace lumbrix::server
