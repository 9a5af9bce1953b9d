/*
 * Tests that building the extension table from a folder tree fills the catalogue and tally, and
 * that it sends the view the expected rows, tints, sort and titles. Most tests build a temporary
 * tree, scan it into a recording view, and compare the recorded rows by extension. Others cover
 * samples that cannot be opened or are cloud-only, a root with no extensions, and stop requests. A
 * stop is raised either before the scan or, through a view that wraps the recorder, during one of
 * its row requests.
 */
#include "catalogue/extension_table.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/handles.h"
#include "tests/catalogue/mixed_tree.h"
#include "tests/catalogue/recording_views.h"
#include "tests/support/temp_tree.h"

namespace tallyfold {
namespace {

using testing::MakeMixedTree;
using testing::TableRecorder;
using testing::TempTree;

// One scan's outputs kept together, so a test can scan again into the same recorder, catalogue and
// tally.
struct Scanned {
  TableRecorder view;
  FileCatalogue catalogue;
  ExtensionTally tally;
};

// A default stop request is never set, so the scan runs to its end.
void ScanInto(const std::wstring& root, Scanned& scanned, const StopRequest& stop = {}) {
  BuildExtensionTable(root, scanned.catalogue, scanned.tally, scanned.view, stop);
}

TEST(ExtensionTable, ShowsOneRowPerExtensionWithCountTypeAndEntropy) {
  TempTree tree;
  MakeMixedTree(tree);
  Scanned scanned;
  ScanInto(tree.Root(), scanned);

  using Row = std::vector<std::wstring>;
  // Text rows leave the entropy cell empty; PE and binary rows carry it with three decimals.
  const Row expected[] = {
      {L"TXT", L"3", L"TEXT", L""},     {L"MD", L"2", L"TEXT", L""},
      {L"EXE", L"1", L"PE", L"6.912"},  {L"DLL", L"1", L"PE", L"8.000"},
      {L"BIN", L"1", L"BIN", L"1.000"}, {L"DAT", L"1", L"BIN", L"2.000"},
      {L"SYS", L"1", L"BIN", L"3.107"},
  };
  ASSERT_EQ(scanned.view.rows.size(), std::size(expected));
  for (const Row& row : expected) {
    const Row* shown = scanned.view.RowOf(row[0]);
    ASSERT_NE(shown, nullptr) << ::testing::PrintToString(row[0]);
    EXPECT_EQ(*shown, row);
    // Only an executable's row is tinted.
    if (row[TypeColumn] == L"PE") {
      // Light red: red 255, green 212, blue 212, as a COLORREF 0x00BBGGRR.
      EXPECT_EQ(scanned.view.colours.at(row[0]), COLORREF{0x00D4D4FF});
    } else {
      EXPECT_FALSE(scanned.view.colours.contains(row[0])) << ::testing::PrintToString(row[0]);
    }
  }
  // A full scan ends with the sort and a result title that counts the seven extensions.
  EXPECT_TRUE(scanned.view.sorted);
  EXPECT_EQ(scanned.view.result, 7u);
}

TEST(ExtensionTable, AppendsTheRowsInTallyOrder) {
  TempTree tree;
  MakeMixedTree(tree);
  Scanned scanned;
  ScanInto(tree.Root(), scanned);
  std::vector<std::wstring> tallyOrder;
  // The tally's own walk order is the reference: the scan's appends are held to it, not to a fixed
  // order.
  scanned.tally.ForEachEntry(
      [&](const std::wstring& key, const TallyEntry&) { tallyOrder.push_back(key); });
  EXPECT_EQ(scanned.view.appended, tallyOrder);
}

TEST(ExtensionTable, SampleThatCannotBeOpenedShowsBinWithoutColour) {
  TempTree tree;
  tree.AddFile(L"held.xyz", "text that cannot be read");
  tree.AddFile(L"held.exe", "MZ text");
  // Share mode 0 makes every other open of the file fail while the handle is held, so the scan can
  // read neither sample.
  FileHandle holdXyz{::CreateFileW(tree.Path(L"held.xyz").c_str(), GENERIC_READ, 0, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)};
  FileHandle holdExe{::CreateFileW(tree.Path(L"held.exe").c_str(), GENERIC_READ, 0, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)};
  ASSERT_TRUE(holdXyz && holdExe);
  Scanned scanned;
  ScanInto(tree.Root(), scanned);
  const TableRecorder& view = scanned.view;
  ASSERT_NE(view.RowOf(L"XYZ"), nullptr);
  // An unreadable sample is typed BIN and no row is tinted, not even the EXE one, though its
  // entropy cell keeps the same 6.912 as in the mixed tree.
  EXPECT_EQ(*view.RowOf(L"XYZ"), (std::vector<std::wstring>{L"XYZ", L"1", L"BIN", L"0.000"}));
  ASSERT_NE(view.RowOf(L"EXE"), nullptr);
  EXPECT_EQ(*view.RowOf(L"EXE"), (std::vector<std::wstring>{L"EXE", L"1", L"BIN", L"6.912"}));
  EXPECT_TRUE(view.colours.empty());
}

// A cloud-only sample is not read: its row shows what a sample that does not open shows, however
// readable the file is here.
TEST(ExtensionTable, CloudOnlySampleShowsBinWithoutColourAndIsNotRead) {
  TempTree tree;
  tree.AddFile(L"note.xyz", "plain text");
  // The length 5 is given because the text holds a zero byte, which would end a plain string
  // literal there.
  tree.AddFile(L"tool.exe", std::string("MZ\x90\x00\x03", 5));
  tree.AddFile(L"tool.dll", std::string("MZ\x90\x00\x03", 5));
  // The platform's recall-on-data-access attribute, added by hand to the entry so that no real
  // cloud file is needed.
  constexpr DWORD RecallOnDataAccess = 0x00400000;
  const struct {
    const wchar_t* file;
    std::vector<std::wstring> local, cloudOnly;
  } cases[] = {
      {L"note.xyz", {L"XYZ", L"1", L"TEXT", L""}, {L"XYZ", L"1", L"BIN", L"0.000"}},
      {L"tool.exe", {L"EXE", L"1", L"PE", L"6.912"}, {L"EXE", L"1", L"BIN", L"6.912"}},
      // Five different bytes once each: log2(5) = 2.32193 bits.
      {L"tool.dll", {L"DLL", L"1", L"PE", L"2.322"}, {L"DLL", L"1", L"BIN", L"0.000"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::wstring(c.file)));
    const std::wstring extension = c.local[0];
    // FinishedRow is called directly with a one-file entry, first as a local file and then with
    // the attribute added, so the same sample gives both rows.
    TallyEntry entry{1, tree.Path(c.file), FILE_ATTRIBUTE_ARCHIVE};
    ExtensionRow row = FinishedRow(extension, entry);
    EXPECT_EQ(testing::CellsOf(row.Cells, TableRecorder::Columns), c.local);
    entry.SampleAttributes |= RecallOnDataAccess;
    row = FinishedRow(extension, entry);
    EXPECT_EQ(testing::CellsOf(row.Cells, TableRecorder::Columns), c.cloudOnly);
    EXPECT_FALSE(row.BackColour.has_value());
  }
}

TEST(ExtensionTable, RootWithoutFilesGivesNoRowsAndZeroExtensions) {
  TempTree tree;
  tree.AddFolder(L"empty\\inside");
  tree.AddFile(L"no extension", "x");
  Scanned scanned;
  ScanInto(tree.Root(), scanned);
  EXPECT_TRUE(scanned.view.rows.empty());
  EXPECT_EQ(scanned.view.result, 0u);
  // The extensionless file is still catalogued, though it gives no row.
  EXPECT_EQ(scanned.catalogue.size(), 1u);

  // A second scan into the same objects shows the new extension's row and counts one extension.
  tree.AddFile(L"one.log", "x");
  ScanInto(tree.Root(), scanned);
  EXPECT_EQ(scanned.view.rows.size(), 1u);
  EXPECT_EQ(scanned.view.result, 1u);
}

TEST(ExtensionTable, StopBeforeTheTableLeavesItUnsortedAndTitleUntouched) {
  TempTree tree;
  MakeMixedTree(tree);
  Scanned scanned;
  StopRequest stop;
  // The stop is set before the scan starts: only the clearing request reaches the view, and
  // nothing is catalogued or tallied.
  stop.Set();
  ScanInto(tree.Root(), scanned, stop);
  EXPECT_EQ(scanned.view.requests, std::vector<std::wstring>{L"clear"});
  EXPECT_TRUE(scanned.catalogue.empty());
  EXPECT_EQ(scanned.tally.Size(), 0u);
  EXPECT_TRUE(scanned.view.appended.empty());
  EXPECT_FALSE(scanned.view.sorted);
  EXPECT_FALSE(scanned.view.result.has_value());
  EXPECT_TRUE(scanned.view.progress.empty());
}

// Passes every request on to the recorder, and asks the scan to stop during the chosen one:
// the moment a user chooses another drive while the last rows go in.
class StoppingView final : public ExtensionTableView {
 public:
  enum class Moment { FirstRows, LastRowsAndSort };
  StoppingView(TableRecorder& recorder, StopRequest& stop, Moment moment)
      : recorder_(recorder), stop_(stop), moment_(moment) {}

  void ClearRows() override { recorder_.ClearRows(); }
  void AppendRows(std::span<const ExtensionRow> rows) override {
    recorder_.AppendRows(rows);
    // The request is passed on before the stop is set, so it is recorded as made.
    StopAt(Moment::FirstRows);
  }
  void AppendLastRowsAndSort(std::span<const ExtensionRow> rows) override {
    recorder_.AppendLastRowsAndSort(rows);
    StopAt(Moment::LastRowsAndSort);
  }
  void ShowProgressTitle(std::wstring_view extension) override {
    recorder_.ShowProgressTitle(extension);
  }
  void ShowResultTitle(std::size_t extensions) override { recorder_.ShowResultTitle(extensions); }

 private:
  void StopAt(Moment moment) {
    if (moment == moment_) {
      stop_.Set();
    }
  }
  TableRecorder& recorder_;
  StopRequest& stop_;
  Moment moment_;
};

TEST(ExtensionTable, StopWhileTheLastRowsGoInShowsNoSortAndNoResult) {
  TempTree tree;
  // One extension: its row, the first and the last, goes in as soon as it is finished.
  tree.AddFile(L"only.log", "x");
  struct Case {
    StoppingView::Moment moment;
    bool sorted;
    std::vector<std::wstring> requests;
  };
  // The single row goes in with the first append, so the last batch is empty. A stop after the
  // first append means the last request is never made. A stop during the last request lets the
  // sort be recorded, but the result title still never comes.
  for (const Case& c : {Case{StoppingView::Moment::FirstRows, false, {L"clear", L"append 1"}},
                        Case{StoppingView::Moment::LastRowsAndSort,
                             true,
                             {L"clear", L"append 1", L"append 0 and sort"}}}) {
    Scanned scanned;
    StopRequest stop;
    StoppingView view(scanned.view, stop, c.moment);
    BuildExtensionTable(tree.Root(), scanned.catalogue, scanned.tally, view, stop);
    EXPECT_EQ(scanned.view.appended, std::vector<std::wstring>{L"LOG"});
    EXPECT_EQ(scanned.view.sorted, c.sorted);
    EXPECT_FALSE(scanned.view.result.has_value()) << "a stopped scan shows no result title";
    EXPECT_EQ(scanned.view.requests, c.requests);
  }
}

}  // namespace
}  // namespace tallyfold
