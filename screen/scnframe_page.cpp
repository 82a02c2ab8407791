// The page's generated parts that the frame base writes: the absolutely positioned DIV every kind
// writes itself into, the script block with the functions the learning player calls, the decision
// button, and the click areas of pictures and drawings as links and image maps whose actions call
// the player's script functions. The names written here are the contract with the player and stand
// exactly as the player expects them.
#include <algorithm>

#include "core/mediakind.h"
#include "core/pathutil.h"
#include "core/vcoord.h"
#include "markup/screenfiles/htmlobj.h"
#include "markup/screenfiles/pageskeleton.h"
#include "markup/screenfiles/scnobj.h"
#include "screen/framefacets.h"
#include "screen/framehints.h"
#include "screen/scnframe.h"
#include "screen/scnframeman.h"
#include "storage/filemanager.h"

namespace {

// One program's name and variable names, for the userApplet lines.
struct ProgramEntry {
  // The name the script reaches the program by, as in document.aplt_1. It is an answer frame's
  // input name or an applet frame's generated name.
  std::string name;
  // Order matters: the entry at index j belongs to the program's value number j + 1, so an empty
  // entry must stay in the list to keep the later numbers right.
  StringList variables;
};

// A list that holds nothing but empty names counts as empty. This keeps programs that would add no
// line out of the lists, so that no function with an empty body is generated for them.
bool HasNonEmpty(const StringList& names) {
  return std::any_of(names.begin(), names.end(), [](const std::string& n) { return !n.empty(); });
}

// Writes the lines that hand the player's variables to the programs. Empty entries are skipped but
// still counted: for aplt_1 with the variables "a", "" and "b", the lines set value 1 from 'a' and
// value 3 from 'b'.
void AddInputLines(StringList& lines, const std::vector<ProgramEntry>& entries) {
  for (const ProgramEntry& entry : entries) {
    for (std::size_t j = 0; j < entry.variables.size(); ++j) {
      const std::string& variable = entry.variables[j];
      if (variable.empty()) continue;
      // The name "null", in exactly this case, goes to value 0 with a single blank as the variable
      // name, whatever its position in the list.
      if (variable == "null") {
        lines.push_back("\tdocument." + entry.name + ".setCaiValue(0, top.document.TolvexCAI.getSstV(' '));");
      } else {
        lines.push_back("\tdocument." + entry.name + ".setCaiValue(" + std::to_string(j + 1) +
                        ", top.document.TolvexCAI.getSstV('" + variable + "'));");
      }
    }
  }
}

// The opposite direction to AddInputLines: each line reads a program's value and stores it in the
// player's variable. The numbering is the same, so "" followed by "x" reads value 2 into 'x'.
void AddOutputLines(StringList& lines, const std::vector<ProgramEntry>& entries) {
  for (const ProgramEntry& entry : entries) {
    for (std::size_t j = 0; j < entry.variables.size(); ++j) {
      const std::string& variable = entry.variables[j];
      if (variable.empty()) continue;
      lines.push_back("\ttop.document.TolvexCAI.SetSstV('" + variable + "', document." + entry.name +
                      ".getCaiValue(" + std::to_string(j + 1) + "));");
    }
  }
}

bool EndsWithNoCase(const std::string& text, const std::string& end) {
  // The length test must come first; for a text shorter than the ending the subtraction would wrap
  // around and substr would throw.
  return text.size() >= end.size() && EqualsNoCaseMb(std::string_view(text).substr(text.size() - end.size()), end);
}

bool IsSpecialScreen(const std::string& id) {
  return FFileManagerC::IsTitlePageId(id) || FFileManagerC::IsEndingPageId(id);
}

}  // namespace

std::string EscapeScriptLiteral(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    // The size is cut to the bytes that remain, so a lead byte at the very end of the text is
    // copied alone instead of moving i past the end.
    const std::size_t size = std::min<std::size_t>(static_cast<std::size_t>(CharSizeAt(text, i)), text.size() - i);
    // Only a character of one byte is compared. The text it's becomes it\'s, and a single
    // backslash becomes two.
    if (size == 1 && (text[i] == '\'' || text[i] == '\\')) out += '\\';
    out.append(text, i, size);
    i += size;
  }
  return out;
}

int DScnFrameC::ToPagePixels(int length, PageUnits units) const {
  const VCoordC* level = nullptr;
  if (units == PageUnits::kOwnLevel) level = GetCoordinates();
  // The frame's own level is the only way to its parent's level, so a frame without coordinates
  // gets its length back unconverted even for kParentLevel.
  if (units == PageUnits::kParentLevel && GetCoordinates() != nullptr) level = GetCoordinates()->GetParent();
  return level != nullptr ? level->LPtoDPLength(length) : length;
}

TAG_NODE* DScnFrameC::ClearPageDiv(DHtmlObjC* page) const {
  TAG_NODE* div = GetElement();
  if (page == nullptr || div == nullptr) return nullptr;
  MLManagerC* ml = page->GetML();
  // The content goes first, whatever the element's name, so that a kind writes into an empty DIV
  // and a second writing of the page does not add to the first.
  ml->DeleteChildren(div);
  if (!EqualsNoCaseMb(ml->GetName(div), "DIV")) ml->ReplaceWithTag(div, "DIV");
  // The pointer taken before the renaming is returned, and the frame keeps it as its element. Both
  // rely on ReplaceWithTag changing the node in place.
  return div;
}

void DScnFrameC::PlacePageDiv(DHtmlObjC* page, TAG_NODE* div, const DivPlacement& placement) const {
  if (page == nullptr || div == nullptr) return;
  // A copy: normalising it for the page leaves the frame's stored rectangle as it was.
  VRect r = GetRect();
  if (placement.units != PageUnits::kAsStored) r.Normalize();
  // The shift comes off after the conversion and is therefore in page pixels. A left of 200 that
  // converts to 100, with a shift of 3, gives "97px". Width and height use the default shift of 0.
  auto px = [&](int length, int shift = 0) {
    return std::to_string(ToPagePixels(length, placement.units) - shift) + "px";
  };
  page->SetStyle(div, "position", "absolute");
  page->SetStyle(div, "left", px(r.left, placement.shift_left));
  page->SetStyle(div, "top", px(r.top, placement.shift_top));
  // Without with_size, a width or height already in the DIV's style stays untouched.
  if (!placement.with_size) return;
  page->SetStyle(div, "width", px(r.Width()));
  page->SetStyle(div, "height", px(r.Height()));
}

// The root prepares the page before its children write themselves, and clears up the pass form
// after them. A root without a BODY stops before anything is changed. The result speaks for the
// children alone; those of the script block and the button are not passed on. The child list is
// used without a test, so each frame that gets this far, root or child, must have one.
bool DScnFrameC::WriteHtml(DHtmlObjC* page) {
  if (page == nullptr) return false;
  MLManagerC* ml = page->GetML();
  if (IsRoot()) {
    TAG_NODE* body = page->GetBodyNode();
    if (body == nullptr) return false;
    ml->SetAttribute(body, "onLoad", 1, "frameInit()", 1);
    WriteScriptBlock(page, GetScreenName());
    WriteDecisionButton(page);
  }
  const bool written = children_->WriteChildrenHtml(page);
  // Without a password frame the pass form has no purpose. Its content is deleted before the form
  // is unwrapped, so that nothing in it is left behind in the page.
  if (IsRoot() && CountOfKind(kFramePassword) == 0) {
    if (TAG_NODE* pass = page->FindPassForm()) {
      ml->DeleteChildren(pass);
      ml->UnwrapNode(pass);
    }
  }
  return written;
}

bool DScnFrameC::WriteScriptBlock(DHtmlObjC* page, const std::string& screen_id) {
  if (page == nullptr) return false;
  MLManagerC* ml = page->GetML();
  TAG_NODE* script = page->FindScriptBlock();
  if (script != nullptr) {
    // An existing block keeps its place and attributes and loses its old functions, so that
    // rewriting the page never leaves two versions of one function.
    ml->DeleteChildren(script);
  } else {
    TAG_NODE* head = page->GetHeadNode();
    if (head == nullptr) return false;
    script = ml->InsertTag(head, "SCRIPT", -1, 1);
    ml->SetAttribute(script, "LANGUAGE", 1, "JavaScript", 1);
    ml->SetAttribute(script, "TolvexCAI", 1, "J", 1);
  }
  StringList variable_lines;
  StringList applet_lines;
  BuildScreenVariableLines(variable_lines);
  // Called even when its lines are dropped below, because it also copies the frames' current
  // rectangles into their applet data.
  BuildUserAppletLines(applet_lines);
  StringList lines = variable_lines;
  std::vector<DScnFrameC*> answers, applets;
  CollectAnswerFrames(answers);
  CollectAppletFrames(applets);
  // The applet functions are left out of title and ending pages, and of screens with neither
  // answer nor applet frames. The screenVariable lines are written in all cases.
  if (!IsSpecialScreen(screen_id) && (!answers.empty() || !applets.empty())) {
    if (std::shared_ptr<DScnObjC> control = GetControlObject()) {
      SCN_HEAD_INFO head;
      // The head is read, changed in one field and written back, which keeps its other fields.
      // Without a control object this step is passed over and the applet lines are still added.
      control->GetHeadInfo(head);
      head.status = '0';
      control->SetHeadInfo(head);
    }
    lines.insert(lines.end(), applet_lines.begin(), applet_lines.end());
  }
  return FillScriptBlock(page, script, lines);
}

// Generates one replaceHtml call per variable shown in the text frames, each aimed at the element
// named "Sst" plus the variable's name. No function is written when no text frame shows a
// variable.
void DScnFrameC::BuildScreenVariableLines(StringList& lines) {
  lines.clear();
  StringList names;
  std::vector<DScnFrameC*> frames;
  CollectAll(frames);
  for (DScnFrameC* frame : frames) {
    const auto* text = dynamic_cast<const TextFrameFacet*>(frame);
    if (frame->GetKind() != kFrameText || text == nullptr) continue;
    StringList shown;
    text->ListVariableNames(shown);
    for (const std::string& name : shown) {
      // Names are compared without regard to case and the first spelling is kept: "Score" followed
      // by "SCORE" gives one line, for 'SstScore'.
      if (std::none_of(names.begin(), names.end(), [&](const std::string& n) { return EqualsNoCaseMb(n, name); })) {
        names.push_back(name);
      }
    }
  }
  if (names.empty()) return;
  lines.push_back("\tfunction screenVariable() {");
  for (const std::string& name : names) {
    lines.push_back("\t\treplaceHtml('Sst" + name + "',top.document.TolvexCAI.getSstV('" + name + "'));");
  }
  lines.push_back("\t}");
}

// Builds up to three functions: userAppletPreIni for programs marked to be initialised early,
// userAppletIni for the other inputs and the DLL start, and userAppletExt for the other outputs.
// The programs are first sorted into lists, then the text is made from the lists, so that each
// function appears at most once however many programs share it.
void DScnFrameC::BuildUserAppletLines(StringList& lines) {
  lines.clear();
  StringList dlls;
  std::vector<ProgramEntry> pre_inputs, pre_outputs, inputs, outputs;
  // One program can enter several lists. The DLL list ignores pre_initialise, so a DLL's
  // permission call stands in userAppletIni even when its values are exchanged in
  // userAppletPreIni.
  auto take = [&](const std::string& name, const APPLET_INFO& applet, bool pre_initialise) {
    if (EndsWithNoCase(applet.code, ".dll")) dlls.push_back(name);
    if (applet.setInputs != 0 && HasNonEmpty(applet.inputVariables)) {
      (pre_initialise ? pre_inputs : inputs).push_back({name, applet.inputVariables});
    }
    if (applet.returnOutputs != 0 && HasNonEmpty(applet.outputVariables)) {
      (pre_initialise ? pre_outputs : outputs).push_back({name, applet.outputVariables});
    }
  };
  std::vector<DScnFrameC*> frames;
  CollectAnswerFrames(frames);
  for (DScnFrameC* frame : frames) {
    auto* answer = dynamic_cast<AnswerFrameFacet*>(frame);
    if (answer == nullptr || answer->GetAnswerType() != 10 || answer->GetAppletInfo() == nullptr) continue;
    // A reference, so the rectangle assigned below lands in the frame's own applet data and not in
    // a copy.
    APPLET_INFO& applet = *answer->GetAppletInfo();
    const VRect r = frame->GetRect();
    applet.left = r.left;
    applet.top = r.top;
    applet.width = r.Width();
    applet.height = r.Height();
    // Answer programs are never initialised early; their values go through userAppletIni and
    // userAppletExt.
    take(answer->GetInputName(), applet, false);
  }
  CollectAppletFrames(frames);
  for (DScnFrameC* frame : frames) {
    auto* program = dynamic_cast<AppletFrameFacet*>(frame);
    if (program == nullptr || program->GetAppletInfo() == nullptr) continue;
    // Pages are written at 96 dpi and zoom 100, where a logical unit is a pixel: the stored
    // rectangle never depends on how the view shows the screen.
    APPLET_INFO& applet = *program->GetAppletInfo();
    const VRect r = frame->GetRect();
    applet.left = r.left;
    applet.top = r.top;
    applet.width = r.Width();
    applet.height = r.Height();
    take(frame->GetAppletName(), applet, program->GetPreInitialise() != 0);
  }

  StringList body;
  // Inputs are set before outputs are read within the one function, so that a program can work
  // with its inputs before its results are fetched.
  if (!pre_inputs.empty() || !pre_outputs.empty()) {
    body.push_back("function userAppletPreIni() {");
    AddInputLines(body, pre_inputs);
    AddOutputLines(body, pre_outputs);
    body.push_back("}");
  }
  bool open = false;
  if (!dlls.empty()) {
    body.push_back("var id=0;");
    body.push_back("var cnt=0;");
    body.push_back("function userAppletIni() {");
    // A timer from an earlier try is cancelled first, so that a direct call and a waiting one do
    // not both run.
    body.push_back("\tif(id!=0){clearTimeout(id);}");
    body.push_back("\ttry{");
    // A call on a program the browser has not loaded yet throws, and the catch branch tries again
    // after 100 ms. The first 89 failures return at once, which holds back the input lines; at the
    // 90th, after about nine seconds, control runs on into them. One try block covers all DLLs, so
    // a single late one delays the rest.
    for (const std::string& dll : dlls) body.push_back("\t\tdocument." + dll + ".setCaiPermission(0);");
    body.push_back("\t}catch(e){");
    body.push_back("\t\tid = setTimeout(\"userAppletIni()\", 100);");
    body.push_back("\t\tcnt++;");
    body.push_back("\t\tif(cnt<90){return true;}");
    body.push_back("\t}");
    // The brace just written closes the catch branch, not the function. The flag tells the next
    // step that userAppletIni still needs its end, and that input lines can go into it without a
    // new header.
    open = true;
  }
  if (!inputs.empty()) {
    if (!open) body.push_back("function userAppletIni() {");
    AddInputLines(body, inputs);
    body.push_back("}");
  } else if (open) {
    body.push_back("}");
  }
  if (!outputs.empty()) {
    body.push_back("function userAppletExt() {");
    AddOutputLines(body, outputs);
    body.push_back("}");
  }
  // One more tab for each line, to match the indentation of the screenVariable lines in the same
  // block.
  for (const std::string& line : body) lines.push_back("\t" + line);
}

bool DScnFrameC::WriteDecisionButton(DHtmlObjC* page) { return AddAnswerButton(page); }

// Numbering starts at 1: the first applet frame is aplt_1. The name follows the position and is
// not stored, so inserting, deleting or reordering applet frames can change it; script lines and
// elements must be written from the same order.
std::string DScnFrameC::GetAppletName() const { return "aplt_" + std::to_string(GetIndex() + 1); }

bool DScnFrameC::WriteClickAreas(DHtmlObjC* page, TAG_NODE* image, const std::string& suffix, int object_width,
                                 int object_height) {
  if (page == nullptr || suffix.empty()) return false;
  // Done before the flag is tested, so it also happens for a frame that has no click areas.
  page->ForgetMaps();
  if (has_click_areas_ == 0) return true;
  std::vector<ClickAreaInfoC> areas, others;
  SplitClickAreas(areas, others);
  // Answer areas go in front of the others. Browsers take the first matching AREA of a map, so
  // where two overlap, the answer area gets the click.
  areas.insert(areas.end(), others.begin(), others.end());
  if (areas.size() == 1 && areas.front().GetShape() == kClickAreaWholePicture) {
    return WriteAreaLink(page, image, areas.front(), object_width, object_height);
  }
  return WriteImageMap(page, image, suffix, areas, object_width, object_height);
}

namespace {

// The name the player changes an image by.
std::string ImageIdOf(const MLManagerC* ml, const TAG_NODE* image) {
  // NAME is preferred to ID. When both are empty, BuildObjectCall has no image to change and opens
  // a window instead.
  std::string id = ml->GetAttribute(image, "NAME");
  if (id.empty()) id = ml->GetAttribute(image, "ID");
  return id;
}

}  // namespace

bool DScnFrameC::WriteAreaLink(DHtmlObjC* page, TAG_NODE* image, const ClickAreaInfoC& action, int object_width,
                               int object_height) {
  if (page == nullptr || image == nullptr) return false;
  MLManagerC* ml = page->GetML();
  TAG_NODE* link = ml->WrapInTag(image, "A", 1);
  if (link == nullptr) return false;
  // The link surrounds an image, so the underline rules are switched off and no underline result
  // is wanted.
  return WriteLinkAction(page, link, action, ImageIdOf(ml, image), object_width, object_height, nullptr, false);
}

bool DScnFrameC::WriteLinkAction(DHtmlObjC* page, TAG_NODE* link, const ClickAreaInfoC& action,
                                 const std::string& image_id, int object_width, int object_height, int* underlined,
                                 bool text_link) {
  if (page == nullptr || link == nullptr) return false;
  MLManagerC* ml = page->GetML();
  // Acts for text links only; a link around an image gets no text-decoration from it. The caller's
  // flag is set to 1 but never back to 0, so the caller must initialise it.
  auto underline_rule = [&](int underline) {
    if (!text_link) return;
    if (underline != 0) {
      page->SetStyle(link, "text-decoration", "underline");
      if (underlined != nullptr) *underlined = 1;
    } else {
      page->SetStyle(link, "text-decoration", "none");
    }
  };
  switch (action.GetOption()) {
    case kClickActionSendAnswer:
      ml->SetAttribute(link, "onClick", 1, "ClickAnswer('" + EscapeScriptLiteral(action.GetTarget()) + "')", 1);
      page->SetStyle(link, "CURSOR", "pointer");
      page->SetStyle(link, "CURSOR", "hand");
      if (action.GetShape() == kClickAreaTextLink) page->SetStyle(link, "text-decoration", "none");
      break;
    case kClickActionOpenUrl: {
      std::string url;
      int underline = 0;
      action.GetUrl(url, underline);
      // A window size needs both measures. With 400 by 0 the page opens through TARGET and HREF in
      // a new window of the browser's choice; with 400 by 300 a script opens it with
      // "width=400,height=300".
      if (action.GetWindowWidth() < 1 || action.GetWindowHeight() < 1) {
        ml->SetAttribute(link, "TARGET", 1, "_blank", 1);
        ml->SetAttribute(link, "HREF", 1, url, 1);
      } else {
        ml->SetAttribute(link, "onClick", 1,
                         "JavaScript:window.open(\"" + url + "\",\"\",\"width=" + std::to_string(action.GetWindowWidth()) +
                             ",height=" + std::to_string(action.GetWindowHeight()) + "\")",
                         1);
        page->SetStyle(link, "cursor", "hand");
      }
      underline_rule(underline);
      break;
    }
    case kClickActionShowObject: {
      const std::string call = BuildObjectCall(page, action, image_id, object_width, object_height);
      // An action without a file gives an empty call. The link then has no onClick, but still gets
      // its cursor and underline style.
      if (!call.empty()) ml->SetAttribute(link, "onClick", 1, call, 1);
      page->SetStyle(link, "CURSOR", "pointer");
      page->SetStyle(link, "CURSOR", "hand");
      std::string file;
      int underline = 0, external = 0;
      // Called for the underline setting alone; the file and the window flag were already used in
      // building the call.
      action.GetObjectFile(file, underline, external);
      underline_rule(underline);
      break;
    }
    default:
      break;
  }
  return true;
}

bool DScnFrameC::WriteImageMap(DHtmlObjC* page, TAG_NODE* image, const std::string& suffix,
                               std::vector<ClickAreaInfoC>& areas, int object_width, int object_height) {
  if (page == nullptr || suffix.empty() || image == nullptr) return false;
  MLManagerC* ml = page->GetML();
  const std::string source = ml->GetAttribute(image, "SRC");
  // The map's name is made from the image's SRC, so an image without one gets no map. This counts
  // as success.
  if (source.empty()) return true;
  // Only the front needs testing when the whole-picture area is an answer, as answers lead the
  // list. The rotation keeps the order of the rest: whole, A, B becomes A, B, whole. It changes
  // the caller's list.
  if (areas.size() > 1 && areas.front().GetShape() == kClickAreaWholePicture) {
    // The specific areas come first, so that they win over the whole frame.
    std::rotate(areas.begin(), areas.begin() + 1, areas.end());
  }
  TAG_NODE* map = ml->InsertTag(ml->GetParent(image), "MAP", -1, 1);
  if (map == nullptr) return false;
  // The name must equal the USEMAP value set at the end, without its "#". The same picture can be
  // on a page twice, so the suffix has to tell the two maps apart.
  ml->SetAttribute(map, "NAME", 1, source + suffix, 1);
  const std::string image_id = ImageIdOf(ml, image);
  for (const ClickAreaInfoC& action : areas) {
    const int shape = action.GetShape();
    std::string shape_text, coords;
    const VRect r = action.GetRect();
    if (shape == kClickAreaRectangle || shape == kClickAreaWholePicture) {
      shape_text = "rect";
      coords = std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
               std::to_string(r.bottom);
    } else if (shape == kClickAreaCircle) {
      shape_text = "circle";
      // The centre is the middle of the rectangle and the radius is half its width; the height
      // does not count. A rectangle of 10,20,50,60 gives "30,40,20". Odd sums are cut to whole
      // pixels.
      coords = std::to_string((r.left + r.right) / 2) + "," + std::to_string((r.top + r.bottom) / 2) + "," +
               std::to_string((r.right - r.left) / 2);
    } else {
      // Shapes that are not part of a picture, such as text links, get no AREA.
      continue;
    }
    TAG_NODE* area = ml->InsertTag(map, "AREA", -1, 0);
    ml->SetAttribute(area, "SHAPE", 1, shape_text, 1);
    ml->SetAttribute(area, "COORDS", 1, coords, 1);
    auto underline_rule = [&](int underline) {
      page->SetStyle(area, "text-decoration", underline != 0 ? "underline" : "none");
    };
    switch (action.GetOption()) {
      case kClickActionSendAnswer:
        // An AREA carries the call in its HREF with a script prefix, whereas a link made by
        // WriteLinkAction carries it in onClick.
        ml->SetAttribute(area, "HREF", 1, "javaScript:ClickAnswer('" + EscapeScriptLiteral(action.GetTarget()) + "')", 1);
        break;
      case kClickActionOpenUrl: {
        std::string url;
        int underline = 0;
        action.GetUrl(url, underline);
        if (action.GetWindowWidth() < 1 || action.GetWindowHeight() < 1) {
          ml->SetAttribute(area, "TARGET", 1, "_blank", 1);
          ml->SetAttribute(area, "HREF", 1, url, 1);
        } else {
          ml->SetAttribute(area, "onClick", 1,
                           "JavaScript:window.open(\"" + url + "\",\"\",\"width=" +
                               std::to_string(action.GetWindowWidth()) + ",height=" +
                               std::to_string(action.GetWindowHeight()) + "\")",
                           1);
          page->SetStyle(area, "cursor", "hand");
        }
        underline_rule(underline);
        break;
      }
      case kClickActionShowObject: {
        const std::string call = BuildObjectCall(page, action, image_id, object_width, object_height);
        // Without a call the AREA stays in the map with its shape, but has no HREF and no
        // underline style.
        if (!call.empty()) {
          ml->SetAttribute(area, "HREF", 1, "javaScript:" + call, 1);
          std::string file;
          int underline = 0, external = 0;
          action.GetObjectFile(file, underline, external);
          underline_rule(underline);
        }
        break;
      }
      default:
        break;
    }
    // Clears the status bar, and the returned true keeps the browser from showing the link's
    // script call there. Set for each AREA written, whatever its action.
    ml->SetAttribute(area, "onMouseOver", 1, "status=''; return true", 1);
    ml->SetAttribute(area, "onMouseMove", 1, "status=''; return true", 1);
  }
  ml->SetAttribute(image, "USEMAP", 1, "#" + source + suffix, 1);
  return true;
}

// The call either changes the image in place or opens a window. A movie or picture is shown in
// place only when the action does not ask for a window, a tag can be made for it and the image has
// a name; failing any of these, it opens in a window.
std::string DScnFrameC::BuildObjectCall(DHtmlObjC* page, const ClickAreaInfoC& action, const std::string& image_id,
                                        int object_width, int object_height) {
  if (page == nullptr) return std::string();
  std::string file;
  int underline = 0, window = 0;
  action.GetObjectFile(file, underline, window);
  if (file.empty()) return std::string();
  if (!IsUrl(file)) {
    // An unchanged result is read as "outside the course". URLs never get this far and keep their
    // full text.
    const std::string relative = page->MakeRelativeReference(file);
    // A file outside the course is named by its file name only.
    file = relative == file ? GetPathFileName(file, true) : relative;
  }
  const int media = action.GetObjectMediaKind();
  std::string element;
  if (media == kMediaMovie || media == kMediaImage) {
    // GetObjectTag is called on a copy, as the action itself is const.
    ClickAreaInfoC copy = action;
    std::string tag_name;
    DataUnitList attributes;
    copy.GetObjectTag(object_width, object_height, tag_name, attributes, GetScreenName());
    if (tag_name.empty()) {
      window = 1;
    } else {
      element = "<" + tag_name;
      // Values are joined as they come, without added quotes: a tag IMG with SRC and a.gif becomes
      // IMG SRC=a.gif between its angle brackets.
      for (const DATA_UNIT& a : attributes) element += " " + a.name + "=" + a.value;
      element += ">";
    }
    if (image_id.empty()) window = 1;
  }
  const std::string f = EscapeScriptLiteral(file);
  // Built for every kind of media but used only while window is 0, which for a movie or picture
  // means that both the tag and the image name are filled.
  const std::string change = "imageChange('" + EscapeScriptLiteral(image_id) + "','" + EscapeScriptLiteral(element) + "')";
  switch (media) {
    case kMediaSound:
      // A sound needs neither tag nor image, so only the action's own setting chooses between a
      // window and playing in the page.
      return window != 0 ? "execWinObject('audio','" + f + "')" : "audioPlay('" + f + "')";
    case kMediaMovie:
      return window != 0 ? "execWinObject('movie','" + f + "')" : change;
    case kMediaImage:
      return window != 0 ? "execWinObject('picture','" + f + "')" : change;
    default:
      // Other kinds of file open in a window even when the action's window setting is 0.
      return "execWinObject('others','" + f + "')";
  }
}
