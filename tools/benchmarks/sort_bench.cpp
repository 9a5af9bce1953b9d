// Header-click sorts of a full file listing beside their floor: reading each cell of the
// column once plus moving the rows into an order already known.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/list_view.h"
#include "sorting/cell_values.h"
#include "sorting/header_sort.h"
#include "sorting/row_order.h"
#include "tools/benchmarks/rounds.h"

namespace {

using namespace tallyfold;
using namespace tallyfold::bench;

// RowTotal also seeds the generator, so every run fills the same listing and each round sorts the
// same data.
constexpr int RowTotal = 98'305;
constexpr int ColumnTotal = 3;
constexpr int Width = 900;
constexpr int Height = 600;
// FillListing picks from these with random() % 4 and random() % 5, so adding or removing an entry
// here needs the matching modulus changed too.
constexpr const wchar_t* Folders[] = {L"C:\\Windows\\System32\\",
                                      L"C:\\Windows\\WinSxS\\amd64_microsoft-windows-shell\\",
                                      L"C:\\Program Files\\Common Files\\Tallyfold Data\\",
                                      L"C:\\Users\\Public\\Documents\\Projects\\2018\\"};
constexpr const wchar_t* Extensions[] = {L".dll", L".exe", L".txt", L".mui", L".png"};

// Each row is three cells joined by "\n": a path, a size below 50,000,000 and a date. Redraw is
// off while filling, so the list does not repaint once per row.
void FillListing(HWND list) {
  std::mt19937 random(RowTotal);
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  for (int row = 0; row < RowTotal; ++row) {
    const std::uint64_t size = random() % 50'000'000;
    wchar_t date[16]{};
    // Years run 1995 to 2024 (1995 + 0..29) and days stop at 28, so every date exists in every
    // month. "2024-12-28" is 10 characters, which leaves room in the 16-character buffer.
    swprintf(date, 16, L"%04u-%02u-%02u", 1995 + random() % 30, 1 + random() % 12,
             1 + random() % 28);
    const std::wstring path = std::wstring(Folders[random() % 4]) + L"file" +
                              std::to_wstring(random() % 1'000'000) + Extensions[random() % 5];
    AppendRow(list, path + L"\n" + std::to_wstring(size) + L"\n" + date, nullptr);
  }
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
}

using RankOfRow = std::unordered_map<RowId, int>;

// LVM_SORTITEMS hands each row's lParam as id1 and id2, and the map as the third argument. at()
// throws on an id missing from the map, so the map must hold every row.
int CALLBACK CompareKnownRanks(LPARAM id1, LPARAM id2, LPARAM ranks) {
  const auto& rankOf = *reinterpret_cast<const RankOfRow*>(ranks);
  const int first = rankOf.at(id1);
  const int second = rankOf.at(id2);
  return first < second ? -1 : (first > second ? 1 : 0);
}

// Reading the column once, then a reorder into the reverse of the present order.
double Floor(HWND list, int column, std::string& parts) {
  // Ranks reverse the present order, so every row moves. With 3 rows, row 0 gets rank 2 and row 2
  // gets rank 0. They are built before the clock starts, so their cost stays out of the floor.
  RankOfRow rankOf;
  const int rows = RowCount(list);
  for (int row = 0; row < rows; ++row) {
    rankOf[RowIdOf(list, row)] = rows - 1 - row;
  }
  const double start = Seconds();
  const std::vector<std::wstring> texts = ReadColumn(SortRequest{list, column, {}, {}, {}});
  const double read = Seconds() - start;
  SendMessageW(list, LVM_SORTITEMS, reinterpret_cast<WPARAM>(&rankOf),
               reinterpret_cast<LPARAM>(CompareKnownRanks));
  const double spent = Seconds() - start;
  parts += Detail(" (reading %.2f s, reorder %.2f s)", read, spent - read);
  // A short read is only reported; the time is still returned and counted.
  if (static_cast<int>(texts.size()) != rows) {
    std::printf("floor read %zu of %d rows\n", texts.size(), rows);
  }
  return spent;
}

double HeaderClick(HWND list, int column) {
  const double start = Seconds();
  SortByHeaderClick(list, column, CellKind::Detect);
  return Seconds() - start;
}

}  // namespace

// A round sorts each column ascending and descending after its floor; the round's figure is
// the slowest column's slower sort against that column's floor.
RoundFigures SlowestColumn(HWND list, std::string& detail) {
  // Starting at 0 seconds against a floor of 1, the first column with any positive time replaces
  // this.
  RoundFigures slowest{0.0, 1.0};
  for (int column = 0; column < ColumnTotal; ++column) {
    std::string parts;
    // The floor runs first and leaves the rows reversed, so the first header click starts from
    // that order.
    const double floor = Floor(list, column, parts);
    const double ascending = HeaderClick(list, column);
    const double descending = HeaderClick(list, column);
    // The slower of the two clicks counts. The column is chosen by its time alone, not by its
    // ratio to its floor.
    const double ours = std::max(ascending, descending);
    detail += Detail("%scolumn %d: %.2f s and %.2f s, floor %.2f s", column ? "; " : "", column,
                     ascending, descending, floor) +
              parts;
    if (ours > slowest.ours) {
      slowest = {ours, floor};
    }
  }
  return slowest;
}

// Argument: optionally the number of rounds.
int wmain(int argc, wchar_t** argv) {
  UseFullStopDecimalPoint();
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  HWND window = CreateWindowExW(0, WC_STATICW, L"sort bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                0, Width, Height, nullptr, nullptr, nullptr, nullptr);
  HWND list = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, Width,
                              Height, window, nullptr, nullptr, nullptr);
  PrepareList(list);
  AddColumn(list, 0, L"Path", 500);
  AddColumn(list, 1, L"Size", 150);
  AddColumn(list, 2, L"Modified", 150);
  // Filling the list is timed once, outside the rounds, and counts toward no figure.
  const double fill = TimeOf([list] { FillListing(list); });
  std::printf("filled %d rows in %.2f s\n", RowCount(list), fill);
  RoundSeries sort("sort");
  const bool measured = RunRounds(RoundsArgument(argc, argv, 1), [&](int round) {
    std::string detail;
    const RoundFigures figures = SlowestColumn(list, detail);
    return sort.Add(round, figures, detail);
  });
  sort.PrintResult();
  // Destroying the parent window also destroys the list view, which is its child.
  DestroyWindow(window);
  return measured ? 0 : 1;
}
