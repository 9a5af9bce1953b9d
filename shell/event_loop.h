#pragma once

#include <windows.h>

#include "shell/program_state.h"

namespace tallyfold {

// Runs the handlers of the queued events in order; false once the close request was taken. A
// close ends the loop before any event still queued ahead of it.
[[nodiscard]] bool RunQueuedEvents(ProgramState& state);

// Whether the close request has come and waits to end the loop.
[[nodiscard]] bool CloseRequested(const ProgramState& state);

// Hands every message that has arrived to the window, as the loop does, while a handler waits
// for a worker; the events they raise wait in the queue. False once the close request has come.
[[nodiscard]] bool ServeWindow(ProgramState& state);

// Hands one message to the window, with Tab and Shift+Tab moving between the controls.
void DispatchWithTabs(ProgramState& state, MSG& message);

// Runs until the user closes the window.
void RunEventLoop(ProgramState& state);

}  // namespace tallyfold
