/*
 * Checks what the folder walk catalogues and tallies, using temporary trees built per test. The
 * catalogue should list each folder's files before its subfolders, visit each subtree whole, and
 * give paths as the platform's path rules resolve the typed root. The tally should count by
 * upper-case extension, keep the last file met as the sample with its directory-entry attributes,
 * and skip names without a short extension. Excluded folder names are skipped below the root. Each
 * test calls WalkAndRecord on a root and inspects its Catalogue and Tally, mostly through
 * CataloguedUnder, CountOf, SampleOf and Find.
 */
#include "catalogue/walk_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/catalogue/walk_fixtures.h"
#include "tests/support/temp_tree.h"

namespace tallyfold {
namespace {

using Paths = std::vector<std::wstring>;
using testing::CataloguedUnder;
using testing::CountOf;
using testing::SampleOf;
using testing::TempTree;
using testing::WalkAndRecord;

// Takes a copy so the caller's vector is untouched; used where only which names were catalogued
// matters, not their order within a folder.
Paths Sorted(Paths paths) {
  std::sort(paths.begin(), paths.end());
  return paths;
}

// Expected order for this tree: a.txt and z.txt come first as the root's own files, then b's own
// c.txt and f.txt, then b\d\e.txt, and only after b's whole subtree g\h.txt. The empty folder
// b\empty adds no entry.
TEST(WalkFolder, CataloguesAFoldersFilesBeforeItsSubfoldersAndEachSubtreeWhole) {
  const TempTree tree;
  for (const wchar_t* file :
       {L"a.txt", L"b\\c.txt", L"b\\d\\e.txt", L"b\\f.txt", L"g\\h.txt", L"z.txt"}) {
    tree.AddFile(file);
  }
  tree.AddFolder(L"b\\empty");

  const auto walked = WalkAndRecord(tree.Root());

  EXPECT_EQ(CataloguedUnder(walked.Catalogue, tree.Root() + L"\\"),
            (Paths{L"a.txt", L"z.txt", L"b\\c.txt", L"b\\f.txt", L"b\\d\\e.txt", L"g\\h.txt"}));
  EXPECT_EQ(walked.Catalogue.size(), 6u);
  EXPECT_EQ(CountOf(walked.Tally, L"TXT"), 6);
}

TEST(WalkFolder, WalksARootWithOrWithoutTrailingBackslashAlike) {
  const TempTree tree;
  tree.AddFile(L"a.txt");
  tree.AddFile(L"sub\\b.txt");
  const Paths expected{tree.Root() + L"\\a.txt", tree.Root() + L"\\sub\\b.txt"};

  // Both spellings must yield paths with exactly one backslash between the root and each name,
  // e.g. Root\a.txt, never Root\\a.txt.
  for (const std::wstring& root : {tree.Root(), tree.Root() + L"\\"}) {
    const auto walked = WalkAndRecord(root);
    EXPECT_EQ(Paths(walked.Catalogue.begin(), walked.Catalogue.end()), expected)
        << ::testing::PrintToString(root);
  }
}

// A root the user types means what the path rules make of it, as everywhere in Windows; the
// paths the walk catalogues are those of the folder it names.
TEST(WalkFolder, ReadsATypedRootAsThePathRulesDo) {
  const TempTree tree;
  tree.AddFile(L"sub\\a.txt");
  tree.AddFile(L"sub\\deeper\\b.txt");
  const Paths expected{tree.Root() + L"\\sub\\a.txt", tree.Root() + L"\\sub\\deeper\\b.txt"};

  // "sub." and "sub. ." lose their trailing full stops and blanks, and "deeper\..\sub" resolves
  // without "deeper" existing at the root, so each form names Root\sub and must catalogue the same
  // two paths.
  for (const std::wstring& typed :
       {tree.Root() + L"\\sub.", tree.Root() + L"\\sub.\\", tree.Root() + L"\\sub. .",
        tree.Root() + L"\\deeper\\..\\sub", tree.Root() + L"\\.\\sub"}) {
    const auto walked = WalkAndRecord(typed);
    EXPECT_EQ(Paths(walked.Catalogue.begin(), walked.Catalogue.end()), expected)
        << ::testing::PrintToString(typed);
  }
}

// The sample's attributes are its directory entry's, as the walk found them: the platform here
// reports the hidden and system bits of a real file.
TEST(WalkFolder, GivesTheSampleTheAttributesOfItsDirectoryEntry) {
  const TempTree tree;
  tree.AddFile(L"plain.dat");
  tree.AddFile(L"hidden.log");
  ASSERT_TRUE(::SetFileAttributesW(tree.Path(L"hidden.log").c_str(),
                                   FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
  const auto walked = WalkAndRecord(tree.Root());
  const TallyEntry* hidden = walked.Tally.Find(L"LOG");
  const TallyEntry* plain = walked.Tally.Find(L"DAT");
  ASSERT_TRUE(hidden != nullptr && plain != nullptr);
  // FILE_ATTRIBUTE_HIDDEN and FILE_ATTRIBUTE_SYSTEM.
  constexpr DWORD HiddenAndSystem = 0x2 | 0x4;
  EXPECT_EQ(hidden->SampleAttributes & HiddenAndSystem, HiddenAndSystem);
  EXPECT_EQ(plain->SampleAttributes & HiddenAndSystem, 0u);
  // A plain file still carries some attribute bit, so zero here would mean no attributes were
  // recorded for the sample.
  EXPECT_NE(plain->SampleAttributes, 0u);
}

TEST(WalkFolder, TalliesUnderTheUpperCaseExtensionWithTheLastFileAsSample) {
  const TempTree tree;
  for (const wchar_t* file : {L"a.TXT", L"b.txt", L"d.Txt", L"photo.JPEG", L"x.tar.gz"}) {
    tree.AddFile(file);
  }

  const auto walked = WalkAndRecord(tree.Root());

  ASSERT_EQ(walked.Tally.Size(), 3u);
  EXPECT_EQ(CountOf(walked.Tally, L"TXT"), 3);
  EXPECT_EQ(SampleOf(walked.Tally, L"TXT"), tree.Path(L"d.Txt"));
  EXPECT_EQ(CountOf(walked.Tally, L"JPEG"), 1);
  EXPECT_EQ(SampleOf(walked.Tally, L"GZ"), tree.Path(L"x.tar.gz"));
}

// Trailing full stops and blanks survive only in names made and removed through the \\?\ form.
class VerbatimFiles {
 public:
  VerbatimFiles(const TempTree& tree, const Paths& names) {
    for (const std::wstring& name : names) {
      paths_.push_back(L"\\\\?\\" + tree.Path(name));
      ::CloseHandle(::CreateFileW(paths_.back().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    }
  }
  // Runs before the TempTree declared ahead of it in the test is destroyed, so the tree is empty
  // by the time it is removed.
  ~VerbatimFiles() {
    for (const std::wstring& path : paths_) {
      ::DeleteFileW(path.c_str());
    }
  }
  VerbatimFiles(const VerbatimFiles&) = delete;
  VerbatimFiles& operator=(const VerbatimFiles&) = delete;

 private:
  Paths paths_;
};

// All six names are catalogued, yet only ABCDEFG is tallied. The test pins a seven-letter
// extension as counted and an eight-letter one (MANIFEST) as not. README, ".gitignore", a blank
// inside the extension and a bare trailing full stop give no key.
TEST(WalkFolder, CataloguesButDoesNotTallyFilesWithoutAShortExtension) {
  const TempTree tree;
  const Paths names{L"README", L".gitignore",   L"app.manifest", L"report.final version",
                    L"ends.",  L"seven.abcdefg"};
  const VerbatimFiles files(tree, names);

  const auto walked = WalkAndRecord(tree.Root());

  EXPECT_EQ(Sorted(CataloguedUnder(walked.Catalogue, tree.Root() + L"\\")), Sorted(names));
  ASSERT_EQ(walked.Tally.Size(), 1u);
  EXPECT_EQ(CountOf(walked.Tally, L"ABCDEFG"), 1);
  EXPECT_EQ(walked.Tally.Find(L"MANIFEST"), nullptr);
}

// The root is itself named Windows yet is walked. Below it, every folder name containing Windows
// in any case is skipped, as are $Recycle.Bin, $RECYCLER and "Pro Gram Files". "Program Files",
// "Pro Gram" and "Win dows" are kept.
TEST(WalkFolder, SkipsExcludedFolderNamesAtAnyDepthButWalksARootSoNamed) {
  const TempTree tree;
  for (const wchar_t* file :
       {L"Windows\\top.txt", L"Windows\\Windows\\no.txt", L"Windows\\WINDOWS.old\\no.txt",
        L"Windows\\Windows Defender\\no.txt", L"Windows\\MyWindowsBackup\\no.txt",
        L"Windows\\$Recycle.Bin\\no.txt", L"Windows\\Pro Gram Files\\no.txt",
        L"Windows\\Program Files\\yes.txt", L"Windows\\Pro Gram\\yes.txt",
        L"Windows\\deep\\wInDoWs\\no.txt", L"Windows\\deep\\$RECYCLER\\no.txt",
        L"Windows\\deep\\kept\\yes.txt", L"Windows\\Win dows\\yes.txt"}) {
    tree.AddFile(file);
  }

  const auto walked = WalkAndRecord(tree.Path(L"Windows"));

  Paths catalogued = CataloguedUnder(walked.Catalogue, tree.Path(L"Windows\\"));
  std::sort(catalogued.begin(), catalogued.end());
  EXPECT_EQ(catalogued, (Paths{L"Pro Gram\\yes.txt", L"Program Files\\yes.txt",
                               L"Win dows\\yes.txt", L"deep\\kept\\yes.txt", L"top.txt"}));
}

// TXT counts 4, including sp ace ...\inner.txt inside the oddly named folder. The extension after
// "pair." is a single character stored as two UTF-16 code units and must be tallied whole, not
// split.
TEST(WalkFolder, KeepsNamesWithBlanksPercentSignsAndSurrogatePairs) {
  const TempTree tree;
  const Paths names{L"my file.txt",    L"100% done.txt",   L"%PATH%.txt",
                    L"\U0001F600.emo", L"pair.\U0001F600", L"sp ace %x% \U0001F600\\inner.txt"};
  for (const std::wstring& name : names) {
    tree.AddFile(name);
  }

  const auto walked = WalkAndRecord(tree.Root());

  EXPECT_EQ(Sorted(CataloguedUnder(walked.Catalogue, tree.Root() + L"\\")), Sorted(names));
  EXPECT_EQ(CountOf(walked.Tally, L"TXT"), 4);
  EXPECT_EQ(CountOf(walked.Tally, L"EMO"), 1);
  ASSERT_NE(walked.Tally.Find(L"\U0001F600"), nullptr);
  EXPECT_EQ(SampleOf(walked.Tally, L"\U0001F600"), tree.Path(L"pair.\U0001F600"));
}

}  // namespace
}  // namespace tallyfold
