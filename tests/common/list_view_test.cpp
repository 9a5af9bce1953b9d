/*
 * Drives a real list view with three columns through the list helpers. Rows are appended from cell
 * text split at line feeds, with an optional icon, and are then read back by index or by a row
 * identity, tinted, selected and redrawn. Pixels sampled from the drawn list show which background
 * each cell got. A stub stands in for a high-contrast theme, and a subclass for a list view that
 * does not invalidate itself. PaintRowColours is fed hand-made notifications to see which ones it
 * claims.
 */
#include "common/list_view.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

#include "common/handles.h"
#include "tests/support/list_window.h"

namespace tallyfold {
namespace {

using testing::DrawnPixel;
using testing::ListWindow;

constexpr COLORREF LightRed = RGB(255, 200, 200);
// Indexes of icons inside shell32.dll, as ExtractIconW takes them; any two different icons would
// do.
constexpr int ShellIconFolder = 3;
constexpr int ShellIconDrive = 8;

class ListWithColumns : public ::testing::Test {
 protected:
  // Every test starts from these three columns, so column 2 exists for both cell and header reads.
  void SetUp() override {
    AddColumn(List(), 0, L"Name", 200);
    AddColumn(List(), 1, L"Size", 150);
    AddColumn(List(), 2, L"Modified", 150);
  }
  [[nodiscard]] HWND List() const { return window_.FirstList(); }

  ListWindow window_;
};

int ImageOfRow(HWND list, int row) {
  LVITEMW item{};
  item.mask = LVIF_IMAGE;
  item.iItem = row;
  SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  return item.iImage;
}

HIMAGELIST ImagesOf(HWND list) {
  return reinterpret_cast<HIMAGELIST>(SendMessageW(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0));
}

// LVM_GETSUBITEMRECT reads the column from top and the kind of rectangle from left. The point is 4
// pixels in from the right edge and halfway down, where short text does not reach, so its pixel
// shows the cell's background.
POINT FarRightOfCell(HWND list, int row, int column) {
  RECT cell{};
  cell.top = column;
  cell.left = LVIR_BOUNDS;
  SendMessageW(list, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&cell));
  return POINT{cell.right - 4, (cell.top + cell.bottom) / 2};
}

TEST_F(ListWithColumns, RowsKeepTheirCellsInColumnOrder) {
  EXPECT_EQ(AppendRow(List(), L"a.txt\n12\n2018-09-22", nullptr), 0);
  // An empty part between two line feeds leaves that cell empty, and a row with fewer parts than
  // columns leaves the remaining cells empty.
  EXPECT_EQ(AppendRow(List(), L"b.txt\n\n2020-01-01", nullptr), 1);
  EXPECT_EQ(AppendRow(List(), L"c.txt", nullptr), 2);
  EXPECT_EQ(RowCount(List()), 3);
  EXPECT_EQ(CellText(List(), 0, 1), L"12");
  EXPECT_EQ(CellText(List(), 0, 2), L"2018-09-22");
  EXPECT_EQ(CellText(List(), 1, 1), L"");
  EXPECT_EQ(CellText(List(), 1, 2), L"2020-01-01");
  EXPECT_EQ(CellText(List(), 2, 0), L"c.txt");
  EXPECT_EQ(CellText(List(), 2, 2), L"");
  SetCellText(List(), 2, 1, L"BIN");
  EXPECT_EQ(CellText(List(), 2, 1), L"BIN");
  // Row -1 reads the header's caption, and a row past the last one reads as empty.
  EXPECT_EQ(CellText(List(), -1, 2), L"Modified");
  EXPECT_EQ(CellText(List(), 7, 0), L"");
}

TEST_F(ListWithColumns, CellTextIsWholeHoweverLong) {
  for (const std::size_t length : {254U, 255U, 256U, 600U, 5000U}) {
    std::wstring text(length, L'x');
    // Only the last character differs, so text cut short at any point fails the comparison; the
    // lengths straddle 255 and 256.
    text.back() = L'!';
    const int row = AppendRow(List(), L"row\n" + text, nullptr);
    EXPECT_EQ(CellText(List(), row, 1), text) << length;
  }
}

TEST_F(ListWithColumns, EveryRowHasAnIdentityOfItsOwn) {
  const int first = AppendRow(List(), L"a", nullptr);
  const int second = AppendRow(List(), L"b", nullptr);
  const RowId firstId = RowIdOf(List(), first);
  EXPECT_NE(firstId, RowIdOf(List(), second));
  EXPECT_EQ(RowOfId(List(), firstId), first);
  EXPECT_EQ(RowOfId(List(), RowIdOf(List(), second)), second);
  ClearRows(List());
  EXPECT_EQ(RowCount(List()), 0);
  // After clearing, an old identity finds no row, and a new row does not reuse it.
  EXPECT_EQ(RowOfId(List(), firstId), -1);
  EXPECT_NE(RowIdOf(List(), AppendRow(List(), L"c", nullptr)), firstId);
}

TEST_F(ListWithColumns, RowsShareOneImagePerIcon) {
  const IconHandle folder(ExtractIconW(GetModuleHandleW(nullptr), L"shell32.dll", ShellIconFolder));
  const IconHandle drive(ExtractIconW(GetModuleHandleW(nullptr), L"shell32.dll", ShellIconDrive));
  ASSERT_TRUE(folder && drive);
  AppendRow(List(), L"one", folder.get());
  AppendRow(List(), L"two", drive.get());
  AppendRow(List(), L"three", folder.get());
  AppendRow(List(), L"none", nullptr);
  ASSERT_NE(ImagesOf(List()), nullptr);
  // Three rows with icons share two images, one for each different icon. A row with no icon gets a
  // negative image index, and clearing empties the image list.
  EXPECT_EQ(ImageList_GetImageCount(ImagesOf(List())), 2);
  EXPECT_EQ(ImageOfRow(List(), 0), ImageOfRow(List(), 2));
  EXPECT_NE(ImageOfRow(List(), 0), ImageOfRow(List(), 1));
  EXPECT_LT(ImageOfRow(List(), 3), 0);
  ClearRows(List());
  EXPECT_EQ(ImageList_GetImageCount(ImagesOf(List())), 0);
}

TEST_F(ListWithColumns, ColouredRowsArePaintedOnTheirColour) {
  AppendRow(List(), L"plain\n1", nullptr);
  AppendRow(List(), L"tinted\n2", nullptr);
  SetRowBackColour(List(), 1, LightRed);
  // Rows 5 and -1 do not exist; tinting them must change nothing that is drawn.
  SetRowBackColour(List(), 5, LightRed);
  SetRowBackColour(List(), -1, LightRed);
  const auto background = static_cast<COLORREF>(SendMessageW(List(), LVM_GETBKCOLOR, 0, 0));
  for (const int column : {0, 1, 2}) {
    EXPECT_EQ(DrawnPixel(List(), FarRightOfCell(List(), 1, column)), LightRed) << column;
    EXPECT_EQ(DrawnPixel(List(), FarRightOfCell(List(), 0, column)), background) << column;
  }
  ClearRows(List());
  AppendRow(List(), L"fresh\n3", nullptr);
  // A row appended after clearing starts untinted.
  EXPECT_EQ(DrawnPixel(List(), FarRightOfCell(List(), 0, 1)), background);
}

bool HighContrastOn() {
  // Reports high contrast whatever the system's setting, so the test behaves the same on any
  // machine.
  return true;
}

// A high-contrast theme's white or yellow text on the pale tint would be unreadable: in such a
// theme every row is drawn on the list's own background, the tinted one too.
TEST_F(ListWithColumns, InHighContrastRowsKeepTheListsOwnColours) {
  AppendRow(List(), L"plain\n1", nullptr);
  AppendRow(List(), L"tinted\n2", nullptr);
  SetRowBackColour(List(), 1, LightRed);
  SetHighContrastQuery(List(), HighContrastOn);
  const auto background = static_cast<COLORREF>(SendMessageW(List(), LVM_GETBKCOLOR, 0, 0));
  ASSERT_NE(background, LightRed);
  for (const int row : {0, 1}) {
    for (const int column : {0, 1, 2}) {
      EXPECT_EQ(DrawnPixel(List(), FarRightOfCell(List(), row, column)), background)
          << row << ", " << column;
    }
  }
}

// Wine's list view invalidates itself when its drawing is switched on; Windows' need not. This
// makes the real list behave so: whatever switching drawing on invalidated is valid again.
LRESULT CALLBACK ForgetToInvalidate(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                    DWORD_PTR) {
  const LRESULT result = DefSubclassProc(list, message, wParam, lParam);
  // The default handling runs first, so whatever it invalidated can be validated here; anything
  // still invalid afterwards was invalidated by SetListDrawing itself.
  if (message == WM_SETREDRAW && wParam) {
    ValidateRect(list, nullptr);
    ValidateRect(reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0)), nullptr);
  }
  return result;
}

// Switched on again, all of the list is drawn afresh, its header too, however the list view
// takes the switch.
TEST_F(ListWithColumns, DrawingSwitchedOnDrawsTheWholeListAndItsHeaderAgain) {
  AppendRow(List(), L"a\n1", nullptr);
  const auto header = reinterpret_cast<HWND>(SendMessageW(List(), LVM_GETHEADER, 0, 0));
  SetWindowSubclass(List(), ForgetToInvalidate, 1, 0);
  SetListDrawing(List(), false);
  AppendRow(List(), L"b\n2", nullptr);
  SetListDrawing(List(), true);
  RemoveWindowSubclass(List(), ForgetToInvalidate, 1);
  RECT client{};
  GetClientRect(List(), &client);
  RECT listUpdate{};
  RECT headerUpdate{};
  // With FALSE, GetUpdateRect only reports the region and does not erase it. The list's region
  // must cover its whole client area, and the header only needs a region that is not empty.
  ASSERT_TRUE(GetUpdateRect(List(), &listUpdate, FALSE));
  EXPECT_TRUE(EqualRect(&listUpdate, &client));
  EXPECT_TRUE(GetUpdateRect(header, &headerUpdate, FALSE));
}

TEST_F(ListWithColumns, SelectedRowIsReported) {
  AppendRow(List(), L"a", nullptr);
  AppendRow(List(), L"b", nullptr);
  // With no row selected, the answer is -1.
  EXPECT_EQ(SelectedRow(List()), -1);
  LVITEMW state{};
  state.stateMask = LVIS_SELECTED;
  state.state = LVIS_SELECTED;
  SendMessageW(List(), LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
  EXPECT_EQ(SelectedRow(List()), 1);
}

TEST(PaintRowColours, LeavesOtherNotificationsAlone) {
  ListWindow window;
  NMHDR click{window.FirstList(), ListWindow::FirstListId, static_cast<UINT>(NM_CLICK)};
  LRESULT result = 0;
  EXPECT_FALSE(PaintRowColours(reinterpret_cast<LPARAM>(&click), result));
  NMLVCUSTOMDRAW draw{};
  // The same custom-draw notification sent from the parent window is declined. At the next step
  // only the sender changes and the id stays 0; it is then accepted with CDRF_NOTIFYITEMDRAW, so
  // the list asks again for each row.
  draw.nmcd.hdr = {window.Window(), 0, static_cast<UINT>(NM_CUSTOMDRAW)};
  draw.nmcd.dwDrawStage = CDDS_PREPAINT;
  EXPECT_FALSE(PaintRowColours(reinterpret_cast<LPARAM>(&draw), result));
  draw.nmcd.hdr.hwndFrom = window.FirstList();
  EXPECT_TRUE(PaintRowColours(reinterpret_cast<LPARAM>(&draw), result));
  EXPECT_EQ(result, CDRF_NOTIFYITEMDRAW);
}

}  // namespace
}  // namespace tallyfold
