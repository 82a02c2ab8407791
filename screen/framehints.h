// The records that ask for a new frame: creation hints (built by the insert commands and the page
// reader) and clipboard hints (read back from a frame record), and APPLET_INFO, the settings of a
// Java applet carried by applet frames, applet answers and their hints. The records are plain
// data: what builds a frame from them belongs to the frame kinds and the insert operations.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/drawing/scnareadata.h"
#include "core/bytearray.h"
#include "core/byterecords.h"
#include "core/fontinfo.h"
#include "core/strutil.h"
#include "markup/mlmanager.h"
#include "formats/scnanswer.h"

class DHtmlObjC;
class DocDataC;
class VCoordC;
class WizInsansManC;
struct TAG_NODE;

// Frame kinds: the page itself (-1) and the frames placed on it. 5 is not used.
enum ScreenFrameKind : int {
  kFramePage = -1,
  kFrameText = 0,
  kFrameDrawing = 1,
  kFrameAnswer = 2,
  kFramePicture = 3,
  kFrameMovie = 4,
  kFrameSound = 6,
  kFrameWebArea = 7,
  kFrameMessage = 8,
  kFramePassword = 9,
  kFrameApplet = 10,
};

// A tag attribute as hints and dialogs pass it: name, has-value flag, value, quoted flag.
using ATTR_PAIR = MLManagerC::TAG_ATTR;
// A name and a value, as picture and movie frames keep their element's attributes.
using STRING_PAIR = DATA_UNIT;

// The settings of a Java applet.
struct APPLET_INFO {
  std::string code;      // main class, a ".class" or ".dll" name
  int useArchive = 0;
  std::string archive;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  DataUnitList params;   // the PARAM list
  int setInputs = 0;     // values are given to the applet before a trial
  StringList inputVariables;
  int returnOutputs = 0; // the applet returns values to evaluation variables
  StringList outputVariables;

  // Empties the texts and lists and sets every number and flag to 0.
  void Reset();
  // Copies every field (the PARAM list as new copies).
  void CopyFrom(const APPLET_INFO& other);
  // Appends the byte form (no header of its own): code, archive flag byte, archive, the
  // rectangle, the PARAM count and type-6 records, the input flag byte with its count and texts,
  // the output flag byte with its count and texts.
  void WriteBytes(ByteArrayC& bytes) const;
  // Resets, then reads the byte form at the cursor. False when the data ends before the output
  // list's count or a PARAM record is not whole; what was read so far stays set. Integers that
  // run past the end take the bytes that are there; a text without its 0 byte ends at the end of
  // the data. A count larger than the data can hold (or negative) gives false before anything is
  // read for it.
  bool ReadBytes(std::int64_t& cursor, const ByteArrayC& bytes);

  friend bool operator==(const APPLET_INFO&, const APPLET_INFO&) = default;
};

// What every hint starts with.
struct FRAME_HINT_BASE {
  explicit FRAME_HINT_BASE(int frame_kind, int clipboard = 0) : kind(frame_kind), fromClipboard(clipboard) {}
  // Takes a new element made for the hint out of the page again unless a frame took it.
  virtual ~FRAME_HINT_BASE();
  // A copy names the same element but never takes it out of the page.
  FRAME_HINT_BASE(const FRAME_HINT_BASE& other);
  FRAME_HINT_BASE& operator=(const FRAME_HINT_BASE&) = delete;

  // Makes `made` (a new element of `page`, just made for the hint) the hint's element. Until
  // KeepElement, destroying the hint takes it out of the page again, together with `made_form`
  // (a form made for it alone; may be null) when that form is left empty: an insert that was
  // cancelled or refused leaves the page as it was.
  void AdoptNewElement(const std::shared_ptr<DHtmlObjC>& page, TAG_NODE* made, TAG_NODE* made_form);
  // A frame took the element: it stays in the page.
  void KeepElement();

  int kind;
  VCoordC* coordinates = nullptr;  // the level the new frame's level hangs from; not owned
  TAG_NODE* element = nullptr;     // the frame's own page element; not owned
  int fromClipboard;               // 0 creation hint, 1 clipboard hint

 private:
  std::weak_ptr<DHtmlObjC> made_in_;  // the page of an adopted element still to be kept
  TAG_NODE* made_form_ = nullptr;
};

struct FRAME_HINT_TEXT : FRAME_HINT_BASE {
  FRAME_HINT_TEXT() : FRAME_HINT_BASE(kFrameText) {}
  std::string text;
  FONT_INFO font;
  int logicalSize = 0;  // the font size in the level's logical units
};

struct FRAME_HINT_ILLUST : FRAME_HINT_BASE {
  FRAME_HINT_ILLUST() : FRAME_HINT_BASE(kFrameDrawing) {}
  std::string file;
  int border = 0;
};

struct FRAME_HINT_PIC : FRAME_HINT_BASE {
  FRAME_HINT_PIC() : FRAME_HINT_BASE(kFramePicture) {}
  std::string file;
  std::string chosenName;
  int width = 0;
  int height = 0;
  int border = 0;
  std::vector<ATTR_PAIR> attributes;
  // The course's screen size as GetAppEnv().GetScreenSize gave it, when the caller asked already
  // (a page's reader asks once for all its pictures); otherwise the frame asks.
  bool screenSizeKnown = false;
  int screenWidth = 0;
  int screenHeight = 0;
};

struct FRAME_HINT_MOVIE : FRAME_HINT_BASE {
  FRAME_HINT_MOVIE() : FRAME_HINT_BASE(kFrameMovie) {}
  std::string file;
  std::string chosenName;
  int width = 0;
  int height = 0;
  std::vector<ATTR_PAIR> attributes;
};

// An answer column still to be made by the answer-area wizard; the hint owns the wizard and
// deletes it with the deleter its maker gives.
struct FRAME_HINT_CREANS : FRAME_HINT_BASE {
  using WizardPtr = std::unique_ptr<WizInsansManC, void (*)(WizInsansManC*)>;
  explicit FRAME_HINT_CREANS(WizardPtr made) : FRAME_HINT_BASE(kFrameAnswer), wizard(std::move(made)) {}
  WizardPtr wizard;
};

// A finished wizard's answer column.
struct FRAME_HINT_ANSWER : FRAME_HINT_BASE {
  FRAME_HINT_ANSWER();
  std::string name;
  int answerKind = 0;  // 0..10
  StringList choices;
  int rows = 0;
  int columns = 0;
  std::string initialText;
  int choicesInRow = 0;
  FONT_INFO font;
  DocDataC* document = nullptr;   // not owned
  APPLET_INFO* applet = nullptr;  // not owned
};

struct FRAME_HINT_TXFILE : FRAME_HINT_BASE {
  FRAME_HINT_TXFILE() : FRAME_HINT_BASE(kFrameWebArea) {}
  std::string file;
  int border = 0;
  int scrollBar = 0;
};

struct FRAME_HINT_MESS : FRAME_HINT_BASE {
  FRAME_HINT_MESS() : FRAME_HINT_BASE(kFrameMessage) {}
  FONT_INFO font;
};

struct FRAME_HINT_PASS : FRAME_HINT_BASE {
  FRAME_HINT_PASS() : FRAME_HINT_BASE(kFramePassword) {}
  FONT_INFO font;
};

struct FRAME_HINT_SOUND : FRAME_HINT_BASE {
  FRAME_HINT_SOUND() : FRAME_HINT_BASE(kFrameSound) {}
  std::string file;
};

struct FRAME_HINT_APPLET : FRAME_HINT_BASE {
  FRAME_HINT_APPLET() : FRAME_HINT_BASE(kFrameApplet) {}
  APPLET_INFO applet;
  int runBeforeDisplay = 0;
};

// ---- Clipboard hints: a frame read back from its frame record -----------------------------------

struct CLIP_HINT_BASE : FRAME_HINT_BASE {
  explicit CLIP_HINT_BASE(int frame_kind) : FRAME_HINT_BASE(frame_kind, 1) {}
  int width = 0;
  int height = 0;
  int backgroundSet = 0;
  COLORREF backgroundColor = 0;
  std::vector<ScnAreaDataC> clickAreas;
};

// Reads the base block of a frame record (width, height, background flag byte and colour, the
// click-area count and each area's byte form) at the cursor into the hint. False at or past the
// end of the data, for a count the data cannot hold (12 bytes an area at least; negative counts
// too) and for an area that cannot be read (a kind outside 0 to 3): the hint then holds no click
// areas. Integers at the end of the data take the bytes that are there.
bool ReadFrameBaseBlock(std::int64_t& cursor, const ByteArrayC& bytes, CLIP_HINT_BASE& hint);

struct CLIP_HINT_TEXT : CLIP_HINT_BASE {
  CLIP_HINT_TEXT() : CLIP_HINT_BASE(kFrameText) {}
  ByteArrayC body;
};

struct CLIP_HINT_ILLUST : CLIP_HINT_BASE {
  CLIP_HINT_ILLUST() : CLIP_HINT_BASE(kFrameDrawing) {}
  int canvasWidth = 0;
  int canvasHeight = 0;
  int imageOption = 0;
  int border = 0;
  ByteArrayC drawing;
};

struct CLIP_HINT_ANSWER : CLIP_HINT_BASE {
  CLIP_HINT_ANSWER();
  ~CLIP_HINT_ANSWER() override;
  std::string name;
  int answerKind = 0;
  StringList choices;
  int rows = 0;
  int columns = 0;
  std::string initialText;
  int choicesInRow = 0;
  FONT_INFO font;
  std::unique_ptr<DocDataC> document;
  APPLET_INFO applet;
  std::vector<FDScnExpAnssC> expected;  // one list per input
};

struct CLIP_HINT_PIC : CLIP_HINT_BASE {
  CLIP_HINT_PIC() : CLIP_HINT_BASE(kFramePicture) {}
  std::string file;
  std::string chosenName;
  int width = 0;
  int height = 0;
  std::string tagName;
  int border = 0;
  std::vector<STRING_PAIR> attributes;
};

struct CLIP_HINT_MOVIE : CLIP_HINT_BASE {
  CLIP_HINT_MOVIE() : CLIP_HINT_BASE(kFrameMovie) {}
  std::string file;
  std::string chosenName;
  int width = 0;
  int height = 0;
  int playOnce = 0;
  int autoStart = 0;
  std::string tagName;
  std::vector<STRING_PAIR> attributes;
};

struct CLIP_HINT_TXFILE : CLIP_HINT_BASE {
  CLIP_HINT_TXFILE() : CLIP_HINT_BASE(kFrameWebArea) {}
  std::string file;
  int border = 0;
  int scrollBar = 0;
};

struct CLIP_HINT_MESS : CLIP_HINT_BASE {
  CLIP_HINT_MESS() : CLIP_HINT_BASE(kFrameMessage) {}
  FONT_INFO font;
};

struct CLIP_HINT_APPLET : CLIP_HINT_BASE {
  CLIP_HINT_APPLET() : CLIP_HINT_BASE(kFrameApplet) {}
  APPLET_INFO applet;
  int runBeforeDisplay = 0;
};
