#include "app/StoreWait.h"

#include "console/Console.h"
#include "console/Keys.h"
#include "console/Window.h"

namespace {
constexpr int kKeyPollMilliseconds = 50;
}  // namespace

LockWaiter ScreenLockWaiter(ProgramState& state) {
  return [&state, shown = false](int64_t waited, const LockFile&) mutable {
    if (waited < kQuietWaitMilliseconds) return true;
    if (!shown) {
      DrawWindow(20, 10, 40, 3, 14, 1, "Informacije");
      WriteAt(21, 11, "Drugi program Tizo upisuje podatke...");
      WriteAt(21, 12, "Esc: odustani (nista se ne upisuje)");
      shown = true;
    }
    const std::optional<uint8_t> key = ReadKeyWithin(kKeyPollMilliseconds);
    if (!key) return true;
    state.LastKey = *key;
    return *key != kKeyEsc;
  };
}
