/*
 * Exercises ListExtensionFiles, which fills a list view with a row for each catalogue path whose
 * extension, upper-cased, equals the requested one. Each row holds the path and the size and
 * modification date read from the disk at listing time. Catalogues come either from WalkFolder
 * over a temporary tree or from pushed paths that need not exist. A recording view keeps every
 * call made on it, so the tests can check row contents and the order in which drawing is held and
 * released. The date helpers ModifiedText and QueryModifiedDate are checked as well.
 */
#include "catalogue/file_listing.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/walk_folder.h"
#include "common/date_value.h"
#include "tests/catalogue/recording_views.h"
#include "tests/support/temp_tree.h"

namespace tallyfold {
namespace {

using testing::ListRecorder;
using testing::NoonUtc;
using testing::Rows;
using testing::TempTree;

// Every listing must end with drawing switched on, whatever it found, so each call here checks
// that.
Rows ListInto(const FileCatalogue& catalogue, std::wstring_view extension) {
  ListRecorder view;
  ListExtensionFiles(extension, catalogue, view, StopRequest{});
  EXPECT_TRUE(view.drawing);
  return view.rows;
}

// Walks with empty options and a stop that is never set, then drops the tally, since only the
// catalogue is used for listing.
FileCatalogue Walk(const std::wstring& root) {
  FileCatalogue catalogue;
  ExtensionTally tally;
  WalkFolder(root, catalogue, tally, {}, StopRequest{});
  return catalogue;
}

TEST(FileListing, ListsTheExtensionsFilesInCatalogueOrderWithSizeAndDate) {
  TempTree tree;
  tree.AddFile(L"a.txt", "12345");
  tree.AddFile(L"sub\\B.TXT", "");
  tree.AddFile(L"sub\\c.Txt", std::string(1234, 'x'));
  tree.AddFile(L"x.txt.bak", "no");
  tree.AddFile(L"x.TXT2", "no");
  tree.AddFile(L"notes", "no");
  tree.SetModified(L"a.txt", NoonUtc(2017, 3, 5));
  tree.SetModified(L"sub\\B.TXT", NoonUtc(2020, 2, 29));
  tree.SetModified(L"sub\\c.Txt", NoonUtc(1999, 12, 31));
  const FileCatalogue catalogue = Walk(tree.Root());
  // x.txt.bak, x.TXT2 and notes are left out because only the last extension counts and it must
  // match in full. Letter case in the file name does not matter, and rows follow the catalogue's
  // order.
  EXPECT_EQ(ListInto(catalogue, L"TXT"),
            (Rows{{tree.Path(L"a.txt"), L"5", L"2017-03-05"},
                  {tree.Path(L"sub\\B.TXT"), L"0", L"2020-02-29"},
                  {tree.Path(L"sub\\c.Txt"), L"1234", L"1999-12-31"}}));
}

TEST(FileListing, ShowsFilesAsTheyAreNowNotAsTheWalkSawThem) {
  TempTree tree;
  tree.AddFile(L"gone.dat", "x");
  tree.AddFile(L"now folder.dat", "x");
  tree.AddFile(L"future.dat", "x");
  tree.AddFile(L"past.dat", "x");
  tree.AddSizedFile(L"huge.dat", 5'000'000'000LL);
  tree.AddFile(L"empty.dat");
  tree.SetModified(L"future.dat", NoonUtc(2040, 6, 1));
  tree.SetModified(L"past.dat", NoonUtc(1960, 6, 1));
  const FileCatalogue catalogue = Walk(tree.Root());
  tree.Remove(L"gone.dat");
  tree.Remove(L"now folder.dat");
  tree.AddFolder(L"now folder.dat");
  tree.SetModified(L"now folder.dat", NoonUtc(2011, 11, 11));
  // The catalogue was taken before gone.dat was deleted and now folder.dat was replaced by a
  // folder. The rows must therefore show -1 for the missing file and -2 for the folder, each with
  // the date a look-up gives now.
  const Rows rows = ListInto(catalogue, L"DAT");
  // Dates for empty.dat and huge.dat are left empty because they carry the time of the run. The
  // 2040 and 1960 dates do not fit a date value and show as 0000-00-00.
  const Rows expected{
      {tree.Path(L"empty.dat"), L"0", L""},
      {tree.Path(L"future.dat"), L"1", L"0000-00-00"},
      {tree.Path(L"gone.dat"), L"-1", L"1970-01-01"},
      {tree.Path(L"huge.dat"), L"5000000000", L""},
      {tree.Path(L"now folder.dat"), L"-2", L"2011-11-11"},
      {tree.Path(L"past.dat"), L"1", L"0000-00-00"},
  };
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t row = 0; row < rows.size(); ++row) {
    EXPECT_EQ(rows[row][0], expected[row][0]);
    EXPECT_EQ(rows[row][1], expected[row][1]) << ::testing::PrintToString(rows[row][0]);
    if (!expected[row][2].empty()) {
      EXPECT_EQ(rows[row][2], expected[row][2]) << ::testing::PrintToString(rows[row][0]);
    }
  }
}

TEST(FileListing, ListsOnlyItsOwnExtensionWhereAnotherHasTheSameMark) {
  // Two extensions whose marks are equal: 1 * 65599^2 - 126 * 65599 + 3969 is 2^32.
  const std::wstring first = L"A\u00c80", second = L"BJ\u0fb1";
  // Equal marks alone must not put one extension's files into the other's listing.
  ASSERT_EQ(ExtensionMark(first), ExtensionMark(second));
  TempTree tree;
  tree.AddFile(L"one." + first, "1");
  tree.AddFile(L"two." + second, "22");
  tree.AddFile(L"sub\\three." + second, "333");
  tree.AddFile(L"sub\\four." + first, "4444");
  const FileCatalogue catalogue = Walk(tree.Root());
  const auto names = [](const Rows& rows) {
    std::vector<std::wstring> found;
    for (const auto& row : rows) {
      found.push_back(row[NameColumn] + L" " + row[1]);
    }
    return found;
  };
  EXPECT_EQ(names(ListInto(catalogue, first)),
            (std::vector<std::wstring>{tree.Path(L"one." + first) + L" 1",
                                       tree.Path(L"sub\\four." + first) + L" 4"}));
  EXPECT_EQ(names(ListInto(catalogue, second)),
            (std::vector<std::wstring>{tree.Path(L"two." + second) + L" 2",
                                       tree.Path(L"sub\\three." + second) + L" 3"}));
}

TEST(FileListing, NoMatchOrNoSelectionLeavesTheListEmptyAndDrawing) {
  TempTree tree;
  tree.AddFile(L"a.txt", "x");
  const FileCatalogue catalogue = Walk(tree.Root());
  // Lower-case txt finds nothing, nor does an empty or unmatched extension. The stale row put in
  // first must be cleared in every case.
  for (std::wstring_view extension : {L"LOG", L"Extension", L"txt", L""}) {
    ListRecorder view;
    view.rows.push_back({L"old", L"1", L"2000-01-01"});
    ListExtensionFiles(extension, catalogue, view, StopRequest{});
    EXPECT_TRUE(view.rows.empty()) << ::testing::PrintToString(extension);
    EXPECT_TRUE(view.drawing) << ::testing::PrintToString(extension);
  }
}

TEST(FileListing, DrawsOnlyFromTheThresholdRowAndAtTheEnd) {
  // Drawing is held while the first 256 rows go in, switched on with the 256th, and switched on
  // once more at the end whatever the count.
  using Requests = std::vector<std::wstring>;
  // With 257 matches, 256 rows go in, drawing switches on, the last row follows, and the final
  // switch comes. With 256 matches the final switch follows the threshold one with no rows
  // between.
  const std::pair<int, Requests> sequences[] = {
      {0, {L"hold", L"clear", L"draw"}},
      {255, {L"hold", L"clear", L"append 255", L"draw"}},
      {256, {L"hold", L"clear", L"append 256", L"draw", L"draw"}},
      {257, {L"hold", L"clear", L"append 256", L"draw", L"append 1", L"draw"}},
      {700, {L"hold", L"clear", L"append 256", L"draw", L"append 444", L"draw"}},
  };
  for (const auto& [matches, expected] : sequences) {
    SCOPED_TRACE(matches);
    FileCatalogue catalogue;
    // Each .log path is followed by a .dat one, so matches are never neighbours in the catalogue.
    // The paths do not exist, and only the names are checked.
    for (int file = 0; file < matches; ++file) {
      catalogue.push_back(L"C:\\nowhere\\file" + std::to_wstring(file) + L".log");
      catalogue.push_back(L"C:\\nowhere\\other" + std::to_wstring(file) + L".dat");
    }
    ListRecorder view;
    ListExtensionFiles(L"LOG", catalogue, view, StopRequest{});
    EXPECT_EQ(view.requests, expected);
    ASSERT_EQ(view.rows.size(), static_cast<std::size_t>(matches));
    for (int row = 0; row < matches; ++row) {
      EXPECT_EQ(view.rows[static_cast<std::size_t>(row)][NameColumn],
                L"C:\\nowhere\\file" + std::to_wstring(row) + L".log");
    }
  }
}

// The listing reads the catalogue from its first entry to its last: a file that stands first or
// last, alone or among others and in a folder run of its own or not, is listed.
TEST(FileListing, ListsTheFirstAndTheLastCatalogueEntry) {
  using Paths = std::vector<std::wstring>;
  // The second case puts the last match in a folder run of its own; the third keeps both matches
  // in one run with a non-match between them.
  const std::pair<Paths, Paths> cases[] = {
      {{L"C:\\n\\only.lst"}, {L"C:\\n\\only.lst"}},
      {{L"C:\\n\\a.lst", L"C:\\n\\b.dat", L"C:\\m\\c.dat", L"C:\\m\\z.lst"},
       {L"C:\\n\\a.lst", L"C:\\m\\z.lst"}},
      {{L"C:\\n\\a.lst", L"C:\\n\\b.dat", L"C:\\n\\z.lst"}, {L"C:\\n\\a.lst", L"C:\\n\\z.lst"}},
  };
  for (const auto& [paths, listed] : cases) {
    SCOPED_TRACE(paths.size());
    FileCatalogue catalogue;
    for (const std::wstring& path : paths) {
      catalogue.push_back(path);
    }
    ListRecorder view;
    ListExtensionFiles(L"LST", catalogue, view, StopRequest{});
    Paths names;
    for (const auto& row : view.rows) {
      names.push_back(row[NameColumn]);
    }
    EXPECT_EQ(names, listed);
  }
}

TEST(ModifiedText, WritesTheDateOfADateValue) {
  // 86,399 seconds is still the first day and 86,400 the second, so values count seconds from
  // 1970-01-01. The 2038 case is the largest value a signed 32-bit count of seconds holds, and -1
  // is written as zeros.
  const std::pair<std::int32_t, const wchar_t*> cases[] = {
      {-1, L"0000-00-00"},
      {0, L"1970-01-01"},
      {86'399, L"1970-01-01"},
      {86'400, L"1970-01-02"},
      {DateValue(2017, 3, 5, 23, 59, 59), L"2017-03-05"},
      {DateValue(2020, 2, 29, 0, 0, 0), L"2020-02-29"},
      {DateValue(2000, 12, 31, 12, 0, 0), L"2000-12-31"},
      {DateValue(2038, 1, 19, 3, 14, 7), L"2038-01-19"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(ModifiedText(value), text) << value;
  }
}

TEST(QueryModifiedDate, ReadsTheLastWriteInLocalTime) {
  TempTree tree;
  tree.AddFile(L"dated.txt", "x");
  tree.SetModified(L"dated.txt", NoonUtc(2017, 3, 5));
  const std::int32_t value = QueryModifiedDate(tree.Path(L"dated.txt"));
  // Noon UTC is the same calendar day in every time zone within twelve hours.
  EXPECT_EQ(ModifiedText(value), L"2017-03-05");
  // A missing file gives 0, which ModifiedText writes as 1970-01-01. A date later than a value can
  // hold gives -1.
  EXPECT_EQ(QueryModifiedDate(tree.Path(L"missing.txt")), 0);
  tree.SetModified(L"dated.txt", NoonUtc(2040, 1, 1));
  EXPECT_EQ(QueryModifiedDate(tree.Path(L"dated.txt")), -1);
}

}  // namespace
}  // namespace tallyfold
