#pragma once

#include <string>
#include <string_view>

namespace tallyfold {

// The full path of a file in the system folder (GetSystemDirectoryW), such as
// C:\Windows\System32\notepad.exe. Programs and libraries the program uses are named so, never by
// a bare name: a bare name is searched for in the program's own folder and the current folder
// first, where anybody may have put a file of that name. Empty text when the system folder cannot
// be told; the caller then starts or loads nothing.
[[nodiscard]] std::wstring SystemFilePath(std::wstring_view name);

// Libraries that the program or the platform loads later by name come from the system folder
// only, never from the program's folder or the current folder. Called first thing at start-up,
// before anything can load a library. False when the platform cannot restrict the search (a
// Windows 7 without the update that brought SetDefaultDllDirectories); the current folder is
// dropped from the search all the same.
bool RestrictLibrarySearch();

}  // namespace tallyfold
