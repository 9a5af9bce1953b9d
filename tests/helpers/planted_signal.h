#pragma once

#include <windows.h>

// What a planted program or library does when something runs or loads it: it sets the event
// whose name the test put in this variable of the environment, which the program under test
// passes on to what it starts.
inline constexpr wchar_t PlantedEventVariable[] = L"TALLYFOLD_PLANTED_EVENT";

// A file to which a planted program adds two lines, its own full path and its command line,
// when the test names one in this variable of the environment (UTF-16, each line ending in a
// line feed).
inline constexpr wchar_t PlantedLogVariable[] = L"TALLYFOLD_PLANTED_LOG";

inline void NoteWhereAndHowPlantedRan() {
  wchar_t log[MAX_PATH];
  const DWORD length = ::GetEnvironmentVariableW(PlantedLogVariable, log, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) {
    return;
  }
  wchar_t image[MAX_PATH];
  const DWORD imageLength = ::GetModuleFileNameW(nullptr, image, MAX_PATH);
  const HANDLE file = ::CreateFileW(log, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return;
  }
  const auto write = [file](const wchar_t* text, DWORD units) {
    DWORD written = 0;
    ::WriteFile(file, text, units * sizeof(wchar_t), &written, nullptr);
    ::WriteFile(file, L"\n", sizeof(wchar_t), &written, nullptr);
  };
  const wchar_t* commandLine = ::GetCommandLineW();
  write(image, imageLength);
  write(commandLine, static_cast<DWORD>(::lstrlenW(commandLine)));
  ::CloseHandle(file);
}

inline void SignalPlanted() {
  wchar_t name[MAX_PATH];
  const DWORD length = ::GetEnvironmentVariableW(PlantedEventVariable, name, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) {
    return;
  }
  if (HANDLE event = ::OpenEventW(EVENT_MODIFY_STATE, FALSE, name)) {
    ::SetEvent(event);
    ::CloseHandle(event);
  }
}
