/*
 * Runs the main thread's loop: window messages are dispatched with dialog-style Tab handling, and
 * the events the window procedure queues in state.Events are run afterwards, outside it.
 * RunEventLoop alternates between draining that queue and waiting for one message. ServeWindow
 * lets a handler that waits for a worker keep the window answering without running any queued
 * event. A queued Close ends both loops, even when other events are queued ahead of it.
 */
#include "shell/event_loop.h"

#include <algorithm>

#include "shell/handlers.h"
#include "shell/window_events.h"

namespace tallyfold {

bool CloseRequested(const ProgramState& state) {
  return std::any_of(state.Events.begin(), state.Events.end(),
                     [](const Event& event) { return event.kind == Event::Kind::Close; });
}

bool RunQueuedEvents(ProgramState& state) {
  while (!state.Events.empty()) {
    // Checked on every turn, since a handler that served the window may have queued a close behind
    // the events still waiting.
    if (CloseRequested(state)) {
      return false;
    }
    const Event event = state.Events.front();
    state.Events.pop_front();
    switch (event.kind) {
      case Event::Kind::Close:
        return false;
      case Event::Kind::ExtensionSelection:
        OnExtensionSelection(state);
        break;
      case Event::Kind::FileDoubleClick:
        OnFileDoubleClick(state);
        break;
      case Event::Kind::FolderBoxClosed:
        OnFolderBoxClosed(state);
        break;
      case Event::Kind::Other:
        break;
    }
  }
  return true;
}

void DispatchWithTabs(ProgramState& state, MSG& message) {
  if (!::IsDialogMessageW(state.MainWindow, &message)) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

bool ServeWindow(ProgramState& state) {
  MSG message;
  while (!CloseRequested(state) && ::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    // The loop would end on this message; the wait ends the same way.
    if (message.message == WM_QUIT) {
      QueueEvent(state, Event{Event::Kind::Close, 0, WM_QUIT});
      break;
    }
    DispatchWithTabs(state, message);
  }
  return !CloseRequested(state);
}

void RunEventLoop(ProgramState& state) {
  MSG message;
  while (RunQueuedEvents(state) && ::GetMessageW(&message, nullptr, 0, 0) > 0) {
    DispatchWithTabs(state, message);
  }
}

}  // namespace tallyfold
