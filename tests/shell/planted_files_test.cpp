// A portable program is unpacked into a folder that holds whatever else the user downloaded. No
// program or library placed there, or in the folder it is started from, may run in the place of
// the system's own.
#include <windows.h>
#include <commctrl.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/handles.h"
#include "shell/notepad.h"
#include "shell/program_state.h"
#include "tests/helpers/planted_signal.h"
#include "tests/support/process.h"
#include "tests/support/running_program.h"
#include "tests/support/temp_tree.h"

namespace tallyfold {
namespace {

using testing::TempTree;

constexpr DWORD WaitMilliseconds = 60'000;
constexpr DWORD PollMilliseconds = 10;
// A point in the first row of either list, below its header.
constexpr LPARAM FirstRow = MAKELPARAM(30, 28);

// An event that a planted program or library sets when it runs, named in this process's
// environment for as long as it lives, so that what this process starts passes the name on.
class PlantedSignal {
 public:
  PlantedSignal()
      : name_(L"tallyfold-planted-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
              std::to_wstring(::GetTickCount64())),
        event_(::CreateEventW(nullptr, TRUE, FALSE, name_.c_str())) {
    ::SetEnvironmentVariableW(PlantedEventVariable, name_.c_str());
  }
  ~PlantedSignal() { ::SetEnvironmentVariableW(PlantedEventVariable, nullptr); }
  PlantedSignal(const PlantedSignal&) = delete;
  PlantedSignal& operator=(const PlantedSignal&) = delete;

  [[nodiscard]] HANDLE Event() const { return event_.get(); }
  [[nodiscard]] bool Given() const {
    return ::WaitForSingleObject(event_.get(), 0) == WAIT_OBJECT_0;
  }

 private:
  std::wstring name_;
  KernelHandle event_;
};

std::wstring SystemFolder() {
  wchar_t folder[MAX_PATH];
  return std::wstring(folder, ::GetSystemDirectoryW(folder, MAX_PATH));
}

std::wstring ImageOf(DWORD processId) {
  const KernelHandle process{::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId)};
  wchar_t image[MAX_PATH];
  DWORD length = MAX_PATH;
  if (!process || !::QueryFullProcessImageNameW(process.get(), 0, image, &length)) {
    return {};
  }
  return std::wstring(image, length);
}

// Notepad's top-level windows, whoever started them.
std::vector<HWND> NotepadWindows() {
  std::vector<HWND> windows;
  HWND window = nullptr;
  while ((window = ::FindWindowExW(nullptr, window, L"Notepad", nullptr))) {
    windows.push_back(window);
  }
  return windows;
}

void Click(HWND control, UINT down, LPARAM at) {
  ::PostMessageW(control, down, MK_LBUTTON, at);
  ::PostMessageW(control, WM_LBUTTONUP, 0, at);
}

bool AwaitRows(HWND list, LRESULT rows) {
  const ULONGLONG end = ::GetTickCount64() + WaitMilliseconds;
  while (::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) != rows && ::GetTickCount64() < end) {
    ::Sleep(PollMilliseconds);
  }
  return ::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) == rows;
}

// The first Notepad window that is not among those seen before, or null once the planted
// program has said that it ran or the time is up.
HWND AwaitNewNotepad(const std::vector<HWND>& before, const PlantedSignal& planted) {
  const ULONGLONG end = ::GetTickCount64() + WaitMilliseconds;
  while (::GetTickCount64() < end &&
         ::WaitForSingleObject(planted.Event(), PollMilliseconds) == WAIT_TIMEOUT) {
    for (HWND window : NotepadWindows()) {
      if (std::find(before.begin(), before.end(), window) == before.end()) {
        return window;
      }
    }
  }
  return nullptr;
}

// Closes a Notepad by its own window and waits for its process to end.
void CloseNotepad(HWND window) {
  DWORD id = 0;
  ::GetWindowThreadProcessId(window, &id);
  const KernelHandle process{::OpenProcess(SYNCHRONIZE, FALSE, id)};
  ::PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(::WaitForSingleObject(process.get(), WaitMilliseconds), WAIT_OBJECT_0);
}

TEST(PlantedFiles, ADoubleClickStartsTheSystemsNotepadNotTheOneBesideTheProgram) {
  TempTree downloads;
  const std::wstring program = downloads.Path(L"tallyfold.exe");
  ASSERT_TRUE(::CopyFileW(testing::BuiltProgram(L"tallyfold.exe").c_str(), program.c_str(), TRUE));
  ASSERT_TRUE(::CopyFileW(testing::BuiltProgram(L"planted_program.exe").c_str(),
                          downloads.Path(L"notepad.exe").c_str(), TRUE));
  TempTree walked;
  walked.AddFile(L"note.txt", "a note\r\n");
  const PlantedSignal planted;

  // Started from the download folder, which is also its current folder.
  const testing::RunningProgram running(program, testing::ProgramWindowClass, walked.Root(),
                                        downloads.Root());
  ASSERT_GE(running.AwaitTitle(testing::IsResultTitle), 0.0);
  HWND extensions = ::GetDlgItem(running.Window(), ExtensionListId);
  HWND files = ::GetDlgItem(running.Window(), FileListId);
  Click(extensions, WM_LBUTTONDOWN, FirstRow);
  ASSERT_TRUE(AwaitRows(files, 1));
  const std::vector<HWND> before = NotepadWindows();
  Click(files, WM_LBUTTONDOWN, FirstRow);
  Click(files, WM_LBUTTONDBLCLK, FirstRow);

  HWND notepad = AwaitNewNotepad(before, planted);
  EXPECT_FALSE(planted.Given()) << "the notepad.exe beside the program ran";
  ASSERT_NE(notepad, nullptr) << "no Notepad came";
  DWORD id = 0;
  ::GetWindowThreadProcessId(notepad, &id);
  EXPECT_EQ(_wcsicmp(ImageOf(id).c_str(), (SystemFolder() + L"\\notepad.exe").c_str()), 0)
      << ::testing::PrintToString(ImageOf(id));
  CloseNotepad(notepad);
  EXPECT_EQ(running.Close(), 0);
}

// The lines a planted program wrote to its log: for each run, where it ran from and its command
// line.
std::vector<std::wstring> PlantedLog(const std::wstring& log) {
  const FileHandle file{::CreateFileW(log.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)};
  std::vector<std::wstring> lines;
  if (!file) {
    return lines;
  }
  std::wstring text(::GetFileSize(file.get(), nullptr) / sizeof(wchar_t), L'\0');
  DWORD read = 0;
  ::ReadFile(file.get(), text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &read,
             nullptr);
  for (std::size_t start = 0, end; (end = text.find(L'\n', start)) != std::wstring::npos;
       start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

TEST(NotepadPlaces, AreTheSystemFoldersThenTheStoresAliasEachByItsFullPath) {
  PWSTR local = nullptr;
  ASSERT_EQ(::SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &local), S_OK);
  const std::wstring localAppData(local);
  ::CoTaskMemFree(local);
  EXPECT_EQ(NotepadPlaces(),
            (std::vector<std::wstring>{SystemFolder() + L"\\notepad.exe",
                                       localAppData + L"\\Microsoft\\WindowsApps\\notepad.exe"}));
}

struct NotepadCase {
  bool inSystemFolder;
  bool inAliasFolder;
  int runs;  // the place whose Notepad runs, or -1 for none
};

// Two folders stand in for the system folder and the Store's alias folder, each with or without
// a Notepad (a planted program that writes down where it ran from and how); the current folder
// holds a planted notepad.exe throughout, which a search by bare name would find.
TEST(NotepadPlaces, TheFirstNotepadThereRunsAndWithoutAnyNothingDoes) {
  const NotepadCase cases[] = {
      {true, true, 0}, {false, true, 1}, {true, false, 0}, {false, false, -1}};
  const std::wstring file = L"C:\\my files\\a b.txt";
  for (const NotepadCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.inSystemFolder << c.inAliasFolder);
    TempTree folders;
    const std::wstring places[] = {folders.Path(L"system\\notepad.exe"),
                                   folders.Path(L"alias\\notepad.exe")};
    const std::wstring planted = testing::BuiltProgram(L"planted_program.exe");
    folders.AddFolder(L"system");
    folders.AddFolder(L"alias");
    folders.AddFolder(L"current");
    ASSERT_TRUE(::CopyFileW(planted.c_str(), folders.Path(L"current\\notepad.exe").c_str(), TRUE));
    for (int place = 0; place < 2; ++place) {
      if (place == 0 ? c.inSystemFolder : c.inAliasFolder) {
        ASSERT_TRUE(::CopyFileW(planted.c_str(), places[place].c_str(), TRUE));
      }
    }
    const std::wstring log = folders.Path(L"ran.log");
    ::SetEnvironmentVariableW(PlantedLogVariable, log.c_str());
    const PlantedSignal signal;
    wchar_t current[MAX_PATH];
    const DWORD currentLength = ::GetCurrentDirectoryW(MAX_PATH, current);
    ::SetCurrentDirectoryW(folders.Path(L"current").c_str());
    const bool started = OpenInNotepadFrom(places, file);
    ::SetCurrentDirectoryW(std::wstring(current, currentLength).c_str());

    EXPECT_EQ(started, c.runs >= 0);
    if (c.runs >= 0) {
      ASSERT_EQ(::WaitForSingleObject(signal.Event(), WaitMilliseconds), WAIT_OBJECT_0);
      // One run, of the expected place, with the command line the program always gives.
      EXPECT_EQ(PlantedLog(log),
                (std::vector<std::wstring>{places[c.runs], L"\"notepad\" " + file}));
    } else {
      EXPECT_FALSE(signal.Given());
      EXPECT_TRUE(PlantedLog(log).empty());
    }
    ::SetEnvironmentVariableW(PlantedLogVariable, nullptr);
  }
}

enum class Search { Open, Restricted };

struct LibraryCase {
  Search search;
  bool besideProgram;  // else in the current folder only
  bool loads;
};

// The library search as the program restricts it at its start, tried by a small program of the
// tests that loads a planted library by its bare name.
TEST(PlantedFiles, ARestrictedSearchLoadsNoLibraryFromTheProgramsOrTheCurrentFolder) {
  const LibraryCase cases[] = {
      {Search::Open, true, true},
      {Search::Restricted, true, false},
      {Search::Open, false, true},
      {Search::Restricted, false, false},
  };
  for (const LibraryCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.search == Search::Open ? "open" : "restricted")
                                      << (c.besideProgram ? ", beside" : ", current folder"));
    TempTree programFolder, currentFolder;
    const std::wstring probe = programFolder.Path(L"library_probe.exe");
    ASSERT_TRUE(
        ::CopyFileW(testing::BuiltProgram(L"library_probe.exe").c_str(), probe.c_str(), TRUE));
    const TempTree& plantedIn = c.besideProgram ? programFolder : currentFolder;
    ASSERT_TRUE(::CopyFileW(testing::BuiltProgram(L"planted_library.dll").c_str(),
                            plantedIn.Path(L"planted_library.dll").c_str(), TRUE));
    const PlantedSignal planted;
    const std::wstring mode = c.search == Search::Open ? L"open" : L"restricted";
    const KernelHandle process = testing::StartProcess(
        L"\"" + probe + L"\" " + mode + L" planted_library.dll", {}, currentFolder.Root());
    ASSERT_TRUE(process);
    ASSERT_EQ(::WaitForSingleObject(process.get(), WaitMilliseconds), WAIT_OBJECT_0);
    DWORD code = 0;
    ::GetExitCodeProcess(process.get(), &code);
    constexpr DWORD Loaded = 0, NotLoaded = 3;
    EXPECT_EQ(code, c.loads ? Loaded : NotLoaded);
    EXPECT_EQ(planted.Given(), c.loads);
  }
}

}  // namespace
}  // namespace tallyfold
