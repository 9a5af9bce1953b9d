// The whole program's listing of one extension, from the click on its row until the listing's
// thread has ended, with the last row in the file list, beside its floors measured in the same run.
// A full catalogue of one extension: against one enumeration of each folder that holds listed files
// (the floor), and two look-ups per path (how the listing once worked). A sparse case, one listed
// file in each folder of a hundred: against one look-up per listed path. Each floor inserts the
// same rows into a list view that does not draw meanwhile.
#include <windows.h>
#include <commctrl.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cwchar>
#include <set>
#include <string>
#include <vector>

#include "catalogue/file_listing.h"
#include "catalogue/walk_folder.h"
#include "common/handles.h"
#include "common/list_view.h"
#include "shell/program_state.h"
#include "tools/benchmarks/local_file_list.h"
#include "tools/benchmarks/running_program.h"

namespace {

using namespace tallyfold;
using namespace tallyfold::bench;

constexpr std::size_t CatalogueRows = 98'305;
constexpr std::wstring_view ListedEnding = L".log";
// The first row of the extension list, below its header.
constexpr int FirstRowX = 30, FirstRowY = 28;
constexpr UINT AskMilliseconds = 5'000;
// How often the program's threads are looked at until its listing's thread shows up, a
// millisecond or two after the click.
constexpr DWORD ThreadPollMilliseconds = 1;
constexpr int RowLookEvery = 100;
// The two look-ups per path are timed once, on every this many paths: over all of them they
// take half a minute or more.
constexpr std::size_t OldFloorStride = 10;
constexpr int SparseTries = 3;

// The paths the program catalogues, in its order: a folder's files, then its subfolders.
void CollectPaths(const std::wstring& folder, std::vector<std::wstring>& paths) {
  WIN32_FIND_DATAW entry;
  std::vector<std::wstring> subfolders;
  {
    const FindHandle search{::FindFirstFileW((folder + L"\\*.*").c_str(), &entry)};
    if (!search) {
      return;
    }
    do {
      if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        if (paths.size() < CatalogueRows) {
          paths.push_back(folder + L"\\" + entry.cFileName);
        }
      } else if (std::wcscmp(entry.cFileName, L".") && std::wcscmp(entry.cFileName, L"..")) {
        subfolders.push_back(folder + L"\\" + entry.cFileName);
      }
    } while (::FindNextFileW(search.get(), &entry));
  }
  for (const std::wstring& subfolder : subfolders) {
    CollectPaths(subfolder, paths);
  }
}

void SetCell(HWND list, int row, int column, std::wstring text) {
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = text.data();
  ::SendMessageW(list, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
}

std::wstring DateText(const FILETIME& time) {
  FILETIME local;
  SYSTEMTIME date{};
  ::FileTimeToLocalFileTime(&time, &local);
  ::FileTimeToSystemTime(&local, &date);
  wchar_t text[16];
  std::swprintf(text, 16, L"%04u-%02u-%02u", date.wYear, date.wMonth, date.wDay);
  return text;
}

void InsertRow(HWND list, int row, std::wstring path, const WIN32_FIND_DATAW& entry) {
  LVITEMW item{};
  item.mask = LVIF_TEXT | LVIF_PARAM;
  item.iItem = row;
  item.pszText = path.data();
  item.lParam = row + 1;
  ::SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  const ULONGLONG size = (static_cast<ULONGLONG>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow;
  SetCell(list, row, 1, std::to_wstring(size));
  SetCell(list, row, 2, DateText(entry.ftLastWriteTime));
}

// A list view in a window of its own, drawing held while the rows go in.
class FloorList {
 public:
  FloorList()
      : window_(::CreateWindowExW(0, WC_STATICW, L"listing floor", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                  0, 0, ListWidth, ListHeight, nullptr, nullptr, nullptr, nullptr)),
        list_(MakeFileList(window_)) {
    ::SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
  }
  ~FloorList() { ::DestroyWindow(window_); }
  FloorList(const FloorList&) = delete;
  FloorList& operator=(const FloorList&) = delete;

  void Insert(std::wstring path, const WIN32_FIND_DATAW& entry) {
    InsertRow(list_, row_++, std::move(path), entry);
  }
  void Finish() {
    ::SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
    ::UpdateWindow(list_);
  }

 private:
  HWND window_;
  HWND list_;
  int row_ = 0;
};

// Looks each path up `lookUps` times and inserts its row.
double LookUpFloor(const std::vector<std::wstring>& paths, int lookUps) {
  FloorList list;
  const double start = Seconds();
  for (const std::wstring& path : paths) {
    WIN32_FIND_DATAW entry{};
    for (int lookUp = 0; lookUp < lookUps; ++lookUp) {
      FindHandle{::FindFirstFileW(path.c_str(), &entry)};
    }
    list.Insert(path, entry);
  }
  list.Finish();
  return Seconds() - start;
}

// Enumerates each folder that holds listed paths once and inserts the rows of its files.
double EnumerationFloor(const std::vector<std::wstring>& paths) {
  std::vector<std::wstring> folders;
  for (const std::wstring& path : paths) {
    const std::wstring folder = path.substr(0, path.rfind(L'\\') + 1);
    if (folders.empty() || folders.back() != folder) {
      folders.push_back(folder);
    }
  }
  FloorList list;
  const double start = Seconds();
  for (const std::wstring& folder : folders) {
    WIN32_FIND_DATAW entry;
    const FindHandle search{::FindFirstFileW((folder + L"*").c_str(), &entry)};
    if (!search) {
      continue;
    }
    do {
      if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        list.Insert(folder + entry.cFileName, entry);
      }
    } while (::FindNextFileW(search.get(), &entry));
  }
  list.Finish();
  return Seconds() - start;
}

// Where the program's time goes: the listing's own work, with its rows handed to a list view on
// the same thread (no cross-thread request, no window of the program), or to nothing at all.
double ListingPhase(const std::wstring& root, bool intoList) {
  FileCatalogue catalogue;
  ExtensionTally tally;
  StopRequest stop;
  WalkFolder(root, catalogue, tally, {}, stop);
  HWND window = ::CreateWindowExW(0, WC_STATICW, L"listing phase", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                  0, 0, ListWidth, ListHeight, nullptr, nullptr, nullptr, nullptr);
  LocalListView view(intoList ? MakeFileList(window) : nullptr);
  const double start = Seconds();
  ListExtensionFiles(L"LOG", catalogue, view, stop);
  const double took = Seconds() - start;
  ::DestroyWindow(window);
  return took;
}

LRESULT Ask(HWND control, UINT message) {
  DWORD_PTR answer = 0;
  ::SendMessageTimeoutW(control, message, 0, 0, SMTO_NORMAL, AskMilliseconds, &answer);
  return static_cast<LRESULT>(answer);
}

// The threads of a process that are alive now.
std::set<DWORD> ThreadsOf(DWORD process) {
  std::set<DWORD> threads;
  const FileHandle snapshot{::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0)};
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = snapshot && ::Thread32First(snapshot.get(), &entry); more;
       more = ::Thread32Next(snapshot.get(), &entry)) {
    if (entry.th32OwnerProcessID == process) {
      threads.insert(entry.th32ThreadID);
    }
  }
  return threads;
}

// The program's first thread that is not among `before`, or none.
KernelHandle NewThread(DWORD process, const std::set<DWORD>& before) {
  for (const DWORD thread : ThreadsOf(process)) {
    if (!before.contains(thread)) {
      return KernelHandle{::OpenThread(SYNCHRONIZE, FALSE, thread)};
    }
  }
  return KernelHandle{};
}

// One run of the program: seconds from the click on the extension's row until the listing's
// thread has ended with every row in the file list, or -1. The end is waited for, not looked
// for: a look from outside every few milliseconds would cost the program's main thread a round
// trip each time and would see the end up to a look late.
double Ours(const std::wstring& root, std::size_t rows) {
  RunningProgram program(BuiltProgram(L"tallyfold.exe"), ProgramWindowClass, root);
  if (!program.Started() || program.AwaitTitle(IsResultTitle) < 0) {
    return -1.0;
  }
  HWND window = program.Window();
  HWND extensions = ::GetDlgItem(window, ExtensionListId);
  HWND files = ::GetDlgItem(window, FileListId);
  const DWORD process = ::GetProcessId(program.Process());
  const std::set<DWORD> before = ThreadsOf(process);
  const LPARAM firstRow = MAKELPARAM(FirstRowX, FirstRowY);
  const double start = Seconds();
  ::PostMessageW(extensions, WM_LBUTTONDOWN, MK_LBUTTON, firstRow);
  ::PostMessageW(extensions, WM_LBUTTONUP, 0, firstRow);
  KernelHandle listing;
  for (int look = 1; !listing && Seconds() - start < TimeLimitSeconds; ++look) {
    ::Sleep(ThreadPollMilliseconds);
    listing = NewThread(process, before);
    // A thread that came and went unseen leaves its rows.
    if (look % RowLookEvery == 0 &&
        static_cast<std::size_t>(Ask(files, LVM_GETITEMCOUNT)) == rows) {
      break;
    }
  }
  if (listing) {
    ::WaitForSingleObject(listing.get(), static_cast<DWORD>(TimeLimitSeconds * 1000));
  }
  const double took = Seconds() - start;
  const bool listed = static_cast<std::size_t>(Ask(files, LVM_GETITEMCOUNT)) == rows;
  return CheckExit(program.Close()) && listed ? took : -1.0;
}

}  // namespace

std::vector<std::wstring> ListedPaths(const std::wstring& root) {
  std::vector<std::wstring> paths;
  CollectPaths(root, paths);
  std::erase_if(paths, [](const std::wstring& path) { return !path.ends_with(ListedEnding); });
  return paths;
}

std::vector<std::wstring> EveryNth(const std::vector<std::wstring>& paths, std::size_t stride) {
  std::vector<std::wstring> some;
  for (std::size_t index = 0; index < paths.size(); index += stride) {
    some.push_back(paths[index]);
  }
  return some;
}

// Arguments: the full tree's and the sparse tree's Windows paths, optionally the rounds.
int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::printf("usage: listing_bench TREE SPARSE_TREE [ROUNDS]\n");
    return 2;
  }
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES};
  ::InitCommonControlsEx(&controls);
  const std::wstring full = argv[1], sparse = argv[2];
  const std::vector<std::wstring> fullPaths = ListedPaths(full);
  const std::vector<std::wstring> sparsePaths = ListedPaths(sparse);
  if (fullPaths.size() != CatalogueRows || sparsePaths.empty()) {
    std::printf("the trees hold %zu and %zu listed files\n", fullPaths.size(), sparsePaths.size());
    return 1;
  }
  std::printf(
      "%zu rows against one enumeration per folder; sparse: %zu rows against one look-up "
      "per path\n",
      fullPaths.size(), sparsePaths.size());
  RoundSeries dense("listing"), thin("listing sparse");
  const bool measured = RunRounds(RoundsArgument(argc, argv, 3), [&](int round) {
    const RoundFigures denseFigures{Ours(full, fullPaths.size()), EnumerationFloor(fullPaths)};
    // The sparse figure is a few tenths of a second: its round is the best of a few tries.
    const RoundFigures thinFigures = BestOf(SparseTries, [&] {
      return RoundFigures{Ours(sparse, sparsePaths.size()), LookUpFloor(sparsePaths, 1)};
    });
    return dense.Add(round, denseFigures) && thin.Add(round, thinFigures);
  });
  const std::vector<std::wstring> someOfThem = EveryNth(fullPaths, OldFloorStride);
  std::printf("two look-ups per path: %.3f s for %zu of the paths\n", LookUpFloor(someOfThem, 2),
              someOfThem.size());
  std::printf(
      "phases of the full listing: its look-ups and enumerations alone %.3f s, with "
      "its rows into a list on the same thread %.3f s\n",
      ListingPhase(full, false), ListingPhase(full, true));
  thin.PrintResult();
  dense.PrintResult();
  return measured ? 0 : 1;
}
