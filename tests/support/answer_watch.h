#pragma once

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "tests/support/program_window.h"
#include "tests/support/running_program.h"

namespace tallyfold::testing {

// What a watch saw of a window while some work ran, and whether the window's loop went idle.
struct WatchedWork {
  bool Idle = false;
  int Asked = 0;
  int Unanswered = 0;
  double Longest = 0.0;
  DWORD LastError = 0;
  double UnansweredAfter = 0.0;
};

// Asks a window a question from another thread every so often, as a user's input would, and
// keeps how many went unanswered within the limit and the longest time an answer took. A test
// gives a limit only a hang reaches; a benchmark prints the longest answer.
class AnswerWatch {
 public:
  static constexpr DWORD AskEveryMs = 100;

  AnswerWatch(HWND window, DWORD limitMs)
      : limitMs_(limitMs), asker_([this, window] {
          while (!done_) {
            Ask(window);
            ::Sleep(AskEveryMs);
          }
          ended_ = true;
        }) {}
  ~AnswerWatch() {
    done_ = true;
    Join();
  }
  AnswerWatch(const AnswerWatch&) = delete;
  AnswerWatch& operator=(const AnswerWatch&) = delete;

  // Ends the questions while the window's thread, this one, runs the program's loop: a
  // question still on its way is answered, not left waiting for a thread that waits for it.
  void Stop(ProgramWindow& program) {
    done_ = true;
    program.PumpUntil([this] { return ended_.load(); }, 2 * limitMs_);
    Join();
  }
  // What the questions so far found; Idle is the caller's to fill.
  [[nodiscard]] WatchedWork Seen() const {
    return WatchedWork{false, asked_, unanswered_, longest_, lastError_, unansweredAfter_};
  }

 private:
  void Ask(HWND window) {
    const double start = Seconds();
    DWORD_PTR result = 0;
    const bool answered =
        ::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, limitMs_, &result) != 0;
    const DWORD error = ::GetLastError();
    const double took = Seconds() - start;
    if (!answered) {
      ++unanswered_;
      lastError_ = error;
      unansweredAfter_ = took;
    }
    longest_ = std::max(longest_.load(), took);
    ++asked_;
  }

  void Join() {
    if (asker_.joinable()) {
      asker_.join();
    }
  }

  const DWORD limitMs_;
  std::atomic<bool> done_ = false;
  std::atomic<bool> ended_ = false;
  std::atomic<int> asked_ = 0;
  std::atomic<int> unanswered_ = 0;
  std::atomic<double> longest_ = 0.0;
  std::atomic<DWORD> lastError_ = 0;
  std::atomic<double> unansweredAfter_ = 0.0;
  std::thread asker_;
};

// Starts some work on the program's window and runs its loop until the work is done, while an
// AnswerWatch asks the window questions.
template <typename Start>
WatchedWork WatchWork(ProgramWindow& program, DWORD answerLimitMs, DWORD workLimitMs, Start start) {
  AnswerWatch watch(program.State().MainWindow, answerLimitMs);
  start();
  const bool idle = program.PumpUntilIdle(workLimitMs);
  watch.Stop(program);
  WatchedWork seen = watch.Seen();
  seen.Idle = idle;
  return seen;
}

}  // namespace tallyfold::testing
