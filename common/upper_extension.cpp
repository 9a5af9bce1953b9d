#include "common/upper_extension.h"

#include <windows.h>

#include <algorithm>

namespace tallyfold {
namespace {

bool EndsTheScan(wchar_t c) {
  return c == L'.' || c == L'/' || c == L'\\' || c == L' ';
}
bool IsSlash(wchar_t c) {
  return c == L'/' || c == L'\\';
}

// The extension as the path spells it, before upper-casing.
std::wstring_view ExtensionPart(std::wstring_view path) {
  // The first code unit is never looked at, so a lone ".x" has no extension.
  std::size_t stop = path.size();
  for (std::size_t at = path.size(); at-- > 1;) {
    if (EndsTheScan(path[at])) {
      stop = at;
      break;
    }
  }
  if (stop == path.size() || path[stop] != L'.' || IsSlash(path[stop - 1])) {
    return {};
  }
  const std::wstring_view extension = path.substr(stop + 1);
  return extension.substr(0, extension.find(L'"'));
}

constexpr wchar_t FirstNonAscii = 0x80;

// The platform's upper case of a code unit below FirstNonAscii, which CharUpperBuffW gives in
// every language, Turkish included.
wchar_t AsciiUpper(wchar_t c) {
  return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

}  // namespace

std::wstring UpperExtension(std::wstring_view path) {
  std::wstring upper(ExtensionPart(path));
  // The walk asks this of every file, and nearly every extension is plain ASCII: the platform
  // is asked only for the others.
  if (std::ranges::all_of(upper, [](wchar_t c) { return c < FirstNonAscii; })) {
    std::ranges::transform(upper, upper.begin(), AsciiUpper);
  } else {
    ::CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size()));
  }
  return upper;
}

bool HasUpperExtension(std::wstring_view path, std::wstring_view upper) {
  const std::wstring_view extension = ExtensionPart(path);
  // Upper-casing keeps the number of code units.
  if (extension.size() != upper.size()) {
    return false;
  }
  for (std::size_t at = 0; at < extension.size(); ++at) {
    if (extension[at] >= FirstNonAscii) {
      return UpperExtension(path) == upper;
    }
    if (AsciiUpper(extension[at]) != upper[at]) {
      return false;
    }
  }
  return true;
}

}  // namespace tallyfold
