/*
 * Checks the verdicts of IsBinaryFile and of HoldsBinaryByte, the byte-span test behind it. Each
 * content case is written into one TempTree and classed by its bytes alone. The expected verdicts
 * mark 0x00, 0x08 and 0x81 to 0x9F as binary. Tabs, line ends, escape, 0x7F, 0x80 and 0xA0 upward
 * pass as text. Only the first 8192 bytes of a file are judged, and a few extensions decide the
 * verdict without the file being read.
 */
#include "probes/binary_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/probes/sample_fixtures.h"
#include "tests/support/temp_tree.h"

namespace tallyfold {
namespace {

using testing::Runs;
using testing::TempTree;
using testing::WriteAt;

struct ContentCase {
  // Label streamed with a failed expectation, so that one case in a long list can be told apart.
  const char* what;
  std::string bytes;
  bool binary;
};

// Each case is written to a file of a neutral extension and tested by its content alone.
void ExpectVerdicts(const std::vector<ContentCase>& cases) {
  TempTree tree;
  for (std::size_t index = 0; index < cases.size(); ++index) {
    // All cases share one tree, so the index keeps each file's name distinct.
    const std::wstring name = L"sample" + std::to_wstring(index) + L".dat";
    tree.AddFile(name, cases[index].bytes);
    EXPECT_EQ(IsBinaryFile(tree.Path(name)), cases[index].binary) << cases[index].what;
  }
}

TEST(IsBinaryFile, ClassesSingleBytesAtTheBoundaries) {
  struct ByteCase {
    unsigned char byte;
    bool binary;
  };
  // Neighbours straddle the edges of the binary range: 0x08 is binary against 0x09 text, 0x80 is
  // text against 0x81 binary, and 0x9F is binary against 0xA0 text; 0x00 is binary on its own.
  const ByteCase bytes[] = {{0x08, true},  {0x09, false}, {0x0A, false}, {0x0D, false},
                            {0x1B, false}, {0x41, false}, {0x7F, false}, {0x80, false},
                            {0x81, true},  {0x9F, true},  {0xA0, false}, {0xFF, false},
                            {0x00, true}};
  std::vector<ContentCase> cases;
  for (const ByteCase& b : bytes) {
    cases.push_back({"one byte", std::string(1, static_cast<char>(b.byte)), b.binary});
  }
  ExpectVerdicts(cases);
}

TEST(IsBinaryFile, ClassesTextEncodings) {
  // UTF-16 fails on its zero high bytes. The euro sign fails on its middle byte 0x82, which falls
  // in 0x81 to 0x9F, while e acute's 0xC3 0xA9 does not. An empty file counts as binary.
  ExpectVerdicts({
      {"UTF-16 Latin text", std::string("\xFF\xFEh\0e\0l\0l\0o\0", 12), true},
      {"UTF-8 with a euro sign", "price: 5 \xE2\x82\xAC\r\n", true},
      {"UTF-8 with e acute", "caf\xC3\xA9 au lait\r\n", false},
      {"plain ASCII with tabs and escapes", "a\tb\x1B[0m\x0B\x0C\x7F\n", false},
      {"empty file", "", true},
  });
}

TEST(IsBinaryFile, LooksAtTheFirst8192BytesOnly) {
  // The window is bytes 0 to 8191: a zero at index 8192 goes unseen, one at index 8191 is caught,
  // and 0x01 at index 100000 lies far outside.
  ExpectVerdicts({
      {"8192 letters then a zero", Runs({{8192, 'A'}, {1, 0x00}}), false},
      {"8191 letters then a zero in the last byte", Runs({{8191, 'A'}, {1, 0x00}}), true},
      {"8190 letters then a zero, tested whole", Runs({{8190, 'A'}, {1, 0x00}}), true},
      {"8191 letters", Runs({{8191, 'A'}}), false},
      {"a control byte far into a big file", Runs({{100000, 'A'}, {1, 0x01}}), false},
  });
}

TEST(HoldsBinaryByte, FindsOneBinaryByteWhereverItStands) {
  // Around the edges of the blocks the test looks at in one go, and in a short tail.
  const std::size_t lengths[] = {1, 255, 256, 257, 600, 8192};
  for (const std::size_t length : lengths) {
    const std::vector<std::uint8_t> text(length, 'A');
    EXPECT_FALSE(HoldsBinaryByte(text)) << length;
    // Offsets 255/256 and 511/512 straddle 256-byte blocks, and length - 1 hits the last byte,
    // which for 257 or 600 lies in a partial tail.
    for (const std::size_t at : {std::size_t{0}, std::size_t{255}, std::size_t{256},
                                 std::size_t{511}, std::size_t{512}, length - 1}) {
      // Offsets past the end are skipped, so short lengths test only the positions they hold.
      if (at < length) {
        std::vector<std::uint8_t> bytes = text;
        bytes[at] = 0x90;
        EXPECT_TRUE(HoldsBinaryByte(bytes)) << length << " bytes, binary at " << at;
      }
    }
  }
  // An empty span holds no binary byte, whereas IsBinaryFile calls an empty file binary.
  EXPECT_FALSE(HoldsBinaryByte({}));
}

TEST(IsBinaryFile, TestsAFileBeyondFourGigabytesOnItsStart) {
  TempTree tree;
  // 5,000,000,000 bytes is more than 32 bits can count. The rest of the file stays zero, which
  // would read as binary if anything beyond the first 8192 bytes were tested.
  tree.AddSizedFile(L"huge.log", 5'000'000'000LL);
  // All zero but for its first 8192 bytes.
  WriteAt(tree.Path(L"huge.log"), 0, Runs({{8192, 'A'}}));
  EXPECT_FALSE(IsBinaryFile(tree.Path(L"huge.log")));
}

TEST(IsBinaryFile, KnowsSomeExtensionsWithoutTouchingTheFile) {
  TempTree tree;
  const std::string zeros(16, '\0');
  tree.AddFile(L"zeros.txt", zeros);
  tree.AddFile(L"zeros.Strings", zeros);
  tree.AddFile(L"empty.TXT");
  tree.AddFile(L"empty.strings");
  tree.AddFile(L"letters.sys", "plain letters");
  struct NameCase {
    const wchar_t* name;
    bool binary;
  };
  // TXT and STRINGS in any case are text even when full of zeros, empty or missing. SYS in any
  // case is binary even for plain letters or a file that does not exist.
  const NameCase cases[] = {
      {L"zeros.txt", false},     {L"zeros.Strings", false}, {L"empty.TXT", false},
      {L"empty.strings", false}, {L"missing.txt", false},   {L"letters.sys", true},
      {L"driver.Sys", true},     {L"DRIVER.SYS", true},     {L"driver.sys", true},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(IsBinaryFile(tree.Path(c.name)), c.binary) << ::testing::PrintToString(c.name);
  }
}

}  // namespace
}  // namespace tallyfold
