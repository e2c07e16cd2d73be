// The promoted-games list and the stored record as plain text functions: fields after the fourth
// ignored, entries in order, the compact JSON form exactly as stored and read back, and stored
// texts that are not records.
#include "services/ads_infor.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(AdsInforTest, TheListKeepsItsOrderAndIgnoresFieldsAfterTheFourth) {
  const AdInhouseList list = ParseAdInhouse("3-https://a.example/3.mp4-https://s.example/3-Gear Run-extra-more;"
                                            "7-https://a.example/7.mp4-https://s.example/7-Rope Hero");
  ASSERT_TRUE(list.ok) << list.error;
  ASSERT_EQ(list.entries.size(), 2u);
  EXPECT_EQ(list.entries[0], AdsInfor(3, "https://a.example/3.mp4", "https://s.example/3", "Gear Run"));
  EXPECT_EQ(list.entries[1].ID, 7);
  EXPECT_EQ(list.entries[1].NameGame, "Rope Hero");
}

TEST(AdsInforTest, TheStoredFormIsCompactJsonInItsOrderAndReadsBack) {
  const AdsInfor record(7, "https://a.example/7.mp4", "https://s.example/7", "Rope \"Hero\"");
  const std::string text = AdsInforToJson(record);
  EXPECT_EQ(text,
            R"({"ID":7,"GameUrl":"https://s.example/7","videoUrl":"https://a.example/7.mp4","NameGame":"Rope \"Hero\""})");
  EXPECT_EQ(AdsInforFromJson(text), record);
  for (const char* bad : {"", "{", "[]", R"({"ID":"7"})", R"({"ID":7,"GameUrl":3})", R"({"ID":99999999999})"}) {
    EXPECT_FALSE(AdsInforFromJson(bad)) << bad;
  }
}

}  // namespace
}  // namespace vantrel
