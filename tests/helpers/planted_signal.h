#pragma once

#include <windows.h>

// What a planted program or library does when something runs or loads it: it sets the event
// whose name the test put in this variable of the environment, which the program under test
// passes on to what it starts.
inline constexpr wchar_t PlantedEventVariable[] = L"TALLYFOLD_PLANTED_EVENT";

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
