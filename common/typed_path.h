#pragma once

#include <string>
#include <string_view>

namespace tallyfold {

// A full path that a user typed (a drive path such as C:\data\sub. or a share path), as the
// platform's path rules read it everywhere else: slashes become backslashes, "." and ".." are
// resolved, and names lose the trailing full stops and blanks the rules drop, so that
// C:\data\sub. names the folder sub, as it does in Explorer and at the command prompt. Other
// paths (relative ones, a bare "C:", literal \\?\ and device paths) come back unchanged, and
// so does a path the platform cannot resolve.
[[nodiscard]] std::wstring ResolveTypedPath(std::wstring_view path);

}  // namespace tallyfold
