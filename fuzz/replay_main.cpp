// Replays fuzz inputs through one target, so that inputs found once keep being checked under the
// sanitizers of the test build. Each path is a file or a folder, whose files are all replayed.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "replay_targets.h"

namespace {

void Replay(const ReplayTarget& target, const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  target.run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s TARGET CORPUS_FOLDER_OR_FILE...\n", argv[0]);
    return 2;
  }
  const ReplayTarget* target = nullptr;
  for (const ReplayTarget& t : ReplayTargets())
    if (std::strcmp(t.name, argv[1]) == 0) target = &t;
  if (!target) {
    std::fprintf(stderr, "no fuzz target %s\n", argv[1]);
    return 2;
  }
  int count = 0;
  for (int a = 2; a < argc; ++a) {
    const std::filesystem::path path = argv[a];
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) {
      Replay(*target, path);
      ++count;
      continue;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path, ec)) {
      if (!entry.is_regular_file()) continue;
      Replay(*target, entry.path());
      ++count;
    }
    // A path that cannot be read would pass without checking anything. A folder may be empty (a
    // corpus whose coverage the named inputs reach all of) as long as some path holds inputs.
    if (ec) {
      std::fprintf(stderr, "cannot read %s: %s\n", argv[a], ec.message().c_str());
      return 1;
    }
  }
  if (count == 0) {
    std::fprintf(stderr, "no inputs for %s\n", target->name);
    return 1;
  }
  std::printf("replayed %d inputs through %s\n", count, target->name);
  return 0;
}
