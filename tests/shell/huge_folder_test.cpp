#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>

#include "catalogue/extension_table.h"
#include "catalogue/file_listing.h"
#include "common/list_view.h"
#include "shell/workers.h"
#include "tests/support/answer_watch.h"
#include "tests/support/linux_side.h"
#include "tests/support/list_window.h"
#include "tests/support/program_window.h"

namespace tallyfold {
namespace {

using testing::ProgramWindow;

// The tree of the benchmarks (tools/benchmarks/bench_tree.py huge), built once from the Linux
// side and kept: a-folders holds 20,000 subfolders of one s.sub each, b-files 100,000 files
// f000000.h0, f000001.h1 and so on, file n holding n % 7 bytes.
constexpr wchar_t HugeTree[] = L"Z:\\tmp\\tallyfold-bench\\huge-tree";
constexpr unsigned HugeTreeBuildSeconds = 600;
constexpr int Subfolders = 20'000;
constexpr int Extensions = 10;
constexpr int Sizes = 7;
constexpr std::size_t FullCatalogue = 98'305;
constexpr DWORD WalkAndListMs = 240'000;
// The window answers within milliseconds (tools/bench answer prints how fast); only a hang
// leaves a question unanswered this long.
constexpr DWORD HangMs = 10'000;

bool BuildHugeTree() {
  return testing::RunLinuxCommands(std::string("python3 '") + TALLYFOLD_SOURCE_DIR +
                                       "/tools/benchmarks/bench_tree.py' huge '" +
                                       testing::LinuxPath(HugeTree) + "'",
                                   HugeTreeBuildSeconds);
}

int RowOf(HWND list, std::wstring_view first) {
  for (int row = 0; row < RowCount(list); ++row) {
    if (CellText(list, row, 0) == first) {
      return row;
    }
  }
  return -1;
}

// The file number in a name such as ...\f012345.h5.
int FileNumber(const std::wstring& path) {
  return std::stoi(path.substr(path.rfind(L"\\f") + 2, 6));
}

// How many of the files f000000 to f(count - 1) have the extension h<extension>.
int FilesNumbered(std::size_t count, int extension) {
  return static_cast<int>((count + Extensions - 1 - static_cast<std::size_t>(extension)) /
                          Extensions);
}

TEST(HugeFolders, AreWalkedTalliedListedAndSortedWhileTheWindowAnswers) {
  if (!testing::HasLinuxSide()) {
    GTEST_SKIP() << "needs a Linux side to build the tree";
  }
  ASSERT_TRUE(BuildHugeTree());
  ProgramWindow program(HugeTree);
  ProgramState& state = program.State();
  // Each piece of work runs while another thread asks the window questions; the checks of its
  // result come after, when the window need not answer.
  int asked = 0;
  const auto answering = [&](auto start) {
    const testing::WatchedWork seen = testing::WatchWork(program, HangMs, WalkAndListMs, start);
    EXPECT_EQ(seen.Unanswered, 0) << "error " << seen.LastError << " after " << seen.UnansweredAfter
                                  << " s";
    asked += seen.Asked;
    return seen.Idle;
  };

  ASSERT_TRUE(answering([&] { state.CurrentScan = StartScan(state); }));
  // The subfolders come first; the big folder fills the catalogue, and its files after that
  // are tallied only.
  ASSERT_EQ(state.Catalogue.size(), FullCatalogue);
  // Every path in order: d00000\s.sub to d19999\s.sub, then f000000.h0, f000001.h1 and on.
  int misplaced = 0;
  for (std::size_t at = 0; at < FullCatalogue; ++at) {
    wchar_t expected[64];
    if (at < Subfolders) {
      std::swprintf(expected, std::size(expected), L"\\a-folders\\d%05u\\s.sub",
                    static_cast<unsigned>(at));
    } else {
      const auto file = static_cast<unsigned>(at - Subfolders);
      std::swprintf(expected, std::size(expected), L"\\b-files\\f%06u.h%u", file,
                    file % Extensions);
    }
    if (state.Catalogue[at] != std::wstring(HugeTree) + expected && misplaced++ < 5) {
      ADD_FAILURE() << "path " << at << ": " << ::testing::PrintToString(state.Catalogue[at]);
    }
  }
  EXPECT_EQ(misplaced, 0);
  const std::size_t fromBigFolder = FullCatalogue - Subfolders;
  EXPECT_EQ(program.Title(), L"Tallyfold [11 extensions]");
  HWND extensions = state.ExtensionList;
  EXPECT_EQ(CellText(extensions, 0, ExtensionColumn), L"SUB");
  EXPECT_EQ(CellText(extensions, 0, FileCountColumn), std::to_wstring(Subfolders));
  // The file that found the catalogue full is tallied too; then the folder is left.
  const std::size_t tallied = fromBigFolder + 1;
  for (int extension = 0; extension < Extensions; ++extension) {
    const int row = RowOf(extensions, L"H" + std::to_wstring(extension));
    ASSERT_GE(row, 1);
    EXPECT_EQ(CellText(extensions, row, FileCountColumn),
              std::to_wstring(FilesNumbered(tallied, extension)));
  }

  ASSERT_TRUE(answering([&] { testing::ClickRow(extensions, RowOf(extensions, L"H3")); }));
  HWND files = state.FileList;
  // Every tenth catalogued file of the big folder, from f000003 on.
  const int rows = FilesNumbered(fromBigFolder, 3);
  ASSERT_EQ(RowCount(files), rows);
  for (int row = 0; row < rows; ++row) {
    const std::wstring name = CellText(files, row, NameColumn);
    ASSERT_EQ(FileNumber(name), row * Extensions + 3);
    ASSERT_EQ(CellText(files, row, SizeColumn), std::to_wstring(FileNumber(name) % Sizes));
  }

  ASSERT_TRUE(answering([&] { testing::ClickHeader(files, SizeColumn); }));
  int previousSize = 0;
  int previousNumber = -1;
  for (int row = 0; row < rows; ++row) {
    const int size = std::stoi(CellText(files, row, SizeColumn));
    const int number = FileNumber(CellText(files, row, NameColumn));
    ASSERT_EQ(size, number % Sizes);
    ASSERT_GE(size, previousSize);
    // Rows of one size keep their order.
    ASSERT_TRUE(size > previousSize || number > previousNumber) << row;
    previousSize = size;
    previousNumber = number;
  }
  EXPECT_GT(asked, 0);
  std::printf("huge folders: listing of %d rows, %d questions answered\n", rows, asked);
}

}  // namespace
}  // namespace tallyfold
