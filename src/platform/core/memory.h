// Giving memory back to the system: what the heap holds free after a level is torn down would
// otherwise stay resident until the heap happens to reuse it.
#pragma once

namespace vt {

// Returns the heap's free pages to the system where the C library can (a no-op elsewhere).
void ReturnFreeMemory();

}  // namespace vt
