#pragma once

#include <windows.h>

#include <type_traits>

#include "shell/main_window.h"

namespace tallyfold {

// A piece of work that the main window's thread carries out for another thread.
struct WindowRequest {
  void (*run)(void* work);
  void* work;
};

// While a request is on its way to the window it is listed as waiting, so that the window
// carries out only requests that this program's own threads made: any program on the desktop
// can send or post the request message, with whatever value it likes in place of a request.
class WaitingRequest {
 public:
  explicit WaitingRequest(const WindowRequest& request) noexcept;
  ~WaitingRequest();
  WaitingRequest(const WaitingRequest&) = delete;
  WaitingRequest& operator=(const WaitingRequest&) = delete;

 private:
  const WindowRequest& request_;
};

// The waiting request that a request message names, taken off the list so that it runs once;
// none for a value that names no waiting request. The value is compared, never followed.
[[nodiscard]] const WindowRequest* TakeWaitingRequest(LPARAM value) noexcept;

// Runs work on the thread that owns the window. From that thread it runs at once; from any
// other it is sent to the window, and this thread waits until the owner has carried it out, so
// the owner's own list operations and a worker's never interleave. Once the window is gone
// nothing runs.
template <typename Work>
void RunOnWindowThread(HWND window, Work&& work) {
  if (::GetWindowThreadProcessId(window, nullptr) == ::GetCurrentThreadId()) {
    work();
    return;
  }
  const WindowRequest request{[](void* w) { (*static_cast<std::remove_reference_t<Work>*>(w))(); },
                              &work};
  const WaitingRequest waiting(request);
  ::SendMessageW(window, RunRequestMessage, 0, reinterpret_cast<LPARAM>(&request));
}

}  // namespace tallyfold
