// The node of the markup tree (TAG_NODE) and the small types its fields are read through. A tree
// read from bytes does not copy them: names, texts, attribute names and values are views into the
// page's bytes, which the manager keeps while the tree lives, and the nodes of a parse lie side by
// side in the manager's arena, each element's children in one block. What an edit sets is owned by
// the node it is set on. Only the manager (MLManagerC) changes the structure; callers read the
// fields and change a node's name in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <iterator>
#include <string>
#include <string_view>

struct TAG_NODE;
class MLManagerC;

// A text of the tree: an element name, a text, an attribute name or value. Reads like a
// std::string_view and turns into a std::string where one is wanted. One made by the reader views
// bytes the manager keeps; one assigned or copied owns its bytes. At most 4 GiB - 1 bytes.
class MarkupString {
 public:
  MarkupString() = default;
  explicit MarkupString(std::string_view text) { Assign(text); }
  MarkupString(const MarkupString& other) { Assign(other.view()); }
  MarkupString(MarkupString&& other) noexcept : data_(other.data_), size_(other.size_), owned_(other.owned_) {
    other.Forget();
  }
  MarkupString& operator=(const MarkupString& other) {
    Assign(other.view());
    return *this;
  }
  MarkupString& operator=(MarkupString&& other) noexcept {
    if (this != &other) {
      if (owned_ != 0) Release();
      data_ = other.data_;
      size_ = other.size_;
      owned_ = other.owned_;
      other.Forget();
    }
    return *this;
  }
  MarkupString& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }
  ~MarkupString() {
    if (owned_ != 0) Release();
  }

  // A view of bytes that outlive it (the reader's bytes, the manager's arena); nothing is copied.
  static MarkupString View(const char* data, std::size_t size) {
    MarkupString s;
    if (size > 0) {
      if (size > UINT32_MAX) TooLong();
      s.data_ = data;
      s.size_ = static_cast<std::uint32_t>(size);
    }
    return s;
  }

  const char* data() const { return data_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  char operator[](std::size_t i) const { return data_[i]; }
  char front() const { return data_[0]; }
  char back() const { return data_[size_ - 1]; }
  std::string_view view() const { return std::string_view(data_, size_); }
  std::string str() const { return std::string(data_, size_); }
  operator std::string_view() const { return view(); }
  operator std::string() const { return str(); }

  friend bool operator==(const MarkupString& a, const MarkupString& b) { return a.view() == b.view(); }
  friend bool operator==(const MarkupString& a, std::string_view b) { return a.view() == b; }
  friend std::string operator+(const MarkupString& a, const MarkupString& b) { return Join(a.view(), b.view()); }
  friend std::string operator+(const MarkupString& a, std::string_view b) { return Join(a.view(), b); }
  friend std::string operator+(std::string_view a, const MarkupString& b) { return Join(a, b.view()); }
  friend std::ostream& operator<<(std::ostream& out, const MarkupString& s);

 private:
  static std::string Join(std::string_view a, std::string_view b);
  [[noreturn]] static void TooLong();
  void Assign(std::string_view text);
  void Release();
  void Forget() {
    data_ = "";
    size_ = 0;
    owned_ = 0;
  }

  const char* data_ = "";
  std::uint32_t size_ = 0;
  // The node puts its small fields into the room behind this byte (see TAG_NODE).
  std::uint8_t owned_ = 0;
};

// One attribute of a node as read: name as written, has-value 0 for a bare name, the value
// without its quotes, quoted 0 for a value written without quotes. Its texts view the node's
// storage and stay valid while the node's attributes are unchanged.
struct MarkupAttr {
  MarkupString name;
  int has_value = 0;
  MarkupString value;
  int quoted = 1;
};

// A node handle as the children lists hand it out: get(), ->, * as with the owning pointers of a
// vector, but the node belongs to its manager.
class NodeRef {
 public:
  NodeRef() = default;
  explicit NodeRef(TAG_NODE* node) : node_(node) {}
  TAG_NODE* get() const { return node_; }
  TAG_NODE* operator->() const { return node_; }
  TAG_NODE& operator*() const { return *node_; }
  explicit operator bool() const { return node_ != nullptr; }
  friend bool operator==(const NodeRef& a, const NodeRef& b) { return a.node_ == b.node_; }

 private:
  TAG_NODE* node_ = nullptr;
};

namespace mlnode {
struct ChildBlock;
struct AttrForm;
}  // namespace mlnode

// The children of a node (or the top-level nodes of a document), read like a vector of node
// pointers: size, index, front, back, iteration. Changed only by the manager's edits.
class NodeChildren {
 public:
  class iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = NodeRef;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = NodeRef;
    iterator() = default;
    iterator(const NodeChildren* list, std::size_t i) : list_(list), i_(i) {}
    NodeRef operator*() const { return (*list_)[i_]; }
    NodeRef operator[](difference_type n) const { return (*list_)[i_ + static_cast<std::size_t>(n)]; }
    iterator& operator++() {
      ++i_;
      return *this;
    }
    iterator operator++(int) {
      iterator old = *this;
      ++i_;
      return old;
    }
    iterator& operator--() {
      --i_;
      return *this;
    }
    iterator operator--(int) {
      iterator old = *this;
      --i_;
      return old;
    }
    iterator& operator+=(difference_type n) {
      i_ += static_cast<std::size_t>(n);
      return *this;
    }
    iterator& operator-=(difference_type n) {
      i_ -= static_cast<std::size_t>(n);
      return *this;
    }
    friend iterator operator+(iterator it, difference_type n) { return it += n; }
    friend iterator operator+(difference_type n, iterator it) { return it += n; }
    friend iterator operator-(iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const iterator& a, const iterator& b) {
      return static_cast<difference_type>(a.i_) - static_cast<difference_type>(b.i_);
    }
    friend bool operator==(const iterator& a, const iterator& b) { return a.i_ == b.i_; }
    friend auto operator<=>(const iterator& a, const iterator& b) { return a.i_ <=> b.i_; }

   private:
    const NodeChildren* list_ = nullptr;
    std::size_t i_ = 0;
  };
  using const_iterator = iterator;
  using value_type = NodeRef;
  using size_type = std::size_t;

  NodeChildren() = default;
  NodeChildren(const NodeChildren&) = delete;
  NodeChildren& operator=(const NodeChildren&) = delete;
  NodeChildren(NodeChildren&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
  NodeChildren& operator=(NodeChildren&& other) noexcept;
  ~NodeChildren() {
    if (block_ != nullptr) Release();
  }

  std::size_t size() const;
  bool empty() const { return size() == 0; }
  NodeRef operator[](std::size_t i) const;
  // Throws std::out_of_range for an index at or behind the end, as a vector does.
  NodeRef at(std::size_t i) const;
  NodeRef front() const { return (*this)[0]; }
  NodeRef back() const { return (*this)[size() - 1]; }
  iterator begin() const { return iterator(this, 0); }
  iterator end() const { return iterator(this, size()); }

 private:
  friend class MLManagerC;
  friend struct mlnode::ChildBlock;
  void Release();

  mlnode::ChildBlock* block_ = nullptr;
};

// The attributes of a node, read like a vector of MarkupAttr (by value). Changed only by the
// manager's edits. A tree read from bytes keeps each tag's attributes as the tag's own bytes and
// reads them from there when asked.
class NodeAttrs {
 public:
  NodeAttrs() = default;
  NodeAttrs(const NodeAttrs&) = delete;
  NodeAttrs& operator=(const NodeAttrs&) = delete;
  NodeAttrs(NodeAttrs&& other) noexcept : bits_(other.bits_) { other.bits_ = 0; }
  NodeAttrs& operator=(NodeAttrs&& other) noexcept;
  ~NodeAttrs() {
    // Only a block (an even address) may own memory.
    if (bits_ != 0 && (bits_ & 1u) == 0) Release();
  }

  std::size_t size() const;
  bool empty() const;
  MarkupAttr operator[](std::size_t i) const;
  MarkupAttr front() const { return (*this)[0]; }
  MarkupAttr back() const { return (*this)[size() - 1]; }

 private:
  friend class MLManagerC;
  friend struct mlnode::AttrForm;
  void Release();

  // 0: no attributes. Low bit set: the address of the first attribute in the tag's bytes, shifted
  // left by one (user addresses of the 64-bit systems we build for fit in 63 bits). Otherwise an
  // mlnode::AttrBlock.
  std::uintptr_t bits_ = 0;
};

// One node of the tree: kind 0 childless element (or leftover end tag, start 0), 1 text, 2 element
// with children. A comment is a kind-0 "!--" whose one attribute name holds the body. Nodes belong
// to their manager and are made and removed only through it.
struct TAG_NODE {
  // The element name as written, the text itself, or "!--" for a comment. The small fields below
  // share its last word.
  [[no_unique_address]] MarkupString name;
  std::uint8_t kind = 0;
  std::uint8_t start = 1;  // 0 for an end tag
  std::int8_t text_flag = 1;
  TAG_NODE* parent = nullptr;
  NodeAttrs attrs;
  NodeChildren children;

  TAG_NODE() = default;
  TAG_NODE(TAG_NODE&&) noexcept = default;
  TAG_NODE& operator=(TAG_NODE&&) noexcept = default;
  TAG_NODE(const TAG_NODE&) = delete;
  TAG_NODE& operator=(const TAG_NODE&) = delete;
};
