// The screen editor's tool bars in the running main window under a display, with a recording view
// registered (and active) in place of a screen view: the drawing palette, the text-format bar in
// both directions, the text colour pop-up, the evaluation-variable list, and the bars' places
// across a restart.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/aui/framemanager.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/docview.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/listbox.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/appenv.h"
#include "core/commandids.h"
#include "core/editprofile.h"
#include "core/fontlist.h"
#include "core/gui/commandid.h"
#include "core/gui/commandupdate.h"
#include "core/screendefaults.h"
#include "core/winmsg.h"
#include "mainwnd/gui/editorbars.h"
#include "mainwnd/gui/mainframe.h"
#include "mainwnd/gui/toolbars.h"
#include "mainwnd/gui/variablelistdlg.h"
#include "mainwnd/gui/veltrinapp.h"
#include "platform/gfx/font_prepare.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/gui/wx_toolbar_rect.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "screenedit/gui/colorchoosers.h"
#include "storage/materialman.h"
#include "tests/support/gui_click.h"
#include "tests/support/modal_script.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wx_session.h"

namespace {

using vt_test::Click;
using vt_test::ClickRoute;
using vt_test::ModalScript;

namespace fs = std::filesystem;
using platform::text::Sjis;

fs::path Resources() { return fs::path(VT_SOURCE_DIR) / "resources"; }

// A fresh home folder and an installation tree with the shared settings.
class Installation {
 public:
  Installation()
      : home_("HOME", (dir_ / "home").string()), config_("XDG_CONFIG_HOME", (dir_ / "config").string()) {
    fs::create_directories(dir_ / "home");
    fs::create_directories(dir_ / "inst" / "bin");
    fs::copy(Resources() / "system", dir_ / "inst" / "system", fs::copy_options::recursive);
    std::string ini = vt_test::ReadFileBytes(Resources() / "share" / "yelvo" / "vtnedit.ini.in");
    const std::string system = vt_test::InternalPath(dir_ / "inst" / "system");
    for (size_t at; (at = ini.find("@VT_SYSTEM_FOLDER@")) != std::string::npos;) ini.replace(at, 18, system);
    vt_test::WriteFileBytes(dir_ / "inst" / "share" / "yelvo" / "vtnedit.ini", ini);
  }
  std::string programFolder() const { return vt_test::InternalPath(dir_ / "inst" / "bin") + "\\"; }
  fs::path path(const std::string& relative) const { return dir_ / fs::u8path(relative); }

 private:
  vt_test::TempDir dir_;
  vt_test::ScopedEnv home_;
  vt_test::ScopedEnv config_;
  vt_test::GuiTestEnvironment gui_;
};

// The application through start-up (without the documents of the command line) and shutdown.
class AppRun {
 public:
  AppRun(const Installation& inst, platform::ui::MessageUi* ui) : app_(new VeltrinAppC) {
    app_->SetProgramFolder(inst.programFolder());
    app_->SetMessageUiOverride(ui);
    app_->SetOpenDocuments(false);
    wxApp::SetInstance(app_);
    static char name[] = "veltrin";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    entered_ = wxEntryStart(argc, argv);
    started_ = entered_ && app_->CallOnInit();
    if (started_) wxTheApp->Yield(true);
  }
  ~AppRun() {
    if (!entered_) return;
    if (started_ && app_->GetMainFrame()) {
      app_->GetMainFrame()->Close(true);
      app_->ProcessIdle();
    }
    app_->OnExit();
    wxEntryCleanup();
  }
  bool started() const { return started_; }
  MainFrameC* frame() const { return app_->GetMainFrame(); }

 private:
  VeltrinAppC* app_;
  bool entered_ = false;
  bool started_ = false;
};

void Press(wxWindow* window, wxEventType type, wxPoint point) {
  wxMouseEvent event(type);
  event.m_x = point.x;
  event.m_y = point.y;
  event.m_leftDown = type == wxEVT_LEFT_DOWN;
  event.m_rightDown = type == wxEVT_RIGHT_DOWN;
  event.SetEventObject(window);
  window->GetEventHandler()->ProcessEvent(event);
}

wxPoint Centre(const VRect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// A view of the document manager that records what the main window hands it.
class RecordingView : public wxView, public ViewTargetI {
 public:
  void OnDraw(wxDC*) override {}
  std::intptr_t SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override {
    received.push_back(message);
    if (message == UM_TXFORM_FONT_CHANGED) {
      masks.push_back(static_cast<int>(wparam));
      formats.push_back(*FromParam<const FONT_INFO>(lparam));
    }
    return 0;
  }
  std::string GetDocumentKey() override { return "d0000001"; }
  bool IsViewType(int kind) override { return kind == 2; }
  int Count(unsigned message) const { return static_cast<int>(std::count(received.begin(), received.end(), message)); }

  std::vector<unsigned> received;
  std::vector<int> masks;
  std::vector<FONT_INFO> formats;
};

// The view registered with the main window and made its active view while the object lives.
class ActiveView {
 public:
  explicit ActiveView(MainFrameC* frame) : manager_(frame->GetDocumentManager()) {
    SendToMainWindow(UM_REGISTER_VIEW, AsWParam<ViewTargetI>(&view), 1);
    manager_->ActivateView(&view, true);
  }
  ~ActiveView() {
    manager_->ActivateView(&view, false);
    SendToMainWindow(UM_REGISTER_VIEW, AsWParam<ViewTargetI>(&view), 0);
  }
  RecordingView view;

 private:
  wxDocManager* manager_;
};

// The colour of a pixel of a tool's picture.
COLORREF ToolPixel(wxToolBar* bar, int command, int x, int y) {
  const wxToolBarToolBase* tool = bar->FindById(WxIdOfCommand(command));
  if (!tool) return 0xFFFFFFFF;
  const wxImage image = tool->GetNormalBitmap().ConvertToImage();
  return RGB(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// A drop-down arrow of a tool pressed.
void DropDown(wxToolBar* bar, int command) {
  wxCommandEvent event(wxEVT_TOOL_DROPDOWN, WxIdOfCommand(command));
  event.SetEventObject(bar);
  bar->HandleWindowEvent(event);
}

// The row of a combo whose text is `text` but for surrounding blanks; -1 for none.
int RowOf(wxComboBox* combo, const char* text) {
  for (unsigned row = 0; row < combo->GetCount(); ++row)
    if (combo->GetString(row).Strip(wxString::both) == text) return static_cast<int>(row);
  return -1;
}

// The shown text of a combo without surrounding blanks.
wxString ShownText(wxComboBox* combo) { return combo->GetValue().Strip(wxString::both); }

// A list entry of a combo chosen by the author.
void Choose(wxComboBox* combo, int row) {
  ASSERT_GE(row, 0);
  combo->SetSelection(row);
  wxCommandEvent event(wxEVT_COMBOBOX, combo->GetId());
  event.SetEventObject(combo);
  event.SetInt(row);
  combo->HandleWindowEvent(event);
}

TEST(EditorBars, ARightClickInTheDrawingPaletteSetsTheFillColour) {
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  AppRun run(inst, &ui);
  ASSERT_TRUE(run.started());
  MainFrameC* frame = run.frame();
  TBarIllustC* bar = frame->IllustBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(frame->GetBar(5), bar);
  ActiveView active(frame);

  // The bar starts with the drawing defaults of the profile.
  EditProfileC& profile = *GetAppEnv().GetEditProfile();
  int width = 0, style = 0;
  COLORREF pen = 0, brush = 0;
  profile.GetPenDefaults(&width, &style, &pen);
  profile.GetBrushDefaults(&style, &brush);
  EXPECT_EQ(bar->lineColor(), pen);
  EXPECT_EQ(bar->fillColor(), brush);
  EXPECT_EQ(ToolPixel(bar, kCommandDrawingColours, 8, 3), pen);
  EXPECT_EQ(ToolPixel(bar, kCommandDrawingColours, 8, 10), brush);

  const wxRect button = platform::ui::ToolScreenRect(bar, WxIdOfCommand(kCommandDrawingColours));
  ASSERT_FALSE(button.IsEmpty());
  wxPoint openedAt;
  ModalScript script(2, [&](wxDialog* dialog) {
    auto* palette = dynamic_cast<DlgPanelSlctColorC*>(dialog);
    ASSERT_NE(palette, nullptr);
    openedAt = dialog->GetScreenPosition();
    Press(dialog, wxEVT_RIGHT_DOWN, Centre(palette->layout().swatches[5]));
  });
  DropDown(bar, kCommandDrawingColours);
  EXPECT_EQ(script.entered, 1);
  // Under the button, left-aligned.
  EXPECT_EQ(openedAt, wxPoint(button.GetLeft(), button.GetTop() + button.GetHeight()));

  const COLORREF chosen = ScnPropManC::GetColor(5);
  COLORREF nowPen = 0, nowBrush = 0;
  profile.GetPenDefaults(&width, &style, &nowPen);
  profile.GetBrushDefaults(&style, &nowBrush);
  EXPECT_EQ(nowBrush, chosen);
  EXPECT_EQ(nowPen, pen);
  EXPECT_EQ(active.view.Count(UM_ILLUST_DEFAULTS_CHANGED), 1);
  EXPECT_EQ(bar->fillColor(), chosen);
  // The lower half of the colour button shows the fill, the upper half the line as before.
  EXPECT_EQ(ToolPixel(bar, kCommandDrawingColours, 8, 10), chosen);
  EXPECT_EQ(ToolPixel(bar, kCommandDrawingColours, 8, 3), pen);

  // Another command's drop-down is not the bar's.
  EXPECT_FALSE(bar->OnDropDown(kCommandDrawLine));
  EXPECT_TRUE(ui.boxes().empty());
}

TEST(EditorBars, TheTextFormatBarShowsTheViewsFormatAndSendsOnlyTheAuthorsChoices) {
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  AppRun run(inst, &ui);
  ASSERT_TRUE(run.started());
  MainFrameC* frame = run.frame();
  TBarTextFormC* bar = frame->TextFormBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(frame->GetBar(6), bar);
  ActiveView active(frame);
  RecordingView& view = active.view;

  // The combos' text is the largest whole point size of the bar's font that is at most 12 pixels
  // high on the screen, the size the toolkit's own pixel-size search settles on.
  wxFont expectedFont = bar->GetFont();
  expectedFont.SetPixelSize(wxSize(0, 12));
  // The combos sit in the bar in their buttons' places.
  const struct {
    int command;
    wxComboBox* combo;
  } combos[] = {{kCommandTextFace, bar->faceCombo()},
                {kCommandTextSize, bar->sizeCombo()},
                {kCommandTextLineSpacing, bar->lineGapCombo()},
                {kCommandTextStyle, bar->styleCombo()}};
  for (const auto& c : combos) {
    SCOPED_TRACE(c.command);
    ASSERT_NE(c.combo, nullptr);
    const wxToolBarToolBase* tool = bar->FindById(WxIdOfCommand(c.command));
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(tool->IsControl());
    EXPECT_EQ(tool->GetControl(), c.combo);
    EXPECT_EQ(c.combo->GetFont().GetPointSize(), expectedFont.GetPointSize());
    EXPECT_EQ(c.combo->GetFont().GetFaceName(), expectedFont.GetFaceName());
    // Each combo is as wide as each of its texts in its own font, with room for the arrow.
    wxClientDC measure(c.combo);
    measure.SetFont(c.combo->GetFont());
    for (unsigned row = 0; row < c.combo->GetCount(); ++row) {
      const wxString text = c.combo->GetString(row);
      EXPECT_GE(c.combo->GetSize().x, measure.GetTextExtent(text).x + c.combo->GetCharHeight() + 8) << text;
    }
  }
  EXPECT_EQ(bar->GetToolPos(WxIdOfCommand(kCommandTextFace)), 0);
  EXPECT_EQ(bar->GetToolPos(WxIdOfCommand(kCommandTextSize)), 1);
  EXPECT_EQ(bar->GetToolPos(WxIdOfCommand(kCommandTextLineSpacing)), 9);
  EXPECT_EQ(bar->GetToolPos(WxIdOfCommand(kCommandTextStyle)), 13);
  EXPECT_EQ(bar->lineGapCombo()->GetCount(), 5u);

  // The view shows its format: the bar follows and sends nothing back.
  FontListC& fonts = GetAppEnv().GetFontList();
  ASSERT_GE(fonts.GetCount(), 1);
  FONT_INFO shown;
  shown.faceName = fonts.GetFaceName(fonts.GetCount() - 1);
  shown.size = 105;
  shown.textColor = RGB(255, 0, 0);
  shown.backFill = 1;
  shown.backColor = RGB(255, 255, 0);
  SendToMainWindow(UM_TXFORM_SHOW_FONT, FONT_FULL, AsLParam(&shown));
  EXPECT_EQ(view.Count(UM_TXFORM_FONT_CHANGED), 0);
  EXPECT_EQ(ShownText(bar->sizeCombo()), "11");
  EXPECT_EQ(bar->sizeCombo()->GetSelection(), RowOf(bar->sizeCombo(), "11"));
  EXPECT_EQ(platform::ui::FromWx(bar->faceCombo()->GetStringSelection()), shown.faceName);
  EXPECT_EQ(ToolPixel(bar, kCommandTextColour, 8, 7), RGB(255, 0, 0));
  EXPECT_EQ(ToolPixel(bar, kCommandTextBackColour, 8, 7), RGB(255, 255, 0));
  wxTheApp->Yield(true);
  EXPECT_EQ(view.Count(UM_TXFORM_FONT_CHANGED), 0);

  // The author's choices reach the view with their masks.
  Choose(bar->sizeCombo(), RowOf(bar->sizeCombo(), "12"));
  Choose(bar->faceCombo(), 0);
  ASSERT_EQ(view.masks, (std::vector<int>{FONT_SIZE, FONT_FACE}));
  EXPECT_EQ(view.formats[0].size, 120);
  EXPECT_EQ(view.formats[1].faceName, fonts.GetFaceName(0));

  // A size typed into the edit field is not sent.
  bar->sizeCombo()->SetValue("17");
  wxTheApp->Yield(true);
  EXPECT_EQ(view.masks.size(), 2u);

  // A course style that enables only the colour: mask 64 alone.
  vt_test::TempDir course;
  vt_test::WriteFileBytes(course.path() / "course.cap",
                          "[COMMON]\r\nCOURSE=x\r\nStyleNum=1\r\n[Style1]\r\nname=green\r\ncolor=#00FF00\r\n"
                          "EnableFlag=000100\r\n");
  ASSERT_TRUE(GetMaterialMan().SetCourseFolder(vt_test::InternalPath(course.path() / "course.cap")));
  EXPECT_EQ(SendToMainWindow(UM_REFILL_STYLE_COMBO, 0, 0), 1);
  ASSERT_EQ(bar->styleCombo()->GetCount(), 1u);
  EXPECT_EQ(bar->styleCombo()->GetString(0), "green");
  Choose(bar->styleCombo(), 0);
  ASSERT_EQ(view.masks.size(), 3u);
  EXPECT_EQ(view.masks[2], FONT_COLOR);
  EXPECT_EQ(view.formats[2].textColor, RGB(0, 255, 0));
  GetMaterialMan().SetCourseFolder("");

  // The background colour pop-up with "なし": the flag is cleared (mask 128) and the button shows
  // the framed, crossed "none" cell.
  const wxRect button = platform::ui::ToolScreenRect(bar, WxIdOfCommand(kCommandTextBackColour));
  ASSERT_FALSE(button.IsEmpty());
  wxPoint openedAt;
  ModalScript script(2, [&](wxDialog* dialog) {
    auto* popup = dynamic_cast<DlgPanelSlctTColorC*>(dialog);
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->nonePanel(), nullptr);
    openedAt = dialog->GetScreenPosition();
    Press(dialog, wxEVT_LEFT_DOWN, Centre(popup->layout().none));
  });
  DropDown(bar, kCommandTextBackColour);
  EXPECT_EQ(script.entered, 1);
  EXPECT_EQ(openedAt, wxPoint(button.GetLeft(), button.GetTop() + button.GetHeight()));
  ASSERT_EQ(view.masks.size(), 4u);
  EXPECT_EQ(view.masks[3], FONT_BACK);
  EXPECT_EQ(view.formats[3].backFill, 0);
  EXPECT_EQ(ToolPixel(bar, kCommandTextBackColour, 2, 1), 0u);
  EXPECT_EQ(ToolPixel(bar, kCommandTextBackColour, 13, 1), 0u);
  EXPECT_EQ(ToolPixel(bar, kCommandTextBackColour, 4, 3), 0xFFFFFFu);
  // The default text format took every sent field.
  FONT_INFO defaults;
  GetAppEnv().GetCommForm().GetFormat(&defaults);
  EXPECT_EQ(defaults.size, 120);
  EXPECT_EQ(defaults.textColor, RGB(0, 255, 0));
  EXPECT_EQ(defaults.backFill, 0);

  // The reset message shows the default format again; nothing is sent.
  FONT_INFO other;
  other.size = 300;
  SendToMainWindow(UM_TXFORM_SHOW_FONT, FONT_SIZE, AsLParam(&other));
  EXPECT_EQ(ShownText(bar->sizeCombo()), "30");
  EXPECT_EQ(SendToMainWindow(UM_TXFORM_RESET, 0, 0), 1);
  EXPECT_EQ(ShownText(bar->sizeCombo()), "12");
  EXPECT_EQ(view.masks.size(), 4u);
  EXPECT_TRUE(ui.boxes().empty());
}

TEST(EditorBars, TheVariableListOpensWhereAskedAndAnswersTheChosenValue) {
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  AppRun run(inst, &ui);
  ASSERT_TRUE(run.started());
  MainFrameC* frame = run.frame();
  TBarAreaC* bar = frame->AreaBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(frame->GetBar(7), bar);
  // A row of its own, so that the window's width does not hide the variable button.
  frame->BarManager().GetPane(bar).Row(6).Position(0);
  frame->BarManager().Update();
  wxTheApp->Yield(true);
  const wxRect button = platform::ui::ToolScreenRect(bar, WxIdOfCommand(kCommandAreaVariable));
  ASSERT_FALSE(button.IsEmpty());

  struct Case {
    const char* name;
    std::string value;
    bool withPoint;
    std::function<void(DlgSlctScnValueC&)> act;
    bool clearShown;
    int selected;
    std::string result;
  };
  const auto clickButton = [](int id) {
    return [id](DlgSlctScnValueC& dialog) { Click(&dialog, id, ClickRoute::kThroughButton); };
  };
  const Case cases[] = {
      {"a row chosen at the view's point", "TIM", true,
       [](DlgSlctScnValueC& dialog) {
         dialog.list()->SetSelection(0);
         wxCommandEvent select(wxEVT_LISTBOX, DlgSlctScnValueC::kListId);
         select.SetEventObject(dialog.list());
         select.SetInt(0);
         dialog.list()->GetEventHandler()->ProcessEvent(select);
         Click(&dialog, wxID_OK, ClickRoute::kThroughButton);
       },
       true, 2, "SCR"},
      {"the variable taken away under the button", "Q01", false, clickButton(DlgSlctScnValueC::kClearId), true, 5,
       Sjis("設定解除")},
      {"an area without a variable, cancelled", "", false, clickButton(wxID_CANCEL), false, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wxPoint openedAt;
    bool clearShown = false;
    int selected = -2;
    ModalScript script(2, [&](wxDialog* dialog) {
      auto* list = dynamic_cast<DlgSlctScnValueC*>(dialog);
      ASSERT_NE(list, nullptr);
      openedAt = dialog->GetScreenPosition();
      clearShown = list->clearButton()->IsShown();
      selected = list->list()->GetSelection();
      c.act(*list);
    });
    std::string value = c.value;
    const VPoint point{150, 160};
    SendToMainWindow(UM_SHOW_AREA_VARIABLES, AsWParam(&value), c.withPoint ? AsLParam(&point) : 0);
    EXPECT_EQ(script.entered, 1);
    EXPECT_EQ(openedAt, c.withPoint ? wxPoint(150, 160) : wxPoint(button.GetLeft(), button.GetBottom() + 2));
    EXPECT_EQ(clearShown, c.clearShown);
    EXPECT_EQ(selected, c.selected == -1 ? wxNOT_FOUND : c.selected);
    EXPECT_EQ(value, c.result);
  }
  // Without a value text nothing opens.
  ModalScript none(2, [](wxDialog* dialog) { dialog->EndModal(wxID_CANCEL); });
  SendToMainWindow(UM_SHOW_AREA_VARIABLES, 0, 0);
  EXPECT_EQ(none.entered, 0);
  EXPECT_TRUE(ui.boxes().empty());
}

// A button's picture is drawn once and shared by every bar and menu that shows it; each command
// keeps its own, and drawing over a copy (as a memory DC does) leaves the kept one as it was.
TEST(EditorBars, ButtonPicturesAreDrawnOnceAndSharedUnchanged) {
  vt_test::WxSession session;
  ASSERT_TRUE(session.started());
  for (int command : {kCommandTextBold, kCommandCut, kCommandDrawingColours}) {
    SCOPED_TRACE(command);
    const wxBitmap first = ToolButtonBitmap(command);
    ASSERT_TRUE(first.IsOk());
    EXPECT_EQ(first.GetSize(), wxSize(16, 16));
    const wxImage before = first.ConvertToImage();
    EXPECT_TRUE(ToolButtonBitmap(command).IsSameAs(first)) << "drawn once";
    wxBitmap copy = ToolButtonBitmap(command);
    {
      wxMemoryDC dc(copy);
      dc.SetBackground(*wxRED_BRUSH);
      dc.Clear();
    }
    const wxImage kept = ToolButtonBitmap(command).ConvertToImage();
    ASSERT_TRUE(kept.IsOk());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(kept.GetData()), 16 * 16 * 3),
              std::string(reinterpret_cast<const char*>(before.GetData()), 16 * 16 * 3));
  }
  EXPECT_FALSE(ToolButtonBitmap(kCommandTextBold).IsSameAs(ToolButtonBitmap(kCommandCut)));
}

// The fonts the start-up prepares for the bars' pictures are the fonts the pictures are drawn in,
// named as the toolkit names them (a name that differs would prepare a font nobody draws in): every
// lettered picture's font has its entry, and every entry is some picture's font.
TEST(EditorBars, ThePicturesFontsPreparedAtStartAreTheFontsTheyAreDrawnIn) {
  vt_test::WxSession session;
  ASSERT_TRUE(session.started());
  const std::vector<platform::gfx::ToolkitFontSample> samples = ToolPictureFontSamples();
  ASSERT_FALSE(samples.empty());
  std::vector<std::string> used;
  int lettered = 0;
  for (const ToolBarDef& bar : MainToolBars()) {
    for (const ToolButton& button : bar.buttons) {
      const wxFont font = ToolPictureFont(button.command);
      if (button.command == 0 || !font.IsOk()) continue;
      SCOPED_TRACE(button.command);
      ++lettered;
      const std::string name = font.GetNativeFontInfoDesc().ToStdString();
      EXPECT_TRUE(std::any_of(samples.begin(), samples.end(),
                              [&](const platform::gfx::ToolkitFontSample& s) { return s.description == name; }))
          << name;
      if (std::find(used.begin(), used.end(), name) == used.end()) used.push_back(name);
    }
  }
  EXPECT_GE(lettered, 20);
  EXPECT_EQ(used.size(), samples.size());
  for (const platform::gfx::ToolkitFontSample& sample : samples) {
    SCOPED_TRACE(sample.description);
    EXPECT_FALSE(sample.text.empty());
    EXPECT_EQ(std::count_if(samples.begin(), samples.end(),
                            [&](const platform::gfx::ToolkitFontSample& s) { return s.description == sample.description; }),
              1);
  }
  EXPECT_FALSE(ToolPictureFont(kCommandDrawRectangle).IsOk()) << "a picture without letters has no font";
}

// Pictures drawn in the fonts prepared on the start-up's thread, in the font map the toolkit's
// thread took from it, are the same pixels as pictures drawn in the toolkit's own map.
TEST(EditorBars, PicturesDrawnInThePreparedFontsLookTheSame) {
  const int commands[] = {kCommandNewGroup, kCommandTextItalic, kCommandTextRuby, kCommandTextVertical,
                          kCommandInsertAnswerFrame, kCommandDrawText};
  auto draw = [&](bool prepared) {
    std::vector<std::string> pixels;
    vt_test::WxSession session;
    if (!session.started()) return pixels;
    if (prepared) {
      std::thread preparing = platform::gfx::PrepareFontsInBackground(ToolPictureFontSamples());
      preparing.join();
      if (!platform::gfx::AdoptPreparedToolkitFonts()) return pixels;
    }
    for (int command : commands) {
      const wxImage image = ToolButtonBitmap(command).ConvertToImage();
      pixels.emplace_back(reinterpret_cast<const char*>(image.GetData()), 16 * 16 * 3);
    }
    return pixels;
  };
  const std::vector<std::string> own = draw(false);
  const std::vector<std::string> prepared = draw(true);
  ASSERT_EQ(own.size(), std::size(commands));
  ASSERT_EQ(prepared.size(), std::size(commands)) << "no font map was taken";
  for (std::size_t i = 0; i < own.size(); ++i) {
    SCOPED_TRACE(commands[i]);
    EXPECT_EQ(prepared[i], own[i]);
    // Something was drawn: the picture is not one colour.
    bool drawn = false;
    for (std::size_t at = 3; at + 3 <= own[i].size() && !drawn; at += 3)
      drawn = own[i].compare(at, 3, own[i], 0, 3) != 0;
    EXPECT_TRUE(drawn);
  }
}

// The rules' check marks reach the bars' buttons: a toggle button takes one, a plain button and a
// combo do not, and a bar as the request's source is told apart from a menu.
TEST(EditorBars, CheckMarksOfTheRulesReachOnlyToggleButtonsOfABar) {
  vt_test::WxSession session;
  ASSERT_TRUE(session.started());
  auto* frame = new wxFrame(nullptr, wxID_ANY, "bars");
  auto* bar = new wxToolBar(frame, wxID_ANY);
  bar->AddTool(WxIdOfCommand(kCommandTextBold), "bold", ToolButtonBitmap(kCommandTextBold), "bold", wxITEM_CHECK);
  bar->AddTool(WxIdOfCommand(kCommandDrawingColours), "colour", ToolButtonBitmap(kCommandDrawingColours), "colour",
               wxITEM_DROPDOWN);
  bar->AddControl(new wxComboBox(bar, WxIdOfCommand(kCommandTextFace)), "face");
  bar->Realize();
  const struct {
    int command;
    bool checked;
  } rows[] = {{kCommandTextBold, true}, {kCommandDrawingColours, false}, {kCommandTextFace, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.command);
    wxUpdateUIEvent event(WxIdOfCommand(row.command));
    event.SetEventObject(bar);
    WxCommandUpdate request(event);
    request.SetCheck(1);
    EXPECT_EQ(event.GetSetChecked(), row.checked);
  }
  frame->Destroy();
  wxTheApp->ProcessPendingEvents();
}

TEST(EditorBars, TheEditorBarsComeBackWhereTheyWereLeft) {
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  {
    AppRun run(inst, &ui);
    ASSERT_TRUE(run.started());
    MainFrameC* frame = run.frame();
    SendToMainWindow(UM_SHOW_BAR, 5, 0);
    wxAuiPaneInfo& area = frame->BarManager().GetPane(frame->GetBar(7));
    area.Dock().Bottom().Row(0).Position(0);
    wxAuiPaneInfo& text = frame->BarManager().GetPane(frame->GetBar(6));
    text.Dock().Bottom().Row(1).Position(0);
    frame->BarManager().Update();
  }
  const std::string profile = vt_test::ReadFileBytes(inst.path("config/yelvo/Veltrin.ini"));
  for (const char* section : {"[ToolBarState-Bar5]", "[ToolBarState-Bar6]", "[ToolBarState-Bar7]"})
    EXPECT_NE(profile.find(section), std::string::npos) << section;
  {
    AppRun run(inst, &ui);
    ASSERT_TRUE(run.started());
    MainFrameC* frame = run.frame();
    EXPECT_EQ(SendToMainWindow(UM_IS_BAR_VISIBLE, 5, 0), 0);
    EXPECT_FALSE(frame->IllustBar()->IsShown());
    const wxAuiPaneInfo& area = frame->BarManager().GetPane(frame->AreaBar());
    EXPECT_EQ(area.dock_direction, wxAUI_DOCK_BOTTOM);
    EXPECT_EQ(area.dock_row, 0);
    EXPECT_TRUE(area.IsShown());
    const wxAuiPaneInfo& text = frame->BarManager().GetPane(frame->TextFormBar());
    EXPECT_EQ(text.dock_direction, wxAUI_DOCK_BOTTOM);
    EXPECT_EQ(text.dock_row, 1);
  }
  EXPECT_TRUE(ui.boxes().empty());
}

}  // namespace
