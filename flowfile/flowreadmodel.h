// What a read of a flow file gives at once: the flowchart's items, their conditions and its lines as
// flat arrays of plain values, the texts as places in the bytes read (or in a few bytes of its own,
// for the texts that had to be made row-safe or were made by the read). Reading a large screen group
// makes a few arrays here instead of thousands of items, lists and lines; the editor's model
// (DFlowDataManC and DFlowLineManC, with ids, undo and edits) is made from it when it is first
// asked for, with the same ids, texts and order a read into it made directly.
//
// Ids are those the editor's model gets: item i (from 0, in the order the read made them) has id
// i + 1, line i has id i; line 0 is the main line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class FlowReadModel {
 public:
  // A text: `size` bytes at `at`, a place in the bytes read when below their size, else in the
  // model's own bytes (less the size of the bytes read).
  struct Text {
    std::uint32_t at = 0;
    std::uint32_t size = 0;
  };
  struct Condition {
    Text explanation;
    Text expression;
    Text execute;
    std::uint32_t destination = 0;  // the id of the arm's own line; 0: it continues on the item's line
  };
  struct Item {
    std::uint8_t kind = 0;         // FlowItemKind
    std::uint8_t branch_data = 0;  // the first arm takes the next item of the main line
    std::uint32_t line = 0;        // the id of the line it lies on
    Text name;
    Text title;
    std::uint32_t first_condition = 0;  // its conditions: [first_condition, + condition_count)
    std::uint32_t condition_count = 0;
  };
  struct Line {
    std::uint32_t owner = 0;       // the screen or branch whose arm it is; 0 for the main line
    std::int32_t return_item = 0;  // the main-line item the arm comes back to; -1 main line; 0 none
    std::uint32_t member = 0;      // an arm's one item, 0 when none (the main line's are MainMembers)
    std::uint16_t end_kind = 0;    // LineEndKind, when has_end
    std::uint8_t has_end = 0;      // the arm ends otherwise than by coming back (a return, jump, end)
    std::int32_t end_number = 0;
    Text end_target;
  };

  // Empties the model; it views `bytes` (`size` of them, kept with it) from then on.
  void Reset(std::shared_ptr<const char> bytes, std::size_t size) {
    bytes_ = std::move(bytes);
    base_ = bytes_ == nullptr ? std::string_view() : std::string_view(bytes_.get(), size);
    own_.clear();
    items_.clear();
    conditions_.clear();
    lines_.clear();
    main_members_.clear();
  }

  std::size_t ItemCount() const { return items_.size(); }
  std::size_t LineCount() const { return lines_.size(); }
  const Item& ItemAt(std::size_t index) const { return items_[index]; }
  const Line& LineAt(std::size_t index) const { return lines_[index]; }
  // The item of an id, null for none.
  const Item* FindItem(std::uint32_t id) const { return id == 0 || id > items_.size() ? nullptr : &items_[id - 1]; }
  std::span<const Condition> Conditions(const Item& item) const {
    return std::span<const Condition>(conditions_.data() + item.first_condition, item.condition_count);
  }
  // The ids of the main line's items in flow order.
  std::span<const std::uint32_t> MainMembers() const { return main_members_; }
  std::string_view View(Text text) const {
    if (text.at < base_.size()) return base_.substr(text.at, text.size);
    return std::string_view(own_).substr(text.at - base_.size(), text.size);
  }
  // The bytes the texts view, and the model's own.
  std::string_view Base() const { return base_; }
  const std::shared_ptr<const char>& Bytes() const { return bytes_; }
  std::string_view OwnBytes() const { return own_; }
  bool IsOwn(Text text) const { return text.size != 0 && text.at >= base_.size(); }

  // ---- For the reader that fills it -------------------------------------------------------------
  // A text that is a view of the bytes read (it must lie in them).
  Text Place(std::string_view view) const {
    return Text{static_cast<std::uint32_t>(view.data() - base_.data()), static_cast<std::uint32_t>(view.size())};
  }
  // A text copied into the model's own bytes.
  Text Own(std::string_view text) {
    if (text.empty()) return Text{};
    // Places are 32 bits, as the rows' are: the bytes read and the model's own together fit them.
    if (text.size() > UINT32_MAX - base_.size() - own_.size()) throw std::length_error("flow read model too long");
    const Text made{static_cast<std::uint32_t>(base_.size() + own_.size()), static_cast<std::uint32_t>(text.size())};
    own_.append(text);
    return made;
  }
  std::vector<Item>& Items() { return items_; }
  std::vector<Condition>& AllConditions() { return conditions_; }
  std::vector<Line>& Lines() { return lines_; }
  std::vector<std::uint32_t>& Main() { return main_members_; }

 private:
  std::shared_ptr<const char> bytes_;
  std::string_view base_;
  std::string own_;
  std::vector<Item> items_;
  std::vector<Condition> conditions_;
  std::vector<Line> lines_;
  std::vector<std::uint32_t> main_members_;
};
