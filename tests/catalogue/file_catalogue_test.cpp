#include "catalogue/file_catalogue.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace tallyfold
