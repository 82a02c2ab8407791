// The editing handle of an answer-column frame in the screen view: it labels the outline with the
// frame's number, fills the frame's document with what the outline shows, paints the answer with
// its radio buttons or check boxes, applies text-format commands, and edits an answer's details by
// kind: the position and size of plain controls, the text and blanks of a mask answer (rebuilding
// the screen's answers blank by blank, so that each answer follows its blank), and the program of
// an applet answer. Every edit is one screen undo step.
//
// The dialogs it runs are interfaces here; the window layers install the real ones, tests
// scripted fakes.
#pragma once

#include <functional>
#include <memory>

#include "core/bytearray.h"
#include "core/fontinfo.h"
#include "platform/types.h"
#include "platform/ui/message_ui.h"
#include "screen/scnlayout.h"

class DocDataC;
class DScnFrameAnswerC;
class FDScnExpAnssC;

// The position dialog: the frame's top-left corner in view pixels and, when given, the columns and
// rows of the input; after OK (IDOK) the edited values come back.
class DlgEditPositionC {
 public:
  virtual ~DlgEditPositionC() = default;
  // `columns` and `rows` are null when the dialog is not to show them.
  virtual void SetData(VPoint corner, const int* columns, const int* rows) = 0;
  virtual int DoModal(platform::ui::OwnerWindow owner) = 0;
  // Fills what was shown; the pointers given to SetData tell which.
  virtual void GetData(VPoint& corner, int* columns, int* rows) const = 0;
};

// The answer wizard's input-document page run on its own: the author edits a mask text and its
// blanks in place in the given document.
class DlgWizInsansInpDocC {
 public:
  enum : int {
    kModeChoices = 0,    // blanks the learner chooses from
    kModeTextInputs = 1, // blanks the learner types into
  };
  virtual ~DlgWizInsansInpDocC() = default;
  // The document is edited in place; it is not owned.
  virtual void SetDocument(DocDataC* document, int mode) = 0;
  virtual int DoModal(platform::ui::OwnerWindow owner) = 0;
  // The expected answers of a blank, from the text inside it (the list is emptied first). A blank
  // without text is taken out of the document and leaves the list empty.
  virtual void SetExpectedAnswers(DocDataC& document, int area_id, FDScnExpAnssC& expected) = 0;
};

// Makes the dialogs above, one per use; null counts as a cancelled dialog.
class AnswerDialogsI {
 public:
  virtual ~AnswerDialogsI() = default;
  virtual std::unique_ptr<DlgEditPositionC> MakeEditPosition() = 0;
  virtual std::unique_ptr<DlgWizInsansInpDocC> MakeInputDocument() = 0;
};

// Installs the maker (not owned; null removes it) and returns the one before.
AnswerDialogsI* SetAnswerDialogs(AnswerDialogsI* dialogs);
AnswerDialogsI* GetAnswerDialogs();

// The mask editing dialog belongs to the learning design, which installs its maker here; the
// dialog makers above hand out what it makes (null while none is installed).
using InputDocumentMaker = std::function<std::unique_ptr<DlgWizInsansInpDocC>()>;
// Installs the maker and returns the one before.
InputDocumentMaker SetInputDocumentMaker(InputDocumentMaker maker);
bool HasInputDocumentMaker();
std::unique_ptr<DlgWizInsansInpDocC> MakeInstalledInputDocument();

class DScnLayoutAnswerC : public DScnLayoutC {
 public:
  DScnLayoutAnswerC(VScreenC* view, DScnFrameC* frame, VCoordC* coordinates);
  ~DScnLayoutAnswerC() override;

  // The document's default format and line gap.
  void GetFontInfo(FONT_INFO& out) const override;
  int GetLineGap() const override;
  // The base outline, labelled " n " with the frame's number (the page offset of kinds 1 to 6
  // drawn around it); the document receives the outline's preview, or for mask answers the
  // view's width as its wrap width.
  void UpdateOutline(VScreenC* view) override;
  void OnLButtonDblClk(VScreenC* view, int x, int y) override { EditProperties(view); }
  // Asks the view to open the screen's properties for the frame; true.
  bool EditProperties(VScreenC* view) override;
  // One undo step of aspect 4: position and size, mask text or applet, by answer kind.
  void EditDetails(VScreenC* view, SDOSuperC* object) override;
  // One undo step of aspect 8: the masked fields into the answer's format.
  void SetFontInfo(VScreenC* view, int mask, const FONT_INFO& font) override;
  // The answer kind of the frame; -1 without one.
  int GetAnswerType() const override;
  void DrawAnswerContent(platform::gfx::Dc& dc) override { DrawAnswer(dc); }

  // Paints the document into the outline: radio buttons before each choice for kind 0, check
  // boxes for kind 1, plain text otherwise.
  void DrawAnswer(platform::gfx::Dc& dc);
  // The drawing mode of an answer kind's choices.
  static int MarkModeOf(int answer_kind);
  // Replaces the array with the frame's record; empty without a frame.
  void WriteFrameRecord(ByteArrayC& bytes) const;

  // The position dialog, with the columns and rows when asked for; true after OK.
  bool EditPosition(VScreenC* view, bool with_columns, bool with_rows);
  // The mask editor over a copy of the document; after OK the frame's answers are rebuilt blank
  // by blank and the document takes the edit. False without the learning-control file, without
  // inputs, or on cancel.
  bool EditMaskText(VScreenC* view, bool choices);
  // The applet dialog; after OK the archive is brought into the course and the frame takes the
  // record and its rectangle. False on cancel or when a ".dll" archive could not be copied.
  bool EditApplet(VScreenC* view);

 private:
  DScnFrameAnswerC* AnswerFrame() const;
};
