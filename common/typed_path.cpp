#include "common/typed_path.h"

#include <windows.h>

#include "common/literal_path.h"

namespace tallyfold {

std::wstring ResolveTypedPath(std::wstring_view path) {
  std::wstring typed(path);
  if (!IsFullRootedPath(path) || typed.find(L'\0') != std::wstring::npos) {
    return typed;
  }
  // A full path does not depend on the current folder: the platform only applies its rules,
  // and the length it asks for holds.
  const DWORD needed = ::GetFullPathNameW(typed.c_str(), 0, nullptr, nullptr);
  if (needed == 0) {
    return typed;
  }
  std::wstring resolved(needed, L'\0');
  const DWORD length = ::GetFullPathNameW(typed.c_str(), needed, resolved.data(), nullptr);
  if (length == 0 || length >= needed) {
    return typed;
  }
  resolved.resize(length);
  return resolved;
}

}  // namespace tallyfold
