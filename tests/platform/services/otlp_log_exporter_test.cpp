// Analytics delivery to an OpenTelemetry collector over HTTPS on loopback: the OTLP/HTTP JSON
// shape of the log records, batching, and events made while the collector is unreachable going
// out on a later run, each exactly once.
#include "platform/services/otlp_log_exporter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/http_client.h"
#include "service_test_support.h"
#include "support/loopback_http_server.h"
#include "support/loopback_https_server.h"
#include "support/temp_dir.h"

namespace vt {
namespace {

using namespace std::chrono_literals;

TEST(OtlpLogsBodyTest, EventsBecomeLogRecordsWithTypedAttributes) {
  // The first record has one parameter each of text, fraction and whole number, to cover the three
  // attribute types. The second has none.
  const std::vector<nlohmann::ordered_json> records{
      nlohmann::ordered_json::parse(
          R"({"event":"ad_impression","params":{"ad_platform":"house","value":0.25,"n":3},"timeUnixNano":1700000000000000000})"),
      nlohmann::ordered_json::parse(R"({"event":"LevelLoaded_05","params":{},"timeUnixNano":5})")};
  const nlohmann::json body = nlohmann::json::parse(OtlpLogsBody(records, "com.vantrel.game"));
  const auto& resource = body.at("resourceLogs").at(0);
  EXPECT_EQ(resource.at("resource").at("attributes").at(0).at("key"), "service.name");
  EXPECT_EQ(resource.at("resource").at("attributes").at(0).at("value").at("stringValue"), "com.vantrel.game");
  const auto& logs = resource.at("scopeLogs").at(0).at("logRecords");
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_EQ(logs[0].at("timeUnixNano"), "1700000000000000000");  // 64-bit numbers travel as text
  EXPECT_EQ(logs[0].at("body").at("stringValue"), "ad_impression");
  // 9 is INFO in the OpenTelemetry log data model.
  EXPECT_EQ(logs[0].at("severityNumber"), 9);
  const auto& attributes = logs[0].at("attributes");
  // Four attributes come from three parameters, because "event.name" is put in front. Index 1 is
  // therefore "ad_platform", 2 is "value" and 3 is "n".
  ASSERT_EQ(attributes.size(), 4u);
  EXPECT_EQ(attributes[0].at("key"), "event.name");
  EXPECT_EQ(attributes[1].at("value").at("stringValue"), "house");
  EXPECT_EQ(attributes[2].at("value").at("doubleValue"), 0.25);
  // Whole numbers are sent as text, "3", since OTLP's JSON form writes 64-bit integers as strings.
  // The double above stays a number.
  EXPECT_EQ(attributes[3].at("value").at("intValue"), "3");
  EXPECT_EQ(logs[1].at("body").at("stringValue"), "LevelLoaded_05");
}

// Runs a collector on loopback that notes the event names of each request as one batch, and a
// client that accepts its certificate. The exporters of one test share a queue file, so a test can
// play several runs of the game one after another.
class OtlpExporterTest : public ::testing::Test {
 protected:
  // The certificate is written into the temporary folder and then handed to the server, so the
  // three members must stay declared in that order.
  OtlpExporterTest() : certificate_(test::MakeTestCertificate(dir_.path(), "collector")), server_(certificate_) {
    server_.server().Post("/v1/logs", [this](const httplib::Request& req, httplib::Response& res) {
      // Parsed without exceptions: a body that isn't JSON is noted as an empty batch, which leaves
      // its events missing from AllSent().
      const nlohmann::json body = nlohmann::json::parse(req.body, nullptr, false);
      std::vector<std::string> names;
      if (!body.is_discarded()) {
        for (const auto& r : body["resourceLogs"][0]["scopeLogs"][0]["logRecords"]) {
          names.push_back(r["body"]["stringValue"].get<std::string>());
        }
      }
      // Stored before the answer goes out, so a batch the exporter has seen accepted is already in
      // the mailbox when the test looks.
      batches_.Put(names);
      res.status = 200;
      res.set_content("{}", "application/json");
    });
    server_.Start();
    HttpSettings s;
    // The certificate is made by the test itself, so the client has to be told to accept it or the
    // TLS handshake fails.
    s.caFile = certificate_.cert.string();
    s.requestTimeoutSeconds = 5;
    client_ = std::make_unique<HttpClient>(s);
  }

  // Every exporter built from this uses the same queue.db, and that file alone carries events from
  // one exporter to the next. The interval of 0.05 seconds keeps the waits short.
  OtlpExporterDef Def(std::string url, int batch = 50) const {
    OtlpExporterDef def;
    def.collectorUrl = std::move(url);
    def.queueFile = dir_ / "queue.db";
    def.batchSize = batch;
    def.sendIntervalSeconds = 0.05;
    return def;
  }

  // Joins the batches in order of arrival and keeps repeats, so an event sent twice shows up as an
  // extra name.
  std::vector<std::string> AllSent() const {
    std::vector<std::string> all;
    for (size_t i = 0; i < batches_.Size(); ++i) {
      for (const std::string& name : batches_.At(i)) all.push_back(name);
    }
    return all;
  }

  // The server stops first: its handlers use members that go before it.
  ~OtlpExporterTest() override { server_.Stop(); }

  test::TempDir dir_;
  test::TestCertificate certificate_;
  test::LoopbackHttpsServer server_;
  std::unique_ptr<HttpClient> client_;
  test::Mailbox<std::vector<std::string>> batches_;
};

TEST_F(OtlpExporterTest, EventsAreSentInBatches) {
  OtlpLogExporter exporter(*client_, Def(server_.Url("/v1/logs"), 2));
  // Five events with a batch size of 2 need at least three requests, for example 2, 2 and 1. How
  // they are split depends on timing, so below only the upper limit is checked.
  for (int i = 0; i < 5; ++i) exporter.Enqueue("e" + std::to_string(i), {{"n", i}}, i);
  // Sending runs in the background, so the test polls the count up to a deadline. If that passes,
  // the comparisons below fail instead of the loop running on.
  const auto deadline = std::chrono::steady_clock::now() + test::kPatience;
  while (exporter.SentCount() < 5 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
  EXPECT_EQ(AllSent(), (std::vector<std::string>{"e0", "e1", "e2", "e3", "e4"}));
  for (size_t i = 0; i < batches_.Size(); ++i) EXPECT_LE(batches_.At(i).size(), 2u);
  EXPECT_EQ(exporter.QueuedCount(), 0u);
}

TEST_F(OtlpExporterTest, EventsMadeOfflineGoOutOnALaterRunExactlyOnce) {
  test::QuietLog quiet;
  {
    // Nothing listens on this port, so every attempt to send fails and the events have to stay in
    // the queue file.
    OtlpLogExporter offline(*client_, Def("https://127.0.0.1:" + std::to_string(test::ClosedLoopbackPort()) + "/v1/logs"));
    offline.Enqueue("LevelLoaded_01", {}, 1);
    offline.Enqueue("LevelLoaded_02", {}, 2);
    offline.Enqueue("LevelLoaded_03", {}, 3);
    EXPECT_EQ(offline.QueuedCount(), 3u);
  }
  {
    // Nothing is enqueued here: the three events it sends can come only from the file the offline
    // exporter left.
    OtlpLogExporter later(*client_, Def(server_.Url("/v1/logs")));
    const auto deadline = std::chrono::steady_clock::now() + test::kPatience;
    while (later.SentCount() < 3 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
    EXPECT_EQ(later.QueuedCount(), 0u);
  }
  {
    OtlpLogExporter third(*client_, Def(server_.Url("/v1/logs")));  // nothing left to send
    // Four send intervals of 50 ms, time enough for an event left in the queue to go out again.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(third.SentCount(), 0);
  }
  EXPECT_EQ(AllSent(), (std::vector<std::string>{"LevelLoaded_01", "LevelLoaded_02", "LevelLoaded_03"}));
}

}  // namespace
}  // namespace vt
