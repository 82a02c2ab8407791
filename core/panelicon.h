// The data that a tool-panel icon carries while it is dragged: one 32-bit integer, stored
// little-endian in exactly four bytes. The views decode it on a drop.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/commandids.h"

// The value that the view base's own left-button drag puts on the data.
inline constexpr std::int32_t kPanelIconDragValue = 2;

// The parts an icon of the tool panel inserts into a flowchart where it is dropped: the kind of
// the part, as the flowchart's insertion takes it.
inline constexpr std::int32_t kPanelPartScreen = 3;
inline constexpr std::int32_t kPanelPartBranch = 4;
inline constexpr std::int32_t kPanelPartScreenGroup = 5;
inline constexpr std::int32_t kPanelPartCourseJump = 7;
constexpr bool IsPanelPartKind(std::int32_t kind) {
  return kind == kPanelPartScreen || kind == kPanelPartBranch || kind == kPanelPartScreenGroup ||
         kind == kPanelPartCourseJump;
}
// The part that a drag from an insert button carries: kCommandNewScreen new screen, kCommandNewBranch branch and
// kCommandNewGroup new screen group; 0 for every other command (those need a wizard or a dialog first).
constexpr std::int32_t PanelPartKindOfCommand(int command) {
  switch (command) {
    case kCommandNewScreen: return kPanelPartScreen;
    case kCommandNewBranch: return kPanelPartBranch;
    case kCommandNewGroup: return kPanelPartScreenGroup;
    default: return 0;
  }
}

// The size of the data in bytes.
inline constexpr std::size_t kPanelIconDataSize = 4;

// The four bytes of `value`, least significant first.
std::array<std::uint8_t, kPanelIconDataSize> EncodePanelIconData(std::int32_t value);

// Reads the integer back. The data comes from whichever program started the drag, so anything but
// exactly four bytes is refused: false, `value` left alone.
bool DecodePanelIconData(const void* data, std::size_t size, std::int32_t& value);
