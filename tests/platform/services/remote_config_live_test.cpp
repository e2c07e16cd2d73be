// Remote configuration as a game start meets it, over HTTPS from a loopback server whose
// certificate the client alone trusts: the ETag goes back and an unchanged document costs a
// 304, the last activated values are kept in the store for an offline start, and bad answers (a
// non-JSON body, a 10 MB value) are refused with one line while the kept values stay.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/log.h"
#include "platform/net/http_client.h"
#include "platform/services/http_remote_config.h"
#include "platform/store/key_value_store.h"
#include "service_test_support.h"
#include "support/loopback_http_server.h"
#include "support/loopback_https_server.h"
#include "support/temp_dir.h"

namespace vt {
namespace {

class RemoteConfigLiveTest : public ::testing::Test {
 protected:
  RemoteConfigLiveTest()
      : certificate_(test::MakeTestCertificate(dir_.path(), "server")),
        server_(certificate_),
        store_(KeyValueStore::Open(dir_ / "store.db")) {
    server_.server().Get("/config", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      seenTags_.push_back(req.get_header_value("If-None-Match"));
      if (req.get_header_value("If-None-Match") == "\"v1\"") {
        res.status = 304;
        return;
      }
      res.set_header("ETag", "\"v1\"");
      res.set_content(R"({"ad_inhouse":"3-https://a.example/v.mp4-https://a.example/g-Gear Run","tip":"hi"})",
                      "application/json");
    });
    server_.server().Get("/text", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<html>maintenance</html>", "text/html");
    });
    server_.server().Get("/huge", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(nlohmann::json{{"ad_inhouse", std::string(10 * 1024 * 1024, 'x')}}.dump(), "application/json");
    });
    server_.Start();
    HttpSettings s;
    s.caFile = certificate_.cert.string();
    client_ = std::make_unique<HttpClient>(s);
  }

  // One start of the game: a fresh service on the same store, defaults, fetch, activate.
  ServiceTaskResult Start(const std::string& url, std::unique_ptr<HttpRemoteConfig>& config) {
    config = std::make_unique<HttpRemoteConfig>(*client_, url, store_.get());
    test::Mailbox<ServiceTaskResult> box;
    config->SetDefaults({{"ad_inhouse", ""}}, nullptr);
    config->Fetch(0.0, [&box](ServiceTaskResult r) { box.Put(std::move(r)); });
    if (!box.WaitFor(1)) return ServiceTaskResult::Cancelled();
    if (box.At(0).completed()) config->Activate(nullptr);
    return box.At(0);
  }

  // The server stops first: its handlers use members that go before it.
  ~RemoteConfigLiveTest() override { server_.Stop(); }

  test::TempDir dir_;
  test::TestCertificate certificate_;
  test::LoopbackHttpsServer server_;
  std::unique_ptr<KeyValueStore> store_;
  std::unique_ptr<HttpClient> client_;
  std::mutex mutex_;
  std::vector<std::string> seenTags_;
};

TEST_F(RemoteConfigLiveTest, TheETagGoesBackAndAnUnchangedDocumentKeepsItsValues) {
  std::unique_ptr<HttpRemoteConfig> config;
  ASSERT_TRUE(Start(server_.Url("/config"), config).completed());
  EXPECT_EQ(config->GetValue("tip").StringValue(), "hi");
  config.reset();

  // The next start asks again (cache expiry 0) with the ETag, and the 304 is a success.
  ASSERT_TRUE(Start(server_.Url("/config"), config).completed());
  EXPECT_EQ(config->Info().status, LastFetchStatus::Success);
  EXPECT_EQ(config->GetValue("tip").StringValue(), "hi");
  EXPECT_EQ(config->GetValue("ad_inhouse").source, ConfigValueSource::Remote);
  std::lock_guard lock(mutex_);
  ASSERT_EQ(seenTags_.size(), 2u);
  EXPECT_EQ(seenTags_[0], "");
  EXPECT_EQ(seenTags_[1], "\"v1\"");
}

TEST_F(RemoteConfigLiveTest, AnOfflineStartHasTheLastActivatedValues) {
  std::unique_ptr<HttpRemoteConfig> config;
  ASSERT_TRUE(Start(server_.Url("/config"), config).completed());
  config.reset();
  test::QuietLog quiet;
  const int closed = test::ClosedLoopbackPort();
  const ServiceTaskResult r = Start("https://127.0.0.1:" + std::to_string(closed) + "/config", config);
  EXPECT_EQ(r.status, ServiceTaskResult::Status::Faulted);
  EXPECT_EQ(config->Info().failureReason, FetchFailureReason::Error);
  EXPECT_EQ(config->GetValue("tip").StringValue(), "hi");
  EXPECT_EQ(config->GetValue("ad_inhouse").source, ConfigValueSource::Remote);
}

class RemoteConfigRefusalTest : public RemoteConfigLiveTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RemoteConfigRefusalTest, ABadAnswerIsRefusedWithOneLineAndTheKeptValuesStay) {
  std::unique_ptr<HttpRemoteConfig> config;
  ASSERT_TRUE(Start(server_.Url("/config"), config).completed());
  config.reset();
  test::QuietLog quiet;
  LogCapture log;
  const ServiceTaskResult r = Start(server_.Url(GetParam()), config);
  EXPECT_EQ(r.status, ServiceTaskResult::Status::Faulted);
  EXPECT_EQ(log.CountLevel(LogLevel::Warning) + log.CountLevel(LogLevel::Error), 1);
  EXPECT_EQ(config->GetValue("tip").StringValue(), "hi");
  config.reset();
  // Nothing of the bad answer reached the store either.
  EXPECT_EQ(store_->GetString(HttpRemoteConfig::kActiveKey, "").find("maintenance"), std::string::npos);
  EXPECT_LT(store_->GetString(HttpRemoteConfig::kActiveKey, "").size(), 1000u);
}

INSTANTIATE_TEST_SUITE_P(Answers, RemoteConfigRefusalTest, ::testing::Values("/text", "/huge"),
                         [](const auto& info) { return std::string(info.param).substr(1); });

}  // namespace
}  // namespace vt
