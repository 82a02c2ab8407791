// Queries and edits through node handles. A null handle, an empty name where one is needed or an
// index outside a list makes an operation do nothing and give its empty result.
#include <algorithm>
#include <utility>

#include "core/strutil.h"
#include "markup/mlmanager.h"

namespace {

using NodePtrList = std::vector<std::unique_ptr<TAG_NODE>>;

std::unique_ptr<TAG_NODE> MakeNode(int kind, const std::string& name, TAG_NODE* parent) {
  auto node = std::make_unique<TAG_NODE>();
  node->kind = kind;
  node->name = name;
  node->parent = parent;
  return node;
}

// Turns the node into a childless element (kind 0) or a text (kind 1) of that name.
void ResetNode(TAG_NODE& node, int kind, const std::string& name) {
  node.kind = kind;
  node.name = name;
  node.start = 1;
  node.attrs.clear();
  node.children.clear();
}

// The index of `node` in `list`, or -1.
long IndexIn(const NodePtrList& list, const TAG_NODE* node) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == node) return static_cast<long>(i);
  }
  return -1;
}

}  // namespace

// ---- Queries ------------------------------------------------------------------------------------

long MLManagerC::IndexInParent(const TAG_NODE* node) const {
  const NodePtrList& list = node->parent->children;
  // A walk asks for siblings one after another: try the place after the last answer for the same
  // parent first, so a walk over an element with many children does not search its list again
  // for every child. A hint is only a guess, checked before it is used.
  auto hint = index_hints_.find(node->parent);
  if (hint != index_hints_.end()) {
    for (std::size_t i : {hint->second + 1, hint->second}) {
      if (i < list.size() && list[i].get() == node) {
        hint->second = i;
        return static_cast<long>(i);
      }
    }
  }
  long i = IndexIn(list, node);
  if (i >= 0) {
    if (index_hints_.size() >= 4096) index_hints_.clear();
    index_hints_[node->parent] = static_cast<std::size_t>(i);
  }
  return i;
}

TAG_NODE* MLManagerC::GetRoot() const {
  for (const auto& node : nodes_) {
    if (node->kind == 2) return node.get();
  }
  return nullptr;
}

void MLManagerC::GetChildTags(const TAG_NODE* node, const char* name, NodeList& list) const {
  list.clear();
  if (node == nullptr || (name != nullptr && *name == '\0')) return;
  for (const auto& child : node->children) {
    if (name == nullptr || (child->kind == 1 ? child->name == name : EqualsNoCaseMb(child->name, name))) {
      list.push_back(child.get());
    }
  }
}

TAG_NODE* MLManagerC::GetParent(const TAG_NODE* node) const { return node != nullptr ? node->parent : nullptr; }

int MLManagerC::GetNodeIndex(const TAG_NODE* node) const {
  if (node == nullptr || node->parent == nullptr) return 0;
  long i = IndexInParent(node);
  return i < 0 ? 0 : static_cast<int>(i);
}

std::string MLManagerC::GetName(const TAG_NODE* node) const { return node != nullptr ? node->name : std::string(); }

bool MLManagerC::IsTag(const TAG_NODE* node, int* has_children) const {
  if (has_children != nullptr) *has_children = (node != nullptr && node->kind == 2) ? 1 : 0;
  return node != nullptr && (node->kind == 0 || node->kind == 2);
}

bool MLManagerC::IsText(const TAG_NODE* node) const { return node != nullptr && node->kind == 1; }

int MLManagerC::GetTextFlag(const TAG_NODE* node) const {
  return (node != nullptr && node->kind == 1) ? node->text_flag : 0;
}

std::string MLManagerC::GetInnerText(const TAG_NODE* node) const {
  std::string text;
  if (node == nullptr || node->kind == 1) return text;
  for (const auto& child : node->children) {
    if (child->kind == 1) text += child->name;
  }
  return text;
}

TAG_NODE* MLManagerC::NextNode(const TAG_NODE* node, const TAG_NODE* scope) const {
  if (node == nullptr) return nullptr;
  if (scope == nullptr) scope = GetRoot();
  if (!node->children.empty()) return node->children.front().get();
  if (node == scope) return nullptr;
  const TAG_NODE* current = node;
  while (current->parent != nullptr) {
    const TAG_NODE* parent = current->parent;
    long i = IndexInParent(current);
    if (i >= 0 && static_cast<std::size_t>(i) + 1 < parent->children.size()) {
      return parent->children[static_cast<std::size_t>(i) + 1].get();
    }
    if (parent == scope) return nullptr;
    current = parent;
  }
  return nullptr;
}

int MLManagerC::FindAttribute(const TAG_NODE* node, std::string_view name) const {
  if (node == nullptr) return -1;
  for (std::size_t i = 0; i < node->attrs.size(); ++i) {
    if (EqualsNoCaseMb(node->attrs[i].name, name)) return static_cast<int>(i);
  }
  return -1;
}

int MLManagerC::GetAttributeCount(const TAG_NODE* node) const {
  return node != nullptr ? static_cast<int>(node->attrs.size()) : 0;
}

std::string MLManagerC::GetAttributeAt(const TAG_NODE* node, int index, std::string& name, int* has_value,
                                       int* quoted) const {
  if (node == nullptr || index < 0 || static_cast<std::size_t>(index) >= node->attrs.size()) {
    if (has_value != nullptr) *has_value = 0;
    if (quoted != nullptr) *quoted = 1;
    return std::string();
  }
  const TAG_ATTR& a = node->attrs[static_cast<std::size_t>(index)];
  name = a.name;
  if (has_value != nullptr) *has_value = a.has_value;
  if (quoted != nullptr) *quoted = a.quoted;
  return a.value;
}

std::string MLManagerC::GetAttribute(const TAG_NODE* node, std::string_view name, int* has_value,
                                     int* quoted) const {
  std::string ignored;
  return GetAttributeAt(node, FindAttribute(node, name), ignored, has_value, quoted);
}

// ---- Edits --------------------------------------------------------------------------------------

TAG_NODE* MLManagerC::NewDocument(const std::string& name) {
  if (name.empty()) return nullptr;
  DeleteAllNodes();
  tokens_.clear();
  token_end_.clear();
  nodes_.push_back(MakeNode(2, name, nullptr));
  modified_ = true;
  return nodes_.back().get();
}

TAG_NODE* MLManagerC::InsertTopLevelTag(const std::string& name) {
  TAG_NODE* root = GetRoot();
  if (root == nullptr) return nullptr;
  long at = IndexIn(nodes_, root);
  auto it = nodes_.insert(nodes_.begin() + at, MakeNode(0, name, nullptr));
  modified_ = true;
  return it->get();
}

// Puts a new node under `parent`: appended for a negative index, else before `index`. The parent
// becomes an element with children.
TAG_NODE* MLManagerC::AddChild(TAG_NODE* parent, std::unique_ptr<TAG_NODE> node, int index) {
  TAG_NODE* result = node.get();
  if (index < 0) {
    parent->children.push_back(std::move(node));
  } else {
    parent->children.insert(parent->children.begin() + index, std::move(node));
  }
  parent->kind = 2;
  modified_ = true;
  return result;
}

TAG_NODE* MLManagerC::InsertTag(TAG_NODE* parent, const std::string& name, int index, int container) {
  if (parent == nullptr || name.empty()) return nullptr;
  if (index >= 0 && static_cast<std::size_t>(index) > parent->children.size()) return nullptr;
  return AddChild(parent, MakeNode(container != 0 ? 2 : 0, name, parent), index);
}

TAG_NODE* MLManagerC::InsertText(TAG_NODE* parent, const std::string& text, int text_flag, int index) {
  if (parent == nullptr) return nullptr;
  if (index >= 0 && static_cast<std::size_t>(index) > parent->children.size()) return nullptr;
  auto node = MakeNode(1, text, parent);
  node->text_flag = text_flag;
  return AddChild(parent, std::move(node), index);
}

TAG_NODE* MLManagerC::WrapInTag(TAG_NODE* node, const std::string& name, int container) {
  if (node == nullptr || node->parent == nullptr || name.empty()) return nullptr;
  TAG_NODE* parent = node->parent;
  long at = IndexIn(parent->children, node);
  if (at < 0) return nullptr;
  auto wrapper = MakeNode(container != 0 ? 2 : 0, name, parent);
  TAG_NODE* result = wrapper.get();
  parent->children.insert(parent->children.begin() + at, std::move(wrapper));
  const int kind = result->kind;
  MoveToParent(node, result);
  result->kind = kind;
  modified_ = true;
  return result;
}

void MLManagerC::ReplaceWithTag(TAG_NODE* node, const std::string& name) {
  if (node == nullptr || name.empty()) return;
  ResetNode(*node, 0, name);
  modified_ = true;
}

void MLManagerC::ReplaceWithText(TAG_NODE* node, const std::string& text) {
  if (node == nullptr) return;
  ResetNode(*node, 1, text);
  modified_ = true;
}

int MLManagerC::MoveToParent(TAG_NODE* node, TAG_NODE* new_parent) {
  if (node == nullptr || new_parent == nullptr || node->parent == nullptr || node->parent == new_parent) return -1;
  // A node moved below itself would own its own ancestor and drop out of the tree.
  for (const TAG_NODE* up = new_parent; up != nullptr; up = up->parent) {
    if (up == node) return -1;
  }
  NodePtrList& old_list = node->parent->children;
  long at = IndexIn(old_list, node);
  if (at < 0) return -1;
  std::unique_ptr<TAG_NODE> owned = std::move(old_list[static_cast<std::size_t>(at)]);
  old_list.erase(old_list.begin() + at);
  owned->parent = new_parent;
  new_parent->children.push_back(std::move(owned));
  modified_ = true;
  return static_cast<int>(at);
}

void MLManagerC::UnwrapNode(TAG_NODE* node) {
  if (node == nullptr || node->parent == nullptr) return;
  TAG_NODE* parent = node->parent;
  long at = IndexIn(parent->children, node);
  if (at < 0) return;
  NodePtrList moved = std::move(node->children);
  node->children.clear();
  for (auto& child : moved) child->parent = parent;
  parent->children.erase(parent->children.begin() + at);  // deletes the node
  parent->children.insert(parent->children.begin() + at, std::make_move_iterator(moved.begin()),
                          std::make_move_iterator(moved.end()));
  modified_ = true;
}

void MLManagerC::DeleteChildren(TAG_NODE* node) {
  if (node == nullptr) return;
  node->children.clear();
  modified_ = true;
}

void MLManagerC::SetAttribute(TAG_NODE* node, const std::string& name, int has_value, const std::string& value,
                              int quoted) {
  if (node == nullptr || name.empty()) return;
  int i = FindAttribute(node, name);
  if (i >= 0) {
    TAG_ATTR& a = node->attrs[static_cast<std::size_t>(i)];
    a.has_value = has_value;
    a.value = value;
    a.quoted = quoted;
  } else {
    node->attrs.push_back(TAG_ATTR{name, has_value, value, quoted});
  }
  modified_ = true;
}

void MLManagerC::RemoveAttribute(TAG_NODE* node, std::string_view name) {
  if (node == nullptr || name.empty()) return;
  const std::size_t before = node->attrs.size();
  std::erase_if(node->attrs, [&](const TAG_ATTR& a) { return EqualsNoCaseMb(a.name, name); });
  if (node->attrs.size() != before) modified_ = true;
}

void MLManagerC::MoveNode(TAG_NODE* node, TAG_NODE* target) {
  if (node == nullptr || target == nullptr || node == target || node->parent == nullptr ||
      node->parent != target->parent) {
    return;
  }
  NodePtrList& list = node->parent->children;
  long i = IndexIn(list, node);
  long j = IndexIn(list, target);
  modified_ = true;
  if (i < 0 || j < 0) return;
  if (i < j) {
    std::rotate(list.begin() + i, list.begin() + i + 1, list.begin() + j + 1);
  } else {
    std::rotate(list.begin() + j, list.begin() + i, list.begin() + i + 1);
  }
}

void MLManagerC::RemovePlaceholderImages() {
  TAG_NODE* root = GetRoot();
  if (root == nullptr) return;
  // Walk the elements with an explicit stack (a deep page must not exhaust the call stack).
  std::vector<TAG_NODE*> elements{root};
  while (!elements.empty()) {
    TAG_NODE* element = elements.back();
    elements.pop_back();
    NodePtrList& children = element->children;
    std::size_t k = 0;
    while (k < children.size()) {
      if (!IsPlaceholderImage(children[k].get())) {
        ++k;
        continue;
      }
      if (k > 0 && children[k - 1]->kind != 1 && EqualsNoCaseMb(children[k - 1]->name, "br")) {
        children.erase(children.begin() + static_cast<long>(k - 1));
        --k;
      }
      if (k + 1 < children.size() && children[k + 1]->kind == 1) {
        // The texts on both sides of the picture become one.
        TAG_NODE* before = nullptr;
        for (std::size_t b = k; b-- > 0;) {
          if (children[b]->kind == 1) {
            before = children[b].get();
            break;
          }
        }
        if (before != nullptr) {
          if (!before->name.empty() && before->name.back() == '\n') before->name.pop_back();
          before->name += children[k + 1]->name;
        }
        children.erase(children.begin() + static_cast<long>(k + 1));
      }
      children.erase(children.begin() + static_cast<long>(k));
    }
    // Only once this list is final may its members be visited.
    for (auto& child : children) {
      if (!child->children.empty()) elements.push_back(child.get());
    }
  }
}
