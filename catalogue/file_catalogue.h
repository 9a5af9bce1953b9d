#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tallyfold {

// Files are appended only while the catalogue holds at most this many paths, so a full
// catalogue holds one more: 98,305.
inline constexpr std::size_t CatalogueCap = 98'304;

// Tells paths by their UpperExtension: equal extensions give equal marks; different ones
// mostly give different marks, but not always.
[[nodiscard]] std::uint32_t ExtensionMark(std::wstring_view upperExtension) noexcept;

// Catalogue entries First up to End (not included).
struct CatalogueRun {
  std::size_t First = 0;
  std::size_t End = 0;
};

// Full paths of the catalogued files in walk order; only ever appended to during a walk. The
// paths lie end to end in blocks of BlockUnits code units, none across two blocks: a walk
// appends up to 98,305 of them, and a heap block per path would cost the walk more than all its
// other work beside the enumeration, while one buffer that grows would be copied, and its
// memory touched afresh, at every growth. A cleared catalogue keeps its blocks for the next walk.
//
// Beside each path it keeps the ExtensionMark of its UpperExtension, and where each folder run
// begins: a listing of one extension reads the marks of 98,305 entries and the paths of only
// those that may be listed, instead of reading 12 MB of paths.
class FileCatalogue {
 public:
  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = std::wstring_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::wstring_view;

    Iterator() = default;
    Iterator(const FileCatalogue* catalogue, std::size_t index)
        : catalogue_(catalogue), index_(index) {}
    std::wstring_view operator*() const { return (*catalogue_)[index_]; }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++index_;
      return before;
    }
    bool operator==(const Iterator& other) const { return index_ == other.index_; }

   private:
    const FileCatalogue* catalogue_ = nullptr;
    std::size_t index_ = 0;
  };

  // Longer than any path the platform has (32,767 code units).
  static constexpr std::size_t BlockUnits = std::size_t{1} << 16;

  // A path longer than a block is refused as memory that cannot be had is (std::bad_alloc),
  // which ends a walk as a stop does. The second form takes the path's UpperExtension, which
  // the walk has already worked out.
  void push_back(std::wstring_view path);
  void push_back(std::wstring_view path, std::wstring_view upperExtension);
  void clear() {
    entries_.clear();
    runStarts_.clear();
  }
  [[nodiscard]] std::size_t size() const { return entries_.size(); }
  [[nodiscard]] bool empty() const { return entries_.empty(); }
  [[nodiscard]] std::wstring_view operator[](std::size_t index) const {
    const std::size_t end = entries_[index].End;
    const std::size_t previous = index == 0 ? 0 : entries_[index - 1].End;
    if (end == previous) {
      return {};
    }
    // A path that did not fit into the rest of its predecessor's block starts the next one.
    const std::size_t block = (end - 1) / BlockUnits;
    const std::size_t start = std::max(previous, block * BlockUnits);
    return {blocks_[block].get() + start % BlockUnits, end - start};
  }
  // The ExtensionMark of the path at `index`.
  [[nodiscard]] std::uint32_t MarkAt(std::size_t index) const { return entries_[index].Mark; }
  // Folder runs: the entries of a run share one folder part (the path up to its last
  // backslash), and neighbouring runs have different ones. The walk catalogues a folder's
  // files one after another, so each folder it read is one run.
  [[nodiscard]] std::size_t RunCount() const { return runStarts_.size(); }
  [[nodiscard]] CatalogueRun Run(std::size_t run) const {
    return {runStarts_[run], run + 1 < runStarts_.size() ? runStarts_[run + 1] : size()};
  }
  [[nodiscard]] std::wstring_view back() const { return (*this)[size() - 1]; }
  [[nodiscard]] Iterator begin() const { return Iterator(this, 0); }
  [[nodiscard]] Iterator end() const { return Iterator(this, size()); }

 private:
  struct Entry {
    // Where the path ends, counted over the blocks laid end to end.
    std::size_t End = 0;
    std::uint32_t Mark = 0;
  };

  // Where a path of this length goes: after the last one, or at the start of the next block.
  [[nodiscard]] std::size_t StartFor(std::size_t length) const;

  std::vector<std::unique_ptr<wchar_t[]>> blocks_;
  std::vector<Entry> entries_;
  std::vector<std::size_t> runStarts_;
  // The length of the last path's folder part.
  std::size_t lastFolder_ = 0;
};

}  // namespace tallyfold
