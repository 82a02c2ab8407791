#include "markup/screenfiles/pageskeleton.h"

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

}  // namespace

bool AddAnswerButton(DHtmlObjC* page) {
  if (page == nullptr) return false;
  TAG_NODE* body = page->GetBodyNode();
  if (body == nullptr) return false;
  if (page->FindMarkedDiv() != nullptr) return true;
  MLManagerC& ml = *page->GetML();
  TAG_NODE* div = ml.InsertTag(body, "DIV", 0, 1);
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
  for (const std::string& line : lines) body += "\n" + line;
  body += "\n//";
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
  SetQuoted(ml, library, "src", "../yelvo.js");
  ml.InsertText(library, std::string(), 1, -1);
  TAG_NODE* block = ml.InsertTag(head, "SCRIPT", -1, 1);
  SetQuoted(ml, block, "LANGUAGE", "JavaScript");
  SetQuoted(ml, block, "TolvexCAI", "J");
  FillScriptBlock(&page, block, {});

  TAG_NODE* body = ml.InsertTag(html, "BODY", -1, 1);
  SetQuoted(ml, body, "onLoad", "frameInit()");
  AddAnswerButton(&page);
  return page.Save();
}

bool PrepareSpecialPage(std::string* path_out, const std::string& flow_id, bool title, bool create) {
  if (path_out != nullptr) path_out->clear();
  const std::string id = FFileManagerC::MakeSpecialPageId(flow_id, title);
  if (id.empty()) return false;
  DHtmlObjC page;
  page.SetId(id);
  if (!page.Exists()) {
    if (!create || !page.CreateFolder()) return false;
    // The caller opens the page next: a page that could not be written must not be handed out.
    if (!WritePageSkeleton(id)) return false;
  }
  if (path_out != nullptr) *path_out = page.GetFileName(true);
  return true;
}
