// A text of a flow item (a title, a name, a condition's expression, explanation or execute text).
// Read from a file, it is a view of the file's bytes, which the item manager keeps for as long as
// it holds items: a large screen group is read without a copy per text. Set, assigned or copied,
// it is a text of its own, so an edit or a copy that outlives the model never refers to bytes
// that go with it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

class FlowText {
 public:
  FlowText() = default;
  FlowText(std::string text) : own_(std::move(text)) {}
  FlowText(std::string_view text) : own_(text) {}
  FlowText(const char* text) : own_(text) {}
  // A copy always holds its own bytes.
  FlowText(const FlowText& other) : own_(other.view()) {}
  // A moved text stays what it was (a view stays a view of the same kept bytes).
  FlowText(FlowText&& other) noexcept
      : own_(std::move(other.own_)), borrowed_(other.borrowed_), borrowing_(other.borrowing_) {
    other.Forget();
  }
  FlowText& operator=(const FlowText& other) {
    if (this != &other) Set(other.view());
    return *this;
  }
  FlowText& operator=(FlowText&& other) noexcept {
    if (this != &other) {
      own_ = std::move(other.own_);
      borrowed_ = other.borrowed_;
      borrowing_ = other.borrowing_;
      other.Forget();
    }
    return *this;
  }
  FlowText& operator=(std::string text) {
    own_ = std::move(text);
    borrowing_ = false;
    return *this;
  }
  FlowText& operator=(std::string_view text) {
    Set(text);
    return *this;
  }
  FlowText& operator=(const char* text) {
    Set(text);
    return *this;
  }

  // A view of bytes that the caller keeps unchanged for as long as this text may be read.
  static FlowText Borrow(std::string_view kept) {
    FlowText text;
    text.borrowed_ = kept;
    text.borrowing_ = true;
    return text;
  }

  std::string_view view() const { return borrowing_ ? borrowed_ : std::string_view(own_); }
  operator std::string_view() const { return view(); }
  operator std::string() const { return std::string(view()); }
  std::string str() const { return std::string(view()); }
  bool empty() const { return view().empty(); }
  std::size_t size() const { return view().size(); }
  const char* data() const { return view().data(); }
  char operator[](std::size_t i) const { return view()[i]; }
  bool IsBorrowed() const { return borrowing_; }

  friend bool operator==(const FlowText& a, const FlowText& b) { return a.view() == b.view(); }
  friend bool operator==(const FlowText& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const FlowText& a, const std::string& b) { return a.view() == b; }
  friend bool operator==(const FlowText& a, const char* b) { return a.view() == b; }
  friend std::string operator+(const FlowText& a, std::string_view b) {
    std::string out;
    out.reserve(a.size() + b.size());
    out.append(a.view()).append(b);
    return out;
  }
  friend std::string operator+(std::string_view a, const FlowText& b) {
    std::string out;
    out.reserve(a.size() + b.size());
    out.append(a).append(b.view());
    return out;
  }
  friend std::string operator+(const std::string& a, const FlowText& b) { return std::string_view(a) + b; }
  friend std::string operator+(const FlowText& a, const std::string& b) { return a + std::string_view(b); }
  friend std::string operator+(const char* a, const FlowText& b) { return std::string_view(a) + b; }
  friend std::string operator+(const FlowText& a, const char* b) { return a + std::string_view(b); }
  friend std::string operator+(const FlowText& a, const FlowText& b) { return a + b.view(); }

 private:
  void Set(std::string_view text) {
    if (borrowing_) {
      own_.assign(text);
      borrowing_ = false;
    } else if (text.data() >= own_.data() && text.data() < own_.data() + own_.size()) {
      own_ = std::string(text);  // a part of this text itself
    } else {
      own_.assign(text);
    }
  }
  void Forget() {
    own_.clear();
    borrowed_ = {};
    borrowing_ = false;
  }

  std::string own_;
  std::string_view borrowed_;
  bool borrowing_ = false;
};
