// Result of the start-up check that the messaging and remote configuration services can run.
#pragma once

#include <string_view>

namespace vt {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,         // switched off on this device
  UnavailableInvalid,          // installed but broken
  UnavailableMissing,          // not installed
  UnavailablePermission,       // not allowed to run
  UnavailableUpdateRequired,   // too old, needs an update
  UnavailableUpdating,         // being updated right now
  UnavailableOther,            // any other reason; also "not checked yet"
};

constexpr std::string_view DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "UnavailableOther";
}

}  // namespace vt
