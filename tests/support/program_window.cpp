/*
 * Builds and drives the program's real main window inside the test process, and imitates a user's
 * clicks and key presses on its controls. ProgramWindow owns a ProgramState, either made here or
 * handed over by start-up, and deletes it in either case. Each pump runs the queued event
 * handlers, waits briefly for input, dispatches every waiting message through the tab handling,
 * then runs the handlers again. PumpUntil, PumpFor and PumpUntilIdle repeat this in slices of a
 * few milliseconds. The destructor stops the listing and scan workers while it keeps serving
 * messages, then destroys the window and deletes the state.
 */
#include "tests/support/program_window.h"

#include <commctrl.h>
#include <ole2.h>

#include "common/list_view.h"
#include "shell/event_loop.h"
#include "shell/folder_box.h"
#include "shell/main_window.h"
#include "shell/workers.h"
#include "sorting/header_sort.h"
#include "tests/support/window_text.h"

namespace tallyfold::testing {
namespace {

// Each pump waits at most this long for input, so a condition is looked at again within a few
// milliseconds even when nothing arrives.
constexpr DWORD PumpSliceMs = 5;

void InitialiseOnce() {
  // A function-local static is set up only once, so a second window in the same process does not
  // initialise the controls or OLE again.
  static const bool done = [] {
    INITCOMMONCONTROLSEX controls{sizeof controls,
                                  ICC_LISTVIEW_CLASSES | ICC_USEREX_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
    ::OleInitialize(nullptr);
    return true;
  }();
  (void)done;
}

LPARAM PointAt(POINT point) {
  return MAKELPARAM(point.x, point.y);
}

POINT RowCentre(HWND list, int row) {
  RECT bounds{};
  // LVM_GETITEMRECT reads from left which part of the row to measure before it fills the
  // rectangle, so the label's part is asked for here.
  bounds.left = LVIR_LABEL;
  ::SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&bounds));
  // Example: a label spanning x 10 to 90 and y 20 to 36 is clicked at (50, 28).
  return {(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
}

}  // namespace

ProgramWindow::ProgramWindow(std::wstring_view rootFolder) : state_(new ProgramState) {
  InitialiseOnce();
  state_->RootFolder = rootFolder;
  state_->OpenFile = [](const std::wstring&) {};
  if (!CreateMainWindow(*state_)) {
    throw std::runtime_error("cannot make the main window");
  }
  state_->Hook = ColumnClickHook;
}

ProgramWindow::ProgramWindow(ProgramState* started) : state_(started) {
  // A null state is rejected here, so every other method can use state_ without checking it.
  if (!state_) {
    throw std::runtime_error("start-up made no window");
  }
  state_->OpenFile = [](const std::wstring&) {};
}

ProgramWindow::~ProgramWindow() {
  // The workers use the state: whatever the test left queued, they end before it goes.
  const auto serve = [this] {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      DispatchWithTabs(*state_, message);
    }
    return true;
  };
  (void)StopWorker(state_->CurrentListing.get(), serve);
  (void)StopWorker(state_->CurrentScan.get(), serve);
  ::DestroyWindow(state_->MainWindow);
  // Both constructors hand the state to this object, so it is deleted here whichever one made it.
  delete state_;
}

void ProgramWindow::PumpOnce(DWORD waitMs) {
  // A false from RunQueuedEvents marks the close request as taken; from then on the queued events
  // are no longer run.
  if (!closed_ && !RunQueuedEvents(*state_)) {
    closed_ = true;
  }
  ::MsgWaitForMultipleObjects(0, nullptr, FALSE, waitMs, QS_ALLINPUT);
  MSG message;
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    DispatchWithTabs(*state_, message);
  }
  // Events queued by the messages just dispatched are run in this pump rather than waiting for the
  // next one.
  if (!closed_ && !RunQueuedEvents(*state_)) {
    closed_ = true;
  }
}

bool ProgramWindow::PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  const ULONGLONG end = ::GetTickCount64() + timeoutMs;
  while (!done()) {
    // The time is checked only after done() fails. Example: with a timeout of 0 and done() false,
    // one pump still runs, because the tick count must pass end first.
    if (::GetTickCount64() > end) {
      return false;
    }
    PumpOnce(PumpSliceMs);
  }
  return true;
}

void ProgramWindow::PumpFor(DWORD milliseconds) {
  const ULONGLONG end = ::GetTickCount64() + milliseconds;
  // This can run up to one slice past the time, because the last pump may start just before end.
  while (::GetTickCount64() < end) {
    PumpOnce(PumpSliceMs);
  }
}

bool ProgramWindow::PumpUntilIdle(DWORD timeoutMs) {
  return PumpUntil(
      [this] {
        return state_->Events.empty() && !IsWorkerRunning(state_->CurrentScan.get()) &&
               !IsWorkerRunning(state_->CurrentListing.get());
      },
      timeoutMs);
}

std::wstring ProgramWindow::Title() const {
  return WindowText(state_->MainWindow);
}

std::vector<std::vector<std::wstring>> ProgramWindow::Rows(HWND list) {
  // The header's item count gives the number of columns; a list with no columns yields rows with
  // no cells.
  HWND header = reinterpret_cast<HWND>(::SendMessageW(list, LVM_GETHEADER, 0, 0));
  const int columns = static_cast<int>(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
  std::vector<std::vector<std::wstring>> rows;
  for (int row = 0; row < RowCount(list); ++row) {
    std::vector<std::wstring>& cells = rows.emplace_back();
    for (int column = 0; column < columns; ++column) {
      cells.push_back(CellText(list, row, column));
    }
  }
  return rows;
}

void ClickRow(HWND list, int row) {
  const POINT at = RowCentre(list, row);
  ::SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, PointAt(at));
  ::SendMessageW(list, WM_LBUTTONUP, 0, PointAt(at));
}

void ClickBelowRows(HWND list) {
  RECT client;
  ::GetClientRect(list, &client);
  // Example: a client area 400 wide and 300 high is clicked at (100, 296).
  const POINT at{client.right / 4, client.bottom - 4};
  ::SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, PointAt(at));
  ::SendMessageW(list, WM_LBUTTONUP, 0, PointAt(at));
}

// The messages are sent in the platform's order for a double click: down, up, double-click, up.
void DoubleClickRow(HWND list, int row) {
  const POINT at = RowCentre(list, row);
  ::SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, PointAt(at));
  ::SendMessageW(list, WM_LBUTTONUP, 0, PointAt(at));
  ::SendMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, PointAt(at));
  ::SendMessageW(list, WM_LBUTTONUP, 0, PointAt(at));
}

std::wstring FolderBoxItemText(HWND box, int item) {
  // Text longer than MAX_PATH less one is cut off; if the message fails, the zeroed buffer yields
  // an empty string.
  wchar_t text[MAX_PATH] = {};
  COMBOBOXEXITEMW entry{};
  entry.mask = CBEIF_TEXT;
  entry.iItem = item;
  entry.pszText = text;
  entry.cchTextMax = MAX_PATH;
  ::SendMessageW(box, CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(&entry));
  return text;
}

void ChooseFolderBoxItem(HWND box, int item) {
  HWND combo = reinterpret_cast<HWND>(::SendMessageW(box, CBEM_GETCOMBOCONTROL, 0, 0));
  ::SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
  if (item < 0) {
    ::SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
    return;
  }
  // Walk the open list to the item with the arrow keys and end the choice with Enter.
  const auto key = [combo](WPARAM code) {
    ::SendMessageW(combo, WM_KEYDOWN, code, 0);
    ::SendMessageW(combo, WM_KEYUP, code, 0);
  };
  // Home comes first so that the Down presses count from the first item, whatever was chosen
  // before. Example: item 2 gives Home, Down, Down, Enter.
  key(VK_HOME);
  for (int step = 0; step < item; ++step) {
    key(VK_DOWN);
  }
  key(VK_RETURN);
}

}  // namespace tallyfold::testing
