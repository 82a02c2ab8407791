// Reading and writing values of a settings file through the private-profile calls, on a usual
// 1 KB profile and on one of 1,000,000 lines, beside a plain read and an atomic write of the same
// bytes: after the first read, N reads cost N looks at the file's stamp, and N writes in a batch
// cost one save, whatever the file's size.
//
//   build-bench/bench/bench_inifile [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

#include "bench_once.h"
#include "core/inifile.h"
#include "platform/fs/fs.h"

namespace {

// The sections the program itself reads and writes, as a real profile has them.
const char kProfile[] =
    "[Edit]\r\nLeft=10\r\nTop=10\r\nWidth=1024\r\nHeight=768\r\nGrid=1\r\nToolBar=1\r\nToolBarParts=1\r\n"
    "StatusBar=1\r\nPartsBar=1\r\nCommonCpy=1\r\nHandle=2\r\nPenWid=3\r\nPenStyle=0\r\nBrushStyle=1\r\n"
    "PenColor=0\r\nBrushColor=16777215\r\nGridWidX=10\r\nGridWidY=10\r\nGridColor=0\r\n"
    "[Font]\r\nFaceName=MS Gothic\r\nWeight=0\r\nItalic=0\r\nFontSize=10.5\r\nFontColor=0\r\nBgFill=0\r\n"
    "BgColor=16777215\r\nDirection=0\r\n"
    "[Recent File List]\r\nFile1=\\courses\\c0000001\\f0000001.flw\r\nFile2=\r\nFile3=\r\nFile4=\r\n"
    "[System]\r\nMaximized=0\r\n";

struct Fixture {
  std::string path;
  std::string bytes;
};

bool made_small = false, made_large = false;

std::string TempPath(const char* name) {
  std::string temp;
  if (!platform::fs::GetTempFolder(temp)) std::abort();
  return temp + "\\bench_inifile_" + bench_once::UniqueTag() + "_" + name;
}

Fixture Make(const char* name, const std::string& bytes) {
  Fixture f{TempPath(name), bytes};
  if (!platform::fs::SaveFileAtomically(f.path, f.bytes)) std::abort();
  return f;
}

const Fixture& Small() {
  static const Fixture fixture = [] {
    made_small = true;
    return Make("small.ini", kProfile);
  }();
  return fixture;
}

// 10,000 sections of 99 keys in front of the program's own sections: 1,000,000 lines, 20 MB.
const Fixture& Large() {
  static const Fixture fixture = [] {
    made_large = true;
    std::string bytes;
    bytes.reserve(21u << 20);
    char line[64];
    for (int s = 0; s < 10000; ++s) {
      std::snprintf(line, sizeof line, "[Section%05d]\r\n", s);
      bytes += line;
      for (int k = 0; k < 99; ++k) {
        std::snprintf(line, sizeof line, "Key%02d=value %d\r\n", k, s * 100 + k);
        bytes += line;
      }
    }
    bytes += kProfile;
    return Make("large.ini", bytes);
  }();
  return fixture;
}

const Fixture& Pick(benchmark::State& state) { return state.range(0) == 0 ? Small() : Large(); }

void Describe(benchmark::State& state, const Fixture& f) {
  state.SetLabel(state.range(0) == 0 ? "1 KB profile" : "1,000,000 lines");
  state.counters["MB"] = static_cast<double>(f.bytes.size()) / (1024.0 * 1024.0);
}

// The anchor: the bytes read once into a buffer of the file's size, nothing parsed.
void BM_PlainRead(benchmark::State& state) {
  const Fixture& f = Pick(state);
  for (auto _ : state) {
    std::string bytes;  // a fresh buffer, as a program reading the file once has
    platform::fs::InputFile in;
    std::uint64_t size = 0;
    if (!in.Open(f.path) || !in.Size(size)) state.SkipWithError("open failed");
    bytes.assign(static_cast<std::size_t>(size), '\0');
    if (in.Read(bytes.data(), bytes.size()) != static_cast<long long>(size)) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(bytes.data());
  }
  Describe(state, f);
}

// Parsing the bytes already in memory and finding one key: the part of a first read that is not
// reading the file or fetching fresh memory for it.
void BM_ParseInMemory(benchmark::State& state) {
  const Fixture& f = Pick(state);
  for (auto _ : state) {
    IniFile file;
    file.Parse(f.bytes);
    std::string value;
    if (!file.Get("Edit", "Width", value)) state.SkipWithError("key missing");
    benchmark::DoNotOptimize(value.data());
  }
  Describe(state, f);
}

// The first read through the calls: the file read and parsed into memory (each round gives the
// file a new write time first, so that it is read again).
void BM_FirstRead(benchmark::State& state) {
  const Fixture& f = Pick(state);
  std::time_t when = 1000000000;
  for (auto _ : state) {
    state.PauseTiming();
    if (!platform::fs::SetModifiedTime(f.path, ++when)) state.SkipWithError("cannot touch");
    state.ResumeTiming();
    benchmark::DoNotOptimize(ReadPrivateProfileInt("Edit", "Width", 0, f.path));
  }
  Describe(state, f);
}

// N reads of the program's keys once the file is in memory.
void BM_Reads(benchmark::State& state) {
  const Fixture& f = Pick(state);
  const int n = static_cast<int>(state.range(1));
  ReadPrivateProfileInt("Edit", "Width", 0, f.path);
  static const char* const keys[] = {"Left", "Top", "Width", "Height", "Grid", "PenWid", "GridWidX", "GridColor"};
  for (auto _ : state) {
    int sum = 0;
    for (int i = 0; i < n; ++i) sum += ReadPrivateProfileInt("Edit", keys[i % 8], 0, f.path);
    benchmark::DoNotOptimize(sum);
  }
  Describe(state, f);
  state.counters["reads"] = n;
}

// The anchor for a save: the same bytes written atomically once.
void BM_PlainAtomicWrite(benchmark::State& state) {
  const Fixture& f = Pick(state);
  for (auto _ : state) {
    if (!platform::fs::SaveFileAtomically(f.path, f.bytes)) state.SkipWithError("write failed");
  }
  Describe(state, f);
}

// N writes of the program's keys in one batch, each changing its value: one save at the end.
void BM_BatchWrites(benchmark::State& state) {
  const Fixture& f = Pick(state);
  const int n = static_cast<int>(state.range(1));
  static const char* const keys[] = {"Left", "Top", "Width", "Height", "Grid", "PenWid", "GridWidX", "GridColor"};
  int round = 0;
  for (auto _ : state) {
    ++round;
    IniWriteBatch batch;
    for (int i = 0; i < n; ++i) {
      WritePrivateProfileString("Edit", keys[i % 8], std::to_string(round * 1000 + i), f.path);
    }
    if (!batch.Commit()) state.SkipWithError("save failed");
  }
  Describe(state, f);
  state.counters["writes"] = n;
}

// N writes without a batch: a save each.
void BM_SingleWrites(benchmark::State& state) {
  const Fixture& f = Pick(state);
  const int n = static_cast<int>(state.range(1));
  int round = 0;
  for (auto _ : state) {
    ++round;
    for (int i = 0; i < n; ++i) {
      if (!WritePrivateProfileString("Edit", "Left", std::to_string(round * 1000 + i), f.path)) {
        state.SkipWithError("save failed");
      }
    }
  }
  Describe(state, f);
  state.counters["writes"] = n;
}

BENCHMARK(BM_PlainRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseInMemory)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reads)->ArgsProduct({{0, 1}, {1, 100, 10000}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainAtomicWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BatchWrites)->ArgsProduct({{0, 1}, {1, 100, 10000}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SingleWrites)->ArgsProduct({{0, 1}, {1, 10}})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (made_small) platform::fs::RemoveFile(Small().path);
  if (made_large) platform::fs::RemoveFile(Large().path);
  return 0;
}
