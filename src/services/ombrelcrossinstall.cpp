/*
 * Downloads the promoted games' videos and shows one of them in whichever slot asks. InitCrossAds
 * queues the remote list, Update applies it on the main thread, and a DownloadVideo routine per
 * new entry saves the record once its file has arrived. ShowCrossAds picks at random among stored
 * records with a cached file, and ShowStep reveals the display after a delay. The choice is kept
 * in input, which both ShowStep and LoadLinkGame read. Start must have built the display before
 * anything can be shown.
 */
#include "services/ombrelcrossinstall.h"

#include <mutex>
#include <system_error>
#include <utility>

#include "platform/content/template_system.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/net/http_client.h"
#include "platform/net/reachability.h"
#include "platform/net/web_url.h"
#include "platform/render/render_system.h"
#include "platform/render/render_texture.h"
#include "platform/services/browser.h"
#include "platform/services/service_system.h"
#include "platform/store/prefs.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/video/video_player.h"
#include "services/cross_ads_display.h"

namespace vantrel {

vt::Ref<Ombrelcrossinstall> Ombrelcrossinstall::instance;

// One video download: filled by the HTTP worker, read by the routine on the main thread.
struct Ombrelcrossinstall::Download {
  // Guards the fields below, which the HTTP worker and the main thread both touch.
  std::mutex mutex;
  bool done = false;
  vt::HttpResponse response;
  vt::HttpRequestId id = 0;

  bool IsDone() {
    // The worker sets done in the same locked section as the response, so once this returns true
    // the response is complete.
    std::lock_guard lock(mutex);
    return done;
  }
};

namespace {

bool FileExists(const std::filesystem::path& file) {
  std::error_code ec;
  // The error_code overload turns a file system failure into false instead of an exception. An
  // empty path, which GetCachePath returns without a data folder, counts as no file.
  return !file.empty() && std::filesystem::is_regular_file(file, ec);
}

void RemoveFile(const std::filesystem::path& file) {
  std::error_code ec;
  if (!file.empty()) std::filesystem::remove(file, ec);
}

}  // namespace

int Ombrelcrossinstall::CrossAdsTotal() { return vt::Prefs::GetInt(kCrossTotalKey, 0); }

void Ombrelcrossinstall::SetCrossAdsTotal(int total) { vt::Prefs::SetInt(kCrossTotalKey, total); }

void Ombrelcrossinstall::Awake() {
  // The first instance wins. On a duplicate self_ stays empty and Start and Update return early,
  // so it builds no display and starts no downloads.
  if (instance && instance != this) {
    isDuplicate_ = true;
    scene().Destroy(gameObject());
    return;
  }
  instance = this;
  self_ = this;
}

void Ombrelcrossinstall::Start() {
  if (isDuplicate_) return;
  vt::VideoPlayer* player = gameObject().GetComponent<vt::VideoPlayer>();
  // A player already on the object is reused, and its settings below are overwritten.
  if (player == nullptr) player = &gameObject().AddComponent<vt::VideoPlayer>();
  player->isLooping = true;
  player->audioOutputMode = vt::VideoAudioOutputMode::AudioSource;
  player->renderTexture = vt::RenderSystem::Of(scene()).LoadRenderTexture(renderTexture);
  videoPlayer = player;
  // A file that does not decode is never shown; the game goes on.
  vt::Ref<Ombrelcrossinstall> self(this);
  player->errorReceived.Subscribe(
      [self](vt::VideoPlayer&, const std::string&) {
        // The tv and button handles are read when an error arrives, since Start fills them further
        // down.
        if (!self) return;
        if (self->tv) self->tv->SetActive(false);
        if (self->obcrossinstall) self->obcrossinstall->SetActive(false);
      },
      this);

  auto& templates = scene().GetOrAddSystem<vt::TemplateSystem>();
  vt::GameObject* canvasObject = templates.Instantiate(canvasTemplate, &transform());
  // From here on an early return leaves crossAdsDisplay empty. ShowCrossAds and HideAds test for
  // that, while list handling and downloads keep working.
  if (canvasObject == nullptr) return;  // the loader has said why
  if (vt::Canvas* canvas = canvasObject->GetComponent<vt::Canvas>()) {
    canvas->worldCamera = vt::RenderSystem::Of(scene()).mainCamera();
  }
  vt::GameObject* displayObject = templates.Instantiate(displayTemplate, &canvasObject->transform());
  if (displayObject == nullptr) return;
  crossAdsDisplay = displayObject->GetComponent<CrossAdsDisplay>();
  if (!crossAdsDisplay) {
    vt::Log::Error("Ombrelcrossinstall: the template " + displayTemplate + " has no CrossAdsDisplay at its root");
    return;
  }
  vt::Log::Info("Cross ads display created");
  tv = crossAdsDisplay->tv;
  txtShowName = crossAdsDisplay->txtShowName;
  obcrossinstall = crossAdsDisplay->obcrossinstall;
  if (tv) {
    tvcg = tv->GetComponent<vt::CanvasGroup>();
    if (vt::Image* image = tv->GetComponent<vt::Image>()) image->SetNativeSize();
    // Scale 0 here and alpha 0 below are the resting state from which ShowStep tweens both to 1.
    tv->transform().SetLocalScale({0.0f, 0.0f, 0.0f});
  }
  if (tvcg) tvcg->alpha = 0.0f;
  // The display stays inactive until the first ShowCrossAds.
  HideAds();
}

void Ombrelcrossinstall::Update() {
  if (isDuplicate_) return;
  ExecuteOnMainThread->Drain();
}

void Ombrelcrossinstall::OnDestroy() {
  // Cancelling waits for a callback that is running; none runs after this.
  const vt::ServiceSystem* services = scene().GetSystem<vt::ServiceSystem>();
  if (vt::HttpClient* http = services != nullptr ? services->http : nullptr) {
    for (const auto& d : downloads_) {
      vt::HttpRequestId id = 0;
      {
        std::lock_guard lock(d->mutex);
        // The id is copied so that the lock is released before Cancel. Cancel waits for a running
        // callback, and that callback needs this same mutex, so holding it would deadlock.
        id = d->id;
      }
      http->Cancel(id);
    }
  }
  downloads_.clear();
  if (instance == this) instance.Reset();
}

void Ombrelcrossinstall::InitCrossAds(std::string value) {
  vt::Log::Info("InitCrossAds");
  // A copy of the handle made on the main thread: it is only read there.
  vt::Ref<Ombrelcrossinstall> self = self_;
  // Parsing, preferences and routines are left to the main thread; the calling thread does no more
  // than queue the text.
  ExecuteOnMainThread->Enqueue([self, value = std::move(value)] {
    if (Ombrelcrossinstall* cross = self.Get()) cross->ApplyCrossAds(value);
  });
}

void Ombrelcrossinstall::ApplyCrossAds(const std::string& value) {
  // An empty value leaves the stored promotions in use without logging the error that the parser
  // would report for it.
  if (value.empty()) return;
  AdInhouseList list = ParseAdInhouse(value);
  if (!list.ok) {
    vt::Log::Error("InitCrossAds: \"ad_inhouse\" refused, " + list.error + "; the stored promotions stay in use");
    return;
  }
  // The list replaces any earlier one of this run (a second hand-over must not double it).
  listCrossInfo = std::move(list.entries);
  // Records are stored under their list position. After a list of 3, ShowCrossAds reads positions
  // 0, 1 and 2, and a record left at 3 by a longer earlier list is no longer looked at.
  if (!listCrossInfo.empty()) SetCrossAdsTotal(static_cast<int>(listCrossInfo.size()));
  for (size_t i = 0; i < listCrossInfo.size(); ++i) {
    const AdsInfor& record = listCrossInfo[i];
    const int index = static_cast<int>(i);
    const std::optional<AdsInfor> stored = AdsInfo_Load(index);
    // Downloading is skipped only if this position holds the same ID and its file is still there.
    // A game that moved from position 0 to 1 is therefore fetched again unless position 1 already
    // had it.
    if (stored && stored->ID == record.ID && FileExists(GetCachePath(record))) continue;
    RemoveFile(GetCachePath(record));
    StartRoutine(DownloadVideo(record, index));
  }
}

// Returns none both for a position with nothing stored and for text that cannot be read; only the
// second is logged. Callers simply treat either as not available.
std::optional<AdsInfor> Ombrelcrossinstall::AdsInfo_Load(int index) const {
  const std::string text = vt::Prefs::GetString(CROSS_INFO + std::to_string(index), "");
  if (text.empty()) return std::nullopt;
  std::optional<AdsInfor> record = AdsInforFromJson(text);
  if (!record) vt::Log::Error("cant load Ads infor");
  return record;
}

void Ombrelcrossinstall::AdsInfor_Save(const AdsInfor& record, int index) {
  // Every store write is saved (safe from the game being killed) when it returns.
  vt::Prefs::SetString(CROSS_INFO + std::to_string(index), AdsInforToJson(record));
}

std::string Ombrelcrossinstall::videoCachePath() const {
  const auto& folder = scene().GetOrAddSystem<vt::ServiceSystem>().persistentDataPath;
  return folder.string() + "/cache{0}.mp4";
}

// The file depends on the ID and not on the list position: with a data folder of /data, ID 3 gives
// /data/cache3.mp4.
std::filesystem::path Ombrelcrossinstall::GetCachePath(const AdsInfor& record) const {
  const auto& folder = scene().GetOrAddSystem<vt::ServiceSystem>().persistentDataPath;
  // An empty path tells callers there is nowhere to cache: FileExists says no, RemoveFile does
  // nothing and DownloadVideo gives up.
  if (folder.empty()) return {};
  std::string path = videoCachePath();
  const std::string marker = "{0}";
  path.replace(path.find(marker), marker.size(), std::to_string(record.ID));
  return path;
}

// The record is taken by value because the routine outlives the call, and listCrossInfo may be
// replaced while it waits.
vt::Routine Ombrelcrossinstall::DownloadVideo(AdsInfor record, int index) {
  if (record.videoUrl.empty()) co_return;
  vt::HttpClient* http = scene().GetOrAddSystem<vt::ServiceSystem>().http;
  const std::filesystem::path file = GetCachePath(record);
  if (http == nullptr || file.empty()) {
    vt::Log::Warning("download error: no HTTP client or data folder in this run");
    co_return;
  }
  auto download = std::make_shared<Download>();
  // Listed while the request is in flight so that OnDestroy can cancel it; the shared pointer
  // keeps the state alive for the callback as well.
  downloads_.push_back(download);
  ++downloadsRunning_;
  vt::Log::Info("Downloading!" + vt::PrintableForLog(record.videoUrl));
  // The client writes beside the file and renames it into place only after a complete answer
  // within the size limit, so a failure leaves whatever was there before.
  const vt::HttpRequestId id = http->Download(record.videoUrl, file, [download](vt::HttpResponse response) {
    std::lock_guard lock(download->mutex);
    download->response = std::move(response);
    download->done = true;
  });
  {
    // The worker may already be running its callback at this point, so the shared state is written
    // under the lock.
    std::lock_guard lock(download->mutex);
    download->id = id;
  }
  auto finished = [download] { return download->IsDone(); };
  co_await vt::Until(finished);

  --downloadsRunning_;
  // Dropped whether the download succeeded or failed, so that OnDestroy cancels only requests
  // still being waited for.
  std::erase(downloads_, download);
  vt::HttpResponse response;
  {
    std::lock_guard lock(download->mutex);
    response = std::move(download->response);
  }
  if (!response.ok()) {
    vt::Log::Warning("download error" + response.errorText);
    co_return;
  }
  // Saved only after a successful answer; a failed download leaves the record stored at this
  // position as it was.
  AdsInfor_Save(record, index);
  vt::Log::Info("File Saved!");
}

void Ombrelcrossinstall::ShowCrossAds(vt::RectTransform& container, float delay) {
  container.transform().SetAsLastSibling();
  if (!crossAdsDisplay || !tv) return;
  vt::Ref<Ombrelcrossinstall> self(this);
  // Set again on each show, replacing the previous action, so one press does not run several.
  crossAdsDisplay->OnClickCross = [self] {
    if (self) self->LoadLinkGame();
  };
  vt::Transform& display = crossAdsDisplay->transform();
  // There is a single display, so this takes it out of the slot that had it before. Its position
  // and rotation are then reset to sit at the new slot's origin.
  display.SetParent(&container.transform(), false);
  display.SetLocalPosition({0.0f, 0.0f, 0.0f});
  display.SetLocalRotation(vt::Quat::Identity());
  // Back to the resting state, because an earlier show may have left the TV at full size.
  tv->transform().SetLocalScale({0.0f, 0.0f, 0.0f});
  if (tvcg) tvcg->alpha = 0.0f;
  tv->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
  crossAdsDisplay->gameObject().SetActive(true);

  std::vector<AdsInfor> candidates;
  const int total = CrossAdsTotal();
  for (int i = 0; i < total; ++i) {
    std::optional<AdsInfor> record = AdsInfo_Load(i);
    // The random pick is made among usable records only. With a total of 3 and only position 1
    // cached, there is one candidate and it is shown.
    if (record && FileExists(GetCachePath(*record))) candidates.push_back(std::move(*record));
  }
  if (candidates.empty()) return;  // the display stays empty until a video is cached
  input = candidates[static_cast<size_t>(scene().random().Range(0, static_cast<int>(candidates.size())))];
  const std::filesystem::path file = GetCachePath(*input);
  if (!FileExists(file) || !videoPlayer) return;
  // When the same video is picked again, the player is neither stopped nor blanked.
  if (videoPlayer->url != file.string()) {
    videoPlayer->Stop();
    videoPlayer->url = file.string();
    if (videoPlayer->renderTexture) videoPlayer->renderTexture->Fill(0, 0, 0, 255);  // no picture of the last game
  }
  Delay(
      [self] {
        if (self) self->ShowStep();
      },
      delay);
}

// Runs once the delay has passed: activates the TV and button, then scales and fades the TV in
// over the same kPopSeconds.
void Ombrelcrossinstall::ShowStep() {
  if (obcrossinstall) {
    obcrossinstall->SetActive(true);
    obcrossinstall->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
  }
  auto& tweens = scene().GetOrAddSystem<vt::TweenManager>();
  if (tv) {
    tv->SetActive(true);
    vt::TweenDef pop;
    pop.ease = crossAdsDisplay ? crossAdsDisplay->curveIn : vt::Ease::OutBack;
    tweens.Scale(tv->transform(), 1.0f, kPopSeconds, pop);
  }
  if (tvcg) {
    vt::TweenDef fade;
    fade.ease = vt::Ease::InQuad;
    tweens.Fade(*tvcg, 1.0f, kPopSeconds, fade);
  }
  if (videoPlayer) videoPlayer->Play();
  if (txtShowName) txtShowName->text = input ? input->NameGame : std::string();
}

void Ombrelcrossinstall::Delay(std::function<void()> action, float seconds) {
  // A private number tweened 0 -> 1; its completion is the delayed call.
  auto progress = std::make_shared<float>(0.0f);
  vt::TweenDef def;
  def.onComplete = [action = std::move(action)] {
    if (action) action();
  };
  scene().GetOrAddSystem<vt::TweenManager>().Float(
      vt::Ref<vt::Object>(this), [progress] { return *progress; }, [progress](float v) { *progress = v; }, 1.0f,
      seconds, std::move(def));
}

// Also switches off the TV and button themselves. ShowCrossAds reactivates only the display's
// root, so they stay hidden until ShowStep turns them on.
void Ombrelcrossinstall::HideAds() {
  if (!crossAdsDisplay) return;
  crossAdsDisplay->gameObject().SetActive(false);
  if (tv) tv->SetActive(false);
  if (obcrossinstall) obcrossinstall->SetActive(false);
}

void Ombrelcrossinstall::LoadLinkGame() {
  auto& services = scene().GetOrAddSystem<vt::ServiceSystem>();
  // Without a reachability service, an active network interface counts as being online.
  const bool online = services.reachability != nullptr
                          ? services.reachability->Current() != vt::NetworkReachability::NotReachable
                          : vt::Reachability::HasActiveNetworkInterface();
  if (!online) {
    // Takes the place of the game's name until the next ShowStep writes the name back.
    if (txtShowName) txtShowName->text = "Connect Internet!";
    return;
  }
  // No game has been chosen until a show finds a cached video, so there is no page to open yet.
  if (!input) return;
  if (services.browser == nullptr) {
    vt::Log::Warning("Ombrelcrossinstall: no browser in this run; cannot open " + vt::PrintableForLog(input->GameUrl));
    return;
  }
  // The browser opens http and https only and says so for anything else.
  services.browser->Open(input->GameUrl);
}

}  // namespace vantrel
