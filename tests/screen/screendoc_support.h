// What the screen document tests share besides screen_support.h: scripted fakes of the dialogs
// the screen opens, a stand-in for the screen groups' titles, a main window that records what
// reaches it, and a page with a title.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/richtext/docdata.h"
#include "core/appprofile.h"
#include "core/winmsg.h"
#include "markup/screenfiles/contentops.h"
#include "screen/frameinsert.h"
#include "core/scndialogs.h"
#include "tests/screen/screen_support.h"
#include "core/screengroups.h"
#include "tests/support/temp_dir.h"

namespace screen_test {

// A page with a title and an empty body.
inline std::string TitledPage(const std::string& title) {
  return "<HTML>\r\n<HEAD>\r\n<TITLE>" + title + "</TITLE>\r\n</HEAD>\r\n<BODY>\r\n</BODY>\r\n</HTML>\r\n";
}

// The editor settings file "vtnedit.ini" with the given text, beside a profile of its own, for the
// lifetime of the object.
class ScopedEditorSettings {
 public:
  explicit ScopedEditorSettings(const std::string& text) : previous_(GetProfilePath()) {
    vt_test::WriteFileBytes(dir_.path() / "vtnedit.ini", text);
    SetProfilePath(vt_test::InternalPath(dir_.path() / "Veltrin.ini"));
  }
  ~ScopedEditorSettings() { SetProfilePath(previous_); }
  ScopedEditorSettings(const ScopedEditorSettings&) = delete;
  ScopedEditorSettings& operator=(const ScopedEditorSettings&) = delete;
  std::string Read() const { return vt_test::ReadFileBytes(dir_.path() / "vtnedit.ini"); }

 private:
  vt_test::TempDir dir_;
  std::string previous_;
};

// A screen view that records the objects it is asked to select.
class ListingSelections : public FakeView {
 public:
  void SelectObject(SDOSuperC* object) override { selected.push_back(object); }
  std::vector<SDOSuperC*> selected;
};

// Titles of screen groups, installed for the lifetime of the object.
class FakeScreenGroups : public ScreenGroupInfoI {
 public:
  FakeScreenGroups() : previous_(SetScreenGroupInfo(this)) {}
  ~FakeScreenGroups() override { SetScreenGroupInfo(previous_); }
  FakeScreenGroups(const FakeScreenGroups&) = delete;
  FakeScreenGroups& operator=(const FakeScreenGroups&) = delete;
  bool GetScreenGroupTitle(const std::string& flow_id, std::string& title) override {
    asked.push_back(flow_id);
    const auto at = titles.find(flow_id);
    if (at == titles.end()) return false;
    title = at->second;
    return true;
  }
  std::map<std::string, std::string> titles;
  std::vector<std::string> asked;

 private:
  ScreenGroupInfoI* previous_;
};

// The main window: records every message sent or posted to it, installed for the lifetime of the
// object. Posted messages left waiting are dropped at the end.
class RecordingMainWindow : public MessageTargetI {
 public:
  RecordingMainWindow() : previous_(SetMainWindowTarget(this)) {}
  ~RecordingMainWindow() override {
    ForgetPostedMessages(this);
    SetMainWindowTarget(previous_);
  }
  RecordingMainWindow(const RecordingMainWindow&) = delete;
  RecordingMainWindow& operator=(const RecordingMainWindow&) = delete;
  std::intptr_t SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override {
    received.push_back({message, wparam, lparam});
    if (message == UM_TREE_RENAME_OBJECT) {
      renamed.emplace_back(FromParam<const char>(wparam), FromParam<const char>(lparam));
    }
    return 0;
  }
  struct Received {
    unsigned message;
    std::uintptr_t wparam;
    std::intptr_t lparam = 0;
  };
  std::vector<Received> received;
  std::vector<std::pair<std::string, std::string>> renamed;

 private:
  MessageTargetI* previous_;
};

// Every dialog of the screen, scripted: each answers OK unless told to cancel, and remembers what
// it was given. Installed for the lifetime of the object.
class ScriptedScreenDialogs : public ScreenDialogsI {
 public:
  ScriptedScreenDialogs() : previous_(SetScreenDialogs(this)) {}
  ~ScriptedScreenDialogs() override { SetScreenDialogs(previous_); }
  ScriptedScreenDialogs(const ScriptedScreenDialogs&) = delete;
  ScriptedScreenDialogs& operator=(const ScriptedScreenDialogs&) = delete;

  // ---- Rename ----
  bool name_ok = true;
  std::string name_given;
  std::string name_entered;
  int name_made = 0;
  // ---- Template ----
  bool template_ok = true;
  int template_made = 0;
  std::string template_filter, template_extension, template_file_name, template_title, template_folder;
  StringList template_texts, template_pictures, template_moved;
  std::string template_path;
  DlgMirnTemplateTextC::Choices template_choices;
  int template_mode = 0;
  // ---- Stacking order ----
  bool layer_ok = true;
  StringList layer_names;
  int layer_current = -2;
  std::vector<int> layer_order;
  std::string layer_caption;
  // ---- Media file ----
  bool file_ok = true;
  int file_made = 0;
  std::string file_filter, file_extension, file_folder;
  std::string file_chosen;
  int file_copy_choice = 1;

  std::unique_ptr<DlgInputNameC> MakeInputName() override {
    ++name_made;
    return std::make_unique<InputName>(*this);
  }
  std::unique_ptr<DlgMirnTemplateTextC> MakeTemplateSave() override {
    ++template_made;
    return std::make_unique<TemplateSave>(*this);
  }
  std::unique_ptr<DlgChgLayerC> MakeChangeLayer() override { return std::make_unique<ChangeLayer>(*this); }
  std::unique_ptr<DlgFileSelectC> MakeFileSelect() override {
    ++file_made;
    return std::make_unique<FileSelect>(*this);
  }

 private:
  static int Answer(bool ok) { return ok ? platform::ui::IDOK : platform::ui::IDCANCEL; }

  class InputName : public DlgInputNameC {
   public:
    explicit InputName(ScriptedScreenDialogs& s) : s_(s) {}
    void SetData(const std::string& name) override { s_.name_given = name; }
    int DoModal(platform::ui::OwnerWindow) override { return Answer(s_.name_ok); }
    std::string GetData() const override { return s_.name_entered; }

   private:
    ScriptedScreenDialogs& s_;
  };
  class TemplateSave : public DlgMirnTemplateTextC {
   public:
    explicit TemplateSave(ScriptedScreenDialogs& s) : s_(s) {}
    void SetData(const std::string& filter, const std::string& extension, const std::string& file_name,
                 const std::string& title, const std::string& folder) override {
      s_.template_filter = filter;
      s_.template_extension = extension;
      s_.template_file_name = file_name;
      s_.template_title = title;
      s_.template_folder = folder;
    }
    void SetFrameLists(const StringList& texts, const StringList& pictures, const StringList& moved) override {
      s_.template_texts = texts;
      s_.template_pictures = pictures;
      s_.template_moved = moved;
    }
    int DoModal(platform::ui::OwnerWindow) override { return Answer(s_.template_ok); }
    std::string GetPathName() const override { return s_.template_path; }
    Choices GetChoices() const override { return s_.template_choices; }
    int GetMode() const override { return s_.template_mode; }

   private:
    ScriptedScreenDialogs& s_;
  };
  class ChangeLayer : public DlgChgLayerC {
   public:
    explicit ChangeLayer(ScriptedScreenDialogs& s) : s_(s) {}
    void SetData(const StringList& names, int current) override {
      s_.layer_names = names;
      s_.layer_current = current;
    }
    void SetCaption(const std::string& caption) override { s_.layer_caption = caption; }
    int DoModal(platform::ui::OwnerWindow) override { return Answer(s_.layer_ok); }
    std::vector<int> GetOrder() const override { return s_.layer_order; }

   private:
    ScriptedScreenDialogs& s_;
  };
  class FileSelect : public DlgFileSelectC {
   public:
    explicit FileSelect(ScriptedScreenDialogs& s) : s_(s) {}
    void SetData(const std::string& filter, const std::string& extension, const std::string& folder) override {
      s_.file_filter = filter;
      s_.file_extension = extension;
      s_.file_folder = folder;
    }
    int DoModal(platform::ui::OwnerWindow) override { return Answer(s_.file_ok); }
    std::string GetPathName() const override { return s_.file_chosen; }
    int GetCopyChoice() const override { return s_.file_copy_choice; }

   private:
    ScriptedScreenDialogs& s_;
  };

  ScreenDialogsI* previous_;
};

// The content dialogs: the background-sound dialog answers from a flag; the others cancel.
class ScriptedContentDialogs : public ContentDialogsI {
 public:
  bool PickTextColor(OwnerWindow, int, int, int, int, bool, COLORREF&, bool&) override { return false; }
  bool EditBackground(OwnerWindow, BACKGROUND_INFO& background, const std::string&) override {
    ++background_runs;
    if (!background_ok) return false;
    background.kind = 1;
    background.color = background_colour;
    return true;
  }
  bool EditMediaPlay(OwnerWindow, MEDIA_PLAY_INFO& sound) override {
    ++sound_runs;
    if (!sound_ok) return false;
    sound.file = sound_file;
    return true;
  }
  bool EditAnswerText(OwnerWindow, std::string&) override { return false; }
  bool EditUrl(OwnerWindow, UrlValues&, bool) override { return false; }
  bool EditObject(OwnerWindow, ObjectValues&, bool) override { return false; }

  int background_runs = 0;
  bool background_ok = true;
  COLORREF background_colour = 0x123456;
  int sound_runs = 0;
  bool sound_ok = true;
  std::string sound_file;
};

// Installs content dialogs as the program's for its lifetime.
class InstalledContentDialogs {
 public:
  explicit InstalledContentDialogs(ContentDialogsI* dialogs) : previous_(SetContentDialogs(dialogs)) {}
  ~InstalledContentDialogs() { SetContentDialogs(previous_); }
  InstalledContentDialogs(const InstalledContentDialogs&) = delete;
  InstalledContentDialogs& operator=(const InstalledContentDialogs&) = delete;

 private:
  ContentDialogsI* previous_;
};

// ---- Inserting frames ---------------------------------------------------------------------------

// A screen view that keeps the hint an insert hands it (with the mode and sub-mode) and records
// the messages sent or posted to it. Posted messages left waiting are dropped at the end.
class HintTakingView : public FakeView, public MessageTargetI {
 public:
  ~HintTakingView() override { ForgetPostedMessages(this); }
  void SetEditMode(int mode, int sub_mode, std::unique_ptr<FRAME_HINT_BASE> given) override {
    modes.emplace_back(mode, sub_mode);
    hint = std::move(given);
  }
  std::intptr_t SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override {
    received.push_back({message, wparam, lparam});
    return 0;
  }
  // The hint as its kind's record; null when there is none or it is of another kind.
  template <class Hint>
  Hint* HintAs() const {
    return dynamic_cast<Hint*>(hint.get());
  }
  struct Received {
    unsigned message;
    std::uintptr_t wparam;
    std::intptr_t lparam;
  };
  std::unique_ptr<FRAME_HINT_BASE> hint;
  std::vector<std::pair<int, int>> modes;
  std::vector<Received> received;
};

// The insert-time dialogs, scripted and installed for the lifetime of the object: the message
// dialog answers OK with its font unless told to cancel; the wizard finishes with its result and
// one expected-answer list per input; the applet's file dialog answers with the queued paths
// and cancels when none is left.
class ScriptedInsertDialogs : public FrameInsertDialogsI {
 public:
  ScriptedInsertDialogs() : previous_(SetFrameInsertDialogs(this)) {}
  ~ScriptedInsertDialogs() override { SetFrameInsertDialogs(previous_); }
  ScriptedInsertDialogs(const ScriptedInsertDialogs&) = delete;
  ScriptedInsertDialogs& operator=(const ScriptedInsertDialogs&) = delete;

  // ---- Message dialog ----
  bool message_ok = true;
  FONT_INFO message_font;
  int message_runs = 0;
  // ---- Answer-area wizard ----
  bool wizard_finishes = true;
  int wizard_kind = 5;
  StringList wizard_choices;
  int wizard_rows = 1;
  int wizard_columns = 10;
  FONT_INFO wizard_font;
  int wizard_inputs = 1;
  int wizard_made = 0;
  DScnFrameC* wizard_frame = nullptr;
  // ---- Applet file dialog ----
  std::deque<std::string> applet_files;
  int applet_runs = 0;
  std::string applet_extension, applet_file_name, applet_filter;

  std::unique_ptr<InsertMessageDialogI> MakeMessageDialog() override { return std::make_unique<Message>(*this); }
  std::unique_ptr<WizInsansManC> MakeAnswerWizard(VScreenC*) override {
    ++wizard_made;
    return std::make_unique<Wizard>(*this);
  }
  std::unique_ptr<AppletFileDialogI> MakeAppletFileDialog() override { return std::make_unique<AppletFile>(*this); }

 private:
  class Message : public InsertMessageDialogI {
   public:
    explicit Message(ScriptedInsertDialogs& s) : s_(s) {}
    int DoModal(platform::ui::OwnerWindow) override {
      ++s_.message_runs;
      return s_.message_ok ? platform::ui::IDOK : platform::ui::IDCANCEL;
    }
    void GetFontInfo(FONT_INFO& font) const override { font = s_.message_font; }

   private:
    ScriptedInsertDialogs& s_;
  };
  class Wizard : public WizInsansManC {
   public:
    explicit Wizard(ScriptedInsertDialogs& s) : s_(s) {}
    void SetFrame(DScnFrameC* frame) override { s_.wizard_frame = frame; }
    int Run() override { return s_.wizard_finishes ? 0 : 1; }
    void GetResult(int& kind, StringList& choices, int& rows, int& columns, std::string& text,
                   FONT_INFO& font) const override {
      kind = s_.wizard_kind;
      choices = s_.wizard_choices;
      rows = s_.wizard_rows;
      columns = s_.wizard_columns;
      text.clear();
      font = s_.wizard_font;
    }
    void CopyAnswer(DocDataC&) const override {}
    void GetExpectedAnswers(std::vector<FDScnExpAnssC>& lists) const override {
      lists.assign(static_cast<std::size_t>(s_.wizard_inputs), FDScnExpAnssC());
    }

   private:
    ScriptedInsertDialogs& s_;
  };
  class AppletFile : public AppletFileDialogI {
   public:
    explicit AppletFile(ScriptedInsertDialogs& s) : s_(s) {}
    void SetData(const std::string& extension, const std::string& file_name, const std::string& filter) override {
      s_.applet_extension = extension;
      s_.applet_file_name = file_name;
      s_.applet_filter = filter;
    }
    int DoModal(platform::ui::OwnerWindow) override {
      ++s_.applet_runs;
      if (s_.applet_files.empty()) return platform::ui::IDCANCEL;
      chosen_ = s_.applet_files.front();
      s_.applet_files.pop_front();
      return platform::ui::IDOK;
    }
    std::string GetPathName() const override { return chosen_; }

   private:
    ScriptedInsertDialogs& s_;
    std::string chosen_;
  };

  FrameInsertDialogsI* previous_;
};

}  // namespace screen_test
