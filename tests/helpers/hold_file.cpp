// Holds the files named on its command line open with no sharing, as another program that
// keeps a file to itself does. Called as: hold_file EVENTS FILE...; once every file is open it
// sets the event named EVENTS-held, so that the caller knows the files are held without trying
// an exclusive open of its own (which would race this one), then holds them until the event
// EVENTS-release is set or a minute has passed.
#include <windows.h>

#include <string>
#include <vector>

#include "common/handles.h"

namespace {

constexpr DWORD LongestHoldMs = 60'000;
constexpr int FirstFileArgument = 2;
constexpr int NotHeld = 1;
constexpr int NoEvents = 2;

tallyfold::KernelHandle OpenNamedEvent(const std::wstring& name) {
  return tallyfold::KernelHandle{
      ::OpenEventW(EVENT_MODIFY_STATE | SYNCHRONIZE, FALSE, name.c_str())};
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < FirstFileArgument) {
    return NoEvents;
  }
  const std::wstring events = argv[1];
  const tallyfold::KernelHandle held = OpenNamedEvent(events + L"-held");
  const tallyfold::KernelHandle release = OpenNamedEvent(events + L"-release");
  if (!held || !release) {
    return NoEvents;
  }
  std::vector<tallyfold::FileHandle> files;
  for (int argument = FirstFileArgument; argument < argc; ++argument) {
    files.emplace_back(::CreateFileW(argv[argument], GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!files.back()) {
      return NotHeld;
    }
  }
  ::SetEvent(held.get());
  ::WaitForSingleObject(release.get(), LongestHoldMs);
  return 0;
}
