#pragma once

#include <windows.h>

#include <array>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tallyfold::testing {

// Drive S: of the test prefix: a file system on the Linux side (tools/stall-fs, mounted by the
// test run) whose calls of one kind stop answering while a test holds them, as a dead network
// share or a disc spinning up does. Its folders, in the order a walk of S:\ enters them:
// S:\list (entry.lst and other.txt), S:\probe (one BIN file), S:\walk (two TXT files) and
// S:\zzz-after (one TXT file).
class StalledDrive {
 public:
  enum class Call {
    Root,     // opening S:\ for listing, as the shell's look-up of the drive's name does
    Listing,  // listing the folder S:\walk
    Read,     // reading S:\probe\sample.bin
    Lookup,   // looking up S:\list\entry.lst by name
  };

  StalledDrive();
  // Releases every call still held.
  ~StalledDrive();
  StalledDrive(const StalledDrive&) = delete;
  StalledDrive& operator=(const StalledDrive&) = delete;

  // Whether the file system is there to be stalled.
  [[nodiscard]] bool Mounted() const;

  // Holds every call of this kind from now on, until Release, or until the hang bound has passed:
  // a test that never releases must not hang the run.
  void Hold(Call call);
  void Release(Call call);
  // Whether a call of this kind has begun and is being held now.
  [[nodiscard]] bool IsHeld(Call call) const;
  // Waits until a call of this kind is being held; false when none came within the bound.
  [[nodiscard]] bool AwaitHeld(Call call) const;
  // Whether the hang bound released a call that the test did not.
  [[nodiscard]] bool ReleasedByBound() const;
  // The folders listed since the last ForgetListedFolders, in order, as "/" and "/walk".
  [[nodiscard]] std::vector<std::wstring> ListedFolders() const;
  void ForgetListedFolders() const;

 private:
  [[nodiscard]] std::wstring ControlFile(const wchar_t* prefix, Call call) const;
  void Watch();

  std::wstring control_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::array<bool, 4> holding_{};
  bool ending_ = false;
  bool releasedByBound_ = false;
  std::thread watcher_;
};

}  // namespace tallyfold::testing
