// The program's makers of the drawing, coordinate and stacking-order dialogs that the screen
// layouts run through their interfaces: the figure property sheet, the drawing frame's properties
// and text dialogs, the frame-coordinates dialog, the position dialog of answer frames and the
// stacking-order dialog. Each interface dialog is a small adapter that builds the wx dialog over
// the owner window when it runs and hands back its values only after OK.
//
// The drawing frame's click areas open the clickable-map dialog (gui/clickmapdlg.h). The answer
// frames' input-document page belongs to the learning design: its maker hands out the one
// installed there (screen/answerlayout.h), and null while none is, which the layouts take as a
// cancelled dialog.
#pragma once

#include <memory>

#include "screen/answerlayout.h"
#include "screen/illustlayout.h"
#include "core/scndialogs.h"
#include "screen/textlayout.h"

class FigureDialogsC : public IllustDialogsI, public AnswerDialogsI {
 public:
  std::unique_ptr<DlgDrawTextC> MakeDrawText() override;
  std::unique_ptr<DlgFigPropertyC> MakeFigProperty() override;
  std::unique_ptr<DlgPropIllustC> MakePropIllust() override;
  std::unique_ptr<DlgEditClickableMapImgC> MakeClickableMap() override;
  // x and y from 0, the columns and rows (when shown) from 1.
  std::unique_ptr<DlgEditPositionC> MakeEditPosition() override;
  std::unique_ptr<DlgWizInsansInpDocC> MakeInputDocument() override { return MakeInstalledInputDocument(); }
};

// The frame-coordinates dialog as the text and web-area layouts run it.
std::unique_ptr<DlgEditFrameRectC> MakeFrameRectWindow();
// The stacking-order dialog as the screen and the drawing layout run it.
std::unique_ptr<DlgChgLayerC> MakeLayerOrderDialog();

// Installs the makers above for the program (the drawing and answer dialogs and the
// frame-coordinates maker); RemoveFigureDialogs takes them out again (leaving drawing and answer
// makers that others installed since) and puts back the frame-coordinates maker found before.
void InstallFigureDialogs();
void RemoveFigureDialogs();
