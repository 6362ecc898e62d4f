// The quit flag. A lock-free atomic, so RequestQuit() may be called from a signal handler.
#include "platform/device/Quit.h"

#include <atomic>

namespace device {
namespace {

std::atomic<bool> quitRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

}  // namespace

void RequestQuit() {
    quitRequested.store(true);
}
bool QuitRequested() {
    return quitRequested.load();
}
void ClearQuitRequest() {
    quitRequested.store(false);
}

}  // namespace device
