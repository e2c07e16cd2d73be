/*
 * Makes a randomly named folder and removes it with its contents on destruction.
 */
#include "support/temp_dir.h"

#include <random>
#include <string>
#include <system_error>

namespace vt::test {

TempDir::TempDir() {
  std::random_device rd;
  auto base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto candidate = base / ("vantrel-test-" + std::to_string(rd()));
    std::error_code ec;
    // A name already taken returns false, so another is tried.
    if (std::filesystem::create_directory(candidate, ec)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("could not create a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ec;
  // Passing ec keeps filesystem errors from throwing here.
  std::filesystem::remove_all(path_, ec);
}

}  // namespace vt::test
