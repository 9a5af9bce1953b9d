#include "shell/notepad.h"

#include <windows.h>
#include <shellapi.h>

#include "common/handles.h"
#include "shell/system_files.h"

namespace tallyfold {
namespace {

// Notepad is the system folder's: a bare "notepad" would be searched for in this program's folder
// and the current folder first, so a notepad.exe placed there would run in its place.
bool StartNotepad(const std::wstring& notepad, const std::wstring& path) {
  std::wstring commandLine = NotepadCommandLine(path);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION started{};
  if (!::CreateProcessW(notepad.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                        NORMAL_PRIORITY_CLASS, nullptr, nullptr, &startup, &started)) {
    return false;
  }
  KernelHandle process{started.hProcess};
  KernelHandle thread{started.hThread};
  return true;
}

void AskShellForNotepad(const std::wstring& notepad, const std::wstring& path) {
  SHELLEXECUTEINFOW execute{};
  execute.cbSize = sizeof execute;
  execute.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC | SEE_MASK_NOCLOSEPROCESS;
  execute.lpFile = notepad.c_str();
  execute.lpParameters = path.c_str();
  execute.nShow = SW_SHOWNORMAL;
  if (::ShellExecuteExW(&execute)) {
    KernelHandle process{execute.hProcess};
  }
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

void OpenInNotepad(const std::wstring& path) {
  const std::wstring notepad = SystemFilePath(L"notepad.exe");
  if (notepad.empty()) {
    return;
  }
  if (!StartNotepad(notepad, path)) {
    AskShellForNotepad(notepad, path);
  }
}

}  // namespace tallyfold
