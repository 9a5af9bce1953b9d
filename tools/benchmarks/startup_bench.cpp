// The whole program's start-up, from process start until its window shows, beside the same for
// a program that shows an empty window; and the program's peak memory once its catalogue is full.
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <string>

#include "tools/benchmarks/running_program.h"

namespace {

using namespace tallyfold::bench;

constexpr double Megabyte = 1024.0 * 1024.0;
constexpr int StartTries = 3;

bool IsStartTitle(const std::wstring& title) {
  return title == L"Tallyfold" || title.starts_with(L"Tallyfold [Refreshing");
}

struct ProgramRound {
  double shown = -1.0;
  PROCESS_MEMORY_COUNTERS memory{};
};

// The program on the tree: its start-up, then its memory after the scan has ended.
ProgramRound Ours(const std::wstring& root) {
  ProgramRound round;
  RunningProgram program(BuiltProgram(L"tallyfold.exe"), ProgramWindowClass, root);
  if (!program.Started()) {
    return round;
  }
  const double shown = program.AwaitTitle(IsStartTitle);
  if (program.AwaitTitle(IsResultTitle) < 0 ||
      !::GetProcessMemoryInfo(program.Process(), &round.memory, sizeof round.memory)) {
    std::printf("  no memory figures: error %lu\n", ::GetLastError());
  }
  round.shown = CheckExit(program.Close()) ? shown : -1.0;
  return round;
}

}  // namespace

// Arguments: the Windows path of the tree the program walks, optionally the number of rounds.
int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::printf("usage: startup_bench TREE [ROUNDS]\n");
    return 2;
  }
  RoundSeries startup("startup");
  const bool measured = RunRounds(RoundsArgument(argc, argv, 2), [&](int round) {
    // A start takes a tenth of a second: the round is the best of a few tries of each side.
    ProgramRound program;
    const RoundFigures figures = BestOf(StartTries, [&] {
      program = Ours(argv[1]);
      return RoundFigures{program.shown, EmptyWindowStart()};
    });
    return startup.Add(
        round, figures,
        Detail("peak working set %.1f MB, peak pagefile use %.1f MB, working set at the end "
               "%.1f MB",
               program.memory.PeakWorkingSetSize / Megabyte,
               program.memory.PeakPagefileUsage / Megabyte,
               program.memory.WorkingSetSize / Megabyte));
  });
  startup.PrintResult();
  return measured ? 0 : 1;
}
