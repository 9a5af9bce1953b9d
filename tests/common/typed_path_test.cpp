#include "common/typed_path.h"

#include <gtest/gtest.h>

#include <string>

namespace tallyfold {
namespace {

struct TypedCase {
  const wchar_t* typed;
  const wchar_t* resolved;
};

// What a user types, and the path it names everywhere in Windows.
constexpr TypedCase TypedCases[] = {
    {L"C:\\data\\sub", L"C:\\data\\sub"},
    {L"C:\\data\\sub.", L"C:\\data\\sub"},
    {L"C:\\data\\sub.\\", L"C:\\data\\sub\\"},
    {L"C:\\data\\sub. .", L"C:\\data\\sub"},
    {L"C:/data/sub/", L"C:\\data\\sub\\"},
    {L"C:\\data\\.\\x\\..\\sub", L"C:\\data\\sub"},
    {L"D:\\", L"D:\\"},
    {L"d:\\My Data\\", L"d:\\My Data\\"},
    // Nothing to resolve, or already exact: unchanged.
    {L"C:", L"C:"},
    {L"D:", L"D:"},
    {L"sub.", L"sub."},
    {L"\\\\?\\C:\\data\\sub.", L"\\\\?\\C:\\data\\sub."},
    {L"", L""},
};

TEST(ResolveTypedPath, ReadsAFullPathAsThePathRulesDo) {
  for (const TypedCase& c : TypedCases) {
    EXPECT_EQ(ResolveTypedPath(c.typed), c.resolved)
        << ::testing::PrintToString(std::wstring(c.typed));
  }
}

}  // namespace
}  // namespace tallyfold
