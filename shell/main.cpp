#include <windows.h>

#include "shell/event_loop.h"
#include "shell/start_up.h"
#include "shell/system_files.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // Before anything can load a library by name: a library of that name beside the program or in
  // the current folder is not the system's.
  tallyfold::RestrictLibrarySearch();
  tallyfold::ProgramState* state = tallyfold::StartUp(::GetCommandLineW());
  if (!state) {
    return 1;
  }
  tallyfold::RunEventLoop(*state);
  // Workers may still run: the process ends here without tearing down what they use.
  ::DestroyWindow(state->MainWindow);
  ::ExitProcess(0);
}
