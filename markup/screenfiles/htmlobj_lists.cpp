// Whole-page passes of the page object: lists of frames, files and choices, the marks of the
// screen template writer, and the check of choice texts against the learning-control file.
#include <map>

#include "core/pathutil.h"
#include "markup/screenfiles/htmlobj.h"
#include "markup/screenfiles/htmlobj_node.h"
#include "markup/screenfiles/scnobj.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"

using pagenode::AttributeIs;
using pagenode::IsAnyElement;
using pagenode::IsElement;
using pagenode::NextAfterSubtree;

namespace {

// The first element after `node` in document order, texts passed over.
TAG_NODE* NextElement(const MLManagerC& ml, const TAG_NODE* node) {
  // No bounding node is given, so for an element without elements below it the result lies outside
  // its subtree.
  for (TAG_NODE* n = ml.NextNode(node); n != nullptr; n = ml.NextNode(n)) {
    if (IsAnyElement(n)) return n;
  }
  return nullptr;
}

// The first argument in single quotes of a call text; "" when there is none.
std::string FirstQuotedArgument(const std::string& text) {
  int pos = 0;
  std::string out;
  if (!FindNextCharOf(text, pos, "'", out)) return std::string();
  return out;
}

// The text of the node right after `node` when that is a text node, without line feeds.
std::string LabelAfter(const MLManagerC& ml, const TAG_NODE* node) {
  // For an INPUT the next node is the text behind it. For an OPTION with content it is its first
  // child, and for one without children the text that follows. A label that starts with another
  // element yields "".
  const TAG_NODE* next = ml.NextNode(node);
  if (next == nullptr || next->kind != 1) return std::string();
  // A line break in the page is a line feed in memory. Without removing it, a label wrapped onto
  // two lines would no longer equal its VALUE.
  return RemoveChar(next->name, '\n');
}

bool IsChoiceInput(const MLManagerC& ml, const TAG_NODE* node) {
  return IsElement(node, "INPUT") &&
         (AttributeIs(ml, node, "TYPE", "radio") || AttributeIs(ml, node, "TYPE", "checkbox"));
}

}  // namespace

// The two lists run in parallel: `texts[i]` belongs to `nodes[i]`. A DIV with an ID inside another
// one gets no entry of its own; its text counts towards the outer DIV.
void DHtmlObjC::ListFrameDivs(NodeList& nodes, StringList& texts, bool skip_ruby) const {
  nodes.clear();
  texts.clear();
  Node* n = ml_->GetRoot();
  while (n != nullptr) {
    if (!(IsElement(n, "DIV") && ml_->FindAttribute(n, "ID") >= 0)) {
      n = ml_->NextNode(n);
      continue;
    }
    std::string text;
    bool skip_next_text = false;
    for (const Node* m = ml_->NextNode(n, n); m != nullptr; m = ml_->NextNode(m, n)) {
      if (m->kind == 1) {
        if (skip_next_text) {
          skip_next_text = false;
        } else {
          text += m->name;
        }
      } else if (skip_ruby && (IsElement(m, "rp") || IsElement(m, "rt"))) {
        // The flag drops the one text node that comes next. From
        // base<rp>(</rp><rt>reading</rt><rp>)</rp> the texts "(", "reading" and ")" each follow a
        // flagged element, and "base" remains.
        skip_next_text = true;
      }
    }
    if (!text.empty()) {
      nodes.push_back(n);
      texts.push_back(text);
    }
    // Continues behind the whole DIV, since its texts have just been gathered; stepping into it
    // would list inner DIVs a second time.
    n = NextAfterSubtree(n, nullptr);
  }
}

void DHtmlObjC::ListLinkedFiles(StringList& files) const {
  files.clear();
  const Node* body = GetBodyNode();
  if (body == nullptr) return;
  for (const Node* n = ml_->NextNode(body); n != nullptr; n = ml_->NextNode(n)) {
    if (IsElement(n, "APPLET")) {
      const std::string archive = ml_->GetAttribute(n, "archive");
      if (archive == "corvix.jar") continue;  // the player's own archive
      // An archive takes precedence over the class named by CODE. With CODEBASE "lib" and archive
      // "a.jar" the entry becomes "lib/a.jar".
      std::string file = archive.empty() ? ml_->GetAttribute(n, "CODE") : archive;
      if (file.empty()) continue;
      const std::string codebase = ml_->GetAttribute(n, "CODEBASE");
      if (!codebase.empty()) file = codebase + "/" + file;
      files.push_back(file);
    } else if (IsElement(n, "IMG") || IsElement(n, "A") || IsElement(n, "EMBED") || IsElement(n, "IFRAME")) {
      // SRC is tried first and HREF serves links. Values go in unresolved and untested, so a
      // link's script call is listed like a file name, and a file used twice appears twice.
      std::string file = ml_->GetAttribute(n, "SRC");
      if (file.empty()) file = ml_->GetAttribute(n, "HREF");
      if (!file.empty()) files.push_back(file);
    }
  }
}

void DHtmlObjC::ListFrameImages(NodeList& nodes, StringList& sources) const {
  nodes.clear();
  sources.clear();
  for (const Node* n = ml_->GetRoot(); n != nullptr; n = ml_->NextNode(n)) {
    if (!(IsElement(n, "DIV") && ml_->FindAttribute(n, "ID") >= 0)) continue;
    // Text before the picture does not matter, but an element does: a DIV holding a SPAN around
    // its IMG is not listed. With nested DIVs, the outer one finds the inner DIV first and is
    // passed over.
    Node* image = NextElement(*ml_, n);
    if (!IsElement(image, "IMG")) continue;
    const std::string source = ml_->GetAttribute(image, "SRC");
    if (source.empty()) continue;
    nodes.push_back(image);
    sources.push_back(source);
  }
}

bool DHtmlObjC::MarkMirnElement(Node* node, const std::string& value) {
  if (node == nullptr) return false;
  if (IsElement(node, "IMG")) {
    ml_->SetAttribute(node, "TolvexMIRN", 1, value, 1);
    return true;
  }
  if (!(IsElement(node, "DIV") && ml_->FindAttribute(node, "ID") >= 0)) return false;
  // The children are noted before the SPAN is inserted, because the SPAN becomes a child too and
  // must not be moved into itself. Moving nodes also changes `children`, so the loop below cannot
  // walk that list directly.
  std::vector<Node*> former;
  for (const auto& child : node->children) former.push_back(child.get());
  Node* span = ml_->InsertTag(node, "SPAN", 0, 1);
  for (const char* property : {"font-family", "color", "background-color", "font-size"}) {
    // The search starts at the DIV and goes up through BODY, so the nearest value wins: with 20px
    // on the DIV and 12px on BODY the SPAN gets 20px. A property found nowhere is not written.
    const std::string inherited = GetInheritedStyle(node, property, true, true);
    if (!inherited.empty()) SetStyle(span, property, inherited);
  }
  ml_->SetAttribute(span, "TolvexMIRN", 1, value, 1);
  for (Node* child : former) ml_->MoveToParent(child, span);
  return true;
}

bool DHtmlObjC::MarkAnswerControls(int answer_kind, const std::string& value) {
  // Kinds whose controls the template keeps as they are.
  if (answer_kind == 5 || answer_kind == 10) return ml_->GetRoot() != nullptr;
  // Past this point only kinds 0 to 4 and 7 remain.
  if (answer_kind < 0 || answer_kind > 7 || answer_kind == 5 || answer_kind == 6) return false;
  std::vector<Node*> marked;
  for (Node* n = ml_->GetRoot(); n != nullptr; n = ml_->NextNode(n)) {
    bool match = false;
    if (answer_kind == 0 || answer_kind == 1) {
      const char* type = answer_kind == 0 ? "radio" : "checkbox";
      // The mark goes on the SPAN, not on the INPUT. The INPUT has to be the very next node, so a
      // text between the two prevents the match.
      const Node* next = ml_->NextNode(n);
      match = IsElement(n, "SPAN") && IsElement(next, "INPUT") && AttributeIs(*ml_, next, "TYPE", type);
    } else if (answer_kind >= 2 && answer_kind <= 4) {
      match = IsElement(n, "SELECT");
    } else if (answer_kind == 7 && IsElement(n, "DIV")) {
      const Node* first = NextElement(*ml_, n);
      // One SPAN level is stepped over, such as the one MarkMirnElement puts around a DIV's
      // content. The DIV is then judged by its first link or picture.
      if (IsElement(first, "SPAN")) first = NextElement(*ml_, first);
      if (IsElement(first, "A")) {
        match = StringMatchesAt(ml_->GetAttribute(first, "onClick"), "ClickAnswer(", true, 0);
      } else if (IsElement(first, "IMG")) {
        // A picture counts when its MAP is the next element and the first element in that MAP is
        // an AREA calling ClickAnswer; later areas are not looked at.
        const Node* map = NextElement(*ml_, first);
        const Node* area = IsElement(map, "MAP") ? NextElement(*ml_, map) : nullptr;
        match = IsElement(area, "AREA") &&
                StringMatchesAt(ml_->GetAttribute(area, "href"), "javaScript:ClickAnswer(", true, 0);
      }
    }
    if (match) marked.push_back(n);
  }
  for (Node* n : marked) ml_->SetAttribute(n, "TolvexMIRN", 1, value, 1);
  return !marked.empty();
}

void DHtmlObjC::ListAnswerItems(std::vector<StringList>& answers) const {
  answers.clear();
  // The list of each radio or check box NAME (case aside), so that buttons of one name that are
  // not next to each other still make one answer.
  std::map<std::string, std::size_t, NoCaseMbLess> groups;
  std::vector<StringList> lists;
  for (const Node* n = ml_->GetRoot(); n != nullptr; n = ml_->NextNode(n)) {
    if (IsChoiceInput(*ml_, n)) {
      const std::string name = ml_->GetAttribute(n, "NAME");
      // The map keeps an index, not a reference, because `lists` may move its elements as it
      // grows. Buttons named q1, q2, q1 go to lists 0, 1 and 0. Buttons without a NAME all share
      // the group "".
      auto [group, added] = groups.emplace(name, lists.size());
      if (added) lists.emplace_back();
      const std::string value = ml_->GetAttribute(n, "VALUE");
      if (!value.empty()) lists[group->second].push_back(value);
    } else if (IsElement(n, "SELECT")) {
      // The reference stays valid because nothing is added to `lists` until this SELECT is
      // finished.
      StringList& list = lists.emplace_back();
      for (const Node* o = ml_->NextNode(n, n); o != nullptr; o = ml_->NextNode(o, n)) {
        if (!IsElement(o, "OPTION")) continue;
        std::string value = ml_->GetAttribute(o, "VALUE");
        // An OPTION without children has its label as the text node behind it, so that text is
        // taken in place of the inner text.
        if (value.empty()) value = o->children.empty() ? LabelAfter(*ml_, o) : ml_->GetInnerText(o);
        if (!value.empty()) list.push_back(value);
      }
    } else if (IsElement(n, "MAP")) {
      StringList& list = lists.emplace_back();
      for (const Node* a = ml_->NextNode(n, n); a != nullptr; a = ml_->NextNode(a, n)) {
        const std::string href = ml_->GetAttribute(a, "HREF");
        if (!IsElement(a, "AREA") || !StringMatchesAt(href, "javaScript:ClickAnswer(", true, 0)) continue;
        const std::string value = FirstQuotedArgument(href);
        if (!value.empty()) list.push_back(value);
      }
    }
  }
  // A group gets its list when first met, even if no item follows. A MAP with ordinary links only
  // would otherwise turn up here as an answer without items.
  for (StringList& list : lists)
    if (!list.empty()) answers.push_back(std::move(list));
}

void DHtmlObjC::CollectAnswerChoices(std::vector<StringList>& choices) const {
  choices.clear();
  const Node* body = GetBodyNode();
  if (body == nullptr) return;
  // The direct children of BODY, with each FORM replaced by its own children, so that frames
  // inside and outside the forms are treated alike.
  std::vector<const Node*> candidates;
  for (const auto& child : body->children) {
    if (IsElement(child.get(), "FORM")) {
      for (const auto& inner : child->children) candidates.push_back(inner.get());
    } else {
      candidates.push_back(child.get());
    }
  }
  // Click texts from all candidates gather here and form one column at the end, while the other
  // controls add a column each where they are found.
  StringList clicks;
  for (const Node* candidate : candidates) {
    if (!(IsElement(candidate, "div") || IsElement(candidate, "p"))) continue;
    // The first control recognised decides what the candidate is, and the `break` in its branch
    // ends the walk. One DIV or P therefore yields at most one column.
    for (const Node* n = ml_->NextNode(candidate, candidate); n != nullptr; n = ml_->NextNode(n, candidate)) {
      if (!IsAnyElement(n)) continue;
      if (AttributeIs(*ml_, n, "TolvexCAI", "ac")) {
        StringList list;
        // All lists below an "ac" element are merged into one column. An OPTION without a text
        // still adds "", which keeps the positions of the others.
        for (const Node* s = ml_->NextNode(n, n); s != nullptr; s = ml_->NextNode(s, n)) {
          if (!IsElement(s, "select")) continue;
          for (const Node* o = ml_->NextNode(s, s); o != nullptr; o = ml_->NextNode(o, s)) {
            if (!IsElement(o, "option")) continue;
            if (!o->children.empty()) {
              list.push_back(ml_->GetInnerText(o));
            } else {
              const Node* after = ml_->NextNode(o);
              list.push_back(after != nullptr && after->kind == 1 ? after->name : std::string());
            }
          }
        }
        choices.push_back(list);
        break;
      }
      // An element with another mark is not taken as a control itself, but the walk still goes on
      // into its children.
      if (!ml_->GetAttribute(n, "TolvexCAI").empty()) continue;
      if (IsChoiceInput(*ml_, n)) {
        StringList list;
        // Labels are read from the children of the first choice control's parent. What follows an
        // INPUT, up to the next one, is its label: <INPUT>Red <B>dark</B><INPUT>Blue gives "Red
        // dark" and "Blue". Text before the first INPUT is ignored.
        const Node* parent = n->parent;
        std::string* current = nullptr;
        for (const auto& sibling : parent->children) {
          if (IsElement(sibling.get(), "INPUT")) {
            list.emplace_back();
            // Taken anew after each `emplace_back`, which may move the strings and leave the
            // earlier pointer dangling.
            current = &list.back();
          } else if (current != nullptr) {
            *current += sibling->kind == 1 ? sibling->name : GetSubtreeText(sibling.get());
          }
        }
        choices.push_back(list);
        break;
      }
      if (IsElement(n, "select")) {
        StringList list;
        for (const auto& option : n->children) {
          if (IsElement(option.get(), "option")) list.push_back(ml_->GetInnerText(option.get()));
        }
        choices.push_back(list);
        break;
      }
      if (IsElement(n, "img")) {
        std::string map_name = ml_->GetAttribute(n, "usemap");
        // USEMAP refers to a map as "#name" while the MAP's NAME has no "#": "#m1" is looked up as
        // "m1".
        if (!map_name.empty() && map_name[0] == '#') map_name.erase(0, 1);
        const Node* map = nullptr;
        if (!map_name.empty()) {
          // The MAP may stand anywhere in BODY, so the search is not limited to the candidate.
          // FindMap is not usable here, as it is not const.
          for (const Node* m = ml_->NextNode(body); m != nullptr; m = ml_->NextNode(m)) {
            if (IsElement(m, "MAP") && AttributeIs(*ml_, m, "NAME", map_name)) {
              map = m;
              break;
            }
          }
        }
        if (map != nullptr) {
          for (const Node* a = ml_->NextNode(map, map); a != nullptr; a = ml_->NextNode(a, map)) {
            const std::string href = ml_->GetAttribute(a, "href");
            if (IsElement(a, "AREA") && StringMatchesAt(href, "javaScript:ClickAnswer(", true, 0)) {
              clicks.push_back(FirstQuotedArgument(href));
            }
          }
        }
        // A picture ends the candidate even when it has no map or no click areas.
        break;
      }
      if (IsElement(n, "a") && StringMatchesAt(ml_->GetAttribute(n, "onclick"), "ClickAnswer(", true, 0)) {
        clicks.push_back(FirstQuotedArgument(ml_->GetAttribute(n, "onclick")));
        break;
      }
    }
  }
  if (!clicks.empty()) choices.push_back(clicks);
}

std::vector<int> DHtmlObjC::FindEditedChoiceColumns() const {
  std::vector<int> differing;
  // Each column raises the count before it is used, so the first one is 0. A text input, three
  // radio buttons and a SELECT are columns 0, 1 and 2; an edited radio label gives {1}.
  int column = -1;
  Node* n = ml_->GetRoot();
  while (n != nullptr) {
    const bool input = IsElement(n, "INPUT");
    if (input && AttributeIs(*ml_, n, "TYPE", "text")) {
      ++column;
    } else if (input && (AttributeIs(*ml_, n, "TYPE", "radio") || AttributeIs(*ml_, n, "TYPE", "checkbox"))) {
      // One column for the run of choices; each choice is followed by its label.
      ++column;
      bool differs = false;
      Node* input = n;
      while (true) {
        // Case differences do not count as an edit. Once a column is reported its other labels are
        // not compared, so it is listed once, but the loop still has to find the end of the run.
        if (!differs && !EqualsNoCaseMb(ml_->GetAttribute(input, "VALUE"), LabelAfter(*ml_, input))) {
          differs = true;
          differing.push_back(column);
        }
        // Texts between the buttons do not end the run; any element other than a radio button or
        // check box does. NAME plays no part, so neighbouring groups without an element between
        // them are one column.
        Node* next = NextElement(*ml_, input);
        if (!IsChoiceInput(*ml_, next)) break;
        input = next;
      }
      // Resumes behind the last button of the run; going on from the first would count the second
      // as a new column.
      n = ml_->NextNode(input);
      continue;
    } else if (IsElement(n, "SELECT")) {
      ++column;
      for (const Node* o = ml_->NextNode(n, n); o != nullptr; o = ml_->NextNode(o, n)) {
        if (IsElement(o, "OPTION") && !EqualsNoCaseMb(ml_->GetAttribute(o, "VALUE"), LabelAfter(*ml_, o))) {
          differing.push_back(column);
          break;
        }
      }
    }
    n = ml_->NextNode(n);
  }
  return differing;
}

void DHtmlObjC::CheckChoiceTexts() {
  const std::string id = GetId();
  if (id.empty() || (id[0] != 'd' && id[0] != 'D')) return;
  const std::string course = GetMaterialMan().GetCourseFolderPath();
  // The control file is looked up by the id alone. Without this test a page outside the course
  // could flag the answers of the course's screen with the same id.
  if (course.empty() || !IsPathInsideFolder(GetFileName(true), course)) return;
  std::shared_ptr<DScnObjC> control = GetFileManager().GetAs<DScnObjC>(kFileKindControl, id);
  if (!control) return;

  const std::vector<int> differing = FindEditedChoiceColumns();
  if (differing.empty()) return;

  FDScnAnssC answers;
  std::unique_ptr<FDScnAnswerC> click;
  control->GetAnswers(answers, click);
  bool changed = false;
  for (int index : differing) {
    // The column number serves as the index into the answers, so both must follow the page order.
    // The page may have more columns than the control file has answers; those are passed over.
    if (FDScnAnswerC* answer = answers.GetAt(index)) {
      answer->SetStatusFlag(1);
      changed = true;
    }
  }
  // The flags were set on the local list and reach the control file's object through this call,
  // with the click answer handed back as it was read. Without a flagged answer the object is left
  // untouched.
  if (changed) control->SetAnswers(&answers, click.get());
}
