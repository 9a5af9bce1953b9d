#pragma once

#include <windows.h>

namespace tallyfold {

// A cloud drive's file whose content is not on the disk: opening it (RecallOnOpen), or reading
// it (RecallOnDataAccess, as OneDrive's online-only files are), makes the system download it
// whole. Older platform headers do not name these two bits.
inline constexpr DWORD RecallOnOpenAttribute = 0x00040000;
inline constexpr DWORD RecallOnDataAccessAttribute = 0x00400000;
inline constexpr DWORD CloudOnlyAttributes =
    RecallOnOpenAttribute | RecallOnDataAccessAttribute | FILE_ATTRIBUTE_OFFLINE;

// True for a file with these attributes (a directory entry's) that only a download could read.
// Its directory entry can be read as any other; the file is never opened.
[[nodiscard]] constexpr bool IsCloudOnly(DWORD attributes) noexcept {
  return (attributes & CloudOnlyAttributes) != 0;
}

}  // namespace tallyfold
