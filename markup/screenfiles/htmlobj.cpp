// The page object: loading and saving, line breaks, title, background, background sound, the
// structural elements and the containers of frames.
#include "markup/screenfiles/htmlobj.h"

#include "core/pathutil.h"
#include "markup/screenfiles/htmlobj_node.h"
#include "platform/fs/fs.h"
#include "storage/materialman.h"

using pagenode::AttributeIs;
using pagenode::IsElement;

namespace {

// The page's inline tags: no line break before (after) them when the page is written.
struct InlineTag {
  const char* name;
  int no_break_before;
  int no_break_after;
};
// The two flags are independent. BR with 1, 0 stays on the line of the words before it but lets
// the written file break after it; /SELECT with 0, 1 is the reverse.
constexpr InlineTag kInlineTags[] = {
    {"A", 1, 1},     {"/A", 1, 1},    {"BR", 1, 0},     {"SPAN", 1, 1},    {"/SPAN", 1, 1}, {"WBR", 1, 0},
    {"RUBY", 1, 1},  {"/RUBY", 1, 1}, {"RB", 1, 1},     {"RP", 1, 1},      {"RT", 1, 1},    {"SELECT", 1, 0},
    {"/SELECT", 0, 1}, {"INPUT", 1, 1}, {"FONT", 1, 1}, {"/FONT", 1, 1},
    // Tags of pages written by hand that stand inside a line of words: a line break next to one
    // would show as one more blank beside the blank the reader keeps there.
    {"B", 1, 1},     {"/B", 1, 1},     {"I", 1, 1},      {"/I", 1, 1},      {"U", 1, 1},     {"/U", 1, 1},
    {"S", 1, 1},     {"/S", 1, 1},     {"EM", 1, 1},     {"/EM", 1, 1},     {"STRONG", 1, 1}, {"/STRONG", 1, 1},
    {"SMALL", 1, 1}, {"/SMALL", 1, 1}, {"BIG", 1, 1},    {"/BIG", 1, 1},    {"SUB", 1, 1},   {"/SUB", 1, 1},
    {"SUP", 1, 1},   {"/SUP", 1, 1},   {"TT", 1, 1},     {"/TT", 1, 1},     {"CODE", 1, 1},  {"/CODE", 1, 1},
    {"KBD", 1, 1},   {"/KBD", 1, 1},   {"SAMP", 1, 1},   {"/SAMP", 1, 1},   {"VAR", 1, 1},   {"/VAR", 1, 1},
    {"CITE", 1, 1},  {"/CITE", 1, 1},  {"DFN", 1, 1},    {"/DFN", 1, 1},    {"ABBR", 1, 1},  {"/ABBR", 1, 1},
    {"ACRONYM", 1, 1}, {"/ACRONYM", 1, 1}, {"Q", 1, 1},  {"/Q", 1, 1},      {"STRIKE", 1, 1}, {"/STRIKE", 1, 1},
    {"NOBR", 1, 1},  {"/NOBR", 1, 1},  {"LABEL", 1, 1},  {"/LABEL", 1, 1},  {"MARK", 1, 1},  {"/MARK", 1, 1},
    {"INS", 1, 1},   {"/INS", 1, 1},   {"DEL", 1, 1},    {"/DEL", 1, 1},    {"BDO", 1, 1},   {"/BDO", 1, 1},
    {"BDI", 1, 1},   {"/BDI", 1, 1},   {"BLINK", 1, 1},  {"/BLINK", 1, 1},  {"TIME", 1, 1},  {"/TIME", 1, 1},
};

// The index is the value of BACKGROUND_INFO::repeat, 0 for "no-repeat" up to 3 for "repeat".
// Reading and writing both fall back to 3, so the order must stay as it is.
constexpr const char* kRepeatWords[] = {"no-repeat", "repeat-y", "repeat-x", "repeat"};

// True when a DIV holds a message area: a SPAN child with id "yelvomsg".
bool HoldsMessageArea(const MLManagerC& ml, const TAG_NODE* div) {
  // Looks at direct children alone: a SPAN nested deeper in the DIV does not count.
  for (const auto& child : div->children) {
    if (IsElement(child.get(), "SPAN") && AttributeIs(ml, child.get(), "id", "yelvomsg")) return true;
  }
  return false;
}

}  // namespace

DHtmlObjC::DHtmlObjC() : ml_(std::make_unique<MLManagerC>()) {
  ml_->SetMode(1);
  for (const InlineTag& tag : kInlineTags) ml_->AddInlineTag(tag.name, tag.no_break_before, tag.no_break_after);
}

DHtmlObjC::~DHtmlObjC() = default;

// The file object and the tag tree keep separate flags, and a change in either makes the page
// modified. ClearModified therefore has to reset both.
bool DHtmlObjC::IsModified() const { return DFileAccC::IsModified() || ml_->IsModified(); }

void DHtmlObjC::ClearModified() {
  DFileAccC::ClearModified();
  ml_->ClearModified();
}

// ---- Loading and saving ---------------------------------------------------------------------------

bool DHtmlObjC::IsAsSaved() const {
  // The stamp comes from a successful Save, so a page that was just loaded gives false here even
  // when nothing has changed. A file written by another program since then has a different stamp
  // and gives false too.
  platform::fs::FileStamp now;
  return has_saved_stamp_ && !IsModified() && platform::fs::GetFileStamp(GetFileName(true), now) && now == saved_stamp_;
}

// Reads the file into the tree, turns BR elements into line feeds, then takes background and sound
// out of the tree into their fields. The flags are cleared before the first early return, so a
// failed load does not leave the page marked as changed.
bool DHtmlObjC::Load() {
  has_saved_stamp_ = false;
  ClearModified();
  const std::string path = GetFileName(true);
  if (path.empty()) return false;
  if (!ml_->Load(path)) return false;
  // The collected maps are pointers into the tree that was just replaced.
  maps_.clear();
  maps_collected_ = false;
  BreaksToText();
  has_pass_form_ = FindPassForm() != nullptr;
  ReadBackground();
  ReadBgSound();
  CheckChoiceTexts();
  // The conversion of line breaks above edits the tree, which must not count as a change by the
  // author.
  ClearModified();
  // A message area outside the message form is dropped by the next save: the page differs from
  // what will be written.
  if (HasStrayMessageArea()) SetModified();
  return true;
}

bool DHtmlObjC::Save() {
  const std::string path = GetFileName(true);
  if (path.empty()) return false;
  // Dropped before anything is written, so that after a failed save IsAsSaved cannot compare with
  // the stamp of an earlier one.
  has_saved_stamp_ = false;
  if (!CreateFolder()) {
    SetModified();
    return false;
  }
  RemoveStrayMessageAreas();
  // The tree takes its file form here: line feeds become BR elements, and background and sound go
  // from their fields into tags. While the page is edited, the fields hold the current values, so
  // these steps must come before the write.
  TextToBreaks();
  WriteBackground();
  WriteBgSound();
  const bool saved = ml_->Save(path);
  // Back to the editing form whatever happened, so that the tree in memory never holds BR elements.
  BreaksToText();
  maps_.clear();
  maps_collected_ = false;
  // The flags follow the outcome alone: the line-break pass above touches the tree after the
  // write, and a page that could not be written must still count as changed.
  if (saved) {
    ClearModified();
    // Taken after the write, since the stamp has to describe the new file. If it cannot be read,
    // IsAsSaved stays false.
    has_saved_stamp_ = platform::fs::GetFileStamp(path, saved_stamp_);
  } else {
    SetModified();
  }
  return saved;
}

// Uses the same search and test as RemoveStrayMessageAreas, so the page that Load marks as changed
// is one from which Save will take something out. The two must be kept alike.
bool DHtmlObjC::HasStrayMessageArea() const {
  MLManagerC::NodeList divs;
  ml_->GetChildTags(GetBodyNode(), "DIV", divs);
  for (const Node* div : divs) {
    if (HoldsMessageArea(*ml_, div)) return true;
  }
  return false;
}

void DHtmlObjC::RemoveStrayMessageAreas() {
  MLManagerC::NodeList divs;
  ml_->GetChildTags(GetBodyNode(), "DIV", divs);
  for (Node* div : divs) {
    if (!IsElement(div, "DIV") || !HoldsMessageArea(*ml_, div)) continue;
    ml_->DeleteChildren(div);
    ml_->UnwrapNode(div);  // with no children left, this removes the DIV
  }
}

// ---- Line breaks --------------------------------------------------------------------------------

void DHtmlObjC::BreaksToText() {
  Node* root = ml_->GetRoot();
  if (root == nullptr) return;
  // Collect first: the conversions change the lists being walked.
  std::vector<Node*> breaks;
  std::vector<Node*> parents;
  for (Node* n = root; n != nullptr; n = ml_->NextNode(n)) {
    // A BR that has children is left as an element, because replacing it with a text would lose
    // them.
    if (IsElement(n, "BR") && n->children.empty()) breaks.push_back(n);
    // Neighbouring texts need at least two children. Text nodes are the only ones removed below,
    // so the parents collected here stay valid.
    if (n->children.size() >= 2) parents.push_back(n);
  }
  // A BR turns into a text in its place, so the lists of children keep their lengths.
  for (Node* br : breaks) ml_->ReplaceWithText(br, "\n");
  for (Node* parent : parents) {
    auto& children = parent->children;
    // Joins neighbouring texts from the end, so that removing entry i does not shift the entries
    // still to be visited. For "ab", BR, "cd" the list is now "ab", "\n", "cd": i = 2 makes
    // "\ncd", then i = 1 makes "ab\ncd", one text node. Kind 1 is a text, with its words in
    // `name`.
    for (std::size_t i = children.size(); i-- > 1;) {
      Node* later = children[i].get();
      Node* earlier = children[i - 1].get();
      if (later->kind != 1 || earlier->kind != 1) continue;
      ml_->ReplaceWithText(earlier, earlier->name + later->name);
      ml_->UnwrapNode(later);
    }
  }
}

// The reverse of BreaksToText. The texts are collected first because the loop below inserts new
// nodes into the lists being walked.
void DHtmlObjC::TextToBreaks() {
  Node* root = ml_->GetRoot();
  if (root == nullptr) return;
  std::vector<Node*> texts;
  for (Node* n = root; n != nullptr; n = ml_->NextNode(n)) {
    // Text directly inside a TEXTAREA keeps its line feeds, since HTML shows them there as line
    // breaks and does not take BR as a tag.
    if (n->kind == 1 && !(n->parent != nullptr && IsElement(n->parent, "TEXTAREA"))) texts.push_back(n);
  }
  for (Node* text : texts) {
    const std::string value = RemoveCarriageReturns(text->name);
    if (value.find('\n') == std::string::npos) {
      // Without a line feed the node is replaced just when carriage returns were taken out, so
      // unchanged text is not touched.
      if (value != text->name) ml_->ReplaceWithText(text, value);
      continue;
    }
    StringList lines;
    SplitLines(value, lines);
    // A final line feed gets its own BR after the loop: "a\nb\n", split into "a" and "b", becomes
    // a, BR, b, BR. `value` holds a line feed at this point, so back() has a character to read.
    const bool ends_with_break = value.back() == '\n';
    Node* parent = text->parent;
    // Passed on to the texts inserted for the further lines, so they carry the same flag as the
    // text they were split from.
    const int flag = text->text_flag;
    ml_->ReplaceWithText(text, lines.empty() ? std::string() : lines.front());
    // The first line stays in the old node's place and the rest follow it in pairs. With the text
    // at index 2, the first BR goes to 3, the second line to 4 and the next BR to 5.
    int at = ml_->GetNodeIndex(text) + 1;
    for (std::size_t i = 1; i < lines.size(); ++i) {
      ml_->InsertTag(parent, "BR", at++, 0);
      ml_->InsertText(parent, lines[i], flag, at++);
    }
    if (ends_with_break) ml_->InsertTag(parent, "BR", at, 0);
  }
}

// ---- Paths --------------------------------------------------------------------------------------

std::string DHtmlObjC::GetPageFolder() const {
  const std::string path = GetFileName(true);
  if (path.empty()) return std::string();
  // Every reference of a page asks for it: the folder is split off again only for another file.
  if (path != page_folder_file_) {
    // The folder has to end in its separator: ResolveReference appends a file name straight to it,
    // and MakeRelativeReference cuts its length off a path to get the bare name.
    page_folder_ = GetPathFolder(path);
    page_folder_file_ = path;
  }
  return page_folder_;
}

// Turns a reference as written in the page into a full path, or into "" when it is empty or leads
// outside the permitted folder. Callers take "" as no file. A web address comes back as it is.
std::string DHtmlObjC::ResolveReference(const std::string& value) const {
  if (value.empty()) return std::string();
  if (IsUrl(value)) return value;
  const std::string course = GetMaterialMan().GetCourseFolderPath();
  const std::string page_folder = GetPageFolder();
  if (StringMatchesAt(value, "../", true, 0)) {
    // Values come from the page, which anyone may have edited: a reference to the course never
    // leaves it.
    if (course.empty()) return std::string();
    // "../" stands for the course folder, however deep the page lies. With the course at
    // C:\Course\, "../common/a.gif" loses its first three characters and becomes
    // C:\Course\common\a.gif.
    const std::string path = NormalizePath(course + SlashToBackslash(value).substr(3));
    return IsPathInsideFolder(path, course) ? path : std::string();
  }
  const std::string path = NormalizePath(page_folder + value);
  // The permitted folder and its key are kept between calls and worked out again when the course
  // or the page's folder changes, because one object can be used for another file or course.
  if (confine_.empty() || course != confine_course_ || page_folder != confine_page_folder_) {
    // A page inside the course may refer to files anywhere in the course; a page outside it, or
    // with no course open, is held to its own folder.
    confine_ = (!course.empty() && IsPathInsideFolder(page_folder, course)) ? course : page_folder;
    confine_key_ = InsideFolderKey(confine_);
    confine_course_ = course;
    confine_page_folder_ = page_folder;
  }
  return IsPathInsideKey(path, confine_key_) ? path : std::string();
}

// The counterpart of ResolveReference for writing. With the page in C:\Course\S1\,
// C:\Course\S1\a.gif becomes "a.gif" and C:\Course\common\a.gif becomes "../common/a.gif". A path
// outside both folders is returned in full.
std::string DHtmlObjC::MakeRelativeReference(const std::string& path) const {
  if (IsUrl(path)) return path;
  const std::string page_folder = GetPageFolder();
  // Compares the file's whole folder, so a file in a sub-folder of the page's folder goes on to
  // the course case: C:\Course\S1\img\a.gif becomes "../S1/img/a.gif".
  if (!page_folder.empty() && platform::fs::SameName(GetPathFolder(path), page_folder)) {
    return path.substr(page_folder.size());
  }
  const std::string course = GetMaterialMan().GetCourseFolderPath();
  if (!course.empty() && StringMatchesAt(path, course, true, 0)) {
    return BackslashToSlash("..\\" + path.substr(course.size()));
  }
  return path;
}

// ---- Title, background, sound -------------------------------------------------------------------

std::string DHtmlObjC::GetTitle() const { return ml_->GetInnerText(GetTitleNode()); }

// Goes into the tree at once, unlike background and sound, which wait in fields until Save. A page
// without a TITLE element is left alone and not marked as changed.
void DHtmlObjC::SetTitle(const std::string& title) {
  Node* node = GetTitleNode();
  if (node == nullptr) return;
  ml_->DeleteChildren(node);
  ml_->InsertText(node, title, 1, -1);
  SetModified();
}

// The BODY tag still has its old background after this; WriteBackground brings it up to date
// during Save.
void DHtmlObjC::SetBackground(const BACKGROUND_INFO& background) {
  background_ = background;
  SetModified();
}

void DHtmlObjC::SetBgSound(const MEDIA_PLAY_INFO& sound) {
  sound_.Copy(sound);
  SetModified();
}

void DHtmlObjC::ReadBackground() {
  Node* body = GetBodyNode();
  // `kind` tells which other fields count: 1 the colour, 2 the image and its repeat, 0 none. The
  // sources are tried in order, style colour, style image, bgcolor, background attribute, and the
  // first usable one ends the search.
  background_.kind = 0;
  if (body == nullptr) return;
  COLORREF color = 0;
  const std::string style_color = GetStyle(body, "background-color");
  if (!style_color.empty() && RGBFromHtmlColor(style_color, color)) {
    background_.kind = 1;
    background_.color = color;
    return;
  }
  const std::string image = TrimWhiteRight(GetStyle(body, "background-image"));
  // "url()" is the shortest form, five characters. "url(a.gif)" has ten, so substr(4, 5) gives
  // "a.gif". An empty or refused reference falls through to the attributes below.
  if (image.size() >= 5 && image.compare(0, 4, "url(") == 0 && image.back() == ')') {
    const std::string file = ResolveReference(image.substr(4, image.size() - 5));
    if (!file.empty()) {
      background_.kind = 2;
      background_.image = file;
      const std::string repeat = GetStyle(body, "background-repeat");
      // Starts from plain "repeat", which is also the CSS default, so a missing or unknown word
      // leaves 3. The loop needs to test just the other three.
      background_.repeat = 3;
      for (int i = 0; i < 3; ++i) {
        if (repeat == kRepeatWords[i]) background_.repeat = i;
      }
      return;
    }
  }
  const std::string bgcolor = ml_->GetAttribute(body, "bgcolor");
  if (!bgcolor.empty() && RGBFromHtmlColor(bgcolor, color)) {
    background_.kind = 1;
    background_.color = color;
    return;
  }
  const std::string attribute_image = ml_->GetAttribute(body, "background");
  if (!attribute_image.empty()) {
    background_.kind = 2;
    background_.image = IsSelfContainedPath(attribute_image) ? attribute_image : GetPageFolder() + attribute_image;
    background_.repeat = 3;
  }
}

void DHtmlObjC::WriteBackground() {
  Node* body = GetBodyNode();
  if (body == nullptr) return;
  // Cases 1 and 2 also remove the properties of the other kind. ReadBackground tries the colour
  // first, so a background-color left beside an image would hide that image at the next load.
  switch (background_.kind) {
    case 0:
      RemoveStyle(body, "background-color");
      RemoveStyle(body, "background-image");
      RemoveStyle(body, "background-repeat");
      break;
    case 1:
      RemoveStyle(body, "background-image");
      RemoveStyle(body, "background-repeat");
      SetStyle(body, "background-color", HtmlColorFromRGB(background_.color));
      break;
    case 2: {
      RemoveStyle(body, "background-color");
      SetStyle(body, "background-image", "url(" + MakeRelativeReference(background_.image) + ")");
      // Keeps the index within kRepeatWords: a value outside 0 to 2 is written as "repeat".
      const int repeat = (background_.repeat >= 0 && background_.repeat <= 2) ? background_.repeat : 3;
      SetStyle(body, "background-repeat", kRepeatWords[repeat]);
      break;
    }
    default:
      break;
  }
}

void DHtmlObjC::ReadBgSound() {
  sound_ = MEDIA_PLAY_INFO{};
  Node* embed = FindBgSoundEmbed();
  if (embed == nullptr) return;
  const std::string source = ml_->GetAttribute(embed, "SRC");
  // Either attribute is enough to mean repeating, so WriteBgSound has to set both or remove both;
  // one left behind would turn a sound that plays once into a repeating one.
  const bool repeats = AttributeIs(*ml_, embed, "REPEAT", "TRUE") || AttributeIs(*ml_, embed, "LOOP", "TRUE");
  sound_.play_once = repeats ? 0 : 1;
  sound_.autostart = AttributeIs(*ml_, embed, "AUTOSTART", "TRUE") ? 1 : 0;
  sound_.file = source.empty() ? std::string() : ResolveReference(source);
}

void DHtmlObjC::WriteBgSound() {
  Node* embed = FindBgSoundEmbed();
  // An empty file name means the page has no background sound, so an EMBED still present is
  // removed.
  if (sound_.file.empty()) {
    if (embed != nullptr) {
      ml_->DeleteChildren(embed);
      ml_->UnwrapNode(embed);
    }
    return;
  }
  if (embed == nullptr) {
    Node* body = GetBodyNode();
    if (body == nullptr) return;
    // Placed as the first child of BODY, ahead of the page's visible content.
    embed = ml_->InsertTag(body, "EMBED", 0, 0);
  }
  ml_->SetAttribute(embed, "SRC", 1, MakeRelativeReference(sound_.file), 1);
  if (sound_.play_once) {
    ml_->RemoveAttribute(embed, "REPEAT");
    ml_->RemoveAttribute(embed, "LOOP");
  } else {
    ml_->SetAttribute(embed, "REPEAT", 1, "TRUE", 0);
    ml_->SetAttribute(embed, "LOOP", 1, "TRUE", 0);
  }
  if (sound_.autostart) {
    ml_->SetAttribute(embed, "AUTOSTART", 1, "TRUE", 0);
  } else {
    ml_->RemoveAttribute(embed, "AUTOSTART");
  }
  // The two zeros are the mark by which FindBgSoundEmbed knows this element. With other values the
  // next save would not find it and would insert a second EMBED.
  ml_->SetAttribute(embed, "WIDTH", 1, "0", 0);
  ml_->SetAttribute(embed, "HEIGHT", 1, "0", 0);
}

// ---- Structural elements ------------------------------------------------------------------------

namespace {

// Accepts a null parent, so that lookups can be chained: a page without HEAD gives a null TITLE
// without a test in between. Nested elements are not searched.
TAG_NODE* FirstChildElement(const TAG_NODE* parent, std::string_view name) {
  if (parent == nullptr) return nullptr;
  for (const auto& child : parent->children) {
    if (IsElement(child.get(), name)) return child.get();
  }
  return nullptr;
}

TAG_NODE* FirstNamedForm(const MLManagerC& ml, const TAG_NODE* parent, std::string_view form_name) {
  if (parent == nullptr) return nullptr;
  for (const auto& child : parent->children) {
    if (IsElement(child.get(), "FORM") && AttributeIs(ml, child.get(), "NAME", form_name)) return child.get();
  }
  return nullptr;
}

}  // namespace

template <class Match>
TAG_NODE* DHtmlObjC::FindInBody(Match match) const {
  const Node* body = GetBodyNode();
  if (body == nullptr) return nullptr;
  // Begins after BODY, so `match` is not asked about BODY itself, and the first hit in tree order
  // wins.
  for (Node* n = ml_->NextNode(body); n != nullptr; n = ml_->NextNode(n)) {
    if (match(n)) return n;
  }
  return nullptr;
}

TAG_NODE* DHtmlObjC::GetHeadNode() const { return FirstChildElement(ml_->GetRoot(), "HEAD"); }

TAG_NODE* DHtmlObjC::GetTitleNode() const { return FirstChildElement(GetHeadNode(), "TITLE"); }

TAG_NODE* DHtmlObjC::GetBodyNode() const { return FirstChildElement(ml_->GetRoot(), "BODY"); }

// Forms are told apart by their NAME and must be direct children. This lookup takes the parent
// from the caller, while the message and pass forms are sought directly under BODY.
TAG_NODE* DHtmlObjC::FindAnswerForm(const Node* node) const { return FirstNamedForm(*ml_, node, "answercolumn"); }

TAG_NODE* DHtmlObjC::FindMessageForm() const { return FirstNamedForm(*ml_, GetBodyNode(), "messagecolumn"); }

TAG_NODE* DHtmlObjC::FindPassForm() const { return FirstNamedForm(*ml_, GetBodyNode(), "pass"); }

TAG_NODE* DHtmlObjC::FindPlayerApplet() const {
  // A page can hold other applets; the value of the TolvexCAI attribute picks out this one. The
  // script block and the marked DIV are recognised in the same way, with values "J" and "B".
  return FindInBody([&](const Node* n) { return IsElement(n, "APPLET") && AttributeIs(*ml_, n, "TolvexCAI", "S"); });
}

TAG_NODE* DHtmlObjC::FindScriptBlock() const {
  // Walks from the root, not from BODY, because a SCRIPT may also stand in HEAD.
  for (Node* n = ml_->GetRoot(); n != nullptr; n = ml_->NextNode(n)) {
    if (IsElement(n, "SCRIPT") && AttributeIs(*ml_, n, "TolvexCAI", "J")) return n;
  }
  return nullptr;
}

TAG_NODE* DHtmlObjC::FindMarkedDiv() const {
  return FindInBody([&](const Node* n) { return IsElement(n, "DIV") && AttributeIs(*ml_, n, "TolvexCAI", "B"); });
}

TAG_NODE* DHtmlObjC::FindBgSoundEmbed() const {
  return FindInBody([&](const Node* n) {
    // The size is compared exactly: WIDTH="00" is some other embed. A missing size reads as "".
    return IsElement(n, "EMBED") && ml_->GetAttribute(n, "WIDTH") == "0" && ml_->GetAttribute(n, "HEIGHT") == "0";
  });
}

void DHtmlObjC::CollectMaps() {
  maps_.clear();
  const Node* body = GetBodyNode();
  if (body != nullptr) {
    for (Node* n = ml_->NextNode(body); n != nullptr; n = ml_->NextNode(n)) {
      if (IsElement(n, "MAP")) maps_.push_back(n);
    }
  }
  map_names_.clear();
  for (Node* map : maps_) {
    // The first MAP of a name is the one found.
    if (ml_->FindAttribute(map, "NAME") >= 0) map_names_.emplace(ml_->GetAttribute(map, "NAME"), map);
  }
  maps_collected_ = true;
  // The edit count belongs to the class, not to one manager, so edits to another page can also
  // make FindMap collect again. That costs a walk but gives no wrong result.
  maps_edits_ = MLManagerC::StructureEdits();
}

TAG_NODE* DHtmlObjC::FindMap(const std::string& name) {
  if (name.empty()) return nullptr;
  // The index holds node pointers, which can be relied on just while the structure is unchanged.
  // Lookups between two edits share one walk of the page.
  if (!maps_collected_ || maps_edits_ != MLManagerC::StructureEdits()) CollectMaps();
  const auto found = map_names_.find(name);
  if (found == map_names_.end()) return nullptr;
  if (IsElement(found->second, "MAP")) return found->second;
  for (Node* map : maps_) {
    // The first MAP of that name was renamed in place, which changes no structure: the rest are
    // looked at as they are now.
    if (IsElement(map, "MAP") && AttributeIs(*ml_, map, "NAME", name)) return map;
  }
  return nullptr;
}

// ---- Containers for frames ----------------------------------------------------------------------

TAG_NODE* DHtmlObjC::MakeForm(int form_kind) {
  // Finds or makes the container for the kind of form, then adds an empty DIV to it and returns
  // that DIV. The result is null when the page has no BODY.
  Node* body = GetBodyNode();
  if (body == nullptr) return nullptr;
  Node* applet = FindPlayerApplet();
  Node* container = nullptr;
  if (form_kind == kPageFormMessage || form_kind == kPageFormPass) {
    container = form_kind == kPageFormMessage ? FindMessageForm() : FindPassForm();
    if (container == nullptr) {
      // After the last form of BODY; else right before the applet; else at the end.
      int at = -1;
      // Walks back from the end and stops at the first form or applet it meets. For P, FORM, P the
      // new form goes to 2; for P, APPLET it goes to 1 and pushes the applet back. An applet
      // nested deeper in the page is not met here.
      for (std::size_t i = body->children.size(); i-- > 0;) {
        const Node* child = body->children[i].get();
        if (IsElement(child, "FORM")) {
          at = static_cast<int>(i) + 1;
          break;
        }
        if (child == applet) {
          at = static_cast<int>(i);
          break;
        }
      }
      // A place past the last child is passed as -1, which means append: with P, FORM the loop
      // gives 2, equal to the number of children.
      if (at >= static_cast<int>(body->children.size())) at = -1;
      container = ml_->InsertTag(body, "FORM", at, 1);
      if (form_kind == kPageFormMessage) {
        ml_->SetAttribute(container, "NAME", 1, "messagecolumn", 1);
      } else {
        ml_->SetAttribute(container, "NAME", 1, "pass", 1);
        // The `return` passes the script's answer to the browser, which does not submit the form
        // when that answer is false.
        ml_->SetAttribute(container, "onSubmit", 1, "return decisionAnswer(0)", 1);
      }
    }
  } else {
    // An answer form is used when there is one but not created here; without it the DIV goes
    // straight into BODY.
    container = FindAnswerForm(body);
    if (container == nullptr) container = body;
  }
  int at = -1;
  // Keeps the applet behind the new DIV when both share a container. If the applet is missing or
  // stands elsewhere, -1 puts the DIV at the end.
  if (applet != nullptr && applet->parent == container) at = ml_->GetNodeIndex(applet);
  return ml_->InsertTag(container, "DIV", at, 1);
}
