// Time of the scan's probe of a set of sample files, against one open, the size and one bare
// read of the bytes each probe looks at, and the count of a binary sample's bytes; the three
// separate probes the scan once made, and the counting alone, are timed beside.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "common/handles.h"
#include "probes/binary_test.h"
#include "probes/entropy.h"
#include "probes/sample_file.h"
#include "probes/sample_probe.h"
#include "probes/signature.h"
#include "tools/benchmarks/rounds.h"

namespace {

using tallyfold::FileHandle;
using namespace tallyfold::bench;

constexpr int SamplesPerKind = 100;
// One pass over the samples takes well under 0.1 s: a round takes the best of this many passes
// of the probe and of its floor in turn.
constexpr int PassesPerRound = 5;
constexpr DWORD TextBytes = 4096;
constexpr DWORD MiddleBytes = 100'000;
constexpr DWORD LargeBytes = 1'000'000;
constexpr DWORD TextSample = static_cast<DWORD>(tallyfold::SampleLength);
constexpr DWORD SplitSample = static_cast<DWORD>(tallyfold::SplitSampleLength);

void WriteSample(const std::wstring& path, DWORD size, bool text) {
  std::string bytes(size, 'a');
  for (DWORD at = 0; !text && at < size; ++at) {
    bytes[at] = static_cast<char>((at * 2654435761u) >> 24);
  }
  FileHandle file{::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr)};
  DWORD written = 0;
  ::WriteFile(file.get(), bytes.data(), size, &written, nullptr);
}

// The probes of one extension row as three separate probes: the text test, then for binary
// samples the entropy and the leading word.
void ThreeProbes(const std::wstring& path) {
  if (tallyfold::IsBinaryFile(path)) {
    static_cast<void>(tallyfold::FileEntropy(path));
    static_cast<void>(tallyfold::ReadLeadingWord(path));
  }
}

// Counts the bytes of a binary sample's entropy layout, as any estimate of their entropy must,
// by the probe's own counting: no other way of counting tried was faster (8-byte loads, eight
// tables, 16-bit tables).
void CountSampleBytes(const std::vector<std::uint8_t>& buffer, DWORD size, bool text) {
  if (!text) {
    std::int32_t counts[256] = {};
    tallyfold::CountBytes(buffer.data(), counts,
                          static_cast<std::int64_t>(tallyfold::EntropySampleLength(size)));
  }
}

// One open, the file's size (which the sample's layout depends on) and the reads of the bytes
// the probe looks at: the text test's for a text sample, the entropy's layout (which covers the
// text test's and the leading word) for a binary one: a large file's first half and the half
// from its middle; then a binary sample's count.
void BareProbe(const std::wstring& path, DWORD size, bool text, std::vector<std::uint8_t>& buffer) {
  FileHandle file{::CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr)};
  LARGE_INTEGER sizeOfFile{};
  ::GetFileSizeEx(file.get(), &sizeOfFile);
  const bool split = !text && size > tallyfold::HeadOnlyLimit;
  const DWORD half = SplitSample / 2;
  DWORD read = 0;
  ::ReadFile(file.get(), buffer.data(), split ? half : std::min(size, TextSample), &read, nullptr);
  if (split) {
    ::SetFilePointer(file.get(), static_cast<LONG>(size / 2), nullptr, FILE_BEGIN);
    ::ReadFile(file.get(), buffer.data() + half, half, &read, nullptr);
  }
  CountSampleBytes(buffer, size, text);
}

struct Sample {
  std::wstring path;
  DWORD size;
  bool text;
};

}  // namespace

// Argument: optionally the number of rounds.
int wmain(int argc, wchar_t** argv) {
  wchar_t temp[MAX_PATH + 1];
  std::wstring folder(temp, ::GetTempPathW(MAX_PATH + 1, temp));
  folder += L"tallyfold-probes-bench";
  ::CreateDirectoryW(folder.c_str(), nullptr);
  std::vector<Sample> samples;
  for (int index = 0; index < SamplesPerKind; ++index) {
    const std::wstring stem = folder + L"\\s" + std::to_wstring(index);
    samples.push_back({stem + L".log", TextBytes, true});
    samples.push_back({stem + L".dat", MiddleBytes, false});
    samples.push_back({stem + L".bin", LargeBytes, false});
  }
  for (const Sample& s : samples) {
    WriteSample(s.path, s.size, s.text);
  }
  std::vector<std::uint8_t> buffer(SplitSample);
  const auto probe = [&] {
    for (const Sample& s : samples) {
      static_cast<void>(tallyfold::ProbeSample(s.path, FILE_ATTRIBUTE_ARCHIVE));
    }
  };
  const auto bare = [&] {
    for (const Sample& s : samples) {
      BareProbe(s.path, s.size, s.text, buffer);
    }
  };
  std::printf(
      "%d samples (4 KB text, 100 KB and 1 MB binary), the best of %d passes of each side a "
      "round\n",
      static_cast<int>(samples.size()), PassesPerRound);
  RoundSeries probes("probes");
  const bool measured = RunRounds(RoundsArgument(argc, argv, 1), [&](int round) {
    const RoundFigures figures = BestOf(PassesPerRound, [&] {
      return RoundFigures{TimeOf(probe), TimeOf(bare)};
    });
    const double three = TimeOf([&] {
      for (const Sample& s : samples) {
        ThreeProbes(s.path);
      }
    });
    const double counting = TimeOf([&] {
      for (const Sample& s : samples) {
        CountSampleBytes(buffer, s.size, s.text);
      }
    });
    const double perSample = 1e6 / static_cast<double>(samples.size());
    return probes.Add(round, figures,
                      Detail("per sample %.1f us probed, %.1f us bare reads and counting "
                             "(counting alone %.1f us); three separate probes %.1f us",
                             figures.ours * perSample, figures.floor * perSample,
                             counting * perSample, three * perSample));
  });
  for (const Sample& s : samples) {
    ::DeleteFileW(s.path.c_str());
  }
  ::RemoveDirectoryW(folder.c_str());
  probes.PrintResult();
  return measured ? 0 : 1;
}
