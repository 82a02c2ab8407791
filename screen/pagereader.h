// The page reader: rebuilds the frames of a screen from its page's markup tree when the screen is
// opened. It finds the frame containers (DIV or P directly under BODY, or directly inside a FORM
// directly under BODY), tells from the markers the frame writers put there which kind of frame a
// container stands for, reads its geometry, formats and content, and builds the frame through the
// child list's factory with the container as the frame's own element, so that the frame writes
// itself back into the same place.
//
// Pages come from other machines and archives: every number read from them is bounded, and a
// reference that would leave the course gives no frame (its element stays in the page as it was).
// GUI thread only.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/clickarea.h"
#include "core/fontinfo.h"
#include "core/strutil.h"
#include "screen/framehints.h"

class DHtmlObjC;
class DocDataC;
class DScnFrameC;
class DScnFrameManC;
class FDScnAnssC;
class MLManagerC;
class VCoordC;
class VScreenC;
struct TAG_NODE;

// The most that is read of a numbered variable list item, and of the sizes of text inputs, lists
// and text areas: larger values are no use on any screen.
constexpr int kPageReaderMaxItemNumber = 1000;
constexpr int kPageReaderMaxInputSize = 1000;

// What a container's own style says of its place and text layout (page pixels).
struct PAGE_DIV_LAYOUT {
  int linePitch = 0;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int vertical = 0;
  int align = 0;
};

class PageReaderC {
 public:
  // Reads into `list` (the root's child list) from `page`; `view` may be null (a screen object
  // without a view).
  PageReaderC(DScnFrameManC& list, VScreenC* view, DHtmlObjC* page);

  // Builds the frames of BODY. `unchanged` (may be null) is cleared when the page was changed or
  // frames were deleted again.
  void Read(TAG_NODE* body, int* unchanged);

  // ---- Pieces, public for the tests ---------------------------------------------------------

  void ReadDivLayout(TAG_NODE* container, PAGE_DIV_LAYOUT& layout) const;
  // The text format of a node as its inherited styles give it; `font` is filled over its values.
  void ReadFontInfo(const TAG_NODE* node, FONT_INFO& font) const;
  // Appends the content below `start` to the document; returns the last node visited.
  TAG_NODE* ReadRichText(TAG_NODE* start, DocDataC* document, FONT_INFO current, bool in_link, FONT_INFO* out);
  // The nearest A (below the container being read) around the node with an action; null when none.
  TAG_NODE* FindLinkAncestor(const TAG_NODE* text, ClickAreaInfoC& action) const;
  // The nearest FONT around the node that displays an evaluation variable; null when none.
  TAG_NODE* FindVariableFont(const TAG_NODE* text, std::string& name) const;
  // Name=value items of a variable-list attribute.
  static void SplitAssignments(const std::string& text, std::vector<std::pair<std::string, std::string>>& items);
  // The numbered list of a variable-list attribute: item n goes to entry n (1-based), gaps stay
  // empty; numbers above kPageReaderMaxItemNumber are dropped. With `stop_at_zero` an item numbered
  // 0 ends the list.
  static void FillNumberedList(const std::string& text, bool stop_at_zero, StringList& list);
  // The text of a saved correct answer of one input; "" when there is none.
  static std::string GetSavedCorrectAnswer(const FDScnAnssC* answers, int index);
  // A media reference of IMG or EMBED as a path; "" when it would leave the course.
  std::string ResolveMediaPath(const std::string& value) const;

 private:
  MLManagerC* ml() const;
  bool IsElement(const TAG_NODE* node, const char* name) const;
  std::string Attr(const TAG_NODE* node, const char* name) const;
  bool HasAttr(const TAG_NODE* node, const char* name) const;
  TAG_NODE* LastDescendant(TAG_NODE* node) const;
  VCoordC* Coordinates() const;
  int ToLogical(int pixels) const;
  FONT_INFO InputFont(const TAG_NODE* node) const;
  DScnFrameC* Create(FRAME_HINT_BASE& hint, TAG_NODE* container);
  void Place(DScnFrameC* frame, int left, int top, int width, int height);

  void ReadContainer(TAG_NODE* container);
  void BuildTextFrame(TAG_NODE* container, const PAGE_DIV_LAYOUT& layout);
  void BuildImageFrame(TAG_NODE* container, TAG_NODE* image, int left, int top);
  void BuildEmbedFrame(TAG_NODE* container, TAG_NODE* embed, int left, int top);
  bool BuildLinkFrame(TAG_NODE* container, TAG_NODE* link, int left, int top);
  void BuildChoiceAnswer(TAG_NODE* container, TAG_NODE* parent, const PAGE_DIV_LAYOUT& layout, int left, int top);
  void BuildTextBoxAnswer(TAG_NODE* container, TAG_NODE* input, int left, int top);
  void BuildSelectAnswer(TAG_NODE* container, TAG_NODE* select, int left, int top);
  void BuildTextAreaAnswer(TAG_NODE* container, TAG_NODE* area, int left, int top);
  void BuildMaskAnswer(TAG_NODE* container, const PAGE_DIV_LAYOUT& layout, bool choices);
  void BuildAppletFrame(TAG_NODE* container, TAG_NODE* applet, int left, int top, bool answer);
  void BuildWebAreaFrame(TAG_NODE* container, TAG_NODE* frame, int left, int top);
  void BuildMessageFrame(TAG_NODE* container, const PAGE_DIV_LAYOUT& layout);
  void BuildPasswordFrame(TAG_NODE* container, int left, int top);
  // The actions of an IMG's image map or surrounding link, in picture pixels.
  void ReadImageClickAreas(TAG_NODE* image, int width, int height, std::vector<ClickAreaInfoC>& actions);
  // The unusable-size rule; true when the frame is to be deleted again. Otherwise the size is
  // measured (pictures) or set to 320 x 240 and written into the element.
  bool SettleBadSize(TAG_NODE* element, const std::string& file, bool measure, int& width, int& height,
                     std::vector<ATTR_PAIR>& attributes);
  bool CanAddAnswerInput() const;
  // The answer records of the list's answer frames, counted again only after an answer frame was
  // made or filled: counting walks every frame, and a page may hold any number of inputs.
  int AnswerInputs() const;

  DScnFrameManC& list_;
  VScreenC* view_;
  DHtmlObjC* page_;
  TAG_NODE* scope_ = nullptr;  // the container being read
  std::vector<DScnFrameC*> to_delete_;
  bool changed_ = false;
  // What a node's styles and its ancestors' give for the nine properties the fonts read here (the
  // background not read past BODY), each level's style read once while one container is read:
  // every text and input of it inherits from the same few levels.
  static constexpr std::size_t kFontStyleCount = 9;
  using InheritedStyles = std::array<std::string, kFontStyleCount>;
  const InheritedStyles& Inherited(const TAG_NODE* node) const;
  mutable std::unordered_map<const TAG_NODE*, InheritedStyles> inherited_;
  // The same for BODY and the levels above it, kept for the whole reading: no frame writes into
  // them while the page is read, and every container would otherwise read them again.
  mutable std::unordered_map<const TAG_NODE*, InheritedStyles> outer_;
  std::vector<const TAG_NODE*> body_levels_;  // BODY and its ancestors, while Read runs
  // The same for the container being read and the levels between it and BODY, kept while its
  // frames are read: every frame of a container inherits from them. A frame may write into its
  // container, so they count only while no node of any tree was added, moved or taken out since
  // they were read and each level's style attribute is still the one read.
  mutable std::unordered_map<const TAG_NODE*, InheritedStyles> container_styles_;
  std::vector<const TAG_NODE*> container_levels_;  // the container and its ancestors below BODY
  struct KeptStyle {
    const TAG_NODE* node;
    std::string style;
  };
  mutable std::vector<KeptStyle> container_kept_;  // what each level of container_styles_ read
  mutable std::uint64_t container_edits_ = 0;      // the tree's structure edits when they were read
  mutable bool container_checked_ = true;          // checked since the last frame was made
  void CheckContainerStyles() const;
  // Forgets the styles read below the container's levels (the page may change there) and has
  // the container's levels checked before they are used again.
  void ForgetFontStyles() const;
  // The course's screen size, read once for all pictures of the page (a read of the course file).
  bool screen_size_read_ = false;
  int screen_width_ = 800;
  int screen_height_ = 600;
  mutable int answer_inputs_ = -1;  // -1 until counted and after each answer frame made
  // Choice answers made by this reading, by type and NAME.
  std::map<std::pair<int, std::string>, DScnFrameC*> choice_frames_;
};
