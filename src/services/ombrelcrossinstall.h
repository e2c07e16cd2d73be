// Ombrelcrossinstall: the cross-promotion controller. It receives the promoted games ("ad_inhouse")
// once per run, downloads each game's video into the persistent data folder and stores a record
// of it, and shows one cached game at random in whichever screen slot asks: a TV frame that pops
// in and loops the video, the game's name and an install button that opens its store page.
// Records and videos persist, so promotion works offline and across runs.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "services/ads_infor.h"
#include "services/main_thread_queue.h"

namespace vt {
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
class VideoPlayer;
}  // namespace vt

namespace vantrel {

class CrossAdsDisplay;

class Ombrelcrossinstall : public vt::Component {
 public:
  static vt::Ref<Ombrelcrossinstall> instance;

  // Key prefix of the stored records ("adsInfor0", "adsInfor1", …) and the key of their count.
  static constexpr const char* CROSS_INFO = "adsInfor";
  static constexpr const char* kCrossTotalKey = "CROSS_TOTAL";
  // Seconds of the TV's pop-in.
  static constexpr float kPopSeconds = 0.35f;

  // ---- template fields (resource paths) ----
  std::string canvasTemplate = "CanvasTemplate";
  std::string displayTemplate = "CrossAds";
  std::string renderTexture = "CrossTVVertical";

  // ---- runtime state ----
  vt::Ref<vt::VideoPlayer> videoPlayer;
  vt::Ref<CrossAdsDisplay> crossAdsDisplay;
  vt::Ref<vt::GameObject> tv;
  vt::Ref<vt::CanvasGroup> tvcg;
  vt::Ref<vt::GameObject> obcrossinstall;
  vt::Ref<vt::Text> txtShowName;
  std::optional<AdsInfor> input;        // the game on show
  std::vector<AdsInfor> listCrossInfo;  // parsed from this run's remote value
  std::shared_ptr<MainThreadQueue> ExecuteOnMainThread = std::make_shared<MainThreadQueue>();

  // The number of stored positions in use ("CROSS_TOTAL", default 0).
  static int CrossAdsTotal();
  static void SetCrossAdsTotal(int total);

  // Any thread: hands the remote value to the main thread, where the list is parsed and the
  // missing videos are downloaded.
  void InitCrossAds(std::string value);
  // Moves the display into `container` and pops a random cached game in after `delay` seconds.
  void ShowCrossAds(vt::RectTransform& container, float delay);
  void HideAds();
  // The install button: the shown game's store page, or "Connect Internet!" when offline.
  void LoadLinkGame();

  // The cached video of `record` in the persistent data folder (cache{ID}.mp4).
  std::filesystem::path GetCachePath(const AdsInfor& record) const;
  int downloadsRunning() const { return downloadsRunning_; }

  // ---- lifecycle ----
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Download;

  std::optional<AdsInfor> AdsInfo_Load(int index) const;
  void AdsInfor_Save(const AdsInfor& record, int index);
  std::string videoCachePath() const;  // folder + "/cache{0}.mp4"
  void ApplyCrossAds(const std::string& value);
  vt::Routine DownloadVideo(AdsInfor record, int index);
  void Delay(std::function<void()> action, float seconds);
  void ShowStep();

  vt::Ref<Ombrelcrossinstall> self_;  // set when it wakes; copied by InitCrossAds on any thread
  bool isDuplicate_ = false;
  int downloadsRunning_ = 0;
  std::vector<std::shared_ptr<Download>> downloads_;  // in flight, cancelled on destroy
};

}  // namespace vantrel
