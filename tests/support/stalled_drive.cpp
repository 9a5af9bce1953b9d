/*
 * Works a test file system through files in a control folder, from a Windows path built out of the
 * TALLYFOLD_BUILD variable. Hold writes a hold- file for a kind of call and sets a matching flag
 * under the mutex. Release clears the flag and deletes the file, and IsHeld and AwaitHeld look for
 * a held- file. A watcher thread, started with the object, wakes on every change. If a call is
 * still held once the hang bound passes with no change, it deletes every hold file and records
 * that the bound did so. The destructor stops the watcher and then deletes all four hold files.
 */
#include "tests/support/stalled_drive.h"

#include <algorithm>
#include <chrono>

#include "common/handles.h"
#include "tests/support/temp_tree.h"

namespace tallyfold::testing {
namespace {

// Longer than any wait a working program makes, shorter than the file system's own bound.
constexpr std::chrono::seconds HangBound{20};
constexpr DWORD HeldPollMs = 10;
constexpr DWORD AwaitHeldMs = 30'000;

const wchar_t* CallName(StalledDrive::Call call) {
  switch (call) {
    case StalledDrive::Call::Root:
      return L"root";
    case StalledDrive::Call::Listing:
      return L"listing";
    case StalledDrive::Call::Read:
      return L"read";
    case StalledDrive::Call::Lookup:
      return L"lookup";
  }
  // This line is reached only for a value outside the four kinds, and it gives a control file name
  // made of the prefix alone.
  return L"";
}

// The control folder beside the mount, in its drive Z: form.
std::wstring ControlFolder() {
  wchar_t build[MAX_PATH];
  // A length of 0 means the variable is unset or empty, and MAX_PATH or more means it did not fit.
  // Either way the folder is empty, and Mounted then reports false.
  const DWORD length = ::GetEnvironmentVariableW(L"TALLYFOLD_BUILD", build, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) {
    return {};
  }
  // Example: a build folder /home/b becomes Z:\home\b\stall-fs\control.
  std::wstring folder = L"Z:" + std::wstring(build, length) + L"/stall-fs/control";
  for (wchar_t& c : folder) {
    c = c == L'/' ? L'\\' : c;
  }
  return folder;
}

bool Exists(const std::wstring& path) {
  return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

StalledDrive::StalledDrive() : control_(ControlFolder()), watcher_([this] { Watch(); }) {}

StalledDrive::~StalledDrive() {
  {
    const std::lock_guard lock(mutex_);
    // The flag is set under the lock, so the watcher cannot miss it between testing ending_ and
    // starting to wait.
    ending_ = true;
  }
  changed_.notify_all();
  // The watcher is joined before the hold files are deleted, so it cannot be deleting them at the
  // same time.
  watcher_.join();
  for (const Call call : {Call::Root, Call::Listing, Call::Read, Call::Lookup}) {
    ::DeleteFileW(ControlFile(L"hold-", call).c_str());
  }
}

bool StalledDrive::Mounted() const {
  return !control_.empty() && Exists(control_) && Exists(L"S:\\walk\\one.txt");
}

std::wstring StalledDrive::ControlFile(const wchar_t* prefix, Call call) const {
  return control_ + L"\\" + prefix + CallName(call);
}

void StalledDrive::Hold(Call call) {
  TempTree::WriteFile(ControlFile(L"hold-", call), "");
  {
    const std::lock_guard lock(mutex_);
    holding_[static_cast<std::size_t>(call)] = true;
  }
  changed_.notify_all();
}

void StalledDrive::Release(Call call) {
  {
    const std::lock_guard lock(mutex_);
    holding_[static_cast<std::size_t>(call)] = false;
  }
  ::DeleteFileW(ControlFile(L"hold-", call).c_str());
  // Any change wakes the watcher, which then starts its full hang bound again.
  changed_.notify_all();
}

bool StalledDrive::IsHeld(Call call) const {
  return Exists(ControlFile(L"held-", call));
}

bool StalledDrive::AwaitHeld(Call call) const {
  const ULONGLONG end = ::GetTickCount64() + AwaitHeldMs;
  while (!IsHeld(call)) {
    if (::GetTickCount64() > end) {
      return false;
    }
    ::Sleep(HeldPollMs);
  }
  return true;
}

bool StalledDrive::ReleasedByBound() const {
  const std::lock_guard lock(mutex_);
  return releasedByBound_;
}

std::vector<std::wstring> StalledDrive::ListedFolders() const {
  const FileHandle file{::CreateFileW((control_ + L"\\listed").c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)};
  std::vector<std::wstring> folders;
  if (!file) {
    return folders;
  }
  // Each byte of the file becomes one wide character, with no decoding. Each line that ends in a
  // newline is one folder, and a last line without one is dropped. Example: "a\nb\nc" gives a and
  // b.
  std::string text(::GetFileSize(file.get(), nullptr), '\0');
  DWORD read = 0;
  ::ReadFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &read, nullptr);
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
       start = end + 1) {
    folders.emplace_back(text.begin() + static_cast<std::ptrdiff_t>(start),
                         text.begin() + static_cast<std::ptrdiff_t>(end));
  }
  return folders;
}

void StalledDrive::ForgetListedFolders() const {
  ::DeleteFileW((control_ + L"\\listed").c_str());
}

// Releases whatever is still held once the hang bound has passed since the last change.
void StalledDrive::Watch() {
  std::unique_lock lock(mutex_);
  while (!ending_) {
    // While nothing is held, the watcher waits without a bound, until Hold, Release or the
    // destructor wakes it.
    const bool holding = std::find(holding_.begin(), holding_.end(), true) != holding_.end();
    if (!holding) {
      changed_.wait(lock);
      continue;
    }
    // A wake-up before the bound restarts the whole wait, so only twenty seconds with no change
    // release anything. Example: a Hold at 0 s and another at 15 s are both released at 35 s.
    if (changed_.wait_for(lock, HangBound) == std::cv_status::timeout) {
      for (std::size_t at = 0; at < holding_.size(); ++at) {
        if (holding_[at]) {
          holding_[at] = false;
          releasedByBound_ = true;
          ::DeleteFileW(ControlFile(L"hold-", static_cast<Call>(at)).c_str());
        }
      }
    }
  }
}

}  // namespace tallyfold::testing
