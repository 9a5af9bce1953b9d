// The one way every benchmark measures: a warm-up round, then at least LeastRounds rounds that
// each time the program's work and then its floor (A, B, A, B...), a ratio per round, and a
// last line with the medians and the spread of the ratios. On a shared machine a slow stretch
// then hits both sides of one round instead of one side of the whole run; a round of a figure
// under a few seconds takes the least of a few tries of each side (BestOf).
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "tests/support/running_program.h"

namespace tallyfold::bench {

inline constexpr int LeastRounds = 7;

// The clock the tests watch the program by.
using testing::Seconds;

template <typename Work>
double TimeOf(Work&& work) {
  const double start = Seconds();
  work();
  return Seconds() - start;
}

inline double Median(std::vector<double> values) {
  if (values.empty()) {
    return 0.0;
  }
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The rounds asked for on the command line at argv[index], never fewer than LeastRounds.
inline int RoundsArgument(int argc, wchar_t** argv, int index) {
  return argc > index ? std::max(LeastRounds, _wtoi(argv[index])) : LeastRounds;
}

// One round's time of the program's work and of its floor, in seconds; a negative time marks a
// failed measurement.
struct RoundFigures {
  double ours = -1.0;
  double floor = -1.0;
};

// A round of short figures measured `times` times, the program and its floor in turn (A, B, A,
// B...), keeping each side's least: a burst of other work on the machine would then have to
// hit every try of one side to move the round. `measure()` gives one try of both sides.
template <typename Measure>
RoundFigures BestOf(int times, Measure&& measure) {
  RoundFigures best{1e300, 1e300};
  for (int time = 0; time < times; ++time) {
    const RoundFigures figures = measure();
    if (figures.ours < 0 || figures.floor < 0) {
      return figures;
    }
    best.ours = std::min(best.ours, figures.ours);
    best.floor = std::min(best.floor, figures.floor);
  }
  return best;
}

// The rounds of one figure: the warm-up is printed and left out, each counted round is printed
// with its ratio and kept.
class RoundSeries {
 public:
  explicit RoundSeries(std::string name) : name_(std::move(name)) {}

  // Prints the round's line, the phases or parts in `detail` after it; false when it failed.
  bool Add(int round, RoundFigures figures, const std::string& detail = {}) {
    const bool failed = figures.ours <= 0 || figures.floor <= 0;
    const double ratio = failed ? 0.0 : figures.ours / figures.floor;
    const std::string label = round == 0 ? "warm-up" : "round " + std::to_string(round);
    std::printf("%s %s: %.3f s vs %.3f s, ratio %.2f%s%s\n", name_.c_str(), label.c_str(),
                figures.ours, figures.floor, ratio, detail.empty() ? "" : "; ", detail.c_str());
    std::fflush(stdout);
    if (failed || round == 0) {
      return !failed;
    }
    ours_.push_back(figures.ours);
    floors_.push_back(figures.floor);
    ratios_.push_back(ratio);
    return true;
  }

  // NAME: <ours> s vs <floor> s, ratio <median> (rounds <min> to <max>)
  void PrintResult() const {
    if (ratios_.empty()) {
      std::printf("%s: no rounds\n", name_.c_str());
      return;
    }
    const auto [least, most] = std::minmax_element(ratios_.begin(), ratios_.end());
    std::printf("%s: %.3f s vs %.3f s, ratio %.2f (rounds %.2f to %.2f)\n", name_.c_str(),
                Median(ours_), Median(floors_), Median(ratios_), *least, *most);
  }

 private:
  std::string name_;
  std::vector<double> ours_, floors_, ratios_;
};

// Runs round 0 (the warm-up) and then `rounds` counted rounds; `round(number)` measures one
// round into its series and answers false when it failed, which ends the run.
template <typename Round>
bool RunRounds(int rounds, Round&& round) {
  for (int number = 0; number <= rounds; ++number) {
    if (!round(number)) {
      std::printf("round %d failed\n", number);
      return false;
    }
  }
  return true;
}

// A detail text in printf style, for a round's phases.
template <typename... Values>
std::string Detail(const char* format, Values... values) {
  char text[512];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

}  // namespace tallyfold::bench
