#include "catalogue/listing_plan.h"

#include <cstdint>
#include <cstring>

#include "common/file_size.h"

namespace tallyfold {
namespace {

// Characters that make a name a pattern for the look-up (the last three are the platform's
// DOS wildcards), or that the look-up reads as a separator or a stream name.
constexpr std::wstring_view NonLiteralNameCharacters = L"*?<>\"/:";

// Code units compared at once by IsInFolder.
constexpr std::size_t ChunkUnits = sizeof(std::uint64_t) / sizeof(wchar_t);

std::uint64_t ChunkAt(const wchar_t* units) noexcept {
  std::uint64_t chunk;
  std::memcpy(&chunk, units, sizeof chunk);
  return chunk;
}

}  // namespace

// Compared from their ends: paths of neighbouring folders differ near the end of their folder
// parts. The platform's own comparison goes one code unit at a time, and every catalogued path's
// folder part is compared.
bool EqualFolderParts(std::wstring_view a, std::wstring_view b) noexcept {
  if (a.size() != b.size()) {
    return false;
  }
  std::size_t length = a.size();
  for (; length >= ChunkUnits; length -= ChunkUnits) {
    if (ChunkAt(a.data() + length - ChunkUnits) != ChunkAt(b.data() + length - ChunkUnits)) {
      return false;
    }
  }
  return a.substr(0, length) == b.substr(0, length);
}

std::size_t FolderPartLength(std::wstring_view path) noexcept {
  const std::size_t slash = path.rfind(L'\\');
  return slash == std::wstring_view::npos ? 0 : slash + 1;
}

bool IsInFolder(std::wstring_view path, std::wstring_view folder) noexcept {
  return FolderPartLength(path) == folder.size() &&
         EqualFolderParts(path.substr(0, folder.size()), folder);
}

bool IsAnswerableFromFolder(std::wstring_view path) noexcept {
  const std::size_t folder = FolderPartLength(path);
  if (folder == 0 || !IsPlainSizeLookup(path) || path.starts_with(L"\\\\") ||
      path.starts_with(L"..")) {
    return false;
  }
  const std::wstring_view name = path.substr(folder);
  return !name.empty() && name.back() != L'.' && name.back() != L' ' &&
         name.find_first_of(NonLiteralNameCharacters) == std::wstring_view::npos;
}

bool IsWorthReadingFolder(std::size_t catalogued, std::size_t listed) noexcept {
  return listed * LookUpMicroseconds >
         FolderStartMicroseconds + catalogued * FolderEntryMicroseconds;
}

std::size_t FolderEntryBudget(std::size_t catalogued) noexcept {
  return catalogued * FolderEntriesPerFile + FolderEntryMargin;
}

}  // namespace tallyfold
