// The manager's own state: construction, ownership of the tree, inline tags, entities and the
// program-wide services.
#include "markup/mlmanager.h"

#include <cstring>
#include <utility>

#include "core/strutil.h"
#include "markup/markup_services.h"
#include "markup/mlblocks.h"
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

static_assert(sizeof(TAG_NODE) <= 40, "a node's small fields share the last word of its name");

MLManagerC::MLManagerC() : script_reader_(&platform::fs::ReadFileBytes) {}

MLManagerC::~MLManagerC() {
  // The nodes first: their lists and names may lie in the storage.
  DeleteAllNodes();
  pending_.reset();
}

void MLManagerC::DeleteAllNodes() {
  mlnode::DestroyNodes(nodes_);
  storage_.reset();
  index_hints_.clear();
}

MLManagerC::Storage& MLManagerC::DocumentStorage() {
  if (!storage_) storage_ = std::make_unique<Storage>();
  return *storage_;
}

void MLManagerC::AddInlineTag(const std::string& name, int no_break_before, int no_break_after) {
  if (no_break_before != 0) no_break_before_.push_back(name);
  if (no_break_after != 0) no_break_after_.push_back(name);
  inline_table_.reset();
}

MLManagerC::InlineTagTable::InlineTagTable(const std::vector<std::string>& before,
                                           const std::vector<std::string>& after) {
  const std::vector<std::string>* sources[2] = {&before, &after};
  for (int list = 0; list < 2; ++list) {
    for (const std::string& entry : *sources[list]) {
      // A start tag is asked about under its name as written in the list; an end tag under the
      // name after the list entry's "/".
      for (int end_tag = 0; end_tag < 2; ++end_tag) {
        std::string_view name = entry;
        if (end_tag == 1) {
          if (name.empty() || name[0] != '/') continue;
          name.remove_prefix(1);
        }
        const char key = name.empty() ? '\0' : (name[0] >= 'A' && name[0] <= 'Z' ? static_cast<char>(name[0] - 'A' + 'a') : name[0]);
        lists[list][end_tag].push_back(Entry{name.empty(), key, name});
      }
    }
  }
}

bool MLManagerC::InlineTagTable::Holds(int list, bool end_tag, std::string_view name) const {
  // Names equal without case have equal first bytes once letters are folded.
  const char key = name.empty() ? '\0' : (name[0] >= 'A' && name[0] <= 'Z' ? static_cast<char>(name[0] - 'A' + 'a') : name[0]);
  for (const Entry& e : lists[list][end_tag ? 1 : 0]) {
    if (e.empty == name.empty() && e.key == key && mlscan::SameNameNoCase(e.name, name)) return true;
  }
  return false;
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

// An "&" is never the second byte of a character (it is no trail byte), so every "&" of the text
// starts a character and the entities can be looked for by bytes.
std::size_t MLManagerC::FindEntity(std::string_view text, std::size_t from, std::size_t* length, char* ch) const {
  for (std::size_t i = from; i < text.size(); ++i) {
    const void* amp = std::memchr(text.data() + i, '&', text.size() - i);
    if (amp == nullptr) break;
    i = static_cast<std::size_t>(static_cast<const char*>(amp) - text.data());
    for (const Entity& e : kEntities) {
      if (EntityInMode(e, mode_) && text.compare(i, e.text.size(), e.text) == 0) {
        if (length != nullptr) *length = e.text.size();
        if (ch != nullptr) *ch = e.ch;
        return i;
      }
    }
  }
  return std::string_view::npos;
}

std::size_t MLManagerC::DecodeEntitiesInto(std::string_view text, std::size_t first, char* out) const {
  char* to = out;
  std::size_t run = 0;
  std::size_t length = 0;
  char ch = 0;
  for (std::size_t at = FindEntity(text, first, &length, &ch); at != std::string_view::npos;
       at = FindEntity(text, run, &length, &ch)) {
    // The output may be the text's own bytes (never ahead of what is read): memmove, not memcpy.
    std::memmove(to, text.data() + run, at - run);
    to += at - run;
    *to++ = ch;
    run = at + length;
  }
  std::memmove(to, text.data() + run, text.size() - run);
  to += text.size() - run;
  return static_cast<std::size_t>(to - out);
}

std::string MLManagerC::DecodeEntities(std::string_view text) const {
  const std::size_t first = FindEntity(text, 0);
  if (first == std::string_view::npos) return std::string(text);
  std::string out(text.size(), '\0');
  out.resize(DecodeEntitiesInto(text, first, out.data()));
  return out;
}

bool MLManagerC::IsPlaceholderImage(const TAG_NODE* node) {
  if (node == nullptr || node->kind == 1 || !mlscan::NameIs(node->name, "img")) return false;
  int marks = 0;
  mlscan::ForEachAttr(node->attrs, [&marks](std::string_view name, int has_value, std::string_view value, int) {
    if (has_value != 0 && ((mlscan::NameIs(name, "src") && mlscan::NameIs(value, "../dmy.png")) ||
                           (mlscan::NameIs(name, "dammy") && mlscan::NameIs(value, "y")))) {
      ++marks;
    }
    return false;
  });
  return marks >= 2;
}
