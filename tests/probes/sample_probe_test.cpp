// The scan's one-open probe must give exactly what the three probes give one after the other.
#include "probes/sample_probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "common/file_size.h"
#include "probes/binary_test.h"
#include "probes/entropy.h"
#include "probes/sample_file.h"
#include "probes/signature.h"
#include "tests/probes/sample_fixtures.h"
#include "tests/support/temp_tree.h"

namespace tallyfold {
namespace {

// The fixed figures and the signature as the rules give them: EXE 6.912, WAV 6.645, and the
// leading word of the bytes M, Z read little-endian, 0x5A4D.
constexpr double ExeFigure = 6.912;
constexpr std::int32_t MzWord = 23117;
// A sample of a file above 128,128 bytes: 32,768 bytes from the start, 32,768 from the middle.
constexpr std::size_t HalfSample = 32768;

using testing::ByteRun;
using testing::Runs;
using testing::TempTree;

// A file on the disk, as the walk finds most.
constexpr DWORD LocalFile = FILE_ATTRIBUTE_ARCHIVE;

// The three probes as the scan once made them: the text test, then for a binary sample the
// entropy and the leading word.
SampleFindings ThreeProbes(const std::wstring& path) {
  if (!IsBinaryFile(path)) {
    return {};
  }
  return SampleFindings{true, FileEntropy(path), ReadLeadingWord(path)};
}

struct SampleCase {
  const wchar_t* name;
  std::string bytes;
};

// Every sample layout: the whole file below 8192 bytes, 8192 bytes up to 128,128, the start
// and the middle beyond; text and binary bytes on either side of each boundary; signatures.
std::vector<SampleCase> Layouts() {
  const std::string mz = "MZ";
  return {
      {L"empty.dat", ""},
      {L"one.dat", "M"},
      {L"two.dat", mz},
      {L"text.dat", std::string(5000, 'a')},
      {L"text8191.dat", std::string(8191, 'a')},
      {L"late binary.dat", Runs({{8192, 'a'}, {10, 0x01}})},
      {L"binary8191.dat", Runs({{8190, 'a'}, {1, 0x85}})},
      {L"binary8192.dat", Runs({{8191, 'a'}, {1, 0x02}})},
      {L"exe8193.dat", mz + Runs({{8191, 0x90}})},
      {L"head128128.dat", mz + Runs({{8000, 0x00}, {120126, 'q'}})},
      {L"split128129.dat", mz + Runs({{64000, 0x03}, {64127, 0xF0}})},
      {L"split200000.bin", Runs({{32768, 0x04}, {67232, 'z'}, {100000, 0x9A}})},
      {L"mz text.dat", mz + std::string(100, 'a')},
      {L"negative.dat", Runs({{1, 0xFF}, {1, 0xFF}, {100, 0x00}})},
      {L"program.EXE", mz + Runs({{300, 0x00}})},
      {L"text.exe", std::string(300, 'a')},
      {L"sound.wav", Runs({{300, 0x07}})},
      {L"driver.sys", std::string(300, 'a')},
      {L"driver mz.SYS", mz + std::string(300, 'a')},
      {L"notes.txt", Runs({{300, 0x00}})},
      {L"notes.strings", Runs({{300, 0x00}})},
  };
}

TEST(ProbeSample, GivesWhatTheThreeProbesGiveOnEverySampleLayout) {
  TempTree tree;
  for (const SampleCase& sample : Layouts()) {
    tree.AddFile(sample.name, sample.bytes);
    const std::wstring path = tree.Path(sample.name);
    const SampleFindings expected = ThreeProbes(path);
    EXPECT_EQ(ProbeSample(path, LocalFile), expected)
        << ::testing::PrintToString(std::wstring(sample.name));
  }
  // The cases above do reach every answer.
  EXPECT_EQ(ProbeSample(tree.Path(L"text.dat"), LocalFile), SampleFindings{});
  EXPECT_EQ(ProbeSample(tree.Path(L"program.EXE"), LocalFile),
            (SampleFindings{true, ExeFigure, MzWord}));
  EXPECT_TRUE(ProbeSample(tree.Path(L"binary8192.dat"), LocalFile).Binary);
}

TEST(ProbeSample, GivesWhatTheThreeProbesGiveBeyondFourGigabytes) {
  TempTree tree;
  constexpr std::int64_t Huge = 5'000'000'000LL;
  tree.AddSizedFile(L"huge.dat", Huge);
  testing::WriteAt(tree.Path(L"huge.dat"), 0, "MZ\x01");
  testing::WriteAt(tree.Path(L"huge.dat"), Huge / 2, std::string(1000, '\x9C'));
  const std::wstring path = tree.Path(L"huge.dat");
  EXPECT_EQ(ProbeSample(path, LocalFile), ThreeProbes(path));
  EXPECT_EQ(ProbeSample(path, LocalFile).LeadingWord, MzWord);
}

TEST(ProbeSample, GivesWhatTheThreeProbesGiveForSamplesThatCannotBeRead) {
  TempTree tree;
  tree.AddFile(L"held.dat", "MZ text");
  tree.AddFile(L"held.exe", "MZ text");
  tree.AddFile(L"held.txt", "MZ text");
  tree.AddFolder(L"folder.dat");
  // Over 260 code units in all, in names the file system takes.
  const std::wstring deep = std::wstring(200, L'x') + L"\\" + std::wstring(100, L'y');
  tree.AddFile(deep + L"\\long.dat", "plain text beyond the look-up's reach");
  const FileHandle holds[] = {testing::HoldOpen(tree.Path(L"held.dat")),
                              testing::HoldOpen(tree.Path(L"held.exe")),
                              testing::HoldOpen(tree.Path(L"held.txt"))};
  for (const FileHandle& held : holds) {
    ASSERT_TRUE(held);
  }
  for (const wchar_t* name :
       {L"held.dat", L"held.exe", L"held.txt", L"gone.wav", L"folder.dat", L"wild?.dat"}) {
    const std::wstring path = tree.Path(name);
    EXPECT_EQ(ProbeSample(path, LocalFile), ThreeProbes(path)) << ::testing::PrintToString(path);
  }
  const std::wstring longPath = tree.Path(deep + L"\\long.dat");
  ASSERT_GT(longPath.size(), SizePathLimit);
  EXPECT_EQ(ProbeSample(longPath, LocalFile), ThreeProbes(longPath));
  // The look-up's first 260 code units name a file of its own, the whole path nothing.
  tree.AddFile(L"short.dat", "plain text");
  std::wstring padded = tree.Path(L"short.dat");
  padded += std::wstring(SizePathLimit - padded.size(), L'\\') + L"beyond";
  EXPECT_EQ(ProbeSample(padded, LocalFile), ThreeProbes(padded));
  EXPECT_EQ(ProbeSample(tree.Path(L"held.dat"), LocalFile), (SampleFindings{true, 0.0, 0}));
  EXPECT_EQ(ProbeSample(tree.Path(L"held.exe"), LocalFile), (SampleFindings{true, ExeFigure, 0}));
}

// A file that shrank after its size was taken: its large sample's first read fills the whole
// buffer as far as the file now goes, and the middle read overwrites only what it delivers.
TEST(ProbeSample, KeepsTheFirstReadWhereAShrunkFileEndsBeforeItsMiddle) {
  constexpr std::int64_t SizeWhenLookedUp = 200'000;
  constexpr std::size_t Middle = SizeWhenLookedUp / 2;
  TempTree tree;
  for (const std::size_t nowLong : {std::size_t{120'000}, std::size_t{50'000}}) {
    const std::string bytes =
        Runs({{32'768, 0x00}, {32'768, 0x11}, {SizeWhenLookedUp - 65'536, 0xFF}})
            .substr(0, nowLong);
    tree.AddFile(L"shrunk.bin", bytes);
    const std::wstring path = tree.Path(L"shrunk.bin");

    std::vector<std::uint8_t> sample(static_cast<std::size_t>(SplitSampleLength));
    const std::size_t first = std::min(sample.size(), bytes.size());
    std::copy_n(bytes.begin(), first, sample.begin());
    if (bytes.size() > Middle) {
      const std::size_t delivered = std::min(HalfSample, bytes.size() - Middle);
      std::copy_n(bytes.begin() + Middle, delivered, sample.begin() + HalfSample);
    }
    const double expected = BlockEntropy(sample.data(), sample.size());

    SampleFindings found;
    {
      const FileHandle file = OpenSampleFile(path);
      ASSERT_TRUE(file);
      found = ProbeOpenSample(path, file, SizeWhenLookedUp);
    }
    EXPECT_TRUE(found.Binary);
    EXPECT_DOUBLE_EQ(found.Entropy, expected) << nowLong;
    EXPECT_DOUBLE_EQ(SampleEntropy(path, SizeWhenLookedUp), expected) << nowLong;
  }
}

// A sample whose directory entry says that only a download could read it is never opened: it
// answers as a sample that does not open, though the file here could be read. A TXT sample is
// text by its extension alone.
TEST(ProbeSample, NeverOpensASampleThatOnlyADownloadCouldRead) {
  TempTree tree;
  tree.AddFile(L"note.dat", "plain text");
  tree.AddFile(L"tool.dat", Runs({{1, 'M'}, {1, 'Z'}, {2, 0x00}}));
  tree.AddFile(L"tool.exe", Runs({{1, 'M'}, {1, 'Z'}, {2, 0x00}}));
  tree.AddFile(L"sound.WAV", "plain text");
  tree.AddFile(L"notes.txt", Runs({{4, 0x00}}));
  struct Case {
    const wchar_t* file;
    SampleFindings local, cloudOnly;
  };
  // The leading word of M, Z is 0x5A4D; M, Z, 0, 0 has the entropy of two halves of one value
  // and two of another: 1.5 bits.
  const Case cases[] = {
      {L"note.dat", {}, {true, 0.0, 0}},
      {L"tool.dat", {true, 1.5, 0x5A4D}, {true, 0.0, 0}},
      {L"tool.exe", {true, 6.912, 0x5A4D}, {true, 6.912, 0}},
      {L"sound.WAV", {}, {true, 6.645, 0}},
      {L"notes.txt", {}, {}},
  };
  // Attribute bits of a directory entry, as the platform defines them.
  constexpr DWORD CloudOnlyBits[] = {0x00400000, 0x00040000, 0x00001000};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::wstring(c.file)));
    const std::wstring path = tree.Path(c.file);
    EXPECT_EQ(ProbeSample(path, LocalFile), c.local);
    for (const DWORD bits : CloudOnlyBits) {
      EXPECT_EQ(ProbeSample(path, LocalFile | bits), c.cloudOnly) << std::hex << bits;
    }
  }
}

}  // namespace
}  // namespace tallyfold
