/*
 * Checks the extension tally. TallySlot hashes a key to a slot, CountFile adds one file under a
 * key with its path and attributes, Find and ForEachEntry read entries back, and Clear empties it.
 * Entries are visited in slot order and keys are matched exactly. Each entry keeps a count and one
 * sample path, and a file that can be read without a download wins the sample over an online-only
 * one.
 */
#include "catalogue/extension_tally.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace tallyfold {
namespace {

// A file on the disk, as the walk finds most.
constexpr DWORD LocalFile = FILE_ATTRIBUTE_ARCHIVE;

struct SlotCase {
  const wchar_t* key;
  std::uint32_t slot;
};

// The empty key lands in slot 0, and DLL and INI share slot 324, which the iteration test below
// relies on.
TEST(TallySlot, HashesCodeUnitsWrappingAt32Bits) {
  const SlotCase cases[] = {
      {L"LOG", 4},
      {L"TXT", 80},
      {L"DLL", 324},
      {L"INI", 324},
      {L"EXE", 434},
      {L"", 0},
      {L"A", 65},
      {L"JPEG", 200},
      {L"MANIFES", 293},
      {L"\uffff\uffff", 448},
      {L"\u00c9T\u00c9", 446},
  };
  for (const SlotCase& c : cases) {
    EXPECT_EQ(TallySlot(c.key), c.slot) << ::testing::PrintToString(std::wstring(c.key));
  }
}

// Collects keys in the order ForEachEntry visits them, so a test can check that order.
std::vector<std::wstring> KeysInOrder(const ExtensionTally& tally) {
  std::vector<std::wstring> keys;
  tally.ForEachEntry([&keys](const std::wstring& key, const TallyEntry&) { keys.push_back(key); });
  return keys;
}

TEST(ExtensionTally, IteratesBySlotWithTheNewestKeyOfASlotFirst) {
  ExtensionTally tally;
  for (const wchar_t* key : {L"DLL", L"TXT", L"INI", L"LOG", L"EXE"}) {
    tally.CountFile(key, L"C:\\x", LocalFile);
  }
  // With LOG in slot 4, TXT in 80, INI and DLL in 324 and EXE in 434, the keys counted as DLL,
  // TXT, INI, LOG, EXE come back in slot order. INI was counted after DLL, so it comes first in
  // their shared slot.
  EXPECT_EQ(KeysInOrder(tally),
            (std::vector<std::wstring>{L"LOG", L"TXT", L"INI", L"DLL", L"EXE"}));
  EXPECT_EQ(tally.Size(), 5u);
}

TEST(ExtensionTally, CountsEveryFileAndKeepsTheLastAsSample) {
  ExtensionTally tally;
  tally.CountFile(L"INI", L"C:\\a.ini", LocalFile);
  tally.CountFile(L"DLL", L"C:\\b.dll", LocalFile);
  tally.CountFile(L"INI", L"C:\\c.ini", LocalFile);
  // The lower-case key makes a third entry of its own. That is why INI stays at count 2 with
  // c.ini, the last INI file counted, as its sample.
  tally.CountFile(L"ini", L"C:\\d.ini", LocalFile);

  const TallyEntry* ini = tally.Find(L"INI");
  ASSERT_NE(ini, nullptr);
  EXPECT_EQ(ini->Count, 2);
  EXPECT_EQ(ini->SamplePath, L"C:\\c.ini");
  // Keys are compared exactly; upper-casing is the caller's business.
  const TallyEntry* lower = tally.Find(L"ini");
  const TallyEntry* dll = tally.Find(L"DLL");
  ASSERT_TRUE(lower != nullptr && dll != nullptr);
  EXPECT_EQ(lower->Count, 1);
  EXPECT_EQ(dll->Count, 1);
  EXPECT_EQ(tally.Find(L"EXE"), nullptr);
  EXPECT_EQ(tally.Size(), 3u);
}

TEST(ExtensionTally, ClearLeavesNoKeysAndStartsCountsAfresh) {
  ExtensionTally tally;
  tally.CountFile(L"TXT", L"C:\\a.txt", LocalFile);
  tally.CountFile(L"LOG", L"C:\\a.log", LocalFile);
  // After Clear the tally must start the count at 1 and take the new sample path rather than
  // revive the old entry.
  tally.Clear();
  EXPECT_EQ(tally.Size(), 0u);
  EXPECT_TRUE(KeysInOrder(tally).empty());
  EXPECT_EQ(tally.Find(L"TXT"), nullptr);

  tally.CountFile(L"TXT", L"C:\\b.txt", LocalFile);
  const TallyEntry* txt = tally.Find(L"TXT");
  ASSERT_NE(txt, nullptr);
  EXPECT_EQ(txt->Count, 1);
  EXPECT_EQ(txt->SamplePath, L"C:\\b.txt");
}

// Attribute bits of a directory entry, as the platform defines them.
constexpr DWORD Offline = 0x00001000;
constexpr DWORD RecallOnOpen = 0x00040000;
constexpr DWORD RecallOnDataAccess = 0x00400000;
constexpr DWORD Pinned = 0x00080000;
constexpr DWORD Unpinned = 0x00100000;

struct CountedFile {
  const wchar_t* path;
  DWORD attributes;
};

struct SampleCase {
  const char* what;
  std::vector<CountedFile> files;  // in walk order
  const wchar_t* sample;
};

// A file that only a download could read (an online-only file of a cloud drive) becomes the
// sample only while no file of its extension that can be read has been met.
TEST(ExtensionTally, PrefersTheLastFileThatNeedsNoDownloadAsSample) {
  // In "between two local", a is kept and b needs a recall, so a stays until the local c replaces
  // it. In "every one cloud-only" no readable file ever appears, so the last one, c, is kept.
  const SampleCase cases[] = {
      {"cloud-only last", {{L"a", LocalFile}, {L"b", RecallOnDataAccess}}, L"a"},
      {"cloud-only first", {{L"a", RecallOnDataAccess | Unpinned}, {L"b", LocalFile}}, L"b"},
      {"cloud-only alone", {{L"a", RecallOnDataAccess}}, L"a"},
      {"between two local",
       {{L"a", LocalFile}, {L"b", RecallOnOpen}, {L"c", FILE_ATTRIBUTE_NORMAL}},
       L"c"},
      {"every one cloud-only", {{L"a", RecallOnOpen}, {L"b", Offline}, {L"c", RecallOnOpen}}, L"c"},
      {"offline after local", {{L"a", LocalFile}, {L"b", Offline | FILE_ATTRIBUTE_ARCHIVE}}, L"a"},
      {"local after cloud after local",
       {{L"a", LocalFile}, {L"b", RecallOnDataAccess}, {L"c", RecallOnOpen}, {L"d", LocalFile}},
       L"d"},
      // Hidden, system, read-only and a pinned (downloaded) cloud file are on the disk.
      {"other bits are local",
       {{L"a", LocalFile},
        {L"b", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY},
        {L"c", Pinned | FILE_ATTRIBUTE_ARCHIVE}},
       L"c"},
  };
  for (const SampleCase& c : cases) {
    SCOPED_TRACE(c.what);
    ExtensionTally tally;
    DWORD sampleAttributes = 0;
    for (const CountedFile& file : c.files) {
      tally.CountFile(L"DAT", file.path, file.attributes);
      if (std::wstring_view(file.path) == c.sample) {
        // The expected sample's attributes are noted during the loop, so the entry must hold the
        // sample's own attributes and not those of the last file counted.
        sampleAttributes = file.attributes;
      }
    }
    const TallyEntry* entry = tally.Find(L"DAT");
    ASSERT_NE(entry, nullptr);
    // Every file is counted whatever its attributes; only the choice of sample depends on them.
    EXPECT_EQ(entry->Count, static_cast<std::int32_t>(c.files.size()));
    EXPECT_EQ(entry->SamplePath, c.sample);
    EXPECT_EQ(entry->SampleAttributes, sampleAttributes);
  }
}

}  // namespace
}  // namespace tallyfold
