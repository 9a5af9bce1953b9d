// The program as other programs on the desktop meet it: they send and post it what they like,
// and ask it to close or to let the session end.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "shell/program_state.h"
#include "tests/support/remote_list.h"
#include "tests/support/running_program.h"
#include "tests/support/temp_tree.h"

namespace tallyfold {
namespace {

using testing::IsResultTitle;
using testing::RunningProgram;
using testing::TempTree;

// Far longer than any answer of a window that is not hung.
constexpr UINT HangMilliseconds = 10'000;
constexpr int FilesPerExtension = 1500;
constexpr int MessagesPerFlood = 200;
// The private ranges that tools broadcast to every top-level window.
constexpr UINT RangeLength = 16;
constexpr UINT FloodRanges[] = {WM_APP, WM_USER};

// A tree of text and binary files, enough that the walk takes a while.
void MakeTree(const TempTree& tree) {
  for (int file = 0; file < FilesPerExtension; ++file) {
    const std::wstring name = L"f" + std::to_wstring(file % 10) + L"\\file" + std::to_wstring(file);
    tree.AddFile(name + L".txt", "text");
    tree.AddFile(name + L".bin", std::string("\x01\x02", 2));
  }
}

bool IsRefreshingTitle(const std::wstring& title) {
  return title.starts_with(L"Tallyfold [Refreshing");
}

RunningProgram StartProgram(const std::wstring& root) {
  return RunningProgram(testing::BuiltProgram(L"tallyfold.exe"), testing::ProgramWindowClass, root);
}

// Sends and posts messages of the private ranges, and notifications as if from the two lists,
// with odd and random parameters, as a stray broadcast or a careless tool does. A
// notification's parameter points into the sender's memory, if anywhere.
void Flood(HWND window, std::mt19937& random) {
  const LPARAM odd[] = {0, 1, -1, 0x10000, static_cast<LPARAM>(0xDEADBEEF)};
  const WPARAM listIds[] = {ExtensionListId, FileListId};
  for (int sent = 0; sent < MessagesPerFlood; ++sent) {
    const bool notification = random() % 3 == 0;
    const UINT message =
        notification ? WM_NOTIFY : FloodRanges[random() % 2] + random() % RangeLength;
    const WPARAM wParam = notification   ? listIds[random() % 2]
                          : random() % 2 ? static_cast<WPARAM>(odd[random() % 5])
                                         : random();
    const LPARAM lParam =
        random() % 2 ? odd[random() % 5] : static_cast<LPARAM>(random()) << 32 | random();
    if (random() % 2) {
      DWORD_PTR result = 0;
      ::SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, HangMilliseconds,
                            &result);
    } else {
      ::PostMessageW(window, message, wParam, lParam);
    }
  }
}

// The window answers a message of its own thread's queue: it still runs its loop.
bool Answers(HWND window) {
  DWORD_PTR result = 0;
  return ::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, HangMilliseconds,
                               &result) != 0;
}

long ExitCodeOnceEnded(const RunningProgram& program) {
  if (::WaitForSingleObject(program.Process(), HangMilliseconds) != WAIT_OBJECT_0) {
    return -1;
  }
  DWORD code = 0;
  ::GetExitCodeProcess(program.Process(), &code);
  return static_cast<long>(code);
}

TEST(OutsideMessages, StrayMessagesChangeNothingDuringAScanOrWhileIdle) {
  TempTree tree;
  MakeTree(tree);
  RunningProgram program = StartProgram(tree.Root());
  ASSERT_GE(program.AwaitTitle(IsRefreshingTitle), 0.0);
  std::mt19937 random(20261213);
  // At least one flood, and more for as long as the scan runs.
  do {
    Flood(program.Window(), random);
  } while (!program.HasEnded() && !IsResultTitle(testing::WindowText(program.Window())));
  ASSERT_FALSE(program.HasEnded()) << "the flood during the scan ended the program";
  ASSERT_GE(program.AwaitTitle(IsResultTitle), 0.0);
  Flood(program.Window(), random);
  ASSERT_FALSE(program.HasEnded()) << "the flood while idle ended the program";
  // A creation message names the state of a window that is being made; this one comes late,
  // from another program, with a value that means nothing to the program.
  CREATESTRUCTW creation{};
  creation.lpCreateParams = reinterpret_cast<void*>(static_cast<std::uintptr_t>(0xDEADBEEF));
  creation.lpszName = L"stray";
  creation.lpszClass = L"stray";
  DWORD_PTR created = 0;
  ::SendMessageTimeoutW(program.Window(), WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&creation),
                        SMTO_ABORTIFHUNG, HangMilliseconds, &created);
  ASSERT_TRUE(Answers(program.Window()));

  EXPECT_EQ(testing::WindowText(program.Window()), L"Tallyfold [2 extensions]");
  const testing::RemoteList extensions(::GetDlgItem(program.Window(), ExtensionListId));
  auto rows = extensions.Rows(10);
  std::sort(rows.begin(), rows.end());
  const std::wstring count = std::to_wstring(FilesPerExtension);
  using Row = std::vector<std::wstring>;
  EXPECT_EQ(rows,
            (std::vector<Row>{{L"BIN", count, L"BIN", L"1.000"}, {L"TXT", count, L"TEXT", L""}}));
  EXPECT_EQ(program.Close(), 0);
}

// Automation tools send their close rather than post it; the program must end at once all the
// same, and must let the end of a session go ahead.
TEST(OutsideMessages, ASentCloseOrSessionEndEndsTheProgramWithCodeZero) {
  TempTree tree;
  MakeTree(tree);
  struct Case {
    const char* name;
    bool duringScan;
    bool endSession;
  };
  for (const Case& c : {Case{"sent close while idle", false, false},
                        Case{"sent close during the scan", true, false},
                        Case{"session end while idle", false, true},
                        Case{"session end during the scan", true, true}}) {
    RunningProgram program = StartProgram(tree.Root());
    ASSERT_GE(program.AwaitTitle(c.duringScan ? IsRefreshingTitle : IsResultTitle), 0.0) << c.name;
    const HWND window = program.Window();
    DWORD_PTR result = 0;
    if (c.endSession) {
      ASSERT_TRUE(::SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF,
                                        SMTO_ABORTIFHUNG, HangMilliseconds, &result))
          << c.name;
      EXPECT_NE(result, 0u) << c.name << ": the program held up the end of the session";
      ::SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG,
                            HangMilliseconds, &result);
    } else {
      ::SendMessageTimeoutW(window, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, HangMilliseconds, &result);
    }
    const double sent = testing::Seconds();
    EXPECT_EQ(ExitCodeOnceEnded(program), 0) << c.name;
    std::printf("%s: ended %.0f ms after the message\n", c.name,
                (testing::Seconds() - sent) * 1000);
  }
}

}  // namespace
}  // namespace tallyfold
