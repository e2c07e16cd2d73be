// ServiceSystem: how code inside a scene reaches the outside services the app set up (the app
// owns them and attaches them once), so game code uses them without a global:
//
//   if (vt::AdMediation* ads = scene().GetOrAddSystem<vt::ServiceSystem>().adMediation) …
//
// A service left empty is not available in this run (tests, tools); callers skip it.
#pragma once

#include <filesystem>
#include <string>

#include "platform/core/scene_system.h"

namespace vt {

class AdMediation;
class Analytics;
class Attribution;
class Browser;
class HouseAdProvider;
class HttpClient;
class PushMessaging;
class Reachability;
class RemoteConfig;
class Scene;
class SocialSdk;

class ServiceSystem : public SceneSystem {
 public:
  explicit ServiceSystem(Scene& /*scene*/) {}

  // Not owned: each must outlive the scene, or be set back to null first.
  AdMediation* adMediation = nullptr;
  Analytics* analytics = nullptr;
  Browser* browser = nullptr;  // opens web pages
  SocialSdk* socialSdk = nullptr;
  // The desktop's rewarded video, for the overlay that draws it; null with any other provider.
  HouseAdProvider* houseAd = nullptr;
  RemoteConfig* remoteConfig = nullptr;
  PushMessaging* pushMessaging = nullptr;
  Attribution* attribution = nullptr;  // receives the push token
  Reachability* reachability = nullptr;
  HttpClient* http = nullptr;  // downloads (promotion videos)

  // The app's persistent data folder (downloaded promotion videos live here); empty: none.
  std::filesystem::path persistentDataPath;
  // The app's identifier, also the push topic.
  std::string appIdentifier;

  // Pages the game links to (the ServiceSettings members of the same names); empty: no link.
  std::string storeUrl;  // the game's store page
  std::string instagramUrl;
  std::string facebookUrl;
  std::string youtubeUrl;
  std::string twitterUrl;
  std::string privacyPolicyUrl;
};

}  // namespace vt
