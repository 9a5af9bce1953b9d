#include "catalogue/file_catalogue.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "common/upper_extension.h"

namespace tallyfold {
namespace {

constexpr std::size_t Block = FileCatalogue::BlockUnits;

// Paths that fill a block to its last unit, stop one short of it, cross its end, are empty at
// a block's end, or take a whole block; each path's units tell it from its neighbours.
std::vector<std::wstring> PathsAroundBlockEnds() {
  const std::size_t lengths[] = {3,         Block - 3, 0,     5, Block / 2, Block / 2 - 4,
                                 Block / 2, Block,     0,     1, Block - 2, 2,
                                 Block,     7,         Block, 0};
  std::vector<std::wstring> paths;
  wchar_t unit = L'a';
  for (const std::size_t length : lengths) {
    paths.emplace_back(length, unit);
    unit = unit == L'z' ? L'a' : static_cast<wchar_t>(unit + 1);
  }
  return paths;
}

void ExpectHolds(const FileCatalogue& catalogue, const std::vector<std::wstring>& paths) {
  ASSERT_EQ(catalogue.size(), paths.size());
  for (std::size_t index = 0; index < paths.size(); ++index) {
    EXPECT_EQ(catalogue[index], paths[index]) << "path " << index;
  }
  std::size_t index = 0;
  for (const std::wstring_view path : catalogue) {
    EXPECT_EQ(path.size(), paths[index++].size());
  }
  EXPECT_EQ(catalogue.back(), paths.back());
}

TEST(FileCatalogue, GivesBackEveryPathAroundTheEndsOfItsBlocks) {
  const std::vector<std::wstring> paths = PathsAroundBlockEnds();
  FileCatalogue catalogue;
  for (const std::wstring& path : paths) {
    catalogue.push_back(path);
  }
  ExpectHolds(catalogue, paths);

  // A cleared catalogue holds nothing and takes paths again into the blocks it kept.
  catalogue.clear();
  EXPECT_TRUE(catalogue.empty());
  const std::vector<std::wstring> again(paths.rbegin(), paths.rend());
  for (const std::wstring& path : again) {
    catalogue.push_back(path);
  }
  ExpectHolds(catalogue, again);
}

TEST(FileCatalogue, RefusesAPathLongerThanABlockAndKeepsTheRest) {
  FileCatalogue catalogue;
  catalogue.push_back(L"C:\\a.txt");
  EXPECT_THROW(catalogue.push_back(std::wstring(Block + 1, L'x')), std::bad_alloc);
  catalogue.push_back(L"C:\\b.txt");
  ExpectHolds(catalogue, {L"C:\\a.txt", L"C:\\b.txt"});
}

struct RunCase {
  std::vector<std::wstring> paths;
  // The first entry of each run.
  std::vector<std::size_t> firsts;
};

TEST(FileCatalogue, KeepsNeighbouringPathsOfOneFolderInOneRun) {
  const RunCase cases[] = {
      {{}, {}},
      {{L"C:\\a\\x.txt"}, {0}},
      {{L"C:\\a\\x.txt", L"C:\\a\\y", L"C:\\a\\sub\\z.txt", L"C:\\a\\w.txt"}, {0, 2, 3}},
      // Folder parts of one length that differ in their first or their last unit.
      {{L"C:\\ab\\x", L"D:\\ab\\x", L"D:\\ac\\x", L"D:\\ac\\y"}, {0, 1, 2}},
      // A folder part that begins another, and one that is another's plus a name.
      {{L"C:\\a\\b.c", L"C:\\a\\b.c\\d", L"C:\\a\\b.c\\e", L"C:\\a\\f"}, {0, 1, 3}},
      // Paths without a folder part share the empty one.
      {{L"", L"x.txt", L"\\\\", L"\\\\y"}, {0, 2}},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.paths));
    FileCatalogue catalogue;
    for (const std::wstring& path : c.paths) {
      catalogue.push_back(path);
    }
    ASSERT_EQ(catalogue.RunCount(), c.firsts.size());
    for (std::size_t run = 0; run < c.firsts.size(); ++run) {
      EXPECT_EQ(catalogue.Run(run).First, c.firsts[run]);
      EXPECT_EQ(catalogue.Run(run).End,
                run + 1 < c.firsts.size() ? c.firsts[run + 1] : c.paths.size());
    }
    catalogue.clear();
    EXPECT_EQ(catalogue.RunCount(), 0u);
  }
}

TEST(FileCatalogue, MarksEachPathWithItsUpperExtension) {
  const wchar_t* const paths[] = {L"C:\\a\\x.txt",  L"C:\\a\\y.TXT", L"C:\\b\\z.Log",
                                  L"C:\\c.d\\none", L"C:\\e.",       L"C:\\f.\u00e9t\u00e9"};
  FileCatalogue catalogue;
  for (const wchar_t* path : paths) {
    catalogue.push_back(path);
  }
  // The walk hands in the extension it has worked out.
  catalogue.push_back(L"C:\\g.exe", L"EXE");
  ASSERT_EQ(catalogue.size(), std::size(paths) + 1);
  for (std::size_t index = 0; index < std::size(paths); ++index) {
    EXPECT_EQ(catalogue.MarkAt(index), ExtensionMark(UpperExtension(paths[index])))
        << ::testing::PrintToString(std::wstring(paths[index]));
  }
  EXPECT_EQ(catalogue.MarkAt(0), catalogue.MarkAt(1));
  EXPECT_NE(catalogue.MarkAt(0), catalogue.MarkAt(2));
  EXPECT_EQ(catalogue.MarkAt(std::size(paths)), ExtensionMark(L"EXE"));
}

}  // namespace
}  // namespace tallyfold
