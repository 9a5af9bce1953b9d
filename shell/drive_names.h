#pragma once

#include <windows.h>

#include <array>
#include <atomic>
#include <memory>
#include <string>

#include "shell/folder_box.h"

namespace tallyfold {

// Tells the main window that the shell's name and icon of the drive whose letter is the
// parameter have arrived. Any program can post it: it carries no data, only the letter.
inline constexpr UINT DriveNameMessage = WM_APP + 2;

// The shell's answer for one drive: its display name and the index of its small icon in the
// system image list. Written once by the thread that asked, then marked answered.
struct DriveName {
  std::atomic<bool> Answered{false};
  std::wstring DisplayName;
  int Icon = 0;
};

// The answers for drives A: to Z:, kept by the main window and by every thread still asking.
using DriveNameTable = std::array<DriveName, DriveLetters>;

// Asks the shell for the name and icon of every drive in the `drives` mask (bit 0 for A:), each
// on a short-lived thread of its own: a disconnected network drive or a disc spinning up makes
// its look-up wait for seconds or for ever, and holds only its own thread. Each answer is kept
// in `names`, then announced to `window` with DriveNameMessage.
void AskDriveNames(const std::shared_ptr<DriveNameTable>& names, DWORD drives, HWND window);

// Shows the arrived name and icon of the drive whose letter `letter` is on its item in the folder
// box; nothing for a letter with no answer or no item.
void ApplyDriveName(HWND box, const DriveNameTable& names, WPARAM letter);

}  // namespace tallyfold
