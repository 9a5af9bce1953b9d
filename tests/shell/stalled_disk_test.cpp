#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/list_view.h"
#include "shell/folder_box.h"
#include "shell/start_up.h"
#include "shell/workers.h"
#include "tests/support/drive_d.h"
#include "tests/support/list_window.h"
#include "tests/support/program_window.h"
#include "tests/support/running_program.h"
#include "tests/support/stalled_drive.h"
#include "tests/support/temp_tree.h"

namespace tallyfold {
namespace {

using testing::ProgramWindow;
using testing::StalledDrive;
using Call = StalledDrive::Call;

// Only a hang takes this long: the window ends within milliseconds once it takes the close.
constexpr DWORD HangMs = 10'000;

std::vector<std::wstring> Column(HWND list, int column) {
  std::vector<std::wstring> cells;
  for (int row = 0; row < RowCount(list); ++row) {
    cells.push_back(CellText(list, row, column));
  }
  return cells;
}

int RowOf(HWND list, std::wstring_view text) {
  for (int row = 0; row < RowCount(list); ++row) {
    if (CellText(list, row, 0) == text) {
      return row;
    }
  }
  return -1;
}

// A header click as the user makes it: button messages posted to the extension list's header.
void PostHeaderClick(HWND list) {
  const auto header = reinterpret_cast<HWND>(::SendMessageW(list, LVM_GETHEADER, 0, 0));
  RECT item{};
  ::SendMessageW(header, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
  const LPARAM centre = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
  ::PostMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, centre);
  ::PostMessageW(header, WM_LBUTTONUP, 0, centre);
}

// What the main window took while a call was held: a header click it handled (the sort ran)
// and a paint. Once it has taken both, it lets the held call go.
struct HeldWindowWatch {
  StalledDrive* drive;
  Call call;
  bool clickWhileHeld = false;
  bool paintWhileHeld = false;

  static LRESULT CALLBACK Watch(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                DWORD_PTR self) {
    auto& watch = *reinterpret_cast<HeldWindowWatch*>(self);
    const LRESULT result = ::DefSubclassProc(window, message, wParam, lParam);
    const bool click =
        message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == LVN_COLUMNCLICK;
    if ((click || message == WM_PAINT) && watch.drive->IsHeld(watch.call)) {
      (click ? watch.clickWhileHeld : watch.paintWhileHeld) = true;
    }
    if (watch.clickWhileHeld && watch.paintWhileHeld) {
      watch.drive->Release(watch.call);
    }
    return result;
  }
};

// Drive D: holds two DAT files while a test runs.
class DriveD : public testing::DriveDFolder {
 public:
  DriveD() : DriveDFolder(L"after-the-stall") {
    AddFile(L"a.dat", "d");
    AddFile(L"b.dat", "d");
  }
};

// A worker stuck in the stalled drive, then a user action whose handler must stop it.
struct StallCase {
  const char* name;
  Call call;
  const wchar_t* root;
  // Brings a worker into the held call: a scan of the root, or a selection after one.
  bool heldBySelection;
  // The user action whose handler waits for the stuck worker.
  std::function<void(ProgramState&)> act;
  // Whether the window shows that action's outcome.
  std::function<bool(ProgramState&, ProgramWindow&)> done;
};

void PrintTo(const StallCase& c, std::ostream* out) {
  *out << c.name;
}

const std::wstring ResultOfDriveD = L"Tallyfold [1 extensions]";

void ChooseDriveD(ProgramState& state) {
  testing::ChooseFolderBoxItem(state.FolderBox, ItemOfDrive(state.FolderBox, L'D'));
}

bool ShowsDriveD(ProgramState& state, ProgramWindow& program) {
  return program.Title() == ResultOfDriveD &&
         Column(state.ExtensionList, 0) == std::vector<std::wstring>{L"DAT"};
}

const StallCase StallCases[] = {
    {"WalkStuckListingAFolder", Call::Listing, L"S:\\walk", false, ChooseDriveD, ShowsDriveD},
    {"ProbeStuckReadingASample", Call::Read, L"S:\\probe", false, ChooseDriveD, ShowsDriveD},
    {"ListingStuckLookingUpAFile", Call::Lookup, L"S:\\list", true,
     [](ProgramState& state) {
       testing::ClickRow(state.ExtensionList, RowOf(state.ExtensionList, L"TXT"));
     },
     [](ProgramState& state, ProgramWindow&) {
       // The TXT files under S:\list: other.txt alone.
       return !IsWorkerRunning(state.CurrentListing.get()) &&
              Column(state.FileList, 0) == std::vector<std::wstring>{L"S:\\list\\other.txt"};
     }},
};

class StalledDisk : public ::testing::TestWithParam<StallCase> {
 protected:
  void SetUp() override {
    if (!drive_.Mounted()) {
      GTEST_SKIP() << "drive S: is not the stalling file system (run the tests through CTest)";
    }
  }

  // A window whose worker is held in the case's call.
  std::unique_ptr<ProgramWindow> HoldAWorker(const StallCase& c) {
    auto program = std::make_unique<ProgramWindow>(c.root);
    ProgramState& state = program->State();
    if (!c.heldBySelection) {
      drive_.Hold(c.call);
    }
    state.CurrentScan = StartScan(state);
    if (c.heldBySelection) {
      EXPECT_TRUE(program->PumpUntilIdle());
      drive_.Hold(c.call);
      testing::ClickRow(state.ExtensionList, RowOf(state.ExtensionList, L"LST"));
    }
    EXPECT_TRUE(program->PumpUntil([&] { return drive_.IsHeld(c.call); }));
    return program;
  }

  DriveD driveD_;
  StalledDrive drive_;
};

TEST_P(StalledDisk, TheWindowTakesInputAndPaintsWhileAHandlerWaitsForTheStuckWorker) {
  const StallCase& c = GetParam();
  // Outlives the window, which it watches until the window goes.
  HeldWindowWatch watch{&drive_, c.call};
  const auto program = HoldAWorker(c);
  ProgramState& state = program->State();
  ASSERT_TRUE(drive_.IsHeld(c.call));

  ::SetWindowSubclass(state.MainWindow, HeldWindowWatch::Watch, 1,
                      reinterpret_cast<DWORD_PTR>(&watch));
  c.act(state);
  ASSERT_FALSE(state.Events.empty()) << "the action raised no event";
  PostHeaderClick(state.ExtensionList);
  ::InvalidateRect(state.MainWindow, nullptr, TRUE);
  // The action's handler runs first and waits for the stuck worker; what was posted is taken
  // during that wait or, by a window that does not serve it, only once the call is let go.
  EXPECT_TRUE(program->PumpUntil([&] { return c.done(state, *program); }));
  ::RemoveWindowSubclass(state.MainWindow, HeldWindowWatch::Watch, 1);

  EXPECT_TRUE(watch.clickWhileHeld) << "the header click waited for the stuck call";
  EXPECT_TRUE(watch.paintWhileHeld) << "the paint waited for the stuck call";
  EXPECT_FALSE(drive_.ReleasedByBound());
}

TEST_P(StalledDisk, ACloseDuringTheWaitEndsTheLoopAndStartsNothing) {
  const StallCase& c = GetParam();
  const auto program = HoldAWorker(c);
  ProgramState& state = program->State();
  const Worker* stuck = c.heldBySelection ? state.CurrentListing.get() : state.CurrentScan.get();
  const std::wstring root = state.RootFolder;
  const std::wstring extension = state.SelectedExtension;
  c.act(state);
  ::PostMessageW(state.MainWindow, WM_CLOSE, 0, 0);
  EXPECT_TRUE(program->PumpUntil([&] { return program->Closed(); }, HangMs));
  EXPECT_TRUE(drive_.IsHeld(c.call)) << "the close waited for the stuck call";
  // The handler stopped waiting and started no worker: the stuck one is still the last.
  EXPECT_EQ(c.heldBySelection ? state.CurrentListing.get() : state.CurrentScan.get(), stuck);
  EXPECT_TRUE(IsWorkerRunning(stuck));
  EXPECT_EQ(state.RootFolder, root);
  EXPECT_EQ(state.SelectedExtension, extension);
  drive_.Release(c.call);
}

INSTANTIATE_TEST_SUITE_P(Calls, StalledDisk, ::testing::ValuesIn(StallCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StalledDiskProgram, ClosedWhileAWalkIsStuckTheWindowGoesAtOnceAndTheProcessAfter) {
  StalledDrive drive;
  if (!drive.Mounted()) {
    GTEST_SKIP() << "drive S: is not the stalling file system (run the tests through CTest)";
  }
  drive.Hold(Call::Listing);
  const testing::RunningProgram program(testing::BuiltProgram(L"tallyfold.exe"),
                                        testing::ProgramWindowClass, L"S:\\walk");
  ASSERT_TRUE(program.Started());
  ASSERT_TRUE(drive.AwaitHeld(Call::Listing));
  HWND window = nullptr;
  ASSERT_TRUE(testing::AwaitCondition([&] { return (window = program.Window()) != nullptr; }));
  // Closing the drive box's list stops the stuck walk: the program now waits for it.
  testing::ChooseFolderBoxItem(::GetDlgItem(window, FolderBoxId), -1);
  ::PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_TRUE(testing::AwaitCondition([&] { return !::IsWindow(window); }, HangMs));
  EXPECT_TRUE(drive.IsHeld(Call::Listing)) << "the window went only once the call was let go";
  drive.Release(Call::Listing);
  ASSERT_EQ(::WaitForSingleObject(program.Process(), HangMs), WAIT_OBJECT_0);
  DWORD code = 1;
  ::GetExitCodeProcess(program.Process(), &code);
  EXPECT_EQ(code, 0u);
}

std::wstring ItemText(HWND box, wchar_t letter) {
  return testing::FolderBoxItemText(box, ItemOfDrive(box, letter));
}

TEST(StalledDiskDriveNames, AStalledDriveHoldsNeitherTheStartNorTheWalkAndItsNameComesAfter) {
  StalledDrive drive;
  if (!drive.Mounted()) {
    GTEST_SKIP() << "drive S: is not the stalling file system (run the tests through CTest)";
  }
  testing::TempTree tree;
  tree.AddFile(L"only.txt", "one file");
  drive.Hold(Call::Root);
  ProgramWindow program(StartUp(L"tallyfold.exe \"" + tree.Root() + L"\""));
  ProgramState& state = program.State();
  const HWND box = state.FolderBox;
  ASSERT_TRUE(program.PumpUntil([&] { return program.Title() == L"Tallyfold [1 extensions]"; }));
  ASSERT_TRUE(drive.AwaitHeld(Call::Root)) << "the start waited for the drive's name";
  // The other drives' names arrive meanwhile; the held one shows its root.
  EXPECT_TRUE(program.PumpUntil([&] { return ItemText(box, L'C') != L"C:\\"; }));
  EXPECT_EQ(ItemText(box, L'S'), L"S:\\");
  EXPECT_TRUE(drive.IsHeld(Call::Root));

  drive.Release(Call::Root);
  SHFILEINFOW shell{};
  ASSERT_NE(::SHGetFileInfoW(L"S:\\", 0, &shell, sizeof shell,
                             SHGFI_DISPLAYNAME | SHGFI_SYSICONINDEX | SHGFI_SMALLICON),
            0u);
  EXPECT_TRUE(program.PumpUntil([&] { return ItemText(box, L'S') == shell.szDisplayName; }));
  COMBOBOXEXITEMW item{};
  item.mask = CBEIF_IMAGE;
  item.iItem = ItemOfDrive(box, L'S');
  ::SendMessageW(box, CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  EXPECT_EQ(item.iImage, shell.iIcon);
  EXPECT_FALSE(drive.ReleasedByBound());
}

}  // namespace
}  // namespace tallyfold
