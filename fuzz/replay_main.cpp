// Replays every file of a fuzz corpus folder through one target, so that inputs found once keep
// being checked under the sanitizers of the test build.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "replay_targets.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s TARGET CORPUS_FOLDER\n", argv[0]);
    return 2;
  }
  const ReplayTarget* target = nullptr;
  for (const ReplayTarget& t : ReplayTargets())
    if (std::strcmp(t.name, argv[1]) == 0) target = &t;
  if (!target) {
    std::fprintf(stderr, "no fuzz target %s\n", argv[1]);
    return 2;
  }
  std::error_code ec;
  int count = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[2], ec)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    target->run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    ++count;
  }
  if (ec || count == 0) {
    std::fprintf(stderr, "no corpus in %s\n", argv[2]);
    return 1;
  }
  std::printf("replayed %d inputs through %s\n", count, target->name);
  return 0;
}
