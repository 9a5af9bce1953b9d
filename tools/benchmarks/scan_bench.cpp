// The whole program's scan of a big tree, from process start to the result title, beside its
// floor measured in the same round: the program's own scan of an empty folder (its start-up,
// window, controls, the shell's drive names and icons and a result title: what it costs
// whatever it walks; the start-up benchmark holds its start, up to the window, against an
// empty window program), the bare enumeration of the tree, and one open, one bare read and the
// count of the bytes that the probes of each sample look at. Each part of the program's work
// is thus held against the least that part can cost, and the walk inside the program against
// the walk alone. The floor with an empty window program's start in place of the program's
// empty scan is printed beside; so are the probes as the scan once made them (three opens, two
// directory look-ups).
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <fstream>
#include <string>
#include <vector>

#include "common/handles.h"
#include "probes/binary_test.h"
#include "probes/entropy.h"
#include "probes/sample_file.h"
#include "probes/signature.h"
#include "shell/program_state.h"
#include "tools/benchmarks/running_program.h"

namespace {

using namespace tallyfold;
using namespace tallyfold::bench;

constexpr UINT AskMilliseconds = 5'000;
// The title and the window's visibility are answered by Wine's server alone, so they are looked
// at often; asking the list for its rows wakes the program's main thread, so during the walk
// it is asked only every RowPollsDuringTheWalk looks.
constexpr DWORD ScanPollMilliseconds = 2;
constexpr int RowPollsDuringTheWalk = 25;
constexpr int TriesPerRound = 3;

std::size_t CountEntries(const std::wstring& folder) {
  WIN32_FIND_DATAW entry;
  const FindHandle search{::FindFirstFileW((folder + L"\\*").c_str(), &entry)};
  if (!search) {
    return 0;
  }
  std::size_t files = 0;
  std::vector<std::wstring> subfolders;
  do {
    if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
      ++files;
    } else if (std::wcscmp(entry.cFileName, L".") && std::wcscmp(entry.cFileName, L"..")) {
      subfolders.push_back(folder + L"\\" + entry.cFileName);
    }
  } while (::FindNextFileW(search.get(), &entry));
  for (const std::wstring& subfolder : subfolders) {
    files += CountEntries(subfolder);
  }
  return files;
}

// The probes as the scan once made them: the text test, and for binary bytes the entropy and
// the leading word, each with its own open.
void ThreeProbes(const std::wstring& path) {
  if (IsBinaryFile(path)) {
    static_cast<void>(FileEntropy(path));
    static_cast<void>(ReadLeadingWord(path));
  }
}

// The tree's samples: extensions 0 to 3 of every ten hold binary bytes, the others text.
bool IsBinarySampleOfTree(const std::wstring& path) {
  constexpr int Kinds = 10, BinaryKinds = 4;
  return _wtoi(path.c_str() + path.rfind(L".e") + 2) % Kinds < BinaryKinds;
}

// One open of the sample and one read of the bytes its probes look at: for a text sample the
// text test's bytes, for a binary one the entropy's layout, which covers the text test's and
// the leading word (a large file's first half and the half from its middle), and the count of
// those bytes that any estimate of their entropy needs.
void BareRead(const std::wstring& path, std::vector<std::uint8_t>& buffer) {
  const FileHandle file{::CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr)};
  LARGE_INTEGER size{};
  ::GetFileSizeEx(file.get(), &size);
  const std::size_t length =
      IsBinarySampleOfTree(path)
          ? std::max(EntropySampleLength(size.QuadPart), TextSampleLength(size.QuadPart))
          : TextSampleLength(size.QuadPart);
  const bool split = IsBinarySampleOfTree(path) && size.QuadPart > HeadOnlyLimit;
  DWORD read = 0;
  ::ReadFile(file.get(), buffer.data(), static_cast<DWORD>(split ? SplitHalf : length), &read,
             nullptr);
  if (split) {
    ::SetFilePointer(file.get(), static_cast<LONG>(size.QuadPart / 2), nullptr, FILE_BEGIN);
    ::ReadFile(file.get(), buffer.data() + SplitHalf, static_cast<DWORD>(SplitHalf), &read,
               nullptr);
  }
  if (IsBinarySampleOfTree(path)) {
    std::int32_t counts[256] = {};
    CountBytes(buffer.data(), counts,
               static_cast<std::int64_t>(EntropySampleLength(size.QuadPart)));
  }
}

std::vector<std::wstring> ReadSamples(const std::wstring& root, const char* list) {
  std::vector<std::wstring> samples;
  std::ifstream file(list);
  for (std::string line; std::getline(file, line);) {
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    if (!line.empty()) {
      samples.push_back(root + L"\\" + std::wstring(line.begin(), line.end()));
    }
  }
  return samples;
}

// The floor's parts: the bare enumeration and the bare reads of the samples.
struct FloorParts {
  double walk = 0.0, reads = 0.0;
};

FloorParts BareWork(const std::wstring& root, const std::vector<std::wstring>& samples,
                    std::size_t& files) {
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(SplitSampleLength));
  FloorParts parts;
  const double start = Seconds();
  files = CountEntries(root);
  parts.walk = Seconds() - start;
  for (const std::wstring& sample : samples) {
    BareRead(sample, buffer);
  }
  parts.reads = Seconds() - start - parts.walk;
  return parts;
}

double OldProbes(const std::vector<std::wstring>& samples) {
  const double start = Seconds();
  for (const std::wstring& sample : samples) {
    ThreeProbes(sample);
  }
  return Seconds() - start;
}

// When the window showed, when the first extension row was in (the walk had ended), when the
// last row was in and when the result title showed (the rows were sorted), in seconds from the
// process's start.
struct Phases {
  double shown = -1.0, firstRow = -1.0, allRows = -1.0, result = -1.0;
};

std::size_t RowCount(HWND window) {
  DWORD_PTR rows = 0;
  ::SendMessageTimeoutW(::GetDlgItem(window, ExtensionListId), LVM_GETITEMCOUNT, 0, 0, SMTO_NORMAL,
                        AskMilliseconds, &rows);
  return rows;
}

// Watches one run: the title and the visibility from the window server, the row count from
// the list itself.
Phases Watch(const RunningProgram& program, std::size_t extensions, std::wstring& title) {
  Phases phases;
  HWND window = nullptr;
  for (int poll = 0; phases.result < 0 && Seconds() - program.StartedAt() < TimeLimitSeconds &&
                     !program.HasEnded();
       ++poll, ::Sleep(ScanPollMilliseconds)) {
    window = window ? window : program.Window();
    if (!window || !::IsWindowVisible(window)) {
      continue;
    }
    const double now = Seconds() - program.StartedAt();
    phases.shown = phases.shown < 0 ? now : phases.shown;
    title = WindowText(window);
    const bool result = IsResultTitle(title);
    if (phases.allRows < 0 &&
        (result || phases.firstRow >= 0 || poll % RowPollsDuringTheWalk == 0)) {
      const std::size_t rows = RowCount(window);
      phases.firstRow = phases.firstRow < 0 && rows > 0 ? now : phases.firstRow;
      phases.allRows = rows == extensions ? now : phases.allRows;
    }
    phases.result = result ? now : -1.0;
  }
  return phases;
}

// One run of the program; a result of -1 when it failed.
Phases Ours(const std::wstring& root, std::size_t extensions, std::wstring& title) {
  RunningProgram program(BuiltProgram(L"tallyfold.exe"), ProgramWindowClass, root);
  if (!program.Started()) {
    return Phases{};
  }
  Phases phases = Watch(program, extensions, title);
  if (!CheckExit(program.Close())) {
    phases.result = -1.0;
  }
  return phases;
}

// The floor's parts of one try.
struct FloorTry {
  double emptyScan = -1.0, emptyWindow = -1.0;
  FloorParts bare;

  [[nodiscard]] double Floor() const {
    return emptyScan < 0 ? -1.0 : emptyScan + bare.walk + bare.reads;
  }
  [[nodiscard]] double WindowFloor() const {
    return emptyWindow < 0 ? -1.0 : emptyWindow + bare.walk + bare.reads;
  }
};

// An empty folder for the program's empty scan, next to the tree.
std::wstring EmptyFolderBeside(const std::wstring& root) {
  const std::wstring folder = root + L".empty";
  ::CreateDirectoryW(folder.c_str(), nullptr);
  return folder;
}

}  // namespace

// Arguments: the tree's Windows path, the list of its samples (one relative path a line), and
// optionally the number of rounds.
int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::printf("usage: scan_bench TREE SAMPLE_LIST [ROUNDS]\n");
    return 2;
  }
  const std::wstring root = argv[1];
  const std::wstring empty = EmptyFolderBeside(root);
  const std::string list(argv[2], argv[2] + std::wcslen(argv[2]));
  const std::vector<std::wstring> samples = ReadSamples(root, list.c_str());
  std::size_t files = 0;
  std::wstring title, emptyTitle;
  std::vector<double> oldProbes, reads, windowRatios;
  RoundSeries scan("scan");
  const bool measured = RunRounds(RoundsArgument(argc, argv, 3), [&](int round) {
    // The phases of the program's best try and the parts of the floor's best try.
    Phases phases;
    FloorTry floor;
    double windowFloor = 1e300;
    const RoundFigures figures = BestOf(TriesPerRound, [&] {
      const Phases tried = Ours(root, samples.size(), title);
      FloorTry attempt;
      attempt.emptyScan = Ours(empty, 0, emptyTitle).result;
      attempt.emptyWindow = EmptyWindowStart();
      attempt.bare = BareWork(root, samples, files);
      if (phases.result < 0 || tried.result < phases.result) {
        phases = tried;
      }
      if (floor.Floor() < 0 || attempt.Floor() < floor.Floor()) {
        floor = attempt;
      }
      windowFloor =
          std::min(windowFloor, attempt.WindowFloor() < 0 ? 1e300 : attempt.WindowFloor());
      return RoundFigures{tried.result, attempt.Floor()};
    });
    oldProbes.push_back(OldProbes(samples));
    reads.push_back(floor.bare.reads);
    const double windowRatio = figures.ours / windowFloor;
    if (round > 0) {
      windowRatios.push_back(windowRatio);
    }
    return scan.Add(
        round, figures,
        Detail("program: window shown %.3f s, walk ended by %.3f s, rows done %.3f s, sorted "
               "%.3f s; floor: the program on an empty folder %.3f s, enumeration %.3f s, sample "
               "reads and counts %.3f s; with an empty window program's %.3f s instead, ratio "
               "%.2f",
               phases.shown, phases.firstRow, phases.allRows, phases.result, floor.emptyScan,
               floor.bare.walk, floor.bare.reads, floor.emptyWindow, windowRatio));
  });
  std::printf("%zu files, %zu samples; the program's title: %ls (on the empty folder: %ls)\n",
              files, samples.size(), title.c_str(), emptyTitle.c_str());
  std::printf("the samples' three separate probes: %.3f s, against their bare reads %.3f s\n",
              Median(oldProbes), Median(reads));
  if (!windowRatios.empty()) {
    std::printf(
        "against an empty window program's start in place of the program's empty scan: "
        "ratio %.2f (rounds %.2f to %.2f)\n",
        Median(windowRatios), *std::min_element(windowRatios.begin(), windowRatios.end()),
        *std::max_element(windowRatios.begin(), windowRatios.end()));
  }
  scan.PrintResult();
  return measured ? 0 : 1;
}
