#include "common/typed_path.h"

#include <windows.h>

namespace tallyfold {
namespace {

bool IsSeparator(wchar_t c) {
  return c == L'\\' || c == L'/';
}

bool IsAsciiLetter(wchar_t c) {
  return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

// C:\... and \\server\share...; \\?\ and \\.\ already say exactly what they mean.
bool IsFullTypedPath(std::wstring_view path) {
  if (path.size() >= 3 && IsAsciiLetter(path[0]) && path[1] == L':' && IsSeparator(path[2])) {
    return true;
  }
  return path.size() >= 3 && IsSeparator(path[0]) && IsSeparator(path[1]) && path[2] != L'?' &&
         path[2] != L'.' && !IsSeparator(path[2]);
}

}  // namespace

std::wstring ResolveTypedPath(std::wstring_view path) {
  std::wstring typed(path);
  if (!IsFullTypedPath(path) || typed.find(L'\0') != std::wstring::npos) {
    return typed;
  }
  // A full path does not depend on the current folder: the platform only applies its rules.
  std::wstring resolved(typed.size() + 1, L'\0');
  for (;;) {
    const DWORD length = ::GetFullPathNameW(typed.c_str(), static_cast<DWORD>(resolved.size()),
                                            resolved.data(), nullptr);
    if (length == 0) {
      return typed;
    }
    if (length < resolved.size()) {
      resolved.resize(length);
      return resolved;
    }
    resolved.resize(length);
  }
}

}  // namespace tallyfold
