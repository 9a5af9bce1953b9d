#include "shell/drive_names.h"

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include "common/handles.h"

namespace tallyfold {
namespace {

// The shell is asked through COM, which each thread that asks must have initialised.
class ComApartment {
 public:
  ComApartment() : initialised_(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ~ComApartment() {
    if (initialised_) {
      ::CoUninitialize();
    }
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  bool initialised_;
};

// What one asking thread owns: its share of the answers, the drive and whom to tell.
struct DriveQuestion {
  std::shared_ptr<DriveNameTable> Names;
  wchar_t Letter;
  HWND Window;
};

DWORD WINAPI AskShell(void* parameter) {
  const std::unique_ptr<DriveQuestion> question(static_cast<DriveQuestion*>(parameter));
  const ComApartment apartment;
  const std::wstring root = DriveRoot(question->Letter);
  SHFILEINFOW info{};
  if (::SHGetFileInfoW(root.c_str(), 0, &info, sizeof info,
                       SHGFI_DISPLAYNAME | SHGFI_SYSICONINDEX | SHGFI_SMALLICON)) {
    DriveName& answer = (*question->Names)[static_cast<std::size_t>(question->Letter - L'A')];
    answer.DisplayName = info.szDisplayName;
    answer.Icon = info.iIcon;
    answer.Answered.store(true, std::memory_order_release);
    ::PostMessageW(question->Window, DriveNameMessage, question->Letter, 0);
  }
  return 0;
}

}  // namespace

void AskDriveNames(const std::shared_ptr<DriveNameTable>& names, DWORD drives, HWND window) {
  for (int bit = 0; bit < DriveLetters; ++bit) {
    if (!(drives & (1u << bit))) {
      continue;
    }
    std::unique_ptr<DriveQuestion> question(
        new DriveQuestion{names, static_cast<wchar_t>(L'A' + bit), window});
    // Nobody waits for the thread: its handle is not kept, and the thread owns its question.
    const KernelHandle thread(::CreateThread(nullptr, 0, AskShell, question.get(), 0, nullptr));
    if (thread) {
      (void)question.release();
    }
  }
}

void ApplyDriveName(HWND box, const DriveNameTable& names, WPARAM letter) {
  if (letter < L'A' || letter > L'Z') {
    return;
  }
  const DriveName& answer = names[letter - L'A'];
  const int item = ItemOfDrive(box, static_cast<wchar_t>(letter));
  if (item < 0 || !answer.Answered.load(std::memory_order_acquire)) {
    return;
  }
  std::wstring text = answer.DisplayName;
  COMBOBOXEXITEMW entry{};
  entry.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
  entry.iItem = item;
  entry.pszText = text.data();
  entry.iImage = entry.iSelectedImage = answer.Icon;
  ::SendMessageW(box, CBEM_SETITEMW, 0, reinterpret_cast<LPARAM>(&entry));
}

}  // namespace tallyfold
