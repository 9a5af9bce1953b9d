// Stands in for a library that somebody placed where a program may look for libraries: it only
// says that it was loaded.
#include "tests/helpers/planted_signal.h"

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    SignalPlanted();
  }
  return TRUE;
}
