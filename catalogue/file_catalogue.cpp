#include "catalogue/file_catalogue.h"

#include <new>

#include "catalogue/extension_tally.h"
#include "catalogue/listing_plan.h"
#include "common/upper_extension.h"

namespace tallyfold {

std::uint32_t ExtensionMark(std::wstring_view upperExtension) noexcept {
  return TallyHash(upperExtension);
}

void FileCatalogue::push_back(std::wstring_view path) {
  push_back(path, UpperExtension(path));
}

void FileCatalogue::push_back(std::wstring_view path, std::wstring_view upperExtension) {
  if (path.size() > BlockUnits) {
    throw std::bad_alloc();
  }
  const std::size_t start = StartFor(path.size());
  if (!path.empty()) {
    const std::size_t block = start / BlockUnits;
    if (block == blocks_.size()) {
      // Not filled with zeros: only what a path is copied into is ever read.
      blocks_.push_back(std::make_unique_for_overwrite<wchar_t[]>(BlockUnits));
    }
    std::copy(path.begin(), path.end(), blocks_[block].get() + start % BlockUnits);
  }
  const std::size_t folder = FolderPartLength(path);
  // Should the entry then fail to go in, the start it leaves behind begins an empty run, which
  // a listing passes over.
  if (empty() || folder != lastFolder_ ||
      !EqualFolderParts(path.substr(0, folder), back().substr(0, folder))) {
    runStarts_.push_back(size());
  }
  entries_.push_back(Entry{start + path.size(), ExtensionMark(upperExtension)});
  lastFolder_ = folder;
}

std::size_t FileCatalogue::StartFor(std::size_t length) const {
  const std::size_t start = empty() ? 0 : entries_.back().End;
  if (start % BlockUnits + length > BlockUnits) {
    return (start / BlockUnits + 1) * BlockUnits;
  }
  return start;
}

}  // namespace tallyfold
