/*
 * Checks the program's start-up from outside: how StartUp sets the process error mode, which
 * folder ChooseRootFolder takes from a command line, and which icon, manifest and version
 * resources the built executable carries. The resource test loads the executable as data and reads
 * its resources through ProgramResource, then reads its version block with the version functions.
 */
#include "shell/start_up.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "shell/program_version.h"
#include "tests/support/process.h"
#include "tests/support/program_window.h"
#include "tests/support/temp_tree.h"

namespace tallyfold {
namespace {

using testing::TempTree;

// On Windows a read of a drive with no medium would otherwise wait behind the system's "no disk"
// box; the error mode makes it fail instead. The bits the process was started with stay.
TEST(StartUp, LetsAReadOfAMissingDiskFailWithoutTheSystemsBox) {
  TempTree tree;
  // SetErrorMode returns the mode before this call, which is restored at the end; presetting one
  // bit shows that StartUp adds its bit rather than replacing the mode.
  const UINT before = ::SetErrorMode(SEM_NOGPFAULTERRORBOX);
  {
    // The quotes keep a root holding spaces as one argument; the block ends the window before the
    // old error mode is put back.
    testing::ProgramWindow program(StartUp(L"tallyfold.exe \"" + tree.Root() + L"\""));
    // Both bits must be set: the one preset above and the one StartUp adds.
    EXPECT_EQ(::GetErrorMode(), static_cast<UINT>(SEM_NOGPFAULTERRORBOX | SEM_FAILCRITICALERRORS));
    EXPECT_TRUE(program.PumpUntilIdle());
  }
  ::SetErrorMode(before);
}

TEST(ChooseRootFolder, TakesAnExistingFolderOrDriveElseC) {
  TempTree tree;
  tree.AddFolder(L"My Data");
  tree.AddFile(L"file.txt", "x");
  const std::wstring folder = tree.Path(L"My Data");
  // Each pair is a command line and the root it must yield. "D:" stays without a backslash, and a
  // quoted folder keeps its trailing backslash. Text after the quoted argument is dropped. A file,
  // a missing path or the drive Q: falls back to "C:\".
  const std::pair<std::wstring, std::wstring> cases[] = {
      {L"tallyfold.exe", L"C:\\"},
      {L"tallyfold.exe " + tree.Root(), tree.Root()},
      {L"tallyfold.exe D:", L"D:"},
      {L"tallyfold.exe D:\\", L"D:\\"},
      {L"tallyfold.exe \"" + folder + L"\\\"", folder + L"\\"},
      {L"tallyfold.exe \"" + folder + L"\" ignored", folder},
      {L"tallyfold.exe " + tree.Path(L"file.txt"), L"C:\\"},
      {L"tallyfold.exe " + tree.Path(L"missing"), L"C:\\"},
      {L"tallyfold.exe Q:\\", L"C:\\"},
  };
  for (const auto& [line, root] : cases) {
    EXPECT_EQ(ChooseRootFolder(line), root) << ::testing::PrintToString(line);
  }
}

// A resource of the built program, or empty.
std::string ProgramResource(HMODULE program, const wchar_t* type, const wchar_t* name) {
  // FindResourceW takes the name before the type, the reverse of this helper's parameters.
  HRSRC found = ::FindResourceW(program, name, type);
  if (!found) {
    return {};
  }
  const auto* bytes = static_cast<const char*>(::LockResource(::LoadResource(program, found)));
  // The size comes from the resource itself, so embedded zero bytes stay in the string.
  return std::string(bytes, ::SizeofResource(program, found));
}

TEST(ProgramResources, HoldTheIconManifestAndVersion) {
  const std::wstring exe = testing::BuiltProgram(L"tallyfold.exe");
  // Loaded as a data file, the executable's resources can be read without running any of its code.
  HMODULE program = ::LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(program, nullptr) << ::testing::PrintToString(exe);

  const std::string group = ProgramResource(program, RT_GROUP_ICON, MAKEINTRESOURCEW(1));
  // An icon group is a 6-byte header plus one 14-byte entry per image, so 20 bytes means exactly
  // one image; the entry's first byte is its width.
  ASSERT_EQ(group.size(), 6u + 14u) << "one image in icon 1";
  EXPECT_EQ(static_cast<unsigned char>(group[6]), 32);   // width
  EXPECT_EQ(static_cast<unsigned char>(group[7]), 32);   // height
  EXPECT_EQ(static_cast<unsigned char>(group[12]), 24);  // bits per pixel

  const std::string manifest = ProgramResource(program, RT_MANIFEST, MAKEINTRESOURCEW(1));
  EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos);
  EXPECT_NE(manifest.find("version=\"6.0.0.0\""), std::string::npos);
  EXPECT_EQ(manifest.find("dpiAware"), std::string::npos);
  // Runs with its starter's rights and never asks for elevation.
  const std::size_t level = manifest.find("<requestedExecutionLevel ");
  ASSERT_NE(level, std::string::npos);
  // The element runs to its first "/>"; with none, the subtraction is huge and substr takes the
  // rest of the manifest.
  const std::string levelElement = manifest.substr(level, manifest.find("/>", level) - level);
  EXPECT_NE(levelElement.find("level=\"asInvoker\""), std::string::npos) << levelElement;
  EXPECT_NE(levelElement.find("uiAccess=\"false\""), std::string::npos) << levelElement;
  // Windows 7, 8, 8.1, and 10 and 11, by the identifiers Windows gives them.
  std::vector<std::string> systems;
  constexpr std::string_view IdStart = "<supportedOS Id=\"";
  // Searching again from at + 1 moves past the current match, so each entry is taken once and in
  // manifest order.
  for (std::size_t at = manifest.find(IdStart); at != std::string::npos;
       at = manifest.find(IdStart, at + 1)) {
    const std::size_t id = at + IdStart.size();
    systems.push_back(manifest.substr(id, manifest.find('"', id) - id));
  }
  EXPECT_EQ(systems, (std::vector<std::string>{"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
                                               "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
                                               "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
                                               "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}));
  // Every build, whatever its processor, starts with the same manifest.
  for (std::size_t at = manifest.find("processorArchitecture="); at != std::string::npos;
       at = manifest.find("processorArchitecture=", at + 1)) {
    // 25 is the length of the whole attribute text processorArchitecture="*", so any other value
    // fails the compare.
    EXPECT_EQ(manifest.compare(at, 25, "processorArchitecture=\"*\""), 0)
        << manifest.substr(at, 32);
  }
  ::FreeLibrary(program);

  DWORD ignored = 0;
  // GetFileVersionInfoSizeW gives 0 when the file has no version block, which leaves the vector
  // empty and stops the test.
  std::vector<char> version(::GetFileVersionInfoSizeW(exe.c_str(), &ignored));
  ASSERT_FALSE(version.empty());
  ASSERT_TRUE(
      ::GetFileVersionInfoW(exe.c_str(), 0, static_cast<DWORD>(version.size()), version.data()));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  // The root query "\" yields the fixed numeric part of the version block.
  ASSERT_TRUE(::VerQueryValueW(version.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  EXPECT_EQ(fixed->dwFileVersionMS, 0u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0u);
  WORD* translation = nullptr;
  ASSERT_TRUE(::VerQueryValueW(version.data(), L"\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translation), &length));
  EXPECT_EQ(translation[0], 0x0000);
  EXPECT_EQ(translation[1], 0x04B0);
  // The file's properties show the project's version as text beside the zero numbers.
  const std::wstring versionText(ProgramVersion);
  const std::pair<const wchar_t*, const wchar_t*> fields[] = {
      {L"CompanyName", L"Tallyfold"},        {L"ProductName", L"Tallyfold"},
      {L"FileDescription", L"Tallyfold"},    {L"InternalName", L"Tallyfold"},
      {L"FileVersion", versionText.c_str()}, {L"ProductVersion", versionText.c_str()},
  };
  for (const auto& [field, expected] : fields) {
    wchar_t* text = nullptr;
    // "000004B0" is the two translation values checked above as four hex digits each, so the
    // strings are read from the one translation the file declares.
    const std::wstring query = std::wstring(L"\\StringFileInfo\\000004B0\\") + field;
    ASSERT_TRUE(
        ::VerQueryValueW(version.data(), query.c_str(), reinterpret_cast<void**>(&text), &length))
        << ::testing::PrintToString(field);
    EXPECT_STREQ(text, expected) << ::testing::PrintToString(field);
  }
}

}  // namespace
}  // namespace tallyfold
