/*
 * Checks that ReadLeadingWord returns a file's first two bytes as a signed little-endian 16-bit
 * value widened to 32 bits.
 */
#include "probes/signature.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_tree.h"

namespace tallyfold {
namespace {

// The leading word of the bytes M, Z read little-endian: 0x5A4D.
constexpr std::int32_t MzWord = 23117;

using testing::TempTree;

TEST(ReadLeadingWord, ReadsTheFirstTwoBytesLittleEndianWithTheirSign) {
  struct WordCase {
    const char* what;
    std::string bytes;
    std::int32_t word;
  };
  // Through the sign, 0xFF 0xFF gives -1 and 0x00 0x80 gives -32768. A single byte M gives 77, the
  // missing high byte counting as zero. Bytes past the second are ignored.
  const WordCase cases[] = {
      {"M Z", "MZ\x90", MzWord},
      {"Z M", "ZM\x90", 0x4D5A},
      {"the single byte M", "M", 77},
      {"0xFF 0xFF", "\xFF\xFF\x01", -1},
      {"0x00 0x80", std::string("\0\x80", 2), -32768},
      {"0xFF 0x7F", "\xFF\x7F", 32767},
      {"empty file", "", 0},
  };
  TempTree tree;
  for (std::size_t index = 0; index < std::size(cases); ++index) {
    const std::wstring name = L"word" + std::to_wstring(index) + L".bin";
    tree.AddFile(name, cases[index].bytes);
    EXPECT_EQ(ReadLeadingWord(tree.Path(name)), cases[index].word) << cases[index].what;
  }
  // A file that does not exist gives 0, the same as an empty one.
  EXPECT_EQ(ReadLeadingWord(tree.Path(L"missing.exe")), 0);
}

}  // namespace
}  // namespace tallyfold
