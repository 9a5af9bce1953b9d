#include "shell/window_requests.h"

#include <array>
#include <atomic>
#include <cstddef>

namespace tallyfold {
namespace {

// Each thread has at most one request on its way, and the program runs at most a scan and a
// listing besides the main thread: a few slots are plenty.
constexpr std::size_t WaitingRequestSlots = 16;

// Plain atomics with nothing to tear down: a worker may still use them while the process ends.
std::array<std::atomic<const WindowRequest*>, WaitingRequestSlots> waitingRequests{};

}  // namespace

WaitingRequest::WaitingRequest(const WindowRequest& request) noexcept : request_(request) {
  for (;;) {
    for (std::atomic<const WindowRequest*>& slot : waitingRequests) {
      const WindowRequest* empty = nullptr;
      if (slot.compare_exchange_strong(empty, &request_)) {
        return;
      }
    }
    // Every slot taken: others' requests are being carried out, and free theirs soon.
    ::SwitchToThread();
  }
}

// A request the window never carried out (the window was gone) leaves the list here.
WaitingRequest::~WaitingRequest() {
  for (std::atomic<const WindowRequest*>& slot : waitingRequests) {
    const WindowRequest* mine = &request_;
    if (slot.compare_exchange_strong(mine, nullptr)) {
      return;
    }
  }
}

const WindowRequest* TakeWaitingRequest(LPARAM value) noexcept {
  if (value == 0) {
    return nullptr;
  }
  for (std::atomic<const WindowRequest*>& slot : waitingRequests) {
    const WindowRequest* named = slot.load();
    if (named != nullptr && reinterpret_cast<LPARAM>(named) == value &&
        slot.compare_exchange_strong(named, nullptr)) {
      return named;
    }
  }
  return nullptr;
}

}  // namespace tallyfold
