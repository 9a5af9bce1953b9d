/*
 * Checks UpperExtension, which gives the text after the last full stop of a path's last name, in
 * capitals. It gives nothing where that name has no full stop, starts or ends with one, or where
 * the text holds a blank. HasUpperExtension must agree with it for every pair of cases.
 */
#include "common/upper_extension.h"

#include <gtest/gtest.h>

namespace tallyfold {
namespace {

struct ExtensionCase {
  const wchar_t* path;
  const wchar_t* extension;
};

// A double quote ends the extension, so one right after the full stop leaves nothing. Letters
// outside ASCII are capitalized too.
const ExtensionCase RuleCases[] = {
    {L"C:\\x\\notes.txt", L"TXT"},
    {L"C:\\x\\archive.tar.gz", L"GZ"},
    {L"C:\\x\\photo.Jpeg", L"JPEG"},
    {L"C:\\x\\data.manifest", L"MANIFEST"},
    {L"C:\\x\\.profile", L""},
    {L"C:\\x.d\\README", L""},
    {L"C:\\x\\file.", L""},
    {L"C:\\x\\report.final version", L""},
    {L"C:/x/notes.md", L"MD"},
    {L"C:/x/.hidden", L""},
    {L"C:\\x\\say.\"quoted\"", L""},
    {L"C:\\x\\say.tx\"t", L"TX"},
    {L".txt", L""},
    {L"a.b", L"B"},
    {L"", L""},
    {L"C:\\x\\caf\u00e9.\u00e9t\u00e9", L"\u00c9T\u00c9"},
    {L"C:\\x\\mixed.l\u00f6g", L"L\u00d6G"},
    {L"C:\\x\\turkish.ini", L"INI"},
};

TEST(UpperExtension, FollowsTheExtensionRule) {
  for (const ExtensionCase& c : RuleCases) {
    EXPECT_EQ(UpperExtension(c.path), c.extension) << "path: " << ::testing::PrintToString(c.path);
  }
}

TEST(HasUpperExtension, AnswersAsTheRuleDoes) {
  // Each path against its own extension and against every other case's, the empty one too.
  for (const ExtensionCase& path : RuleCases) {
    for (const ExtensionCase& other : RuleCases) {
      EXPECT_EQ(HasUpperExtension(path.path, other.extension),
                UpperExtension(path.path) == other.extension)
          << ::testing::PrintToString(path.path) << " against "
          << ::testing::PrintToString(other.extension);
    }
    EXPECT_FALSE(HasUpperExtension(path.path, L"LOGS"));
  }
  // The extension asked about must itself be in capitals, and accents are not folded away.
  EXPECT_FALSE(HasUpperExtension(L"C:\\x\\a.log", L"log"));
  EXPECT_FALSE(HasUpperExtension(L"C:\\x\\a.l\u00f6g", L"LOG"));
}

}  // namespace
}  // namespace tallyfold
