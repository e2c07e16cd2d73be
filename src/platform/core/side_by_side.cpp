/*
 * Spreads a job over helper threads, each holding its own copy of the callable, and joins them
 * before returning.
 */
#include "platform/core/side_by_side.h"

#include <system_error>
#include <thread>
#include <vector>

namespace vt {

void RunSideBySide(size_t count, const std::function<void(size_t)>& piece) {
  // At zero, count - 1 would wrap round to a huge reserve.
  if (count == 0) return;
  std::vector<std::thread> helpers;
  helpers.reserve(count - 1);
  for (size_t i = 1; i < count; ++i) {
    try {
      helpers.emplace_back(piece, i);
    } catch (const std::system_error&) {
      piece(i);  // no thread now: run here
    }
  }
  piece(0);
  for (std::thread& t : helpers) t.join();
}

}  // namespace vt
