// Times WalkFolder against the floor, a bare recursive FindFirstFileW/FindNextFileW
// enumeration of the same tree, in alternating rounds. Usage: walk_bench.exe FOLDER [ROUNDS]
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "catalogue/walk_folder.h"
#include "common/handles.h"
#include "tools/benchmarks/rounds.h"

namespace {

using namespace tallyfold;
using namespace tallyfold::bench;

// A walk takes a few tenths of a second when the machine is quiet: a round is the best of this
// many tries of each side in turn.
constexpr int TriesPerRound = 3;

// The same reading order as the walk (one enumeration open at a time), nothing kept.
void Enumerate(const std::wstring& folder, std::size_t& files) {
  std::vector<std::wstring> subfolders;
  WIN32_FIND_DATAW entry;
  {
    const FindHandle search{::FindFirstFileW((folder + L"*.*").c_str(), &entry)};
    if (!search) {
      return;
    }
    do {
      const std::wstring_view name = entry.cFileName;
      if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        ++files;
      } else if (name != L"." && name != L"..") {
        subfolders.push_back(folder + std::wstring(name) + L"\\");
      }
    } while (::FindNextFileW(search.get(), &entry));
  }
  for (const std::wstring& subfolder : subfolders) {
    Enumerate(subfolder, files);
  }
}

// Like the program, which keeps one catalogue and one tally for its whole run and clears them
// before each walk, so that later walks reuse the memory the first one touched.
double TimeWalk(const std::wstring& root, FileCatalogue& catalogue, ExtensionTally& tally,
                std::size_t& files) {
  catalogue.clear();
  tally.Clear();
  const StopRequest stop;
  const double start = Seconds();
  WalkFolder(
      root, catalogue, tally, [](std::wstring_view) {}, stop);
  const double elapsed = Seconds() - start;
  files = catalogue.size();
  return elapsed;
}

double TimeFloor(const std::wstring& root, std::size_t& files) {
  files = 0;
  const double start = Seconds();
  Enumerate(root, files);
  return Seconds() - start;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fwprintf(stderr, L"usage: walk_bench FOLDER [ROUNDS]\n");
    return 2;
  }
  std::wstring root = argv[1];
  if (root.back() != L'\\') {
    root.push_back(L'\\');
  }
  std::size_t walked = 0;
  std::size_t enumerated = 0;
  FileCatalogue catalogue;
  ExtensionTally tally;
  RoundSeries walk("walk");
  const bool measured = RunRounds(RoundsArgument(argc, argv, 2), [&](int round) {
    const RoundFigures figures = BestOf(TriesPerRound, [&] {
      const double ours = TimeWalk(root, catalogue, tally, walked);
      return RoundFigures{ours, TimeFloor(root, enumerated)};
    });
    // A first walk writes its paths into memory the process never touched before.
    FileCatalogue freshCatalogue;
    ExtensionTally freshTally;
    const double fresh = TimeWalk(root, freshCatalogue, freshTally, walked);
    return walk.Add(round, figures, Detail("into a fresh catalogue %.3f s", fresh));
  });
  std::printf("files: %zu catalogued by the walk, %zu enumerated by the floor\n", walked,
              enumerated);
  walk.PrintResult();
  return measured ? 0 : 1;
}
