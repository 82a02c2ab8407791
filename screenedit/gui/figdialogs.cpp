/*
 * Puts the wx dialogs behind the interfaces through which the screen layouts run them. A layout
 * takes an adapter from a maker and calls SetData, DoModal and GetData in that order; the
 * adapter's members carry the values between the calls, because the wx dialog lives only inside
 * DoModal. After a cancel the members still hold what was loaded. Installing registers one shared
 * FigureDialogsC for both dialog sets and swaps in the frame-coordinates maker.
 */
#include "screenedit/gui/figdialogs.h"

#include <wx/window.h>

#include "core/screendefaults.h"
#include "screenedit/gui/drawframedlg.h"
#include "screenedit/gui/figpropdlg.h"
#include "screenedit/gui/framerectdlg.h"
#include "screenedit/gui/layerorderdlg.h"
#include "screenedit/gui/clickmapdlg.h"

namespace {

using platform::ui::IDCANCEL;
using platform::ui::IDOK;

// The cast is not checked at run time, so the owner passed to DoModal must really be a wxWindow.
wxWindow* ParentOf(platform::ui::OwnerWindow owner) { return static_cast<wxWindow*>(owner); }

// The sheet picks its pages from the figure kind in its constructor, so it can be built only once
// SetData has stored the kind. It edits `values_` by reference and leaves it alone on Cancel, so
// nothing has to be copied back here.
class FigPropertyAdapter : public DlgFigPropertyC {
 public:
  void SetData(int shape_kind, const ScnPropManC& values) override {
    kind_ = shape_kind;
    values_ = values;
  }
  int DoModal(platform::ui::OwnerWindow owner) override {
    FigPropertySheetC sheet(ParentOf(owner), kind_);
    return sheet.DoModal(values_) == wxID_OK ? IDOK : IDCANCEL;
  }
  void GetData(ScnPropManC& values) const override { values = values_; }

 private:
  int kind_ = 0;
  ScnPropManC values_;
};

class PropIllustAdapter : public DlgPropIllustC {
 public:
  void SetData(int colour_index, int background_flag, const VRect& rect) override {
    index_ = colour_index;
    flag_ = background_flag;
    rect_ = rect;
  }
  int DoModal(platform::ui::OwnerWindow owner) override {
    IllustPropDlgC dialog(ParentOf(owner));
    dialog.SetData(index_, flag_, rect_.left, rect_.top, rect_.right, rect_.bottom);
    if (dialog.ShowModal() != wxID_OK) return IDCANCEL;
    dialog.GetData(index_, flag_, rect_);
    return IDOK;
  }
  void GetData(int& colour_index, int& background_flag, VRect& rect) const override {
    colour_index = index_;
    background_flag = flag_;
    rect = rect_;
  }

 private:
  int index_ = 0;
  int flag_ = 0;
  VRect rect_;
};

class DrawTextAdapter : public DlgDrawTextC {
 public:
  void SetData(const std::string& text, const FONT_INFO& font, int spacing) override {
    record_.text = text;
    record_.font = font;
    record_.lineSpacing = spacing;
  }
  int DoModal(platform::ui::OwnerWindow owner) override {
    DrawTextDlgC dialog(ParentOf(owner));
    // The dialog works on its own copy of the record, so edits reach `record_` only through
    // GetData after OK.
    dialog.SetData(&record_);
    if (dialog.ShowModal() != wxID_OK) return IDCANCEL;
    dialog.GetData(record_);
    return IDOK;
  }
  void GetData(std::string& text, FONT_INFO& font, int& spacing) const override {
    text = record_.text;
    font = record_.font;
    spacing = record_.lineSpacing;
  }

 private:
  DrawTextRecordC record_;
};

class FrameRectAdapter : public DlgEditFrameRectC {
 public:
  void SetData(const VRect& rect) override { rect_ = rect; }
  int DoModal(platform::ui::OwnerWindow owner) override {
    FrameRectDlgC dialog(ParentOf(owner));
    dialog.SetFrameRect(rect_.left, rect_.top, rect_.right, rect_.bottom);
    if (dialog.ShowModal() != wxID_OK) return IDCANCEL;
    dialog.GetFrameRect(rect_);
    return IDOK;
  }
  VRect GetData() const override { return rect_; }

 private:
  VRect rect_;
};

class PositionAdapter : public DlgEditPositionC {
 public:
  // A null pointer means that the field is not shown. Null `columns` with `*rows` of 3 stores 0
  // and 3 and sets only `withRows_`; the flags tell a hidden field from a real 0.
  void SetData(VPoint corner, const int* columns, const int* rows) override {
    corner_ = corner;
    withColumns_ = columns != nullptr;
    withRows_ = rows != nullptr;
    columns_ = withColumns_ ? *columns : 0;
    rows_ = withRows_ ? *rows : 0;
  }
  int DoModal(platform::ui::OwnerWindow owner) override {
    // A corner on the page and at least one column and row.
    static constexpr int kLimits[kPositionFieldCount] = {0, 0, 1, 1};
    PositionDlgC dialog(ParentOf(owner));
    dialog.SetData(corner_.x, corner_.y, columns_, rows_, kLimits, withColumns_, withRows_);
    if (dialog.ShowModal() != wxID_OK) return IDCANCEL;
    dialog.GetData(corner_.x, corner_.y, columns_, rows_);
    return IDOK;
  }
  void GetData(VPoint& corner, int* columns, int* rows) const override {
    corner = corner_;
    // A count goes back only when the caller asks for it and it was shown, so the 0 stored for a
    // hidden field stays in here.
    if (columns != nullptr && withColumns_) *columns = columns_;
    if (rows != nullptr && withRows_) *rows = rows_;
  }

 private:
  VPoint corner_;
  int columns_ = 0;
  int rows_ = 0;
  bool withColumns_ = false;
  bool withRows_ = false;
};

class LayerOrderAdapter : public DlgChgLayerC {
 public:
  void SetData(const StringList& names, int current) override {
    names_ = names;
    current_ = current;
  }
  void SetCaption(const std::string& caption) override { caption_ = caption; }
  int DoModal(platform::ui::OwnerWindow owner) override {
    LayerOrderDlgC dialog(ParentOf(owner));
    dialog.SetObjectList(names_, caption_, current_);
    if (dialog.ShowModal() != wxID_OK) return IDCANCEL;
    dialog.GetObjectOrder(order_);
    return IDOK;
  }
  std::vector<int> GetOrder() const override { return order_; }

 private:
  StringList names_;
  std::string caption_;
  int current_ = -1;
  // Filled only by an OK, so it is empty when the first run is cancelled.
  std::vector<int> order_;
};

FigureDialogsC& ProgramDialogs() {
  // Built on first use and kept until the program ends, so the registered pointer stays valid and
  // removal has a fixed address to compare with.
  static FigureDialogsC dialogs;
  return dialogs;
}

bool installed = false;
FrameRectDialogMaker previousFrameRectMaker;

}  // namespace

std::unique_ptr<DlgDrawTextC> FigureDialogsC::MakeDrawText() { return std::make_unique<DrawTextAdapter>(); }
std::unique_ptr<DlgFigPropertyC> FigureDialogsC::MakeFigProperty() { return std::make_unique<FigPropertyAdapter>(); }
std::unique_ptr<DlgPropIllustC> FigureDialogsC::MakePropIllust() { return std::make_unique<PropIllustAdapter>(); }
std::unique_ptr<DlgEditPositionC> FigureDialogsC::MakeEditPosition() { return std::make_unique<PositionAdapter>(); }

std::unique_ptr<DlgEditClickableMapImgC> FigureDialogsC::MakeClickableMap() { return MakeClickableMapDialog(); }

std::unique_ptr<DlgEditFrameRectC> MakeFrameRectWindow() { return std::make_unique<FrameRectAdapter>(); }
std::unique_ptr<DlgChgLayerC> MakeLayerOrderDialog() { return std::make_unique<LayerOrderAdapter>(); }

void InstallFigureDialogs() {
  SetIllustDialogs(&ProgramDialogs());
  SetAnswerDialogs(&ProgramDialogs());
  // Only the first install saves the earlier maker. A second call without this test would save
  // MakeFrameRectWindow itself, and removal would then put that back instead of the maker found at
  // the start.
  if (!installed) previousFrameRectMaker = SetFrameRectDialogMaker(&MakeFrameRectWindow);
  installed = true;
}

void RemoveFigureDialogs() {
  if (!installed) return;
  if (GetIllustDialogs() == &ProgramDialogs()) SetIllustDialogs(nullptr);
  if (GetAnswerDialogs() == &ProgramDialogs()) SetAnswerDialogs(nullptr);
  SetFrameRectDialogMaker(std::move(previousFrameRectMaker));
  // The content of a moved-from maker is not to be relied on, so it is cleared before the next
  // install.
  previousFrameRectMaker = nullptr;
  installed = false;
}
