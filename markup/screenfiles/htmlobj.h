// A screen's page "text.html", the file the learning player shows in the learner's browser:
// course-object kind 3. The object owns the page's markup tree, loads and saves it, and offers the
// page-level operations that frames and dialogs build on (title, background, background sound, the
// containers and forms frames write into, the player applet, clickable maps, the files the page
// refers to), the style and colour values of elements and the reading of link actions.
//
// What the player relies on, and this object keeps:
// - BODY holds one DIV per frame, with an ID, absolutely positioned by its style.
// - Message frames live in the FORM NAME="messagecolumn", password frames in the FORM NAME="pass"
//   (onSubmit "return decisionAnswer(0)"), other frames in the FORM NAME="answercolumn" when the
//   page has one, else directly in BODY.
// - The player applet is the APPLET with TolvexCAI="S"; the generated script block the SCRIPT with
//   TolvexCAI="J"; the answer button's DIV has TolvexCAI="B".
// - A message frame marks its text with a SPAN id="yelvomsg" inside its DIV in the message form.
//   Such a DIV directly under BODY is not kept: the page then loads as modified and the next save
//   removes it.
// - The background sound is an EMBED in BODY with WIDTH=0 and HEIGHT=0.
//
// In memory a line break of a text is a line feed inside its text node; on disk it is a BR element.
// Node handles stay valid until the tree is reloaded or the node is removed. GUI thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/byterecords.h"
#include "core/clickarea.h"
#include "core/strutil.h"
#include "markup/mlmanager.h"
#include "markup/pagestyle.h"
#include "platform/fs/fs.h"
#include "platform/types.h"
#include "storage/fileacc.h"

// The background of a page.
struct BACKGROUND_INFO {
  int kind = 1;  // 0 none, 1 colour, 2 image
  COLORREF color = RGB(255, 255, 255);
  std::string image;  // a full path or a URL
  int repeat = 0;     // 0 "no-repeat", 1 "repeat-y", 2 "repeat-x", 3 "repeat"

  friend bool operator==(const BACKGROUND_INFO&, const BACKGROUND_INFO&) = default;
};

// A background sound, or the play setting of a media object.
struct MEDIA_PLAY_INFO {
  int flag = 1;          // the page's background sound always carries 1
  std::string file;      // a full path or a URL
  int play_once = 0;     // 1 play once, 0 repeat
  int autostart = 1;

  void Copy(const MEDIA_PLAY_INFO& other) { *this = other; }
  friend bool operator==(const MEDIA_PLAY_INFO&, const MEDIA_PLAY_INFO&) = default;
};

// Form kinds of MakeForm.
enum PageFormKind : int {
  kPageFormAnswer = 0,  // the answer form, or BODY when the page has none
  kPageFormMessage = 1,
  kPageFormPass = 2,
};

class DHtmlObjC : public DFileAccC {
 public:
  using Node = TAG_NODE;
  using NodeList = MLManagerC::NodeList;

  // An empty page in HTML mode with the page's inline tags registered.
  DHtmlObjC();
  ~DHtmlObjC() override;

  int GetKind() const override { return kFileKindPage; }
  // Reads "text.html" of the full path. False for an empty path or a file the markup tree cannot
  // read (the reader has told the user); the background and sound then keep their values.
  bool Load() override;
  // Writes the page (the tree's objects go into script files beside it). On success both modified
  // flags are cleared; on failure the object stays modified so the caller can retry, and
  // GetML()->GetSaveResult() names the file that could not be written.
  bool Save() override;
  // True when the tree or the object was changed since the last load or save.
  bool IsModified() const override;
  void ClearModified() override;
  // True when the tree is what this object last saved and the file still is the one it wrote
  // (same file, size and times): what the file refers to is then what the tree refers to.
  bool IsAsSaved() const;

  // The page's markup tree (owned by this object).
  MLManagerC* GetML() const { return ml_.get(); }

  // ---- Title, background, sound ----------------------------------------------------------------

  // The inner text of HEAD/TITLE; "" without one.
  std::string GetTitle() const;
  // Replaces the content of HEAD/TITLE with one text; nothing without HEAD/TITLE.
  void SetTitle(const std::string& title);
  void GetBackground(BACKGROUND_INFO& out) const { out = background_; }
  // Takes the values; they are written into BODY's style on the next save.
  void SetBackground(const BACKGROUND_INFO& background);
  void GetBgSound(MEDIA_PLAY_INFO& out) const { out = sound_; }
  // Takes the values; the sound EMBED is written, changed or removed on the next save.
  void SetBgSound(const MEDIA_PLAY_INFO& sound);

  // ---- Structural elements (null when absent) --------------------------------------------------

  Node* GetHeadNode() const;
  Node* GetTitleNode() const;
  Node* GetBodyNode() const;
  // The first FORM child of `node` whose NAME is "answercolumn".
  Node* FindAnswerForm(const Node* node) const;
  // The first FORM child of BODY named "messagecolumn", respectively "pass".
  Node* FindMessageForm() const;
  Node* FindPassForm() const;
  // The first APPLET in BODY with TolvexCAI="S" (the player).
  Node* FindPlayerApplet() const;
  // The first SCRIPT of the document with TolvexCAI="J" (the generated script block).
  Node* FindScriptBlock() const;
  // The first DIV in BODY with TolvexCAI="B" (the answer button).
  Node* FindMarkedDiv() const;
  // The first EMBED in BODY whose WIDTH and HEIGHT are exactly "0" (the background sound).
  Node* FindBgSoundEmbed() const;
  // The first MAP of BODY whose NAME equals `name`; null for an empty name. The MAP elements are
  // collected afresh whenever the tree's structure changed since they were last collected, so a
  // page with many pictures is not walked once per picture.
  Node* FindMap(const std::string& name);
  // Collects every MAP of BODY in document order.
  void CollectMaps();
  void ForgetMaps() { maps_collected_ = false; }
  const NodeList& GetMaps() const { return maps_; }
  // True when the page held the "pass" form when it was loaded.
  bool HasPassForm() const { return has_pass_form_; }

  // ---- Containers for frames -------------------------------------------------------------------

  // A new DIV for a frame, in the message form (kind 1, created when missing), the pass form
  // (kind 2, created when missing) or the answer form or BODY (any other kind). Null without BODY.
  Node* MakeForm(int form_kind);

  // ---- Whole-page lists and marks --------------------------------------------------------------

  // Every DIV with an ID that holds text, with that text (with `skip_ruby`, ruby readings and
  // their parentheses left out).
  void ListFrameDivs(NodeList& nodes, StringList& texts, bool skip_ruby) const;
  // The files the page's applets, images, links, embeds and inline frames name, as written.
  void ListLinkedFiles(StringList& files) const;
  // For every DIV with an ID whose first element after it is an IMG with a SRC: that IMG and SRC.
  void ListFrameImages(NodeList& nodes, StringList& sources) const;
  // Marks an IMG, or wraps a DIV's content into a marked SPAN that carries the DIV's inherited
  // font and colour styles. False for a null node or any other element.
  bool MarkMirnElement(Node* node, const std::string& value);
  // Marks the elements of an answer form kind (0 radio, 1 check box, 2-4 select, 7 click answer;
  // 5 and 10 mark nothing). True when something was marked (for 5 and 10: when the page has an
  // element).
  bool MarkAnswerControls(int answer_kind, const std::string& value);
  // The choices of every answer column found in the page, for rebuilding answer columns of an
  // older page; the click-answer texts, when any, come last.
  void CollectAnswerChoices(std::vector<StringList>& choices) const;
  // The answer items of the page, one list per answer in page order: the VALUE of every radio
  // button or check box of one NAME, the VALUE (else the text) of every OPTION of a SELECT, the
  // argument of every "ClickAnswer('x')" AREA of a MAP. Empty items are left out, and so is an
  // answer without items.
  void ListAnswerItems(std::vector<StringList>& answers) const;
  // Compares the values of the page's choice controls with their label texts and flags the answer
  // columns whose texts were edited in the page (in the screen's learning-control file). Load
  // runs it.
  void CheckChoiceTexts();
  // The answer columns (counted in page order: a text input, a run of radio buttons or check
  // boxes, a list) whose choice values differ from their labels, ascending.
  std::vector<int> FindEditedChoiceColumns() const;

  // ---- Styles ----------------------------------------------------------------------------------

  // Empties `pairs`, then reads the declarations "name: value" separated by ";". Names are
  // lower-cased, names and values trimmed. A declaration without ":", with an empty name or with
  // an empty value is passed over; the ones after it are still read.
  static void ParseStyle(const std::string& style, StylePairList& pairs);
  // A declaration as ParseStyle reads it, left in the style's bytes: the name as written.
  struct StyleView {
    std::string_view name;
    std::string_view value;
  };
  // ParseStyle without copies: the views point into `style`. False (with `views` incomplete) for
  // the one style whose reading needs a copy, a lead byte at its very end; ParseStyle reads that.
  static bool ReadStyleViews(std::string_view style, std::vector<StyleView>& views);
  // The value of the first declaration of the node's own style with that name (case aside) and a
  // value; "" when none.
  std::string GetStyle(const Node* node, const std::string& property) const;
  // The first value found in the style of the node (when `include_node`) and its ancestors,
  // nearest first; BODY and what lies above it only with `past_body`. "" when none.
  std::string GetInheritedStyle(const Node* node, const std::string& property, bool include_node,
                                bool past_body) const;
  // Replaces the value of the declaration with that name (case aside) or appends one with the
  // name as given, and writes the style back (normalised).
  void SetStyle(Node* node, const std::string& property, const std::string& value);
  // Removes the first declaration with that name and writes the style back (normalised).
  void RemoveStyle(Node* node, const std::string& property);
  // The texts of every text node below the node, in document order.
  std::string GetSubtreeText(const Node* node) const;

  // ---- Link actions ----------------------------------------------------------------------------

  // Reads a link's call of a player function into the click area: "ClickAnswer('x')" (action 1),
  // "JavaScript:window.open("url","","width=w,height=h")" (action 2), "audioPlay('file')",
  // "execWinObject('kind','file')", "imageChange('name','<tag>')" and any other call (action 3).
  // Action 0 for an empty text or a page without a path. A file is resolved against the page and
  // the course; one that would lie outside the course is not taken.
  void ParseLinkAction(const std::string& call, int underline, ClickAreaInfoC& area) const;
  // Reads one tag text; `tag` (when given) receives its name and attributes. Returns the value of
  // the first attribute named `attribute` (case aside) that has a value; "" otherwise.
  static std::string ParseTagAttributes(const std::string& tag_text, const std::string& attribute,
                                        TAG_UNIT* tag);

  // ---- Paths -----------------------------------------------------------------------------------

  // The page's folder with its trailing "\" ("" without a path).
  std::string GetPageFolder() const;
  // A reference read from the page as a path: "../x" below the current course folder, a URL as it
  // is, anything else below the page's folder. "" for an empty value, and for a value that would
  // lie outside the course (or a "../" value while no course is open).
  std::string ResolveReference(const std::string& value) const;
  // The form a stored path is written into the page in: a URL as it is, a file of the page's
  // folder as its name, one elsewhere in the course as "../" and its path below the course
  // folder with "/", anything else unchanged.
  std::string MakeRelativeReference(const std::string& path) const;

  // ---- The passes of Load and Save -------------------------------------------------------------

  // Every BR becomes a line feed joined into the text around it (the editing form of the tree).
  void BreaksToText();
  // Every line feed of a text (outside TEXTAREA) becomes a BR, carriage returns dropped (the form
  // written to disk).
  void TextToBreaks();
  // The background and sound as BODY's style and the sound EMBED hold them, and back.
  void ReadBackground();
  void WriteBackground();
  void ReadBgSound();
  void WriteBgSound();

 private:
  // True when a DIV child of BODY holds a SPAN child with id "yelvomsg".
  bool HasStrayMessageArea() const;
  void RemoveStrayMessageAreas();
  // The first element in BODY (document order) that `match` accepts.
  template <class Match>
  Node* FindInBody(Match match) const;
  void WriteStyle(Node* node, const StylePairList& pairs);

  std::unique_ptr<MLManagerC> ml_;
  BACKGROUND_INFO background_{};
  MEDIA_PLAY_INFO sound_{};
  bool maps_collected_ = false;
  std::uint64_t maps_edits_ = 0;  // MLManagerC::StructureEdits() when maps_ was collected
  std::map<std::string, Node*, NoCaseMbLess> map_names_;  // the first of maps_ with each NAME
  NodeList maps_;
  bool has_pass_form_ = false;
  bool has_saved_stamp_ = false;
  platform::fs::FileStamp saved_stamp_;  // the file the last save wrote
  // The folder ResolveReference confines a reference to, for the course and page folder it was
  // worked out for: every picture and link of a page asks with the same two.
  mutable std::string confine_course_;
  mutable std::string confine_page_folder_;
  mutable std::string confine_;
  mutable std::string confine_key_;  // confine_ as IsPathInsideKey compares with it
  mutable std::string page_folder_file_;  // the file GetPageFolder last split
  mutable std::string page_folder_;
};
