// Stands in for a program that somebody placed beside Tallyfold under a system program's name
// (notepad.exe), or for a Notepad the test puts where Tallyfold looks for one: it only says that
// it ran and, where the test asks, from where and with what command line.
#include "tests/helpers/planted_signal.h"

int wmain() {
  NoteWhereAndHowPlantedRan();
  SignalPlanted();
  return 0;
}
