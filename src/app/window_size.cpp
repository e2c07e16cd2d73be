/*
 * Reads and writes the window size as a small JSON object, checking it against the bounds on
 * loading but not on saving.
 */
#include "app/window_size.h"

#include <cstdint>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace vantrel {

void LoadWindowSize(const std::filesystem::path& file, int& width, int& height) {
  std::ifstream in(file);
  if (!in) return;
  // With exceptions off, broken text gives a discarded value, which then fails the is_object test
  // below.
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  auto side = [&](const char* key, int low, int& out) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return false;
    const int64_t v = it->get<int64_t>();
    // The range is checked in 64 bits, before narrowing to int could wrap a huge number into a
    // valid one.
    if (v < low || v > kMaxWindowSide) return false;
    out = static_cast<int>(v);
    return true;
  };
  int w = 0;
  int h = 0;
  if (!j.is_object() || !side("width", kMinWindowWidth, w) || !side("height", kMinWindowHeight, h)) {
    vt::Log::Warning(file.string() + ": expected {\"width\": " + std::to_string(kMinWindowWidth) + " ... " +
                     std::to_string(kMaxWindowSide) + ", \"height\": " + std::to_string(kMinWindowHeight) + " ... " +
                     std::to_string(kMaxWindowSide) + "}; the window opens at its default size");
    return;
  }
  // Both sides are assigned together, so a good width with a bad height changes neither.
  width = w;
  height = h;
}

void SaveWindowSize(const std::filesystem::path& file, int width, int height) {
  std::ofstream out(file, std::ios::trunc);
  if (out) out << nlohmann::json{{"width", width}, {"height", height}}.dump() << "\n";
}

}  // namespace vantrel
