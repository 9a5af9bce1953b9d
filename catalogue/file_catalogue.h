#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace tallyfold {

// Files are appended only while the catalogue holds at most this many paths, so a full
// catalogue holds one more: 98,305.
inline constexpr std::size_t CatalogueCap = 98'304;

// Full paths of the catalogued files in walk order; only ever appended to during a walk. The
// paths lie end to end in blocks of BlockUnits code units, none across two blocks: a walk
// appends up to 98,305 of them, and a heap block per path would cost the walk more than all its
// other work beside the enumeration, while one buffer that grows would be copied, and its
// memory touched afresh, at every growth. A cleared catalogue keeps its blocks for the next walk.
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
  // which ends a walk as a stop does.
  void push_back(std::wstring_view path) {
    if (path.size() > BlockUnits) {
      throw std::bad_alloc();
    }
    std::size_t start = ends_.empty() ? 0 : ends_.back();
    if (start % BlockUnits + path.size() > BlockUnits) {
      start = (start / BlockUnits + 1) * BlockUnits;
    }
    if (!path.empty()) {
      const std::size_t block = start / BlockUnits;
      if (block == blocks_.size()) {
        // Not filled with zeros: only what a path is copied into is ever read.
        blocks_.push_back(std::make_unique_for_overwrite<wchar_t[]>(BlockUnits));
      }
      std::copy(path.begin(), path.end(), blocks_[block].get() + start % BlockUnits);
    }
    ends_.push_back(start + path.size());
  }
  void clear() { ends_.clear(); }
  [[nodiscard]] std::size_t size() const { return ends_.size(); }
  [[nodiscard]] bool empty() const { return ends_.empty(); }
  [[nodiscard]] std::wstring_view operator[](std::size_t index) const {
    const std::size_t end = ends_[index];
    const std::size_t previous = index == 0 ? 0 : ends_[index - 1];
    if (end == previous) {
      return {};
    }
    // A path that did not fit into the rest of its predecessor's block starts the next one.
    const std::size_t block = (end - 1) / BlockUnits;
    const std::size_t start = std::max(previous, block * BlockUnits);
    return {blocks_[block].get() + start % BlockUnits, end - start};
  }
  [[nodiscard]] std::wstring_view back() const { return (*this)[size() - 1]; }
  [[nodiscard]] Iterator begin() const { return Iterator(this, 0); }
  [[nodiscard]] Iterator end() const { return Iterator(this, size()); }

 private:
  std::vector<std::unique_ptr<wchar_t[]>> blocks_;
  // Where each path ends, counted over the blocks laid end to end.
  std::vector<std::size_t> ends_;
};

}  // namespace tallyfold
