// What the whole-program benchmarks share: the program started as its own process (the same
// watcher the tests use) and the floor of any window program's start.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>

#include "tests/support/running_program.h"
#include "tools/benchmarks/rounds.h"

namespace tallyfold::bench {

using testing::BuiltProgram;
using testing::IsResultTitle;
using testing::ProgramWindowClass;
using testing::RunningProgram;
using testing::TimeLimitSeconds;
using testing::WindowText;

// Reports an exit code other than 0; true when the code was 0.
inline bool CheckExit(long code) {
  if (code != 0) {
    std::printf("  the program ended with code %ld\n", code);
  }
  return code == 0;
}

// Seconds from the start of an empty window program until its window shows: the least any
// window program costs to start here; -1 when it failed.
inline double EmptyWindowStart() {
  RunningProgram program(BuiltProgram(L"tools\\benchmarks\\empty_window.exe"),
                         L"TallyfoldEmptyWindow", L"");
  const double shown = program.AwaitTitle([](const std::wstring&) { return true; });
  return CheckExit(program.Close()) ? shown : -1.0;
}

}  // namespace tallyfold::bench
