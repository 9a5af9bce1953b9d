#include "shell/system_files.h"

#include <windows.h>

namespace tallyfold {

std::wstring SystemFilePath(std::wstring_view name) {
  wchar_t folder[MAX_PATH];
  const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) {
    return {};
  }
  std::wstring path(folder, length);
  if (path.back() != L'\\') {
    path += L'\\';
  }
  path += name;
  return path;
}

bool RestrictLibrarySearch() {
  // Without the current folder in the search, even where the call below is missing.
  ::SetDllDirectoryW(L"");
  // Looked up rather than imported, so that the program still starts on a Windows 7 that lacks
  // the call.
  using SetDefaultDllDirectoriesCall = BOOL(WINAPI*)(DWORD);
  const HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
  const auto setDefault = reinterpret_cast<SetDefaultDllDirectoriesCall>(
      reinterpret_cast<void*>(::GetProcAddress(kernel, "SetDefaultDllDirectories")));
  return setDefault != nullptr && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

}  // namespace tallyfold
