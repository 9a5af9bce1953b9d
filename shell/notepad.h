#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tallyfold {

// "notepad" in double quotes, then one blank and the path as it is, when there is a path.
[[nodiscard]] std::wstring NotepadCommandLine(std::wstring_view path);

// The Notepads there may be, in the order they are tried, each by its full path: the system
// folder's, then the Store's, which Windows 10 and 11 reach through the user's app alias
// (%LOCALAPPDATA%\Microsoft\WindowsApps\notepad.exe) once Notepad was removed from the optional
// features. A place that cannot be told is left out.
[[nodiscard]] std::vector<std::wstring> NotepadPlaces();

// Starts the first of the Notepads that starts, on the path, without waiting for it, with the
// command line above; when none does, asks the shell to start them in the same order. Never a
// bare name: one would be searched for in this program's folder and the current folder first,
// where anybody may have put a notepad.exe. False when nothing was started.
bool OpenInNotepadFrom(std::span<const std::wstring> notepads, const std::wstring& path);

// OpenInNotepadFrom the Notepads there may be. Nothing is shown when none starts.
void OpenInNotepad(const std::wstring& path);

}  // namespace tallyfold
