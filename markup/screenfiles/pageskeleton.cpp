/*
 * Builds new course pages as node trees and adds the player script or the answer button to pages
 * that exist. WritePageSkeleton creates the head, the script block and the body, lets
 * FillScriptBlock and AddAnswerButton complete them, and saves; PrepareSpecialPage calls it only
 * when the page's file is absent. The player script can be added to a parsed page or to raw page
 * text, and both ways use IsPlayerScriptSource to recognise one already there. The functions that
 * change a page passed in by the caller do not save it.
 */
#include "markup/screenfiles/pageskeleton.h"

#include <string_view>

#include "markup/screenfiles/htmlobj.h"
#include "markup/mlmanager.h"
#include "storage/filemanager.h"

namespace {

// Every attribute of the skeleton carries a quoted value.
void SetQuoted(MLManagerC& ml, TAG_NODE* node, const std::string& name, const std::string& value) {
  ml.SetAttribute(node, name, 1, value, 1);
}

// The META tags that keep browsers from showing a cached page or the image tool bar; each names
// HTTP-EQUIV first and CONTENT second.
constexpr const char* kMetaTags[][2] = {
    {"Content-Type", "text/html; charset=Shift_JIS"},
    {"Cache-Control", "no-cache"},
    {"Pragma", "no-cache"},
    {"Expires", "Thu, 01 Dec 1994 16:00:00 GMT"},
    {"imagetoolbar", "no"},
};

// Lower-cased ASCII letters; other bytes (the halves of double-byte characters among them) stay.
std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool IsPlayerScriptSource(std::string_view value) {
  std::string_view v = value;
  while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
  while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
  // Only the attribute's value is lowered, so the constant itself has to stay in lower case to
  // match.
  return LowerAscii(v) == kPlayerScriptSource;
}

// The value of the attribute `name` (lower case) in a lower-cased tag text; "" without one.
std::string TagAttribute(const std::string& tag, const std::string& name) {
  // A hit counts only with white space before it and "=" after it. In <script datasrc="a" src =
  // "b"> the first "src" follows an "a" and is skipped, and the second gives b.
  for (std::size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
    const char before = at == 0 ? ' ' : tag[at - 1];
    if (before != ' ' && before != '\t' && before != '\r' && before != '\n') continue;
    std::size_t i = at + name.size();
    while (i < tag.size() && (tag[i] == ' ' || tag[i] == '\t')) ++i;
    if (i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && (tag[i] == ' ' || tag[i] == '\t')) ++i;
    if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) {
      const std::size_t end = tag.find(tag[i], i + 1);
      // Without a closing quote the value runs to the end of the tag text.
      return tag.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
    }
    const std::size_t end = tag.find_first_of(" \t\r\n>", i);
    return tag.substr(i, end == std::string::npos ? std::string::npos : end - i);
  }
  return {};
}

}  // namespace

bool HasPlayerScript(const DHtmlObjC& page) {
  const MLManagerC& ml = *page.GetML();
  TAG_NODE* head = page.GetHeadNode();
  // A page without a head counts as having no script, which lets AddPlayerScript go on and create
  // the head.
  if (head == nullptr) return false;
  MLManagerC::NodeList scripts;
  ml.GetChildTags(head, "SCRIPT", scripts);
  for (const TAG_NODE* script : scripts) {
    if (IsPlayerScriptSource(ml.GetAttribute(script, "src"))) return true;
  }
  return false;
}

// True means that the script was added; false covers both a page that already has it and one that
// cannot take it.
bool AddPlayerScript(DHtmlObjC* page) {
  if (page == nullptr || HasPlayerScript(*page)) return false;
  MLManagerC& ml = *page->GetML();
  TAG_NODE* html = ml.GetRoot();
  if (html == nullptr) return false;
  TAG_NODE* head = page->GetHeadNode();
  if (head == nullptr) head = ml.InsertTag(html, "HEAD", 0, 1);
  if (head == nullptr) return false;
  const TAG_NODE* title = page->GetTitleNode();
  // The script goes right behind a title that sits directly in the head, otherwise to the front.
  // If the title is the head's only child, the index 1 is not below the count 1, and -1 is passed
  // to append.
  const int index = title != nullptr && ml.GetParent(title) == head ? ml.GetNodeIndex(title) + 1 : 0;
  MLManagerC::NodeList children;
  ml.GetChildTags(head, nullptr, children);
  TAG_NODE* library = ml.InsertTag(head, "SCRIPT", index < static_cast<int>(children.size()) ? index : -1, 1);
  if (library == nullptr) return false;
  SetQuoted(ml, library, "LANGUAGE", "JavaScript1.2");
  SetQuoted(ml, library, "src", kPlayerScriptSource);
  // Without a text inside, as the reader keeps it from a written page: the page is written the
  // same way after it is read again.
  return true;
}

bool AddPlayerScriptText(std::string& page) {
  // Lowering keeps the length, so offsets found in this copy also hold in the page, as long as the
  // page is not changed before the last search.
  const std::string lower = LowerAscii(page);
  // Only the part before BODY is looked at: the head is where the player reads it.
  const std::size_t body = lower.find("<body");
  const std::size_t limit = body == std::string::npos ? lower.size() : body;
  for (std::size_t at = lower.find("<script"); at != std::string::npos && at < limit;
       at = lower.find("<script", at + 1)) {
    const std::size_t end = lower.find('>', at);
    const std::string tag = lower.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (IsPlayerScriptSource(TagAttribute(tag, "src"))) return false;
  }
  // A single CR LF anywhere in the page is enough to choose CR LF for the inserted line.
  const std::string eol = page.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  const std::string tag = std::string("<SCRIPT LANGUAGE=\"JavaScript1.2\" src=\"") + kPlayerScriptSource + "\"></SCRIPT>";
  // Gives the offset just past the ">" of the first such tag before BODY. In
  // <head><title>A</title></head>, "</title" is found at 14 and its ">" at 21, so the result is
  // 22, still inside the head.
  auto after_tag = [&](const char* name) -> std::size_t {
    const std::size_t at = lower.find(name);
    if (at == std::string::npos || at >= limit) return std::string::npos;
    const std::size_t end = lower.find('>', at);
    return end == std::string::npos ? std::string::npos : end + 1;
  };
  std::size_t at = after_tag("</title");
  if (at == std::string::npos) at = after_tag("<head");
  if (at != std::string::npos) {
    // After the tag, on a line of its own.
    page.insert(at, eol + tag);
    return true;
  }
  // With neither a title end nor a head, the script goes directly before BODY, where the search
  // above finds it on a later call.
  if (body != std::string::npos) {
    page.insert(body, tag + eol);
    return true;
  }
  at = after_tag("<html");
  if (at != std::string::npos) {
    page.insert(at, eol + tag);
    return true;
  }
  page.insert(0, tag + eol);
  return true;
}

bool AddAnswerButton(DHtmlObjC* page) {
  if (page == nullptr) return false;
  TAG_NODE* body = page->GetBodyNode();
  if (body == nullptr) return false;
  // A DIV already marked counts as success, and the body is left as it is.
  if (page->FindMarkedDiv() != nullptr) return true;
  MLManagerC& ml = *page->GetML();
  TAG_NODE* div = ml.InsertTag(body, "DIV", 0, 1);
  // Each SetStyle reads the style attribute back and appends the property it does not find, so the
  // three calls build one text in this order. In CSS, left and top have an effect only on a
  // positioned element, hence the position.
  page->SetStyle(div, "position", "absolute");
  page->SetStyle(div, "left", "0px");
  page->SetStyle(div, "top", "0px");
  SetQuoted(ml, div, "TOLVEXCAI", "B");
  TAG_NODE* button = ml.InsertTag(div, "INPUT", -1, 0);
  SetQuoted(ml, button, "TYPE", "image");
  SetQuoted(ml, button, "SRC", "../yvtent.gif");
  SetQuoted(ml, button, "ALIGN", "top");
  SetQuoted(ml, button, "onClick", "decisionAnswer(0)");
  SetQuoted(ml, button, "border", "0");
  return true;
}

bool FillScriptBlock(DHtmlObjC* page, TAG_NODE* script, const StringList& lines) {
  if (page == nullptr || script == nullptr) return false;
  MLManagerC& ml = *page->GetML();
  std::string body;
  // Each line starts with a line break because browsers skip the rest of the line that holds
  // "<!--" in a script. The closing "//" hides the "-->" in the same way: the one line a(); gives
  // a break, a();, a break and //.
  for (const std::string& line : lines) body += "\n" + line;
  body += "\n//";
  // The old contents go first, so the lines replace the block instead of adding to it; the
  // script's own attributes stay.
  ml.DeleteChildren(script);
  // A comment is an element named "!--" whose one attribute name, without value, is its body.
  TAG_NODE* comment = ml.InsertTag(script, "!--", -1, 0);
  ml.SetAttribute(comment, body, 0, std::string(), 1);
  return true;
}

bool WritePageSkeleton(const std::string& id) {
  DHtmlObjC page;
  page.SetId(id);
  MLManagerC& ml = *page.GetML();
  TAG_NODE* html = ml.NewDocument("HTML");
  if (html == nullptr) return false;

  TAG_NODE* head = ml.InsertTag(html, "HEAD", -1, 1);
  for (const auto& meta : kMetaTags) {
    TAG_NODE* node = ml.InsertTag(head, "META", -1, 0);
    SetQuoted(ml, node, "HTTP-EQUIV", meta[0]);
    SetQuoted(ml, node, "CONTENT", meta[1]);
  }
  TAG_NODE* title = ml.InsertTag(head, "TITLE", -1, 1);
  ml.InsertText(title, id, 1, -1);
  TAG_NODE* library = ml.InsertTag(head, "SCRIPT", -1, 1);
  SetQuoted(ml, library, "LANGUAGE", "JavaScript1.2");
  SetQuoted(ml, library, "src", kPlayerScriptSource);
  ml.InsertText(library, std::string(), 1, -1);
  TAG_NODE* block = ml.InsertTag(head, "SCRIPT", -1, 1);
  SetQuoted(ml, block, "LANGUAGE", "JavaScript");
  SetQuoted(ml, block, "TolvexCAI", "J");
  // With no lines the block holds just a line break and "//", an empty script ready to be filled.
  FillScriptBlock(&page, block, {});

  TAG_NODE* body = ml.InsertTag(html, "BODY", -1, 1);
  SetQuoted(ml, body, "onLoad", "frameInit()");
  // BODY has to be in the tree by now, since the button is placed through the page's body node.
  AddAnswerButton(&page);
  return page.Save();
}

bool PrepareSpecialPage(std::string* path_out, const std::string& flow_id, bool title, bool create) {
  // Cleared before any check, so a failed call leaves no old path with the caller.
  if (path_out != nullptr) path_out->clear();
  const std::string id = FFileManagerC::MakeSpecialPageId(flow_id, title);
  if (id.empty()) return false;
  DHtmlObjC page;
  page.SetId(id);
  // An existing page is used as it stands, whatever it contains. For an absent one the folder is
  // made first, and WritePageSkeleton then writes through a page object of its own with the same
  // id.
  if (!page.Exists()) {
    if (!create || !page.CreateFolder()) return false;
    // The caller opens the page next: a page that could not be written must not be handed out.
    if (!WritePageSkeleton(id)) return false;
  }
  if (path_out != nullptr) *path_out = page.GetFileName(true);
  return true;
}
