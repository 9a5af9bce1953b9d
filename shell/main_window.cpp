/*
 * Registers and creates the main window, places its four child controls at fixed client
 * coordinates, and routes its messages. The ProgramState pointer passed at creation is stored in
 * the window's user data on WM_NCCREATE and read back on every later message. Each message then
 * goes through the WM_NOTIFY record check, then state.Hook, then HandleWindowMessage, and finally
 * DefWindowProcW. Creation is split in two so that the folder box is filled, and the drive names
 * asked for, only after the rest of the window exists.
 */
#include "shell/main_window.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/list_view.h"
#include "shell/drive_names.h"
#include "shell/folder_box.h"
#include "shell/program_identity.h"
#include "shell/resources.h"
#include "shell/system_files.h"
#include "shell/window_events.h"

namespace tallyfold {
namespace {

constexpr wchar_t WindowClassName[] = L"TallyfoldMainWindow";
constexpr DWORD MainWindowStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
// The client area's size; CreateCentredWindow grows it by the frame and caption to get the outer
// size.
constexpr int ClientWidth = 1000, ClientHeight = 480;
// The picture of every extension row: whatever the system's imageres.dll holds at this index.
constexpr int ExtensionIconIndex = 222;

struct ControlPlace {
  int left, top, width, height;
};
constexpr ControlPlace VersionLabelPlace{810, 460, 340, 20};
constexpr ControlPlace ExtensionListPlace{10, 50, 310, 405};
// Client coordinates: the extension list sits at y 50, under the folder box (top 15, height 25),
// and the file list is beside both from x 330.
constexpr ControlPlace FileListPlace{330, 15, 655, 440};

constexpr DWORD ListStyle =
    WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHAREIMAGELISTS;
constexpr DWORD ListExtendedStyle = LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER;

struct ColumnLayout {
  const wchar_t* caption;
  int width;
};
constexpr ColumnLayout ExtensionColumns[] = {
    {L"Extension", 100}, {L"File count", 65}, {L"Type", 55}, {L"Entropy", 55}};
constexpr ColumnLayout FileColumns[] = {{L"Name", 440}, {L"Size", 90}, {L"Modified", 90}};

// A region passes when its protection has any one of these bits.
constexpr DWORD WritablePages =
    PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;

// True when `size` bytes from `address` lie in writable memory of this process. The address is
// only a number until then: it is compared, never used to form a pointer.
bool IsWritableRecord(LPARAM address, std::size_t size) {
  MEMORY_BASIC_INFORMATION region;
  if (address == 0 || ::VirtualQuery(reinterpret_cast<const void*>(address), &region,
                                     sizeof region) != sizeof region) {
    return false;
  }
  const auto start = static_cast<std::uintptr_t>(address);
  // VirtualQuery describes the run of equal pages from the start's page on; end is where that run
  // stops, so a record crossing into the next run is refused.
  const std::uintptr_t end =
      reinterpret_cast<std::uintptr_t>(region.BaseAddress) + region.RegionSize;
  // For example, a start 0x40 bytes below end passes for a 0x30-byte header but fails for a
  // 0x60-byte list record.
  return region.State == MEM_COMMIT && (region.Protect & WritablePages) &&
         !(region.Protect & PAGE_GUARD) && start < end && size <= end - start;
}

// A notification's lParam points to its sender's record, which the window reads and, to draw
// the rows' colours, writes. This window's controls send their records from this process, but
// any program can send or post the message with any value: the platform does not copy what it
// points to. The records read are at most a list view's.
bool IsNotificationRecord(LPARAM lParam) {
  if (!IsWritableRecord(lParam, sizeof(NMHDR))) {
    return false;
  }
  const UINT code = reinterpret_cast<const NMHDR*>(lParam)->code;
  const bool listRecord = code == static_cast<UINT>(NM_CUSTOMDRAW) ||
                          code == static_cast<UINT>(LVN_ITEMCHANGED) ||
                          code == static_cast<UINT>(LVN_COLUMNCLICK);
  // Other codes need only the header checked; the three list codes carry longer records, so the
  // larger of the two list sizes is checked for each of them.
  return !listRecord ||
         IsWritableRecord(lParam, std::max(sizeof(NMLVCUSTOMDRAW), sizeof(NMLISTVIEW)));
}

HMENU AsMenu(int id) {
  return reinterpret_cast<HMENU>(static_cast<INT_PTR>(id));
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = reinterpret_cast<ProgramState*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == WM_NCCREATE) {
    // Only the window's creation names its state; the same message from another program later
    // would replace it with whatever that program likes.
    if (state) {
      return TRUE;
    }
    // lpCreateParams is the &state that CreateCentredWindow handed to CreateWindowExW.
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    state = static_cast<ProgramState*>(create->lpCreateParams);
  }
  // Messages that arrive before WM_NCCREATE find no state yet and get default handling.
  if (!state) {
    return ::DefWindowProcW(window, message, wParam, lParam);
  }
  // Answered with 0 without reaching the hook or the handlers, which would read the record.
  if (message == WM_NOTIFY && !IsNotificationRecord(lParam)) {
    return 0;
  }
  // Any hook result, 0 included, ends the handling; std::nullopt passes the message on.
  if (state->Hook) {
    if (const std::optional<LRESULT> result = state->Hook(window, message, wParam, lParam)) {
      return *result;
    }
  }
  if (const std::optional<LRESULT> result = HandleWindowMessage(*state, message, wParam, lParam)) {
    return *result;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

bool RegisterMainWindowClass(HINSTANCE instance) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = MainWindowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(ProgramIconResource));
  windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  windowClass.lpszClassName = WindowClassName;
  // A class already registered in this process counts as success, so the window can be made again.
  return ::RegisterClassExW(&windowClass) || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND CreateCentredWindow(ProgramState& state, HINSTANCE instance) {
  RECT frame{0, 0, ClientWidth, ClientHeight};
  ::AdjustWindowRectEx(&frame, MainWindowStyle, FALSE, 0);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
  // A window larger than the screen is placed at 0. If the frame comes out 1016 wide on a
  // 1920-wide screen, left is (1920 - 1016) / 2 = 452.
  const int left = (screenWidth - std::min(screenWidth, width)) / 2;
  const int top = (screenHeight - std::min(screenHeight, height)) / 2;
  const std::wstring title(ProgramName);
  return ::CreateWindowExW(0, WindowClassName, title.c_str(), MainWindowStyle, left, top, width,
                           height, nullptr, nullptr, instance, &state);
}

HWND CreateChild(HWND parent, DWORD exStyle, const wchar_t* className, const wchar_t* text,
                 DWORD style, ControlPlace place, int id) {
  HWND control =
      ::CreateWindowExW(exStyle, className, text, style, place.left, place.top, place.width,
                        place.height, parent, AsMenu(id), ::GetModuleHandleW(nullptr), nullptr);
  ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)),
                 FALSE);
  return control;
}

HWND CreateList(HWND parent, DWORD style, ControlPlace place, int id, const ColumnLayout& first) {
  HWND list = CreateChild(parent, WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"", style, place, id);
  ::SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, ListExtendedStyle, ListExtendedStyle);
  PrepareList(list);
  // Only the first column is added here; AddColumnsAfterFirst starts at index 1 for the rest.
  AddColumn(list, 0, first.caption, first.width);
  return list;
}

template <std::size_t N>
void AddColumnsAfterFirst(HWND list, const ColumnLayout (&columns)[N]) {
  for (std::size_t column = 1; column < N; ++column) {
    AddColumn(list, static_cast<int>(column), columns[column].caption, columns[column].width);
  }
}

HICON LoadExtensionIcon() {
  const std::wstring library = SystemFilePath(L"imageres.dll");
  if (library.empty()) {
    return nullptr;
  }
  HICON icon = ::ExtractIconW(nullptr, library.c_str(), ExtensionIconIndex);
  // ExtractIconW answers 1 for a file that holds no icons at all.
  return reinterpret_cast<UINT_PTR>(icon) > 1 ? icon : nullptr;
}

}  // namespace

bool CreateMainWindowWithoutDrives(ProgramState& state) {
  const HINSTANCE instance = ::GetModuleHandleW(nullptr);
  if (!RegisterMainWindowClass(instance)) {
    return false;
  }
  state.MainWindow = CreateCentredWindow(state, instance);
  if (!state.MainWindow) {
    return false;
  }
  ::ShowWindow(state.MainWindow, SW_SHOWNORMAL);

  const std::wstring version =
      L"v" + std::wstring(ProgramVersion) + L" - " + std::wstring(ProgramAddress);
  state.VersionLabel = CreateChild(state.MainWindow, 0, WC_STATICW, version.c_str(),
                                   WS_CHILD | WS_VISIBLE | WS_GROUP | SS_NOPREFIX | SS_LEFT,
                                   VersionLabelPlace, VersionLabelId);
  ::EnableWindow(state.VersionLabel, FALSE);

  // CreateFolderBox sets no font, so it is given the same stock font that CreateChild gives the
  // other controls.
  state.FolderBox = CreateFolderBox(state.MainWindow, FolderBoxId);
  ::SendMessageW(state.FolderBox, WM_SETFONT,
                 reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);

  // LVS_SHOWSELALWAYS keeps the chosen extension highlighted while focus is in the file list.
  state.ExtensionList = CreateList(state.MainWindow, ListStyle | LVS_SHOWSELALWAYS,
                                   ExtensionListPlace, ExtensionListId, ExtensionColumns[0]);
  AddColumnsAfterFirst(state.ExtensionList, ExtensionColumns);
  state.FileList =
      CreateList(state.MainWindow, ListStyle, FileListPlace, FileListId, FileColumns[0]);
  // Holds nullptr when imageres.dll cannot be found or yields no icon at that index.
  state.ExtensionIcon.reset(LoadExtensionIcon());
  AddColumnsAfterFirst(state.FileList, FileColumns);
  return true;
}

void ListFolderBoxDrives(ProgramState& state) {
  const DWORD drives = ListDrives(state.FolderBox);
  // A fresh table on each call. Threads still answering for an earlier table keep their own
  // shared_ptr to it, so their late answers are written there and not into this table.
  state.DriveNames = std::make_shared<DriveNameTable>();
  AskDriveNames(state.DriveNames, drives, state.MainWindow);
  // Comes after the drives are listed, since ShowRootDrive looks for the root's item in the box; a
  // root of e:\data selects E:'s item and stores "E:\".
  state.FolderBoxPath = ShowRootDrive(state.FolderBox, state.RootFolder);
}

bool CreateMainWindow(ProgramState& state) {
  if (!CreateMainWindowWithoutDrives(state)) {
    return false;
  }
  ListFolderBoxDrives(state);
  return true;
}

}  // namespace tallyfold
