// AdsInfor: one promoted game of the cross-promotion, as the remote value "ad_inhouse" lists it
// and as it is stored (compact JSON) under "adsInfor" + its list position.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

struct AdsInfor {
  AdsInfor() = default;
  AdsInfor(int id, std::string video, std::string game, std::string name)
      : ID(id), GameUrl(std::move(game)), videoUrl(std::move(video)), NameGame(std::move(name)) {}

  int ID = 0;            // names the cached video file, cache{ID}.mp4
  std::string GameUrl;   // store page, opened by the install button
  std::string videoUrl;  // promotion video (MP4)
  std::string NameGame;  // display name

  bool operator==(const AdsInfor&) const = default;
};

// {"ID":3,"GameUrl":"…","videoUrl":"…","NameGame":"…"}: members in this order, no white space.
std::string AdsInforToJson(const AdsInfor& record);
// The stored form back; none when the text is not such an object (a missing text member reads
// as empty, as the record's own default).
std::optional<AdsInfor> AdsInforFromJson(std::string_view text);

// The remote list: entries separated by ";", each "ID-videoUrl-GameUrl-NameGame" (fields after the
// fourth ignored). The whole list is refused at the first entry that is empty, has fewer than four
// fields or an ID that is not a decimal 32-bit integer; `error` then names that entry.
struct AdInhouseList {
  bool ok = false;
  std::vector<AdsInfor> entries;  // in list order; empty unless ok
  std::string error;              // why it was refused; empty when ok
};
AdInhouseList ParseAdInhouse(std::string_view value);

}  // namespace vantrel
