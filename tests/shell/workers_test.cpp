#include "shell/workers.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "catalogue/file_listing.h"
#include "shell/main_window.h"
#include "common/list_view.h"
#include "tests/support/program_window.h"
#include "tests/support/temp_tree.h"

namespace tallyfold {
namespace {

using testing::ProgramWindow;
using testing::TempTree;

// Long enough for a waiter that does not wait to have returned.
constexpr DWORD WaiterGraceMs = 300;
constexpr int NotReturned = -1;

BOOL WINAPI FailToDuplicate(HANDLE, HANDLE, HANDLE, LPHANDLE copy, DWORD, BOOL, DWORD) {
  *copy = nullptr;
  ::SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return FALSE;
}

void AddTextFiles(const TempTree& tree, int first, int count) {
  for (int file = first; file < first + count; ++file) {
    tree.AddFile(L"d" + std::to_wstring(file % 5) + L"\\f" + std::to_wstring(file) + L".txt", "t");
  }
}

// A window whose scan is held at its first request to the window for as long as this thread
// does not serve the window: on the window's empty list, its first rows, after the walk.
class HeldScan : public ::testing::Test {
 protected:
  void StartHeldScan() {
    program_ = std::make_unique<ProgramWindow>(tree_.Root());
    State().CurrentScan = StartScan(State());
    ASSERT_TRUE(IsWorkerRunning(State().CurrentScan.get()));
  }

  ProgramState& State() { return program_->State(); }

  TempTree tree_;
  std::unique_ptr<ProgramWindow> program_;
};

TEST_F(HeldScan, WithoutAHandleOfTheScanTheWaitLastsUntilTheScanHasEnded) {
  AddTextFiles(tree_, 0, 50);
  StartHeldScan();
  const ScanEnd end = RunningScanEnd(State().CurrentScan.get(), FailToDuplicate);
  EXPECT_FALSE(end.Thread);
  const StopRequest stop;
  std::atomic<int> waited = NotReturned;
  std::thread waiter([&] { waited = AwaitScanEnd(end, stop); });
  ::Sleep(WaiterGraceMs);
  EXPECT_EQ(waited, NotReturned);
  ASSERT_TRUE(program_->PumpUntilIdle());
  waiter.join();
  EXPECT_EQ(waited, 1);
  EXPECT_EQ(State().Catalogue.size(), 50u);
}

// The catalogue's size when the main window is handed the scan's first request, before the
// request runs: a hook sees every message sent to this thread's windows as it is delivered. Only
// the program's own request message counts; the platform or another program may send this
// thread something first.
struct FirstRequestWatch {
  static inline HWND window = nullptr;
  static inline const FileCatalogue* catalogue = nullptr;
  static inline std::optional<std::size_t> cataloguedThen;

  static LRESULT CALLBACK See(int code, WPARAM wParam, LPARAM lParam) {
    const auto& sent = *reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && sent.hwnd == window && sent.message == RunRequestMessage &&
        !cataloguedThen) {
      cataloguedThen = catalogue->size();
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
  }
};

TEST_F(HeldScan, OnAnEmptyListTheWalkDoesNotWaitForTheWindow) {
  AddTextFiles(tree_, 0, 50);
  program_ = std::make_unique<ProgramWindow>(tree_.Root());
  FirstRequestWatch::window = State().MainWindow;
  FirstRequestWatch::catalogue = &State().Catalogue;
  FirstRequestWatch::cataloguedThen.reset();
  const HHOOK hook =
      ::SetWindowsHookExW(WH_CALLWNDPROC, FirstRequestWatch::See, nullptr, ::GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  State().CurrentScan = StartScan(State());
  const bool seen =
      program_->PumpUntil([] { return FirstRequestWatch::cataloguedThen.has_value(); });
  ::UnhookWindowsHookEx(hook);
  ASSERT_TRUE(seen);
  // The list was empty, so the scan's first request came after its whole walk.
  EXPECT_EQ(*FirstRequestWatch::cataloguedThen, 50u);
  ASSERT_TRUE(program_->PumpUntilIdle());
  EXPECT_EQ(RowCount(State().ExtensionList), 1);
}

TEST_F(HeldScan, AStopEndsTheWaitWhileTheScanStillRuns) {
  AddTextFiles(tree_, 0, 10);
  StartHeldScan();
  for (const HandleDuplicator duplicate : {FailToDuplicate, HandleDuplicator{::DuplicateHandle}}) {
    const ScanEnd end = RunningScanEnd(State().CurrentScan.get(), duplicate);
    EXPECT_EQ(static_cast<bool>(end.Thread), duplicate != FailToDuplicate);
    StopRequest stop;
    std::atomic<int> waited = NotReturned;
    std::thread waiter([&] { waited = AwaitScanEnd(end, stop); });
    ::Sleep(WaiterGraceMs);
    EXPECT_EQ(waited, NotReturned);
    stop.Set();
    waiter.join();
    EXPECT_EQ(waited, 0);
    EXPECT_TRUE(IsWorkerRunning(State().CurrentScan.get()));
  }
  ASSERT_TRUE(program_->PumpUntilIdle());
}

TEST_F(HeldScan, AListingStartedWithoutAHandleOfTheScanListsTheNewCatalogueWhole) {
  constexpr int Earlier = 400;
  constexpr int Added = 2600;
  AddTextFiles(tree_, 0, Earlier);
  StartHeldScan();
  ASSERT_TRUE(program_->PumpUntilIdle());
  ASSERT_EQ(State().Catalogue.size(), static_cast<std::size_t>(Earlier));
  // The next scan finds more files; a listing that read the catalogue before the scan had
  // filled it would list the earlier files, or some of the new ones.
  AddTextFiles(tree_, Earlier, Added);
  State().CurrentScan = StartScan(State());
  State().SelectedExtension = L"TXT";
  State().CurrentListing = StartListing(State(), FailToDuplicate);
  ASSERT_TRUE(program_->PumpUntilIdle());
  ASSERT_EQ(State().Catalogue.size(), static_cast<std::size_t>(Earlier + Added));
  std::multiset<std::wstring> listed;
  for (int row = 0; row < RowCount(State().FileList); ++row) {
    listed.insert(CellText(State().FileList, row, NameColumn));
  }
  EXPECT_EQ(listed,
            std::multiset<std::wstring>(State().Catalogue.begin(), State().Catalogue.end()));
}

// Windows cancels a synchronous call stuck on a dead share; Wine cancels only calls that wait in
// its server, such as a read from a pipe, so a pipe that nobody writes to stands in for the
// stuck disk. The body begins a second read after the first is cancelled, as a walk goes on to
// its next call before it looks at its stop request: each must be cancelled.
TEST(StopWorker, CancelsEveryCallTheWorkerIsStuckIn) {
  constexpr int StuckReads = 2;
  constexpr DWORD HangMs = 20'000;
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  ASSERT_TRUE(::CreatePipe(&readEnd, &writeEnd, nullptr, 0));
  const KernelHandle reader(readEnd);
  const KernelHandle writer(writeEnd);
  std::atomic<int> cancelled = 0;
  const auto worker = StartWorker([&](const StopRequest&) {
    for (int read = 0; read < StuckReads; ++read) {
      char byte = 0;
      DWORD got = 0;
      if (!::ReadFile(reader.get(), &byte, 1, &got, nullptr) &&
          ::GetLastError() == ERROR_OPERATION_ABORTED) {
        ++cancelled;
      }
    }
  });
  ASSERT_NE(worker, nullptr);
  // Should a read not be cancelled, bytes written after the bound end it, and the count tells.
  std::thread guard([&] {
    if (::WaitForSingleObject(worker->Thread.get(), HangMs) == WAIT_TIMEOUT) {
      DWORD written = 0;
      ::WriteFile(writer.get(), "xx", StuckReads, &written, nullptr);
    }
  });
  EXPECT_TRUE(StopWorker(worker.get(), [] { return true; }));
  guard.join();
  EXPECT_EQ(cancelled, StuckReads);
}

TEST(RunningScanEnd, IsEmptyWhenNoScanRuns) {
  const ScanEnd end = RunningScanEnd(nullptr, FailToDuplicate);
  EXPECT_FALSE(end.Thread);
  EXPECT_FALSE(end.Ended);
  EXPECT_TRUE(AwaitScanEnd(end, StopRequest{}));
}

}  // namespace
}  // namespace tallyfold
