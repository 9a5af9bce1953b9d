/*
 * Builds and reads the drive combo box. Each drive letter present when ListDrives runs becomes an
 * item whose lParam holds the letter and whose text starts as its root, with icons drawn from the
 * shell's system image list. Items are found again only through the root rebuilt from that lParam,
 * so ItemOfDrive and DriveRootOfItem still work after the text has become the shell's display
 * name.
 */
#include "shell/folder_box.h"

#include <commctrl.h>
#include <shellapi.h>

namespace tallyfold {
namespace {

constexpr int BoxLeft = 10, BoxTop = 15, BoxWidth = 310, BoxHeight = 25;
// Added to the box's height because a drop-down combo's window height includes its open list: 25 +
// 350 gives 375 pixels.
constexpr int DropDownHeight = 350;

void AddDrive(HWND box, wchar_t letter) {
  std::wstring root = DriveRoot(letter);
  COMBOBOXEXITEMW item{};
  item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_LPARAM;
  item.iItem = -1;
  item.pszText = root.data();
  item.iImage = item.iSelectedImage = I_IMAGENONE;
  // The letter kept here is what DriveRootOfItem rebuilds the root from once the text has been
  // replaced.
  item.lParam = letter;
  ::SendMessageW(box, CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

void AttachSystemImageList(HWND box) {
  SHFILEINFOW info{};
  // Asked by attributes alone, so that no drive is touched; the system image list belongs to
  // the shell: the box only borrows it.
  const auto images = reinterpret_cast<HIMAGELIST>(
      ::SHGetFileInfoW(L"folder", FILE_ATTRIBUTE_DIRECTORY, &info, sizeof info,
                       SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
  ::SendMessageW(box, CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
}

}  // namespace

HWND CreateFolderBox(HWND parent, int id) {
  return ::CreateWindowExW(0, WC_COMBOBOXEXW, L"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST,
                           BoxLeft, BoxTop, BoxWidth, BoxHeight + DropDownHeight, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           ::GetModuleHandleW(nullptr), nullptr);
}

std::wstring DriveRoot(wchar_t letter) {
  return {letter, L':', L'\\'};
}

DWORD ListDrives(HWND box) {
  if (!box) {
    return 0;
  }
  AttachSystemImageList(box);
  const DWORD drives = ::GetLogicalDrives();
  for (int bit = 0; bit < DriveLetters; ++bit) {
    if (drives & (1u << bit)) {
      AddDrive(box, static_cast<wchar_t>(L'A' + bit));
    }
  }
  return drives;
}

int ItemOfDrive(HWND box, wchar_t letter) {
  const int items = static_cast<int>(::SendMessageW(box, CB_GETCOUNT, 0, 0));
  for (int item = 0; item < items; ++item) {
    if (DriveRootOfItem(box, item) == DriveRoot(letter)) {
      return item;
    }
  }
  return -1;
}

std::wstring ShowRootDrive(HWND box, std::wstring_view rootFolder) {
  // An empty root gives L'\0', which fails the range test below, so nothing is selected and the
  // path text is empty.
  wchar_t letter = rootFolder.empty() ? L'\0' : rootFolder.front();
  if (letter >= L'a' && letter <= L'z') {
    letter = static_cast<wchar_t>(letter - L'a' + L'A');
  }
  const bool isDrive = letter >= L'A' && letter <= L'Z';
  const int shown = isDrive ? ItemOfDrive(box, letter) : -1;
  ::SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(shown), 0);
  return isDrive ? DriveRoot(letter) : std::wstring();
}

std::wstring DriveRootOfItem(HWND box, int item) {
  COMBOBOXEXITEMW entry{};
  entry.mask = CBEIF_LPARAM;
  entry.iItem = item;
  // Checked before lParam is read, so a missing item gives an empty root rather than one built
  // from the zeroed field.
  if (item < 0 || !::SendMessageW(box, CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(&entry))) {
    return {};
  }
  return DriveRoot(static_cast<wchar_t>(entry.lParam));
}

std::wstring AcceptFolderText(std::wstring_view text) {
  // The comparison is exact: "c:\" or "E:\" both fall through to C:\.
  if (text == L"C:\\" || text == L"D:\\") {
    return std::wstring(text);
  }
  return L"C:\\";
}

}  // namespace tallyfold
