#pragma once

#include <windows.h>

#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/extension_table.h"
#include "catalogue/file_listing.h"

namespace tallyfold::testing {

using Rows = std::vector<std::vector<std::wstring>>;

// The cells of a row text, split at its line feeds and padded with empty cells to `columns`.
inline std::vector<std::wstring> CellsOf(std::wstring_view text, std::size_t columns) {
  std::vector<std::wstring> cells;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(L'\n', start);
    cells.emplace_back(text.substr(start, end - start));
    if (end == std::wstring_view::npos) {
      break;
    }
    start = end + 1;
  }
  if (cells.size() < columns) {
    cells.resize(columns);
  }
  return cells;
}

// Stands in for the extension list and the title: keeps the rows in the order they were
// appended, with what the scan asked of them, and every request in order.
class TableRecorder final : public ExtensionTableView {
 public:
  static constexpr std::size_t Columns = EntropyColumn + 1;

  void ClearRows() override {
    rows.clear();
    colours.clear();
    requests.push_back(L"clear");
  }
  void AppendRows(std::span<const ExtensionRow> batch) override {
    requests.push_back(L"append " + std::to_wstring(batch.size()));
    Append(batch);
  }
  void AppendLastRowsAndSort(std::span<const ExtensionRow> batch) override {
    requests.push_back(L"append " + std::to_wstring(batch.size()) + L" and sort");
    Append(batch);
    sorted = true;
  }
  void ShowProgressTitle(std::wstring_view extension) override {
    progress.emplace_back(extension);
    requests.push_back(L"progress " + std::wstring(extension));
  }
  void ShowResultTitle(std::size_t extensions) override {
    result = extensions;
    requests.push_back(L"result " + std::to_wstring(extensions));
  }

  void Append(std::span<const ExtensionRow> batch) {
    for (const ExtensionRow& row : batch) {
      rows.push_back(CellsOf(row.Cells, Columns));
      appended.push_back(rows.back()[ExtensionColumn]);
      if (row.BackColour) {
        colours[rows.back()[ExtensionColumn]] = *row.BackColour;
      }
    }
    ++batches;
  }

  // The row of an extension, or none.
  [[nodiscard]] const std::vector<std::wstring>* RowOf(std::wstring_view extension) const {
    for (const auto& row : rows) {
      if (row[ExtensionColumn] == extension) {
        return &row;
      }
    }
    return nullptr;
  }

  Rows rows;
  std::vector<std::wstring> appended;
  // Background colours by extension.
  std::map<std::wstring, COLORREF> colours;
  // How many requests the rows came in.
  std::size_t batches = 0;
  bool sorted = false;
  std::vector<std::wstring> progress;
  std::optional<std::size_t> result;
  // "clear", "append N", "append N and sort", "progress EXT", "result N".
  std::vector<std::wstring> requests;
};

// Stands in for the file list: keeps its rows and every switch of its drawing with the number
// of rows it held at that moment.
class ListRecorder final : public FileListView {
 public:
  static constexpr std::size_t Columns = ModifiedColumn + 1;

  void SetRedraw(bool on) override {
    drawing = on;
    switches.emplace_back(on, rows.size());
    requests.push_back(on ? L"draw" : L"hold");
  }
  void ClearRows() override {
    rows.clear();
    requests.push_back(L"clear");
  }
  void AppendRows(std::span<const std::wstring> batch) override {
    for (const std::wstring& row : batch) {
      rows.push_back(CellsOf(row, Columns));
    }
    // Rows handed over one batch after another, with nothing between, count as one handing: how
    // a listing splits its rows in time is its own.
    if (!requests.empty() && requests.back().starts_with(L"append ")) {
      appendedSinceRequest += batch.size();
      requests.back() = L"append " + std::to_wstring(appendedSinceRequest);
    } else {
      appendedSinceRequest = batch.size();
      requests.push_back(L"append " + std::to_wstring(appendedSinceRequest));
    }
  }

  Rows rows;
  bool drawing = true;
  std::vector<std::pair<bool, std::size_t>> switches;
  // Every request in order: "hold" and "draw" (the redraw switch), "clear", "append N".
  std::vector<std::wstring> requests;
  std::size_t appendedSinceRequest = 0;
};

}  // namespace tallyfold::testing
