#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace tallyfold {

inline constexpr int DriveLetters = 26;

// The drive box: a drop-down list of the drives there were at start-up, in letter order, each
// with the shell's display name and small icon once they have arrived (see AskDriveNames) and its
// root until then. It keeps a path text of its own, the root of the drive it shows. It is made
// empty; ListDrives fills it.
[[nodiscard]] HWND CreateFolderBox(HWND parent, int id);

// Fills the box with the drives there are now, each showing its root, and gives their mask
// (bit 0 for A:). Nothing here asks a drive anything.
DWORD ListDrives(HWND box);

// "E:\" for E.
[[nodiscard]] std::wstring DriveRoot(wchar_t letter);

// The box's item of a drive letter, or -1.
[[nodiscard]] int ItemOfDrive(HWND box, wchar_t letter);

// Shows the drive of the root folder's first character and gives the box's path text for it:
// "E:\" for E:\data, empty when the first character is no letter.
[[nodiscard]] std::wstring ShowRootDrive(HWND box, std::wstring_view rootFolder);

// The drive root of the box's item, as its path text becomes when the user ends a choice on it.
[[nodiscard]] std::wstring DriveRootOfItem(HWND box, int item);

// The root a walk started from the box covers: C:\ or D:\ exactly as the box says, else C:\.
[[nodiscard]] std::wstring AcceptFolderText(std::wstring_view text);

}  // namespace tallyfold
