// How long the program's window keeps a user waiting while it works on the tree of huge folders
// (tools/benchmarks/bench_tree.py huge): the longest answer to a question asked every 100 ms
// during a scan, the listing of one extension and a header-click sort of that listing, beside
// the floor, the longest answer of the same window while it has nothing to do.
// Usage: answer_bench.exe TREE
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "catalogue/extension_table.h"
#include "catalogue/file_listing.h"
#include "common/list_view.h"
#include "shell/workers.h"
#include "tests/support/answer_watch.h"
#include "tests/support/list_window.h"
#include "tests/support/program_window.h"
#include "tools/benchmarks/rounds.h"
#include "tools/benchmarks/running_program.h"

namespace {

using namespace tallyfold;
using testing::ProgramWindow;

constexpr DWORD PhaseLimitMs = 600'000;
constexpr DWORD AskLimitMs = 60'000;
constexpr DWORD IdleMs = 5'000;
constexpr wchar_t ListedExtension[] = L"H3";

int RowOf(HWND list, std::wstring_view first) {
  for (int row = 0; row < RowCount(list); ++row) {
    if (CellText(list, row, ExtensionColumn) == first) {
      return row;
    }
  }
  return -1;
}

// Watches the window through one piece of work; the longest answer, or -1 when the work did
// not end.
template <typename Start>
double LongestAnswer(ProgramWindow& program, const char* phase, Start start) {
  const double begun = bench::Seconds();
  const testing::WatchedWork seen = testing::WatchWork(program, AskLimitMs, PhaseLimitMs, start);
  std::printf("%s: %.2f s, %d questions, longest answer %.3f s%s\n", phase,
              bench::Seconds() - begun, seen.Asked, seen.Longest,
              seen.Idle ? "" : " (did not end)");
  return seen.Idle ? seen.Longest : -1.0;
}

}  // namespace

// Arguments: the tree, and optionally the number of rounds.
int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::printf("usage: answer_bench TREE [ROUNDS]\n");
    return 2;
  }
  bench::RoundSeries answers("answer");
  const bool measured = bench::RunRounds(bench::RoundsArgument(argc, argv, 2), [&](int round) {
    // Each round a new window, so that each scan starts as the program's first does.
    ProgramWindow program(argv[1]);
    ProgramState& state = program.State();
    const double scan =
        LongestAnswer(program, "scan", [&] { state.CurrentScan = StartScan(state); });
    const double listing = LongestAnswer(program, "listing", [&] {
      testing::ClickRow(state.ExtensionList, RowOf(state.ExtensionList, ListedExtension));
    });
    const double sort =
        LongestAnswer(program, "sort", [&] { testing::ClickHeader(state.FileList, SizeColumn); });
    const double idle = LongestAnswer(program, "idle window", [&] { program.PumpFor(IdleMs); });
    const bool ended = scan >= 0 && listing >= 0 && sort >= 0;
    const double longest = ended ? std::max({scan, listing, sort}) : -1.0;
    return answers.Add(round, bench::RoundFigures{longest, idle},
                       bench::Detail("scan %.3f s, listing %.3f s of %d rows, sort %.3f s", scan,
                                     listing, RowCount(state.FileList), sort));
  });
  answers.PrintResult();
  return measured ? 0 : 1;
}
