// The answer-area wizard's pages as modal wx dialogs, all captioned "回答領域設定": the answer kind,
// the choices, the width, the height, the text format and the masked correct-answer sentence with
// its candidate editor "選択肢設定". The walk over the pages and every rule they apply are plain code
// (learning/answerwizard.h, learning/maskedtext.h); these windows load the values, forward the
// author's actions to those rules and hand the values back after "次へ".
//
// Buttons keep their ids: 1 "次へ" (or "OK"), 2 "ｷｬﾝｾﾙ", 1378 "戻る"; each page ends with the id of
// the button pressed.
#pragma once

#include <memory>

#include <wx/dialog.h>

#include "content/richtext/docdata.h"
#include "learning/answerwizard.h"
#include "learning/maskedtext.h"

class StrEditorWindow;

// Ids of the pages' controls.
enum : int {
  kIdAnswerNext = 1,
  kIdAnswerCancel = 2,
  kIdAnswerBack = 1378,
  kIdCandidateGrid = 1305,
  kIdAnswerNumber = 1312,
  kIdFontSize = 1313,
  kIdFontColor = 1314,
  kIdFontFace = 1315,
  kIdFontSample = 1316,
  kIdFontSlider = 1317,
  kIdMaskCandidates = 1376,
  kIdMaskButton = 1382,
  kIdLineGap = 1630,
  kIdMaskEditor = 1800,
  kIdMaskSizeLabel = 2100,
  kIdMaskSizeNote = 2110,
  kIdMaskSize = 2112,
  kIdEditCandidGrid = 1807,
  kIdEditCandidCopy = 1503,
  kIdEditCandidDelete = 1504,
  kIdEditCandidUp = 1531,
  kIdEditCandidDown = 1532,
};

// The masked correct-answer page: the sentence in the in-place editor, masks set and removed with
// "マスク設定"/"マスク解除", the input size of a typed mask, the candidates of a chosen mask.
class DlgWizInsansInpDocWxC : public wxDialog {
 public:
  // `wizard` shows "戻る" and "次へ", else "OK" alone; `choice_masks` selects masks with candidates.
  DlgWizInsansInpDocWxC(wxWindow* parent, bool wizard, bool choice_masks, const DocDataC& document);
  ~DlgWizInsansInpDocWxC() override;

  // The edited sentence; read after "次へ".
  void GetData(DocDataC& document) const;
  StrEditorWindow* editor() const { return editor_; }
  // Sets the buttons by the editor's selection; the window calls it after every action in the
  // editor.
  void UpdateControls();

 private:
  int CurrentMask() const;
  void FocusEditor();
  void OnMaskButton();
  void OnCandidates(int mask_id);
  void OnLineGap();
  void OnSizeEdit();
  void OnNext();
  void OnContextMenu(wxPoint screen);

  bool wizard_;
  bool choice_masks_;
  DocDataC document_;
  StrEditorWindow* editor_ = nullptr;
};

// The pages of one wizard over `parent`.
class WxAnswerWizardPagesC : public AnswerWizardPagesI {
 public:
  explicit WxAnswerWizardPagesC(wxWindow* parent) : parent_(parent) {}
  int ShowKind(int& kind) override;
  int ShowCandidates(StringList& candidates) override;
  int ShowWidth(int& width) override;
  int ShowHeight(int& height) override;
  int ShowFormat(FONT_INFO& font) override;
  int ShowMaskedText(bool wizard, bool choice_masks, DocDataC& document) override;

 private:
  wxWindow* parent_;
};

// The candidate editor "選択肢設定" of one chosen mask: its list with the correct answer in red.
// ShowModal gives 1 after OK; GetData then gives the edited list.
class DlgEditCandidWxC : public wxDialog {
 public:
  DlgEditCandidWxC(wxWindow* parent, const StringList& candidates, const std::string& correct);
  ~DlgEditCandidWxC() override;
  StringList GetData() const { return list_.GetList(); }
  const CandidateListC& list() const { return list_; }

 private:
  class Grid;
  void Refill(int select);
  int SelectedRow() const;

  CandidateListC list_;
  std::unique_ptr<Grid> owner_;
};

// Installs the pages into the wizard (learning/answerwizard.h) for the program; the remove takes
// them out again unless someone else's are installed meanwhile.
void InstallAnswerWizardPages();
void RemoveAnswerWizardPages();
