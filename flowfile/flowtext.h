// A text of a flow item (a title, a name, a condition's expression, explanation or execute text).
// Read from a file, it is a view of the file's bytes, which the item manager keeps for as long as
// it holds items: a large screen group is read without a copy per text, and its items stay small.
// Set, assigned or copied, it is a text of its own, so an edit or a copy that outlives the model
// never refers to bytes that go with it.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

class FlowText {
 public:
  FlowText() = default;
  FlowText(std::string_view text) { Set(text); }
  FlowText(const std::string& text) { Set(text); }
  FlowText(const char* text) { Set(text); }
  // A copy always holds its own bytes.
  FlowText(const FlowText& other) { Set(other.view()); }
  // A moved text stays what it was (a view stays a view of the same kept bytes).
  FlowText(FlowText&& other) noexcept : data_(other.data_), size_owned_(other.size_owned_) {
    other.Forget();
  }
  ~FlowText() { Drop(); }

  FlowText& operator=(const FlowText& other) {
    if (this != &other) Set(other.view());
    return *this;
  }
  FlowText& operator=(FlowText&& other) noexcept {
    if (this != &other) {
      Drop();
      data_ = other.data_;
      size_owned_ = other.size_owned_;
      other.Forget();
    }
    return *this;
  }
  FlowText& operator=(std::string_view text) {
    Set(text);
    return *this;
  }
  FlowText& operator=(const std::string& text) {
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
    text.data_ = kept.data();
    text.size_owned_ = kept.size();
    return text;
  }

  std::string_view view() const { return std::string_view(data_, size()); }
  operator std::string_view() const { return view(); }
  operator std::string() const { return std::string(view()); }
  std::string str() const { return std::string(view()); }
  bool empty() const { return size() == 0; }
  std::size_t size() const { return size_owned_ & kSizeBits; }
  const char* data() const { return data_; }
  char operator[](std::size_t i) const { return data_[i]; }
  // True for a view of kept bytes, false for a text of its own (or none).
  bool IsBorrowed() const { return size() != 0 && !Owned(); }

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
  // Takes a copy of the text (which may be a part of this text itself) as its own.
  void Set(std::string_view text) {
    char* copy = nullptr;
    if (!text.empty()) {
      copy = new char[text.size()];
      std::memcpy(copy, text.data(), text.size());
    }
    Drop();
    data_ = copy;
    size_owned_ = text.size() | (copy != nullptr ? kOwnedBit : 0);
  }
  void Drop() {
    if (Owned()) delete[] data_;
    Forget();
  }
  void Forget() {
    data_ = nullptr;
    size_owned_ = 0;
  }

  static constexpr std::size_t kOwnedBit = std::size_t{1} << 63;
  static constexpr std::size_t kSizeBits = kOwnedBit - 1;
  bool Owned() const { return (size_owned_ & kOwnedBit) != 0; }

  const char* data_ = nullptr;
  // The size, and in the top bit whether the bytes are the text's own: one word, which a move copies
  // as it is.
  std::size_t size_owned_ = 0;
};
