#include "probes/binary_test.h"

#include <algorithm>
#include <new>
#include <string>

#include "common/file_size.h"
#include "common/upper_extension.h"
#include "probes/sample_file.h"

namespace tallyfold {
namespace {

// The text test looks at blocks of this many bytes without stopping inside one, so that the
// compiler can look at many bytes in one instruction, and stops after the first block that
// holds a binary byte.
constexpr std::size_t ClassBlock = 256;

bool BlockHoldsBinaryByte(std::span<const std::uint8_t> block) noexcept {
  // A byte-wide mark: the compiler looks at a bool's bytes one by one.
  std::uint8_t binary = 0;
  for (const std::uint8_t byte : block) {
    binary |= static_cast<std::uint8_t>(IsBinaryByte(byte));
  }
  return binary != 0;
}

}  // namespace

bool HoldsBinaryByte(std::span<const std::uint8_t> bytes) noexcept {
  for (std::size_t at = 0; at < bytes.size(); at += ClassBlock) {
    if (BlockHoldsBinaryByte(bytes.subspan(at, std::min(ClassBlock, bytes.size() - at)))) {
      return true;
    }
  }
  return false;
}

ExtensionVerdict VerdictOfExtension(std::wstring_view path) noexcept {
  try {
    const std::wstring extension = UpperExtension(path);
    if (extension == L"SYS") {
      return ExtensionVerdict::Binary;
    }
    if (extension == L"TXT" || extension == L"STRINGS") {
      return ExtensionVerdict::Text;
    }
    return ExtensionVerdict::Unknown;
  } catch (const std::bad_alloc&) {
    return ExtensionVerdict::Unknown;
  }
}

std::size_t TextSampleLength(std::int64_t size) noexcept {
  const bool whole = size >= 1 && size < SampleLength;
  return static_cast<std::size_t>(whole ? size : SampleLength);
}

bool IsBinarySample(std::wstring_view path, std::int64_t size) noexcept {
  SampleBuffer sample(TextSampleLength(size));
  if (!sample.Allocated()) {
    return true;
  }
  if (const FileHandle file = OpenSampleFile(path)) {
    static_cast<void>(ReadSample(file, sample.Bytes()));
  }
  // Bytes the file did not deliver are still zero, and zero is binary.
  return HoldsBinaryByte(sample.Bytes());
}

bool IsBinaryFile(std::wstring_view path) noexcept {
  switch (VerdictOfExtension(path)) {
    case ExtensionVerdict::Binary:
      return true;
    case ExtensionVerdict::Text:
      return false;
    case ExtensionVerdict::Unknown:
      break;
  }
  return IsBinarySample(path, QueryFileSize(path));
}

}  // namespace tallyfold
