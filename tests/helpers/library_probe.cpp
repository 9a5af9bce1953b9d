// Loads one library by its bare name, as the platform does for a program, and says whether it
// loaded. Called as: library_probe restricted|open NAME; "restricted" first restricts the
// library search as the program does at its start.
#include <windows.h>

#include <string_view>

#include "shell/system_files.h"

namespace {

constexpr int Loaded = 0;
constexpr int NotLoaded = 3;
constexpr int BadArguments = 2;

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    return BadArguments;
  }
  if (std::wstring_view(argv[1]) == L"restricted") {
    tallyfold::RestrictLibrarySearch();
  }
  return ::LoadLibraryW(argv[2]) ? Loaded : NotLoaded;
}
