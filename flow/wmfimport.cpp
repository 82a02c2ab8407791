/*
 * Turns a folder of metafiles into flow screens, one per picture. ImportWmfScreens lists and sorts
 * the files, has MakeScreen build a course folder with picture, copies and page for each, and
 * collects pairs of object id and title. AddScreensToFlow then turns those pairs into items of the
 * cached flow, which is saved last. The flow is touched only after every screen has been made, so
 * a metafile that fails leaves it unchanged.
 */
#include "flow/wmfimport.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "content/images/dib.h"
#include "content/images/dib_image.h"
#include "content/images/metafile.h"
#include "content/images/png_glue.h"
#include "core/appenv.h"
#include "core/pathutil.h"
#include "core/progress.h"
#include "flowfile/flwobj.h"
#include "markup/css_decl.h"
#include "markup/screenfiles/htmlobj.h"
#include "markup/screenfiles/pageskeleton.h"
#include "markup/pagestyle.h"
#include "platform/fs/fs.h"
#include "platform/fs/special_folders.h"
#include "platform/text/cp932.h"
#include "storage/materialman.h"

namespace {

using platform::text::Sjis;

// The metafiles of the folder, EMF first: full paths of the files (not folders), and the
// extension they were found with.
void FindMetafiles(const std::string& folder, StringList& paths, std::string& extension) {
  // With the trailing separator gone, the joins below put exactly one backslash between folder and
  // name.
  const std::string base = RemoveTrailingSeparator(folder);
  for (const char* ext : {"emf", "wmf"}) {
    FolderEntryList entries;
    FindEntries(base + "\\*." + ext, entries);
    for (const FOLDER_ENTRY& entry : entries) {
      if (!entry.folder) paths.push_back(base + "\\" + entry.name);
    }
    // Set before the test, so that it names the extension of the paths returned. With no EMF the
    // second pass sets "wmf"; a subfolder called "old.emf" adds no path and so does not hold back
    // the WMF pass.
    extension = ext;
    if (!paths.empty()) return;
  }
}

// "S1.emf" before "S10.emf": shorter paths first, paths of one length by name.
void SortMetafiles(StringList& paths) {
  // The paths share folder and extension, so a difference in length is one of the file names
  // alone: "B.emf" comes before "A10.emf". Paths equal but for case keep the order in which they
  // were found.
  std::stable_sort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return a.size() < b.size();
    return CompareNoCaseMb(a, b) < 0;
  });
}

std::string Pixels(int value) { return std::to_string(value) + "px"; }

// Writes an attribute value in quotes only when the value needs them.
void SetValue(MLManagerC& ml, TAG_NODE* node, const std::string& name, const std::string& value) {
  ml.SetAttribute(node, name, 1, value, HasCssSpecialChar(value) ? 1 : 0);
}

// The answer form of the page, made when missing in front of the player applet or the message or
// password form, and emptied.
TAG_NODE* PrepareAnswerForm(DHtmlObjC& page) {
  MLManagerC& ml = *page.GetML();
  TAG_NODE* body = page.GetBodyNode();
  if (body == nullptr) return nullptr;
  TAG_NODE* form = page.FindAnswerForm(body);
  if (form == nullptr) {
    // Stays -1, the end of the body, unless one of the three nodes below is a direct child of the
    // body. They are tried in the order listed, not in page order, and one nested deeper is passed
    // over because its index would not count among the body's children.
    int index = -1;
    for (TAG_NODE* next : {page.FindPlayerApplet(), page.FindMessageForm(), page.FindPassForm()}) {
      if (next != nullptr && ml.GetParent(next) == body) {
        index = ml.GetNodeIndex(next);
        break;
      }
    }
    form = ml.InsertTag(body, "FORM", index, 1);
    ml.SetAttribute(form, "NAME", 1, "answercolumn", 1);
    ml.SetAttribute(form, "onSubmit", 1, "return decisionAnswer(0)", 1);
  }
  // This matters for a form that was already there: its old content goes, and MakeScreen starts
  // from an empty form either way.
  ml.DeleteChildren(form);
  return form;
}

// Everything of one screen but its place in the flow. False when any step failed.
bool MakeScreen(const std::string& source, const std::string& extension, const std::string& control_template,
                const std::string& title, std::string& id) {
  int screen_width = 0;
  int screen_height = 0;
  GetAppEnv().GetScreenSize(&screen_width, &screen_height);
  DibBytes dib;
  // A COLORREF holds blue, green and red from the high byte down, so 0x808000 is blue 128, green
  // 128 and no red.
  COLORREF key = 0x808000;
  // The picture may take the screen less 10 pixels in width and 84 in height, so 1024 x 768 leaves
  // 1014 x 684. Drawing comes before the id and the folder, so a metafile that can't be drawn uses
  // up neither.
  if (!RenderPictureToDIB(source, dib, key, screen_width - 10, screen_height - 84, true)) {
    ReportUndrawableMetafile(source);
    return false;
  }

  id = GetAppEnv().NewObjectId(0);
  if (id.empty()) return false;
  // The id is joined on directly, which relies on the course folder path ending in a separator.
  const std::string folder = GetMaterialMan().GetCourseFolderPath() + id;
  if (!CreateFolderPath(folder, true)) return false;
  DibLayout layout;
  if (!GetDibLayout(dib, layout)) return false;
  PngWriteParams png;
  png.path = folder + "\\obj00001.png";
  png.dib = dib;
  // Up to 8 bits per pixel the PNG is written as indexed: a depth of 8 gives 1, a depth of 24
  // gives 0.
  png.indexed = layout.bitCount <= 8 ? 1 : 0;
  if (!WritePngFromDIB(png)) return false;

  // The metafile's copy takes the picture's base name and keeps the extension it was found with.
  if (!platform::fs::CopyFileAtomically(source, folder + "\\obj00001." + extension) ||
      !platform::fs::CopyFileAtomically(control_template, folder + "\\frame.scn")) {
    return false;
  }
  // The skeleton has to be written before page.Load below, since the page is loaded by the same
  // id.
  if (!WritePageSkeleton(id)) return false;

  DHtmlObjC page;
  page.SetId(id);
  if (!page.Load()) return false;
  page.SetTitle(title);
  TAG_NODE* form = PrepareAnswerForm(page);
  if (form == nullptr) return false;
  MLManagerC& ml = *page.GetML();
  TAG_NODE* div = ml.InsertTag(form, "DIV", -1, 1);
  ml.SetAttribute(div, "ID", 1, "obj00001wmf", 0);
  page.SetStyle(div, "position", "absolute");
  page.SetStyle(div, "left", "0px");
  page.SetStyle(div, "top", "0px");
  TAG_NODE* img = ml.InsertTag(div, "IMG", -1, 0);
  ml.SetAttribute(img, "SRC", 1, "obj00001.png", 0);
  // The copy in the folder is renamed to obj00001, so this attribute is where the page keeps the
  // source file's name.
  SetValue(ml, img, "ORG", GetPathFileName(source, true));
  // Width and height come from the rendered bitmap, not from the metafile, so the page shows the
  // PNG at its own size.
  SetValue(ml, img, "WIDTH", Pixels(layout.width));
  SetValue(ml, img, "HEIGHT", Pixels(layout.height));
  ml.SetAttribute(img, "border", 1, "0", 0);
  // The value 0xFF000000 stands for no key colour; with any other value the filter makes that
  // colour of the picture transparent.
  if (key != 0xFF000000) {
    page.SetStyle(img, "filter", "Chroma(color=" + HtmlColorFromRGB(key) + ")");
  }
  return page.Save();
}

// Puts a screen item for each page into the main line in front of its last end (appended when it
// has none). False when an item could not be made.
bool AddScreensToFlow(DFlwObjC& flow, const std::vector<std::pair<std::string, std::string>>& screens) {
  DFlowLineManC& lines = flow.LineMan();
  DFlowDataManC& items = flow.DataMan();
  const std::uint32_t main_line = lines.GetLineIdAt(0);
  std::uint32_t end = 0;
  // Walks from the back, so the first end met is the last one of the line. `end` stays 0 when
  // there is none.
  for (int position = lines.GetMemberCount(main_line) - 1; position >= 0; --position) {
    const std::uint32_t item = lines.GetMemberAt(main_line, 0, position);
    if (items.GetItemKind(item) == 1) {
      end = item;
      break;
    }
  }
  // Each item goes in front of the same end, which keeps the order of the list: after two rounds
  // the line reads S01, S02, end.
  for (const auto& [id, title] : screens) {
    const std::uint32_t item = items.CreateItem(2, main_line);
    DDSuperC* screen = items.GetItem(item);
    if (screen == nullptr) return false;
    // The item's name is the object id, which is also the name of the screen's folder; the
    // readable "S01" goes into the title.
    screen->SetName(id);
    screen->SetTitle(title);
    lines.InsertMember(main_line, item, end);
  }
  return true;
}

// Closes the progress window however the import ends.
class ProgressScope {
 public:
  ProgressScope() : window_(CurrentProgressWindow()) {}
  ~ProgressScope() { window_.End(); }
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;
  ProgressWindowI* operator->() { return &window_; }

 private:
  // Only a reference: the window must outlive the scope. Copying is ruled out above so that End
  // runs once per scope.
  ProgressWindowI& window_;
};

}  // namespace

bool ImportWmfScreens(FFileManagerC& cache, const std::string& flow_id, const std::string& folder, char letter,
                      const std::string& control_template) {
  if (flow_id.empty() || folder.empty()) return false;
  // The shared pointer keeps the flow alive through the whole import, up to the save.
  const std::shared_ptr<DFlwObjC> flow = cache.GetAs<DFlwObjC>(kFileKindFlow, flow_id);
  if (!flow) return false;

  CurrentProgressWindow().Begin(1024, Sjis("wmfファイル一覧を取得中..."));
  // Created right after Begin, so that each return below, early or not, ends the window.
  ProgressScope progress;
  progress->SetTitle(Sjis("WMF画面群の作成"));

  StringList paths;
  std::string extension;
  FindMetafiles(folder, paths, extension);
  if (paths.empty()) return false;
  progress->SetPercent(8);
  // Listing the files counts as the first 8 percent; the band from 8 to 96 has one step per file,
  // and the rest is left for updating the flow.
  progress->SetBand(8, 96, static_cast<int>(paths.size()));
  SortMetafiles(paths);

  const std::string templ = control_template.empty() ? platform::fs::ProgramDataFile("frame.scn", GetAppEnv().GetPath(3)) : control_template;
  const bool is_letter = (letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z');
  const char title_letter = is_letter ? letter : 'S';

  std::vector<std::pair<std::string, std::string>> screens;
  for (std::size_t k = 1; k <= paths.size(); ++k) {
    char title[16];
    // The number has at least two digits and grows when needed: 7 gives "S07", 100 gives "S100".
    // Even the largest int fits the 16 bytes with its letter and the closing zero.
    std::snprintf(title, sizeof title, "%c%02d", title_letter, static_cast<int>(k));
    progress->SetText(title + Sjis(" を処理中..."));
    std::string id;
    // The screens made so far stay on disk, but the flow only ever gets a complete import.
    if (!MakeScreen(paths[k - 1], extension, templ, title, id)) return false;
    screens.emplace_back(id, title);
    progress->StepInBand(1);
  }

  progress->SetText(Sjis("flw ファイルを更新中..."));
  const bool all_added = AddScreensToFlow(*flow, screens);
  progress->SetPercent(100);
  // When an item could not be made, the save is skipped and the result is false.
  return all_added && cache.Save(flow);
}
