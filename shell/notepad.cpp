/*
 * Starts Notepad on a file, always by a full path. NotepadPlaces gives the system folder's copy
 * and the per-user app alias. OpenInNotepadFrom tries CreateProcessW on each place, then
 * ShellExecuteExW on each, and never waits for the started process.
 */
#include "shell/notepad.h"

#include <windows.h>
#include <knownfolders.h>
#include <shellapi.h>
#include <shlobj.h>

#include "common/handles.h"
#include "shell/system_files.h"

namespace tallyfold {
namespace {

constexpr wchar_t StoreNotepadAlias[] = L"\\Microsoft\\WindowsApps\\notepad.exe";

// Memory the shell hands over, freed with the shell's allocator.
struct ShellText {
  PWSTR text = nullptr;
  ShellText() = default;
  ~ShellText() { ::CoTaskMemFree(text); }
  ShellText(const ShellText&) = delete;
  ShellText& operator=(const ShellText&) = delete;
};

std::wstring StoreNotepad() {
  ShellText folder;
  // A null pointer after success is refused as well; the destructor frees the text on each return.
  if (FAILED(::SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &folder.text)) ||
      folder.text == nullptr) {
    return {};
  }
  return std::wstring(folder.text) + StoreNotepadAlias;
}

bool StartNotepad(const std::wstring& notepad, const std::wstring& path) {
  // Only the image named by notepad is run; the quoted first token is just what the child sees as
  // its own name. C:\a b.txt gives "notepad" C:\a b.txt, with the path unquoted.
  std::wstring commandLine = NotepadCommandLine(path);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION started{};
  // bInheritHandles is FALSE, so the child gets none of this process's handles.
  if (!::CreateProcessW(notepad.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                        NORMAL_PRIORITY_CLASS, nullptr, nullptr, &startup, &started)) {
    return false;
  }
  KernelHandle process{started.hProcess};
  KernelHandle thread{started.hThread};
  return true;
}

bool AskShellForNotepad(const std::wstring& notepad, const std::wstring& path) {
  SHELLEXECUTEINFOW execute{};
  execute.cbSize = sizeof execute;
  // NOSYNC makes the call finish before it returns, NO_UI suppresses error dialogs, and
  // NOCLOSEPROCESS returns the process handle, which is handed to KernelHandle.
  execute.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC | SEE_MASK_NOCLOSEPROCESS;
  execute.lpFile = notepad.c_str();
  execute.lpParameters = path.c_str();
  execute.nShow = SW_SHOWNORMAL;
  if (!::ShellExecuteExW(&execute)) {
    return false;
  }
  KernelHandle process{execute.hProcess};
  return true;
}

}  // namespace

std::wstring NotepadCommandLine(std::wstring_view path) {
  std::wstring commandLine = L"\"notepad\"";
  if (!path.empty()) {
    commandLine += L' ';
    commandLine += path;
  }
  return commandLine;
}

std::vector<std::wstring> NotepadPlaces() {
  std::vector<std::wstring> places;
  // An empty result from a failed look-up is dropped, so the list holds zero, one or two paths.
  for (std::wstring place : {SystemFilePath(L"notepad.exe"), StoreNotepad()}) {
    if (!place.empty()) {
      places.push_back(std::move(place));
    }
  }
  return places;
}

bool OpenInNotepadFrom(std::span<const std::wstring> notepads, const std::wstring& path) {
  for (const std::wstring& notepad : notepads) {
    if (StartNotepad(notepad, path)) {
      return true;
    }
  }
  // Reached only when CreateProcessW failed for every place.
  for (const std::wstring& notepad : notepads) {
    if (AskShellForNotepad(notepad, path)) {
      return true;
    }
  }
  return false;
}

void OpenInNotepad(const std::wstring& path) {
  (void)OpenInNotepadFrom(NotepadPlaces(), path);
}

}  // namespace tallyfold
