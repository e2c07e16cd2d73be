// Work split into a few independent pieces run at once: each piece but the first on a thread of
// its own, the first on the calling thread.
#pragma once

#include <cstddef>
#include <functional>

namespace vt {

// Runs piece(0) .. piece(count - 1) side by side and returns when all have ended. A piece whose
// thread cannot be started is run on the calling thread instead.
void RunSideBySide(size_t count, const std::function<void(size_t)>& piece);

}  // namespace vt
