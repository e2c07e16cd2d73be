// Fuzz target: the "ad_inhouse" cross-promotion list (a remote value) and the stored record form
// each of its entries is kept in. The input is the list text; it is also tried as a stored record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "services/ads_infor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const vantrel::AdInhouseList list = vantrel::ParseAdInhouse(text);
  // Refused with a reason and no entries, or accepted with one entry per ";"-separated part.
  if (list.ok != list.error.empty()) std::abort();
  if (!list.ok && !list.entries.empty()) std::abort();
  if (list.ok) {
    size_t parts = 1;
    for (char c : text) parts += c == ';' ? 1 : 0;
    if (list.entries.size() != parts) std::abort();
  }
  // Every accepted entry is stored and must read back as a record with its ID.
  for (const vantrel::AdsInfor& entry : list.entries) {
    if (entry.ID < 0) std::abort();
    const auto back = vantrel::AdsInforFromJson(vantrel::AdsInforToJson(entry));
    if (!back || back->ID != entry.ID) std::abort();
  }
  if (const auto record = vantrel::AdsInforFromJson(text)) {
    const auto again = vantrel::AdsInforFromJson(vantrel::AdsInforToJson(*record));
    if (!again || again->ID != record->ID) std::abort();
  }
  return 0;
}
