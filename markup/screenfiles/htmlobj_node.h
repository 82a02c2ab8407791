// Small tests on page nodes shared by the page object's source files.
#pragma once

#include <string_view>

#include "core/strutil.h"
#include "markup/mlmanager.h"

namespace pagenode {

// True for an element (not a text, a comment or a leftover end tag) of that name, case aside.
inline bool IsElement(const TAG_NODE* node, std::string_view name) {
  return node != nullptr && node->kind != 1 && node->start != 0 && node->name != "!--" &&
         EqualsNoCaseMb(node->name, name);
}

// True for any element (not a text, a comment or a leftover end tag).
inline bool IsAnyElement(const TAG_NODE* node) {
  return node != nullptr && node->kind != 1 && node->start != 0 && node->name != "!--";
}

// The value of an attribute compared with a text, case aside; false when the attribute is absent.
inline bool AttributeIs(const MLManagerC& ml, const TAG_NODE* node, std::string_view name,
                        std::string_view value) {
  if (ml.FindAttribute(node, name) < 0) return false;
  return EqualsNoCaseMb(ml.GetAttribute(node, name), value);
}

// The node after `node` and everything below it, in document order inside `scope` (null: the
// document element); null at the end.
inline TAG_NODE* NextAfterSubtree(const TAG_NODE* node, const TAG_NODE* scope) {
  for (const TAG_NODE* current = node; current != nullptr && current != scope; current = current->parent) {
    const TAG_NODE* parent = current->parent;
    if (parent == nullptr) return nullptr;
    const auto& siblings = parent->children;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
      if (siblings[i].get() == current) {
        if (i + 1 < siblings.size()) return siblings[i + 1].get();
        break;
      }
    }
    if (parent == scope) return nullptr;
  }
  return nullptr;
}

}  // namespace pagenode
