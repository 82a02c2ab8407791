// Feeds arbitrary blocks, as any program that offers "Vaskelor_scrFrame" could, to the frame
// stream's reader and to the paste plan. Whatever the block holds:
// - every entry read lies inside the block, with a record of at least its own 8-byte header;
// - writing the entries again and reading that back gives the same entries, and a whole stream;
// - the plan never lets answer columns past 97, places every frame at the origin plus its offsets,
//   held within the page's reach, and keeps the counter between 0 and 15.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_check.h"
#include "screen/framehints.h"
#include "screenedit/screenviewclip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ByteArrayC block(data, size);
  const FrameStreamRead read = ReadFrameStream(block);
  std::int64_t total = 0;
  for (const FrameStreamEntry& entry : read.entries) {
    Check(entry.record.GetSize() >= 8);
    total += entry.record.GetSize() + 8;
  }
  Check(total + 4 <= static_cast<std::int64_t>(size) || read.entries.empty());

  const FrameStreamRead again = ReadFrameStream(WriteFrameStream(read.entries));
  Check(!again.damaged());
  Check(again.entries.size() == read.entries.size());
  for (std::size_t i = 0; i < again.entries.size(); ++i) {
    Check(again.entries[i].record.ToBytes() == read.entries[i].record.ToBytes());
    Check(again.entries[i].x == read.entries[i].x && again.entries[i].y == read.entries[i].y);
  }

  // The plan over the entries, its starting state taken from the block's first bytes.
  const int columns = size > 0 ? static_cast<int>(data[0] % 100) - 1 : 0;
  const int counter = size > 1 ? static_cast<int>(data[1]) - 8 : 0;
  const VPoint point{size > 2 ? data[2] : 0, size > 3 ? data[3] : 0};
  FramePastePlanC plan(columns, size > 4 && (data[4] & 1) != 0, counter, size > 5 && (data[5] & 1) != 0 ? &point : nullptr);
  const int next = plan.NextCounter();
  Check(next >= 0 && next <= 15);
  for (const FrameStreamEntry& entry : read.entries) {
    std::int64_t cursor = 4;
    std::uint32_t kind = 0;
    entry.record.GetBigEndian(4, cursor, kind);
    const int inputs = entry.record.GetSize() > 8 ? entry.record.GetData()[8] : 0;
    const int before = plan.AnswerColumns();
    const FramePastePlanC::Decision decision = plan.Take(static_cast<int>(kind % 12), inputs, {entry.x, entry.y});
    if (decision.step == FramePastePlanC::Step::kCreate) {
      const long long x = static_cast<long long>(plan.Origin().x) + entry.x;
      Check(decision.place.x == (x > kPastePlaceLimit ? kPastePlaceLimit : x < -kPastePlaceLimit ? -kPastePlaceLimit : x));
      plan.Made(static_cast<int>(kind % 12));
    }
    if (before >= 0 && before <= kPasteAnswerColumnLimit) Check(plan.AnswerColumns() <= kPasteAnswerColumnLimit);
    if (before < 0) Check(plan.AnswerColumns() < 0);
  }
  return 0;
}
