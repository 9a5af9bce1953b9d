#include "shell/workers.h"

#include <windows.h>

#include "catalogue/extension_table.h"
#include "catalogue/file_listing.h"
#include "common/list_view.h"
#include "shell/worker_views.h"

namespace tallyfold {
namespace {

// How often a listing that waits for a scan looks at its own stop request.
constexpr DWORD StopPollMilliseconds = 20;
// How often a stopped worker's stuck file system call is cancelled again: it may begin another
// call before it looks at its stop request.
constexpr DWORD CancelRepeatMilliseconds = 50;

DWORD WINAPI RunWorkerBody(void* parameter) {
  auto* worker = static_cast<Worker*>(parameter);
  worker->Body(worker->Stop);
  worker->Ended->store(true, std::memory_order_release);
  return 0;
}

bool HasEnded(const ScanEnd& scan) {
  if (!scan.Ended || scan.Ended->load(std::memory_order_acquire)) {
    return true;
  }
  return scan.Thread && ::WaitForSingleObject(scan.Thread.get(), 0) == WAIT_OBJECT_0;
}

}  // namespace

std::unique_ptr<Worker> StartWorker(std::function<void(const StopRequest&)> body) {
  auto worker = std::make_unique<Worker>();
  worker->Body = std::move(body);
  worker->Thread.reset(::CreateThread(nullptr, 0, RunWorkerBody, worker.get(), 0, nullptr));
  if (!worker->Thread) {
    return nullptr;
  }
  return worker;
}

std::unique_ptr<Worker> StartScan(ProgramState& state) {
  // Only a scan adds rows, and no other scan runs now: the list stays as it is until this one
  // starts.
  const bool listHadRows = RowCount(state.ExtensionList) > 0;
  return StartWorker([&state, root = state.RootFolder, listHadRows](const StopRequest& stop) {
    ScanView view(state, listHadRows);
    BuildExtensionTable(root, state.Catalogue, state.Tally, view, stop);
  });
}

ScanEnd RunningScanEnd(const Worker* scan, HandleDuplicator duplicate) {
  ScanEnd end;
  if (!IsWorkerRunning(scan)) {
    return end;
  }
  end.Ended = scan->Ended;
  HANDLE copy = nullptr;
  const HANDLE process = ::GetCurrentProcess();
  if (duplicate(process, scan->Thread.get(), process, &copy, SYNCHRONIZE, FALSE, 0)) {
    end.Thread.reset(copy);
  }
  return end;
}

bool AwaitScanEnd(const ScanEnd& scan, const StopRequest& stop) {
  while (!HasEnded(scan)) {
    if (stop.IsSet()) {
      return false;
    }
    // Without a handle of the thread, the end mark is looked at as often as the stop request.
    if (scan.Thread) {
      ::WaitForSingleObject(scan.Thread.get(), StopPollMilliseconds);
    } else {
      ::Sleep(StopPollMilliseconds);
    }
  }
  return !stop.IsSet();
}

std::unique_ptr<Worker> StartListing(ProgramState& state, HandleDuplicator duplicate) {
  auto scan = std::make_shared<ScanEnd>(RunningScanEnd(state.CurrentScan.get(), duplicate));
  return StartWorker([&state, extension = state.SelectedExtension, scan](const StopRequest& stop) {
    if (AwaitScanEnd(*scan, stop)) {
      ListingView view(state);
      ListExtensionFiles(extension, state.Catalogue, view, stop);
    }
  });
}

bool IsWorkerRunning(const Worker* worker) {
  return worker && worker->Thread && ::WaitForSingleObject(worker->Thread.get(), 0) == WAIT_TIMEOUT;
}

bool StopWorker(Worker* worker, const WindowService& serve) {
  if (!IsWorkerRunning(worker)) {
    return true;
  }
  worker->Stop.Set();
  const HANDLE thread = worker->Thread.get();
  for (;;) {
    // A worker sees its stop request only between calls; a listing of a dead network share or a
    // read from a disc spinning up may take a minute, or for ever. Windows returns such a call
    // at once as failed, which the worker absorbs as it absorbs any unreadable folder or file.
    ::CancelSynchronousIo(thread);
    // Everything that arrives is handled, not only the worker's requests: the window takes
    // input, paints and closes for as long as the worker takes.
    const DWORD woken = ::MsgWaitForMultipleObjectsEx(1, &thread, CancelRepeatMilliseconds,
                                                      QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (woken == WAIT_OBJECT_0) {
      return true;
    }
    if (!serve()) {
      return false;
    }
  }
}

}  // namespace tallyfold
