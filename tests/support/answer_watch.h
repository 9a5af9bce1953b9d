#pragma once

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "tests/support/running_program.h"

namespace tallyfold::testing {

// Asks a window a question from another thread every so often while it lives, as a user's
// input would, and keeps how many went unanswered within the limit and the longest time an
// answer took. A test gives a limit only a hang reaches; a benchmark prints the longest answer.
class AnswerWatch {
 public:
  static constexpr DWORD AskEveryMs = 100;

  AnswerWatch(HWND window, DWORD limitMs)
      : asker_([this, window, limitMs] {
          while (!done_) {
            const double start = Seconds();
            DWORD_PTR result = 0;
            if (!::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, limitMs, &result)) {
              ++unanswered_;
            }
            const double took = Seconds() - start;
            longest_ = std::max(longest_.load(), took);
            ++asked_;
            ::Sleep(AskEveryMs);
          }
        }) {}
  ~AnswerWatch() { Stop(); }
  AnswerWatch(const AnswerWatch&) = delete;
  AnswerWatch& operator=(const AnswerWatch&) = delete;

  void Stop() {
    done_ = true;
    if (asker_.joinable()) {
      asker_.join();
    }
  }
  [[nodiscard]] int Asked() const { return asked_; }
  [[nodiscard]] int Unanswered() const { return unanswered_; }
  [[nodiscard]] double Longest() const { return longest_; }

 private:
  std::atomic<bool> done_ = false;
  std::atomic<int> asked_ = 0;
  std::atomic<int> unanswered_ = 0;
  std::atomic<double> longest_ = 0.0;
  std::thread asker_;
};

}  // namespace tallyfold::testing
