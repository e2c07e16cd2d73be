// The window's size, remembered between runs in "window.json" of the data folder.
#pragma once

#include <filesystem>

namespace vantrel {

constexpr const char* kWindowFile = "window.json";
constexpr int kDefaultWidth = 540;
constexpr int kDefaultHeight = 960;
// A remembered size outside these bounds (pixels) is not used.
constexpr int kMinWindowWidth = 180;
constexpr int kMinWindowHeight = 320;
constexpr int kMaxWindowSide = 8192;

// Sets `width` and `height` from the file when it holds a usable size; a missing file leaves
// them as they are, a broken one too, with one warning naming the file.
void LoadWindowSize(const std::filesystem::path& file, int& width, int& height);
void SaveWindowSize(const std::filesystem::path& file, int width, int height);

}  // namespace vantrel
