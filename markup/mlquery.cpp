// Queries and edits through node handles. A null handle, an empty name where one is needed or an
// index outside a list makes an operation do nothing and give its empty result.
//
// Nodes live in the manager's arena. An edit that changes a list of children first turns it into a
// block of pointers (the nodes stay where they are); a node taken out of the tree is ended at once
// (what it owns is given back), its memory staying with the arena until the document goes.
#include <algorithm>
#include <utility>

#include "core/strutil.h"
#include "markup/mlblocks.h"
#include "markup/mlmanager.h"

using mlnode::ChildBlock;

namespace {

// The index of `node` in `list`, or -1.
long IndexIn(const NodeChildren& list, const TAG_NODE* node) {
  ChildBlock* block = ChildBlock::Of(list);
  if (block == nullptr) return -1;
  if (block->HoldsNodes()) {
    // A node of a read's block: its place is its distance from the first.
    const TAG_NODE* first = block->Nodes();
    if (node >= first && node < first + block->count) return static_cast<long>(node - first);
    return -1;
  }
  TAG_NODE* const* pointers = block->Pointers();
  for (std::size_t i = 0; i < block->count; ++i) {
    if (pointers[i] == node) return static_cast<long>(i);
  }
  return -1;
}

// Inserts the node before `index` (appends for an index at or past the end).
void InsertAt(NodeChildren& list, std::size_t index, TAG_NODE* node) {
  ChildBlock* block = mlnode::ToPointerBlock(list, list.size() + 1);
  TAG_NODE** pointers = block->Pointers();
  if (index > block->count) index = block->count;
  std::move_backward(pointers + index, pointers + block->count, pointers + block->count + 1);
  pointers[index] = node;
  ++block->count;
}

// Takes the node at `index` out of the list (the node itself is untouched).
void EraseAt(NodeChildren& list, std::size_t index) {
  ChildBlock* block = mlnode::ToPointerBlock(list, list.size());
  TAG_NODE** pointers = block->Pointers();
  std::move(pointers + index + 1, pointers + block->count, pointers + index);
  --block->count;
}

// Turns the node into a childless element (kind 0) or a text (kind 1) of that name; what it held
// is ended.
void ResetNode(TAG_NODE& node, int kind, const std::string& name) {
  mlnode::NoteStructureEdit();
  node.kind = static_cast<std::uint8_t>(kind);
  node.name = name;
  node.start = 1;
  node.attrs = NodeAttrs();
  mlnode::DestroyNodes(node.children);
}

}  // namespace

// ---- Nodes --------------------------------------------------------------------------------------

TAG_NODE* MLManagerC::NewNode(int kind, std::string_view name, TAG_NODE* parent) {
  Storage& storage = DocumentStorage();
  TAG_NODE* node = new (storage.arena.Allocate(sizeof(TAG_NODE), alignof(TAG_NODE))) TAG_NODE();
  node->kind = static_cast<std::uint8_t>(kind);
  node->name = name;
  node->parent = parent;
  return node;
}

void MLManagerC::DestroySubtree(TAG_NODE* node) { mlnode::DestroyNode(node); }

void MLManagerC::DestroyList(NodeChildren& list) { mlnode::DestroyNodes(list); }

// ---- Queries ------------------------------------------------------------------------------------

long MLManagerC::IndexInParent(const TAG_NODE* node) const {
  const NodeChildren& list = node->parent->children;
  ChildBlock* block = ChildBlock::Of(list);
  if (block == nullptr) return -1;
  if (block->HoldsNodes()) return IndexIn(list, node);
  // A walk asks for siblings one after another: try the place after the last answer for the same
  // parent first, so a walk over an element with many children does not search its list again
  // for every child. A hint is only a guess, checked before it is used.
  auto hint = index_hints_.find(node->parent);
  if (hint != index_hints_.end()) {
    for (std::size_t i : {hint->second + 1, hint->second}) {
      if (i < block->count && block->Pointers()[i] == node) {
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
  for (NodeRef node : nodes_) {
    if (node->kind == 2) return node.get();
  }
  return nullptr;
}

void MLManagerC::GetChildTags(const TAG_NODE* node, const char* name, NodeList& list) const {
  list.clear();
  if (node == nullptr || (name != nullptr && *name == '\0')) return;
  for (NodeRef child : node->children) {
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

std::string MLManagerC::GetName(const TAG_NODE* node) const { return node != nullptr ? node->name.str() : std::string(); }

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
  for (NodeRef child : node->children) {
    if (child->kind == 1) text += child->name.view();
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
  int i = 0;
  const bool found = mlscan::ForEachAttr(node->attrs, [&](std::string_view a, int, std::string_view, int) {
    if (mlscan::SameNameNoCase(a, name)) return true;
    ++i;
    return false;
  });
  return found ? i : -1;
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
  const MarkupAttr a = node->attrs[static_cast<std::size_t>(index)];
  name = a.name.str();
  if (has_value != nullptr) *has_value = a.has_value;
  if (quoted != nullptr) *quoted = a.quoted;
  return a.value.str();
}

std::string MLManagerC::GetAttribute(const TAG_NODE* node, std::string_view name, int* has_value,
                                     int* quoted) const {
  std::string found;
  int found_has_value = 0;
  int found_quoted = 1;
  if (node != nullptr) {
    mlscan::ForEachAttr(node->attrs, [&](std::string_view a, int a_has_value, std::string_view value, int a_quoted) {
      if (!mlscan::SameNameNoCase(a, name)) return false;
      found.assign(value);
      found_has_value = a_has_value;
      found_quoted = a_quoted;
      return true;
    });
  }
  if (has_value != nullptr) *has_value = found_has_value;
  if (quoted != nullptr) *quoted = found_quoted;
  return found;
}

// ---- Edits --------------------------------------------------------------------------------------

TAG_NODE* MLManagerC::NewDocument(const std::string& name) {
  if (name.empty()) return nullptr;
  DeleteAllNodes();
  pending_.reset();
  TAG_NODE* root = NewNode(2, name, nullptr);
  InsertAt(nodes_, 0, root);
  modified_ = true;
  return root;
}

TAG_NODE* MLManagerC::InsertTopLevelTag(const std::string& name) {
  TAG_NODE* root = GetRoot();
  if (root == nullptr) return nullptr;
  long at = IndexIn(nodes_, root);
  TAG_NODE* node = NewNode(0, name, nullptr);
  InsertAt(nodes_, static_cast<std::size_t>(at), node);
  modified_ = true;
  return node;
}

// Puts a new node under `parent`: appended for a negative index, else before `index`. The parent
// becomes an element with children.
TAG_NODE* MLManagerC::AddChild(TAG_NODE* parent, TAG_NODE* node, int index) {
  InsertAt(parent->children, index < 0 ? parent->children.size() : static_cast<std::size_t>(index), node);
  parent->kind = 2;
  modified_ = true;
  return node;
}

TAG_NODE* MLManagerC::InsertTag(TAG_NODE* parent, const std::string& name, int index, int container) {
  if (parent == nullptr || name.empty()) return nullptr;
  if (index >= 0 && static_cast<std::size_t>(index) > parent->children.size()) return nullptr;
  return AddChild(parent, NewNode(container != 0 ? 2 : 0, name, parent), index);
}

TAG_NODE* MLManagerC::InsertText(TAG_NODE* parent, const std::string& text, int text_flag, int index) {
  if (parent == nullptr) return nullptr;
  if (index >= 0 && static_cast<std::size_t>(index) > parent->children.size()) return nullptr;
  TAG_NODE* node = NewNode(1, text, parent);
  node->text_flag = static_cast<std::int8_t>(text_flag);
  return AddChild(parent, node, index);
}

TAG_NODE* MLManagerC::WrapInTag(TAG_NODE* node, const std::string& name, int container) {
  if (node == nullptr || node->parent == nullptr || name.empty()) return nullptr;
  TAG_NODE* parent = node->parent;
  long at = IndexIn(parent->children, node);
  if (at < 0) return nullptr;
  TAG_NODE* wrapper = NewNode(container != 0 ? 2 : 0, name, parent);
  InsertAt(parent->children, static_cast<std::size_t>(at), wrapper);
  const int kind = wrapper->kind;
  MoveToParent(node, wrapper);
  wrapper->kind = static_cast<std::uint8_t>(kind);
  modified_ = true;
  return wrapper;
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
  NodeChildren& old_list = node->parent->children;
  long at = IndexIn(old_list, node);
  if (at < 0) return -1;
  EraseAt(old_list, static_cast<std::size_t>(at));
  node->parent = new_parent;
  InsertAt(new_parent->children, new_parent->children.size(), node);
  modified_ = true;
  return static_cast<int>(at);
}

void MLManagerC::UnwrapNode(TAG_NODE* node) {
  if (node == nullptr || node->parent == nullptr) return;
  TAG_NODE* parent = node->parent;
  long at = IndexIn(parent->children, node);
  if (at < 0) return;
  std::vector<TAG_NODE*> moved;
  for (NodeRef child : node->children) moved.push_back(child.get());
  node->children = NodeChildren();
  for (TAG_NODE* child : moved) child->parent = parent;
  EraseAt(parent->children, static_cast<std::size_t>(at));
  DestroySubtree(node);
  ChildBlock* block = mlnode::ToPointerBlock(parent->children, parent->children.size() + moved.size());
  TAG_NODE** pointers = block->Pointers();
  std::move_backward(pointers + at, pointers + block->count, pointers + block->count + moved.size());
  std::copy(moved.begin(), moved.end(), pointers + at);
  block->count += static_cast<std::uint32_t>(moved.size());
  modified_ = true;
}

void MLManagerC::DeleteChildren(TAG_NODE* node) {
  if (node == nullptr) return;
  DestroyList(node->children);
  modified_ = true;
}

void MLManagerC::SetAttribute(TAG_NODE* node, const std::string& name, int has_value, const std::string& value,
                              int quoted) {
  if (node == nullptr || name.empty()) return;
  // What is gathered from MAP elements by their names must be gathered again.
  if (mlscan::SameNameNoCase(node->name, "MAP")) mlnode::NoteStructureEdit();
  AttrList& list = mlnode::ToAttrList(node->attrs);
  auto it = std::find_if(list.begin(), list.end(), [&](const TAG_ATTR& a) { return mlscan::SameNameNoCase(a.name, name); });
  if (it != list.end()) {
    it->has_value = has_value;
    it->value = value;
    it->quoted = quoted;
  } else {
    list.push_back(TAG_ATTR{name, has_value, value, quoted});
  }
  modified_ = true;
}

void MLManagerC::RemoveAttribute(TAG_NODE* node, std::string_view name) {
  if (node == nullptr || name.empty() || FindAttribute(node, name) < 0) return;
  if (mlscan::SameNameNoCase(node->name, "MAP")) mlnode::NoteStructureEdit();
  std::erase_if(mlnode::ToAttrList(node->attrs), [&](const TAG_ATTR& a) { return mlscan::SameNameNoCase(a.name, name); });
  modified_ = true;
}

void MLManagerC::MoveNode(TAG_NODE* node, TAG_NODE* target) {
  if (node == nullptr || target == nullptr || node == target || node->parent == nullptr ||
      node->parent != target->parent) {
    return;
  }
  NodeChildren& list = node->parent->children;
  long i = IndexIn(list, node);
  long j = IndexIn(list, target);
  modified_ = true;
  if (i < 0 || j < 0) return;
  TAG_NODE** pointers = mlnode::ToPointerBlock(list, list.size())->Pointers();
  if (i < j) {
    std::rotate(pointers + i, pointers + i + 1, pointers + j + 1);
  } else {
    std::rotate(pointers + j, pointers + i, pointers + i + 1);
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
    NodeChildren& children = element->children;
    // Removes the child at `k` from the list and ends it.
    auto remove = [&](std::size_t k) {
      TAG_NODE* gone = children[k].get();
      EraseAt(children, k);
      DestroySubtree(gone);
    };
    std::size_t k = 0;
    while (k < children.size()) {
      if (!IsPlaceholderImage(children[k].get())) {
        ++k;
        continue;
      }
      if (k > 0 && children[k - 1]->kind != 1 && EqualsNoCaseMb(children[k - 1]->name, "br")) {
        remove(k - 1);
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
          std::string joined(before->name.view());
          if (!joined.empty() && joined.back() == '\n') joined.pop_back();
          joined += children[k + 1]->name.view();
          before->name = joined;
        }
        remove(k + 1);
      }
      remove(k);
    }
    // Only once this list is final may its members be visited.
    for (NodeRef child : children) {
      if (!child->children.empty()) elements.push_back(child.get());
    }
  }
}
