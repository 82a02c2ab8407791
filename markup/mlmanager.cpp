// The manager's own state: construction, ownership of the tree, inline tags, entities and the
// program-wide services.
#include "markup/mlmanager.h"

#include <utility>

#include "core/strutil.h"
#include "markup/markup_services.h"
#include "markup/mltext.h"
#include "platform/fs/fs.h"

namespace {

struct Entity {
  char ch;
  std::string_view text;
  bool in_mode1;
};

// Table order matters: decoding takes the first entity that stands at a place.
constexpr Entity kEntities[] = {
    {'<', "&lt;", true},   {'>', "&gt;", true},    {'&', "&amp;", true},
    {'"', "&quot;", true}, {'\'', "&apos;", false}, {' ', "&nbsp;", true},
};

bool EntityInMode(const Entity& e, int mode) { return mode == 2 || (mode == 1 && e.in_mode1); }

bool NameInList(const std::vector<std::string>& list, std::string_view name) {
  for (const std::string& entry : list) {
    if (EqualsNoCaseMb(entry, name)) return true;
  }
  return false;
}

}  // namespace

TAG_NODE::~TAG_NODE() {
  // Take the descendants apart from the bottom of an explicit stack instead of letting each
  // unique_ptr destroy its subtree recursively.
  std::vector<std::unique_ptr<TAG_NODE>> pending = std::move(children);
  children.clear();
  while (!pending.empty()) {
    std::unique_ptr<TAG_NODE> node = std::move(pending.back());
    pending.pop_back();
    for (auto& child : node->children) pending.push_back(std::move(child));
    node->children.clear();
  }
}

MLManagerC::MLManagerC() : script_reader_(&platform::fs::ReadFileBytes) {}

MLManagerC::~MLManagerC() = default;

void MLManagerC::DeleteAllNodes() { nodes_.clear(); }

void MLManagerC::AddInlineTag(const std::string& name, int no_break_before, int no_break_after) {
  if (no_break_before != 0) no_break_before_.push_back(name);
  if (no_break_after != 0) no_break_after_.push_back(name);
}

bool MLManagerC::IsNoBreakBefore(std::string_view name) const { return NameInList(no_break_before_, name); }

bool MLManagerC::IsNoBreakAfter(std::string_view name) const { return NameInList(no_break_after_, name); }

void MLManagerC::SetScriptReader(ScriptReader reader) {
  script_reader_ = reader ? std::move(reader) : ScriptReader(&platform::fs::ReadFileBytes);
}

MarkupServices* MLManagerC::Services() const {
  return services_ != nullptr ? services_ : GetDefaultMarkupServices();
}

std::string MLManagerC::EncodeEntities(std::string_view text) const {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = mltext::CharLenAt(text, i);
    const Entity* hit = nullptr;
    if (n == 1) {
      for (const Entity& e : kEntities) {
        if (e.ch == text[i] && EntityInMode(e, mode_)) {
          hit = &e;
          break;
        }
      }
    }
    if (hit != nullptr) {
      out += hit->text;
    } else {
      out.append(text.substr(i, n));
    }
    i += n;
  }
  return out;
}

std::string MLManagerC::DecodeEntities(std::string_view text) const {
  if (text.find('&') == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = mltext::CharLenAt(text, i);
    if (n == 1 && text[i] == '&') {
      const Entity* hit = nullptr;
      for (const Entity& e : kEntities) {
        if (EntityInMode(e, mode_) && text.compare(i, e.text.size(), e.text) == 0) {
          hit = &e;
          break;
        }
      }
      if (hit != nullptr) {
        out += hit->ch;
        i += hit->text.size();
        continue;
      }
    }
    out.append(text.substr(i, n));
    i += n;
  }
  return out;
}

bool MLManagerC::IsPlaceholderImage(const std::string& name, const AttrList& attrs) {
  if (!EqualsNoCaseMb(name, "img")) return false;
  int marks = 0;
  for (const TAG_ATTR& a : attrs) {
    if (a.has_value == 0) continue;
    if ((EqualsNoCaseMb(a.name, "src") && EqualsNoCaseMb(a.value, "../dmy.png")) ||
        (EqualsNoCaseMb(a.name, "dammy") && EqualsNoCaseMb(a.value, "y"))) {
      ++marks;
    }
  }
  return marks >= 2;
}

bool MLManagerC::IsPlaceholderImage(const TAG_NODE* node) {
  return node != nullptr && node->kind != 1 && IsPlaceholderImage(node->name, node->attrs);
}
