// Stands in for a program that somebody placed beside Tallyfold under a system program's name
// (notepad.exe): it only says that it ran.
#include "tests/helpers/planted_signal.h"

int wmain() {
  SignalPlanted();
  return 0;
}
