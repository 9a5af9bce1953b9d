// What a stopped worker leaves behind, at every stage at which it can be stopped: its
// enumerations and files closed, the rows so far kept and whole, the list drawing again, the title
// as a stopped scan leaves it, and nothing touched once it has been stopped.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/file_listing.h"
#include "common/list_view.h"
#include "common/upper_extension.h"
#include "shell/event_loop.h"
#include "shell/workers.h"
#include "tests/support/linux_side.h"
#include "tests/support/process_census.h"
#include "tests/support/program_window.h"
#include "tests/support/running_program.h"
#include "tests/support/stalled_drive.h"
#include "tests/support/temp_tree.h"
#include "tests/support/window_text.h"

namespace tallyfold {
namespace {

using testing::ProgramWindow;
using testing::StalledDrive;
using Call = StalledDrive::Call;
using Switch = std::pair<bool, int>;

constexpr int Threshold = 256;
constexpr int ProgressInterval = 5000;

// Every request a list takes from a worker, in order: each drawing switch with the rows the list
// holds then, each emptying; and how many requests came after the test said the
// worker had been stopped. A trigger may ask the worker to stop at a chosen request.
struct ListLog {
  std::vector<Switch> switches;
  int clears = 0;
  bool stopped = false;
  int afterStop = 0;
  std::function<void(HWND list, UINT message)> trigger = [](HWND, UINT) {};

  static LRESULT CALLBACK Record(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR self) {
    auto& log = *reinterpret_cast<ListLog*>(self);
    const bool request = message == WM_SETREDRAW || message == LVM_DELETEALLITEMS ||
                         message == LVM_INSERTITEMW || message == LVM_SORTITEMS;
    if (request && log.stopped) {
      ++log.afterStop;
    }
    if (message == WM_SETREDRAW) {
      log.switches.emplace_back(wParam != FALSE, RowCount(list));
    }
    log.clears += message == LVM_DELETEALLITEMS;
    const LRESULT result = ::DefSubclassProc(list, message, wParam, lParam);
    if (request) {
      log.trigger(list, message);
    }
    return result;
  }
};

// Every title the main window is given; with a scan to stop, the scan is asked to stop at the
// first progress title.
struct TitleLog {
  Worker* stopAtProgress = nullptr;
  std::vector<std::wstring> titles;

  static LRESULT CALLBACK Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR self) {
    auto& log = *reinterpret_cast<TitleLog*>(self);
    if (message == WM_SETTEXT) {
      log.titles.emplace_back(reinterpret_cast<const wchar_t*>(lParam));
      if (log.stopAtProgress && log.titles.back().starts_with(L"Tallyfold [Refreshing... ")) {
        log.stopAtProgress->Stop.Set();
        log.stopAtProgress = nullptr;
      }
    }
    return ::DefSubclassProc(window, message, wParam, lParam);
  }
};

// Runs the loop until the threads that asked the shell for drive names have ended: what the
// process holds is counted without them.
bool AwaitOnlyThreads(ProgramWindow& program, int threads) {
  return program.PumpUntil([threads] { return testing::LiveThreadCount() <= threads; });
}

// Watches a list for as long as it lives.
class WatchedList {
 public:
  WatchedList(HWND list, ListLog& log) : list_(list) {
    ::SetWindowSubclass(list_, ListLog::Record, 1, reinterpret_cast<DWORD_PTR>(&log));
  }
  ~WatchedList() { ::RemoveWindowSubclass(list_, ListLog::Record, 1); }
  WatchedList(const WatchedList&) = delete;
  WatchedList& operator=(const WatchedList&) = delete;

 private:
  HWND list_;
};

std::vector<std::wstring> Column(HWND list, int column) {
  std::vector<std::wstring> cells;
  for (int row = 0; row < RowCount(list); ++row) {
    cells.push_back(CellText(list, row, column));
  }
  return cells;
}

// Stops the worker, the window served meanwhile as the loop serves it; `meanwhile` runs on each
// round of the wait (a held call is let go there).
void StopAndServe(
    ProgramWindow& program, std::unique_ptr<Worker>& worker,
    const std::function<void()>& meanwhile = [] {}) {
  EXPECT_TRUE(StopWorker(worker.get(), [&] {
    meanwhile();
    return ServeWindow(program.State());
  }));
}

// The listing's stop points. The catalogue lists `matches` files of LST in C:\nowhere (missing
// files, so each costs a look-up that fails at once); where the stop comes inside a look-up,
// S:\list\entry.lst stands after the first 100 of them and is held there.
enum class ListingStop {
  BeforeTheFirstRow,       // at the listing's first request, before it gathers a row
  InsideTheFirstBatch,     // inside the look-up of the 101st file
  AtTheThreshold,          // as the 256th row goes in, the first batch
  AfterTheLastRow,         // as the last row goes in
  WhileWaitingForTheScan,  // before it may read the catalogue
};

struct ListingStopCase {
  const char* name;
  ListingStop stop;
  int matches;
  // What the rule says the list holds afterwards: the rows so far, each drawing switch.
  int kept;
  std::vector<Switch> switches;
};

constexpr int OldRows = 3;
// Where the case that stops inside a look-up puts the held file: after this many others.
constexpr int BeforeTheHeldFile = 100;

void PrintTo(const ListingStopCase& c, std::ostream* out) {
  *out << c.name;
}

std::wstring Missing(int file) {
  return L"C:\\nowhere\\f" + std::to_wstring(file) + L".lst";
}

const ListingStopCase ListingStopCases[] = {
    {"BeforeTheFirstRow", ListingStop::BeforeTheFirstRow, 300, 0, {{false, OldRows}, {true, 0}}},
    {"InsideTheFirstBatch",
     ListingStop::InsideTheFirstBatch,
     300,
     BeforeTheHeldFile + 1,
     {{false, OldRows}, {true, BeforeTheHeldFile + 1}}},
    {"AtTheThreshold",
     ListingStop::AtTheThreshold,
     300,
     Threshold,
     {{false, OldRows}, {true, Threshold}, {true, Threshold}}},
    {"AfterTheLastRow", ListingStop::AfterTheLastRow, 10, 10, {{false, OldRows}, {true, 10}}},
    // The listing never touches the list: it keeps the earlier listing's rows as they were.
    {"WhileWaitingForTheScan", ListingStop::WhileWaitingForTheScan, 300, OldRows, {}},
};

class ListingStops : public ::testing::TestWithParam<ListingStopCase> {
 protected:
  void SetUp() override {
    if (!drive_.Mounted()) {
      GTEST_SKIP() << "drive S: is not the stalling file system (run the tests through CTest)";
    }
  }

  // The catalogue of the case, and what the listing of LST lists of it in full.
  std::vector<std::wstring> Fill(const ListingStopCase& c) {
    ProgramState& state = program_.State();
    std::vector<std::wstring> listed;
    for (int file = 0; file < OldRows; ++file) {
      state.Catalogue.push_back(L"C:\\nowhere\\o" + std::to_wstring(file) + L".old");
    }
    for (int file = 0; file < c.matches; ++file) {
      if (file == BeforeTheHeldFile && c.stop == ListingStop::InsideTheFirstBatch) {
        listed.push_back(L"S:\\list\\entry.lst");
        state.Catalogue.push_back(listed.back());
      }
      listed.push_back(Missing(file));
      state.Catalogue.push_back(listed.back());
    }
    return listed;
  }

  void List(std::wstring_view extension) {
    program_.State().SelectedExtension = extension;
    program_.State().CurrentListing = StartListing(program_.State());
    ASSERT_TRUE(program_.PumpUntilIdle());
  }

  StalledDrive drive_;
  const int threads_ = testing::LiveThreadCount();
  ProgramWindow program_;
};

TEST_P(ListingStops, KeepTheRowsSoFarSwitchDrawingOnAndCloseWhatTheyOpened) {
  const ListingStopCase& c = GetParam();
  ProgramState& state = program_.State();
  const std::vector<std::wstring> listed = Fill(c);
  // The earlier listing's rows; what the process holds once such listings have ended, the one
  // of the case's own files among them.
  ASSERT_TRUE(AwaitOnlyThreads(program_, threads_));
  List(L"LST");
  List(L"OLD");
  ASSERT_EQ(RowCount(state.FileList), OldRows);
  state.CurrentListing.reset();
  const testing::ResourceCensus before = testing::TakeResourceCensus();

  ListLog log;
  const WatchedList watched(state.FileList, log);
  const auto stopAtRows = [&](int rows) {
    log.trigger = [&state, rows](HWND list, UINT message) {
      if (message == LVM_INSERTITEMW && RowCount(list) == rows) {
        state.CurrentListing->Stop.Set();
      }
    };
  };
  switch (c.stop) {
    case ListingStop::BeforeTheFirstRow:
      log.trigger = [&state](HWND, UINT message) {
        if (message == WM_SETREDRAW) {
          state.CurrentListing->Stop.Set();
        }
      };
      break;
    case ListingStop::InsideTheFirstBatch:
      drive_.Hold(Call::Lookup);
      break;
    case ListingStop::AtTheThreshold:
      stopAtRows(Threshold);
      break;
    case ListingStop::AfterTheLastRow:
      stopAtRows(c.matches);
      break;
    case ListingStop::WhileWaitingForTheScan:
      drive_.Hold(Call::Listing);
      state.RootFolder = L"S:\\walk";
      state.CurrentScan = StartScan(state);
      ASSERT_TRUE(program_.PumpUntil([&] { return drive_.IsHeld(Call::Listing); }));
      break;
  }
  state.SelectedExtension = L"LST";
  state.CurrentListing = StartListing(state);
  if (c.stop == ListingStop::InsideTheFirstBatch) {
    ASSERT_TRUE(program_.PumpUntil([&] { return drive_.IsHeld(Call::Lookup); }));
    StopAndServe(program_, state.CurrentListing, [&] { drive_.Release(Call::Lookup); });
  } else if (c.stop == ListingStop::WhileWaitingForTheScan) {
    StopAndServe(program_, state.CurrentListing);
    EXPECT_TRUE(drive_.IsHeld(Call::Listing)) << "the stop waited for the scan";
  } else {
    ASSERT_TRUE(program_.PumpUntil([&] { return !IsWorkerRunning(state.CurrentListing.get()); }));
  }
  log.stopped = true;
  drive_.Release(Call::Listing);
  StopAndServe(program_, state.CurrentScan);
  ASSERT_TRUE(program_.PumpUntilIdle());

  // A stop inside a look-up may come before the looked-up file's row is begun, or after.
  std::vector<std::wstring> names = Column(state.FileList, NameColumn);
  int kept = c.kept;
  std::vector<Switch> switches = c.switches;
  if (c.stop == ListingStop::InsideTheFirstBatch &&
      names.size() == static_cast<std::size_t>(c.kept - 1)) {
    --kept;
    switches.back().second = kept;
  }
  std::vector<std::wstring> expected(listed.begin(), listed.begin() + kept);
  if (c.stop == ListingStop::WhileWaitingForTheScan) {
    expected = {L"C:\\nowhere\\o0.old", L"C:\\nowhere\\o1.old", L"C:\\nowhere\\o2.old"};
  }
  EXPECT_EQ(names, expected);
  EXPECT_EQ(log.switches, switches);
  EXPECT_EQ(log.afterStop, 0) << "the list was touched after the listing had stopped";
  state.CurrentListing.reset();
  state.CurrentScan.reset();
  EXPECT_EQ(testing::TakeResourceCensus(), before);
}

INSTANTIATE_TEST_SUITE_P(EveryStage, ListingStops, ::testing::ValuesIn(ListingStopCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The scan's stop points, on a walk of a tree, of the stalling drive's folders, or of 5003 files.
enum class ScanStop {
  BeforeTheWalk,       // as the scan empties the list, its first request
  InsideAFolder,       // inside the listing of S:\walk, with S:\zzz-after still to come
  AtTheFirstProgress,  // as the walk reports its 5000th file
  InsideAProbe,        // inside the read of S:\probe\sample.bin
  AfterTheLastRow,     // as the last row goes in, before the sort and the result title
};

struct ScanStopCase {
  const char* name;
  ScanStop stop;
};

void PrintTo(const ScanStopCase& c, std::ostream* out) {
  *out << c.name;
}

const ScanStopCase ScanStopCases[] = {
    {"BeforeTheWalk", ScanStop::BeforeTheWalk},
    {"InsideAFolder", ScanStop::InsideAFolder},
    {"AtTheFirstProgress", ScanStop::AtTheFirstProgress},
    {"InsideAProbe", ScanStop::InsideAProbe},
    {"AfterTheLastRow", ScanStop::AfterTheLastRow},
};

// The catalogue's counts of each tallied extension, as the tally must hold them.
std::map<std::wstring, int> CountsOf(const FileCatalogue& catalogue) {
  std::map<std::wstring, int> counts;
  for (std::wstring_view path : catalogue) {
    const std::wstring extension = UpperExtension(path);
    if (!extension.empty() && extension.size() <= 7) {
      ++counts[extension];
    }
  }
  return counts;
}

std::map<std::wstring, int> CountsOf(const ExtensionTally& tally) {
  std::map<std::wstring, int> counts;
  tally.ForEachEntry([&counts](const std::wstring& extension, const TallyEntry& entry) {
    counts[extension] = entry.Count;
  });
  return counts;
}

class ScanStops : public ::testing::TestWithParam<ScanStopCase> {
 protected:
  void SetUp() override {
    if (!drive_.Mounted()) {
      GTEST_SKIP() << "drive S: is not the stalling file system (run the tests through CTest)";
    }
  }

  StalledDrive drive_;
};

TEST_P(ScanStops, KeepWhatTheScanDidSoFarWholeAndShowNoResult) {
  const ScanStopCase& c = GetParam();
  testing::TempTree small;
  small.AddFile(L"a.txt", "text");
  small.AddFile(L"b.dat", std::string_view("\x01\x02\x00", 3));
  small.AddFile(L"c.exe", "MZ\x90");
  std::wstring root = small.Root();
  if (c.stop == ScanStop::InsideAFolder) {
    root = L"S:\\";
  } else if (c.stop == ScanStop::InsideAProbe) {
    root = L"S:\\probe";
  }
  // 5003 files, made on the Linux side in a moment.
  std::optional<testing::LinuxTree> big;
  if (c.stop == ScanStop::AtTheFirstProgress) {
    big.emplace("mkdir d && cd d && seq 0 5002 | sed 's/$/.big/' | xargs touch");
    ASSERT_TRUE(big->Built());
    root = big->Root();
  }
  const int threads = testing::LiveThreadCount();
  // Outlives the window, which it watches until the window goes.
  TitleLog titles;
  ProgramWindow program(root);
  ProgramState& state = program.State();
  ASSERT_TRUE(AwaitOnlyThreads(program, threads));
  // The whole scan first: its catalogue, in walk order, of which a stopped one holds the start;
  // and what the process holds once a scan has ended.
  state.CurrentScan = StartScan(state);
  ASSERT_TRUE(program.PumpUntilIdle());
  const std::vector<std::wstring> whole(state.Catalogue.begin(), state.Catalogue.end());
  const std::wstring resultTitle = program.Title();
  ASSERT_TRUE(testing::IsResultTitle(resultTitle));
  state.CurrentScan.reset();
  const testing::ResourceCensus before = testing::TakeResourceCensus();

  ListLog log;
  const WatchedList watched(state.ExtensionList, log);
  const auto stopNow = [&state] { state.CurrentScan->Stop.Set(); };
  switch (c.stop) {
    case ScanStop::BeforeTheWalk:
      log.trigger = [&](HWND, UINT message) {
        if (message == LVM_DELETEALLITEMS) {
          stopNow();
        }
      };
      break;
    case ScanStop::AfterTheLastRow:
      log.trigger = [&, rows = static_cast<int>(state.Tally.Size())](HWND list, UINT message) {
        if (message == LVM_INSERTITEMW && RowCount(list) == rows) {
          stopNow();
        }
      };
      break;
    case ScanStop::InsideAFolder:
      drive_.Hold(Call::Listing);
      drive_.ForgetListedFolders();
      break;
    case ScanStop::InsideAProbe:
      drive_.Hold(Call::Read);
      break;
    case ScanStop::AtTheFirstProgress:
      break;
  }
  state.CurrentScan = StartScan(state);
  if (c.stop == ScanStop::AtTheFirstProgress) {
    titles.stopAtProgress = state.CurrentScan.get();
  }
  ::SetWindowSubclass(state.MainWindow, TitleLog::Record, 1, reinterpret_cast<DWORD_PTR>(&titles));
  if (c.stop == ScanStop::InsideAFolder || c.stop == ScanStop::InsideAProbe) {
    const Call held = c.stop == ScanStop::InsideAProbe ? Call::Read : Call::Listing;
    ASSERT_TRUE(program.PumpUntil([&] { return drive_.IsHeld(held); }));
    StopAndServe(program, state.CurrentScan, [&] { drive_.Release(held); });
  } else {
    ASSERT_TRUE(program.PumpUntil([&] { return !IsWorkerRunning(state.CurrentScan.get()); }));
  }
  log.stopped = true;
  ASSERT_TRUE(program.PumpUntilIdle());
  ::RemoveWindowSubclass(state.MainWindow, TitleLog::Record, 1);

  // The catalogue is the whole walk's up to where the stop came, the tally counts just that,
  // and each row is one of the tally's.
  const std::vector<std::wstring> catalogue(state.Catalogue.begin(), state.Catalogue.end());
  ASSERT_LE(catalogue.size(), whole.size());
  EXPECT_EQ(catalogue, std::vector<std::wstring>(whole.begin(), whole.begin() + catalogue.size()));
  EXPECT_EQ(CountsOf(state.Tally), CountsOf(state.Catalogue));
  const std::map<std::wstring, int> counts = CountsOf(state.Tally);
  for (int row = 0; row < RowCount(state.ExtensionList); ++row) {
    const std::wstring extension = CellText(state.ExtensionList, row, 0);
    ASSERT_TRUE(counts.contains(extension)) << ::testing::PrintToString(extension);
    EXPECT_EQ(CellText(state.ExtensionList, row, 1), std::to_wstring(counts.at(extension)));
  }
  EXPECT_LE(static_cast<std::size_t>(RowCount(state.ExtensionList)), counts.size());
  switch (c.stop) {
    case ScanStop::BeforeTheWalk:
      EXPECT_TRUE(catalogue.empty());
      break;
    case ScanStop::InsideAFolder: {
      // Stopped in S:\walk, the walk enters no folder after it.
      std::vector<std::wstring> entered;
      for (const std::wstring& folder : drive_.ListedFolders()) {
        if (entered.empty() || entered.back() != folder) {
          entered.push_back(folder);
        }
      }
      EXPECT_EQ(entered, (std::vector<std::wstring>{L"/", L"/list", L"/probe", L"/walk"}));
      break;
    }
    case ScanStop::AtTheFirstProgress:
      // The walk looks at the request between two entries: it ends right after the 5000th.
      EXPECT_EQ(catalogue.size(), static_cast<std::size_t>(ProgressInterval));
      break;
    case ScanStop::AfterTheLastRow:
      EXPECT_EQ(catalogue, whole);
      EXPECT_EQ(RowCount(state.ExtensionList), static_cast<int>(counts.size()));
      break;
    default:
      break;
  }
  // A stopped scan shows no result title: the only title it gave is the walk's progress, and
  // the walk of fewer than 5000 files gives none.
  const std::vector<std::wstring> progress{L"Tallyfold [Refreshing... BIG]"};
  EXPECT_EQ(titles.titles,
            c.stop == ScanStop::AtTheFirstProgress ? progress : std::vector<std::wstring>{});
  EXPECT_EQ(program.Title(), c.stop == ScanStop::AtTheFirstProgress ? progress[0] : resultTitle);
  // Whatever the scan held of the list's drawing, the list draws again.
  if (!log.switches.empty()) {
    EXPECT_TRUE(log.switches.back().first);
  }
  EXPECT_EQ(log.afterStop, 0) << "the list was touched after the scan had stopped";
  state.CurrentScan.reset();
  EXPECT_EQ(testing::TakeResourceCensus(), before)
      << testing::Describe(testing::TakeResourceCensus()) << " against "
      << testing::Describe(before);
}

INSTANTIATE_TEST_SUITE_P(EveryStage, ScanStops, ::testing::ValuesIn(ScanStopCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tallyfold
