// The click-area action dialogs' rules, run as the dialogs run them behind EditClickAreaAction: a
// scripted author changes the controls the rules load and presses OK or Cancel, and the click
// area takes what comes back. Covers the inverted underline and outside-program boxes, the
// 320 x 240 proposal, the size check and its message, the results 0, 1 and 2, the number-only
// fields, when the object's details open, and the element's source by where the file lies.
#include "screenedit/clickaction.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "platform/text/cp932.h"

using platform::text::Sjis;
using platform::ui::ScopedRecordingUi;

namespace {

// One press of the author: change the controls, then OK (true) or Cancel (false).
template <typename Form>
struct Step {
  // A null function leaves the controls alone, so {nullptr, true} is a bare press of OK.
  std::function<void(Form&)> change;
  bool ok = true;
};

// The content dialogs as the wx dialogs run them, without windows: each loads its form from the
// rules, records it, and plays the steps until OK is taken or Cancel is pressed.
class FormDialogs : public ContentDialogsI {
 public:
  bool PickTextColor(OwnerWindow, int, int, int, int, bool, COLORREF&, bool&) override { return false; }
  bool EditBackground(OwnerWindow, BACKGROUND_INFO&, const std::string&) override { return false; }
  bool EditMediaPlay(OwnerWindow, MEDIA_PLAY_INFO&) override { return false; }

  // Null plays Cancel and leaves text alone, while a pointer to an empty string is OK with nothing
  // typed. The string belongs to the caller and must outlive the call.
  bool EditAnswerText(OwnerWindow, std::string& text) override {
    loaded_text = text;
    if (!answer) return false;
    text = *answer;
    return true;
  }
  // The form is loaded once and lives across the steps, so a refused OK keeps what was typed and
  // the next step changes only the wrong field. values is written only after Accept returns true,
  // so a Cancel hands nothing back.
  bool EditUrl(OwnerWindow owner, UrlValues& values, bool hide_underline) override {
    ClickUrlEditC edit;
    edit.SetData(values, hide_underline);
    url_loaded = edit.Load();
    ClickUrlForm form = url_loaded;
    url_presses = 0;
    for (const Step<ClickUrlForm>& step : url_steps) {
      ++url_presses;
      if (step.change) step.change(form);
      if (!step.ok) return false;
      if (edit.Accept(form, owner)) {
        values = edit.values();
        return true;
      }
    }
    // Reached when no steps were set or the last one was a refused OK; returning false then ends
    // the call as a Cancel.
    ADD_FAILURE() << "the web-page dialog is still open";
    return false;
  }
  bool EditObject(OwnerWindow, ObjectValues& values, bool hide_underline) override {
    ClickObjectEditC edit;
    edit.SetData(values, hide_underline);
    edit.SetCourseFolder(course);
    object_loaded = edit.Load();
    ClickObjectForm form = object_loaded;
    // The change gets the rules object beside the form, so a script can call PrepareDetails and
    // TakeDetails on the very object whose values go back after Accept.
    if (object_change) object_change(form, edit);
    if (!object_ok) return false;
    edit.Accept(form);
    values = edit.values();
    return true;
  }

  const std::string* answer = nullptr;
  std::string loaded_text;
  std::vector<Step<ClickUrlForm>> url_steps;
  ClickUrlForm url_loaded;
  int url_presses = 0;
  std::string course = "C:\\Courses\\c0000001\\";
  std::function<void(ClickObjectForm&, ClickObjectEditC&)> object_change;
  bool object_ok = true;
  ClickObjectForm object_loaded;
};

ClickAreaInfoC UrlArea(const std::string& url, int underline, int width, int height) {
  ClickAreaInfoC area(1);
  area.SetShape(kClickAreaRectangle);
  area.SetOption(kClickActionOpenUrl);
  area.SetUrl(url, underline);
  area.SetWindowSize(width, height);
  return area;
}

}  // namespace

// Action 1 edits the target text. Result 0 stands for a stored text, 2 for an OK that left it
// empty and 1 for Cancel.
TEST(ClickActionDialogs, TheAnswerTextGoesInAndComesBackAsTyped) {
  FormDialogs dialogs;
  ClickAreaInfoC area(1);
  area.SetTarget("old");
  const std::string typed = Sjis(" 答え ");
  dialogs.answer = &typed;
  EXPECT_EQ(EditClickAreaAction(dialogs, nullptr, 1, &area, 10, 10, true, "d0000001"), 0);
  EXPECT_EQ(dialogs.loaded_text, "old");
  EXPECT_EQ(area.GetTarget(), typed) << "the text is not trimmed";
  const std::string empty;
  dialogs.answer = &empty;
  EXPECT_EQ(EditClickAreaAction(dialogs, nullptr, 1, &area, 10, 10, true, "d0000001"), 2);
  dialogs.answer = nullptr;
  area.SetTarget("kept");
  EXPECT_EQ(EditClickAreaAction(dialogs, nullptr, 1, &area, 10, 10, true, "d0000001"), 1);
  EXPECT_EQ(area.GetTarget(), "kept");
}

// The stored flag means "underline" and the box means "no underline", so OK stores the opposite of
// the box. In the second row flag 1 loads unticked, the author ticks the box, and 0 is stored.
// Hiding changes only underline_shown: the last row's hidden box still loads ticked and still
// stores 0.
TEST(ClickActionDialogs, TheUnderlineBoxIsTheInverseOfTheFlagAndHidesForMaps) {
  struct Row {
    const char* name;
    int stored_underline;
    bool hide;
    bool ticked_after;  // the author's choice of "ﾘﾝｸの下線(強調表示)をしない"
    int expected_underline;
  };
  const Row rows[] = {
      {"underlined, text link, left alone", 1, false, false, 1},
      {"underlined, map, box ticked", 1, true, true, 0},
      {"not underlined, text link, box cleared", 0, false, false, 1},
      {"not underlined, map, left ticked", 0, true, true, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FormDialogs dialogs;
    ClickAreaInfoC area = UrlArea("a.html", row.stored_underline, 0, 0);
    const bool tick = row.ticked_after;
    dialogs.url_steps = {{[tick](ClickUrlForm& f) { f.no_underline = tick; }, true}};
    EXPECT_EQ(EditClickAreaAction(dialogs, nullptr, 2, &area, 10, 10, row.hide, "d0000001"), 0);
    EXPECT_EQ(dialogs.url_loaded.no_underline, row.stored_underline == 0);
    EXPECT_EQ(dialogs.url_loaded.underline_shown, !row.hide);
    std::string url;
    int underline = -1;
    area.GetUrl(url, underline);
    EXPECT_EQ(url, "a.html");
    EXPECT_EQ(underline, row.expected_underline);
  }
}

// Width and height are proposed as a pair: a stored 0 x 300 shows 320 x 240 unticked, and a plain
// OK then stores 0 x 0, because an unticked box stores no size. The fields are checked only while
// the box is ticked.
TEST(ClickActionDialogs, TheWebPageSizeIsProposedCheckedAndStored) {
  const std::string size_text = Sjis("[ｻｲｽﾞ指定] には 1以上 の値を入力して下さい。");
  using F = ClickUrlForm;
  struct Row {
    const char* name;
    int stored_width, stored_height;
    bool loaded_given;
    const char* loaded_width;
    const char* loaded_height;
    // Steps build on each other. In the row with width 0 the first OK is refused; the second step
    // sets only the width to 64, and the tick and the proposed height 240 are still in the form,
    // so 64 x 240 is stored after two presses. In the int-range row the Cancel after the refusal
    // keeps 500 x 400.
    std::vector<Step<F>> steps;
    int result;
    int presses;
    int refusals;  // size messages shown
    int width_after, height_after;
    const char* url_after;
  };
  const std::vector<Row> rows = {
      {"no stored size proposes 320 x 240, unticked", 0, 0, false, "320", "240",
       {{nullptr, true}}, 0, 1, 0, 0, 0, "a.html"},
      {"a stored width of 0 proposes 320 x 240", 0, 300, false, "320", "240",
       {{nullptr, true}}, 0, 1, 0, 0, 0, "a.html"},
      {"a stored size is shown ticked and kept", 500, 400, true, "500", "400",
       {{nullptr, true}}, 0, 1, 0, 500, 400, "a.html"},
      {"ticked with width 0 stays open until the width is right", 0, 0, false, "320", "240",
       {{[](F& f) { f.size_given = true; f.width = "0"; }, true}, {[](F& f) { f.width = "64"; }, true}},
       0, 2, 1, 64, 240, "a.html"},
      {"ticked with an empty height is refused", 500, 400, true, "500", "400",
       {{[](F& f) { f.height = ""; }, true}, {[](F& f) { f.height = "7"; }, true}}, 0, 2, 1, 500, 7, "a.html"},
      {"ticked with a number past the int range is refused", 500, 400, true, "500", "400",
       {{[](F& f) { f.width = "99999999999"; }, true}, {nullptr, false}}, 1, 2, 1, 500, 400, "a.html"},
      {"unticked any values pass and no size is stored", 500, 400, true, "500", "400",
       {{[](F& f) { f.size_given = false; f.width = "0"; f.height = ""; }, true}}, 0, 1, 0, 0, 0, "a.html"},
      {"an empty URL closes and reports 2", 0, 0, false, "320", "240",
       {{[](F& f) { f.url = ""; }, true}}, 2, 1, 0, 0, 0, ""},
      {"Cancel changes nothing and reports 1", 500, 400, true, "500", "400",
       {{[](F& f) { f.url = "other.html"; f.width = "1"; }, false}}, 1, 1, 0, 500, 400, "a.html"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // It has to exist before the dialogs run to collect their message boxes, and a new one per row
    // starts the count at zero.
    ScopedRecordingUi ui;
    FormDialogs dialogs;
    ClickAreaInfoC area = UrlArea("a.html", 1, row.stored_width, row.stored_height);
    dialogs.url_steps = row.steps;
    EXPECT_EQ(EditClickAreaAction(dialogs, nullptr, 2, &area, 10, 10, true, "d0000001"), row.result);
    EXPECT_EQ(dialogs.url_loaded.size_given, row.loaded_given);
    EXPECT_EQ(dialogs.url_loaded.width, row.loaded_width);
    EXPECT_EQ(dialogs.url_loaded.height, row.loaded_height);
    EXPECT_EQ(dialogs.url_presses, row.presses);
    ASSERT_EQ(static_cast<int>(ui.boxes().size()), row.refusals);
    for (const auto& box : ui.boxes()) {
      EXPECT_EQ(box.caption, "Veltrin");
      EXPECT_EQ(box.text, size_text);
      EXPECT_EQ(box.style, platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
    }
    if (row.result == 1) {
      EXPECT_EQ(area, UrlArea("a.html", 1, row.stored_width, row.stored_height)) << "cancel leaves the area";
      continue;
    }
    EXPECT_EQ(area.GetWindowWidth(), row.width_after);
    EXPECT_EQ(area.GetWindowHeight(), row.height_after);
    std::string url;
    int underline = 0;
    area.GetUrl(url, underline);
    EXPECT_EQ(url, row.url_after);
  }
}

// One wrong character or a value above INT_MAX turns the whole field into 0: "12a" does not become
// 12, and 2147483648 gives 0 while 2147483647 is kept. The size check wants at least 1, so a bad
// field is refused like a typed 0. Leading zeros stay decimal: "0012" is 12.
TEST(ClickActionDialogs, NumberFieldsReadDigitsOnly) {
  const struct {
    const char* text;
    int value;
  } rows[] = {{"", 0}, {"0", 0}, {"320", 320}, {"0012", 12}, {"2147483647", INT_MAX}, {"2147483648", 0},
              {"12a", 0}, {"-5", 0}, {" 5", 0}, {"99999999999999999999999", 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(ReadUnsignedField(row.text), row.value);
  }
}

// play_in_page is the opposite of external, as no_underline is of underline. In the second row 1
// and 1 load as two clear boxes, and ticking both stores 0 and 0. In the last row the underline
// box is hidden, yet clearing it still stores 1.
TEST(ClickActionDialogs, TheObjectFlagsAreTheInverseOfTheirBoxes) {
  struct Row {
    int underline, external;
    bool hide;
    bool no_underline_after, play_in_page_after;
    int underline_after, external_after;
  };
  const Row rows[] = {
      {1, 1, true, false, false, 1, 1},
      {1, 1, false, true, true, 0, 0},
      {0, 0, false, true, true, 0, 0},
      {0, 0, true, false, false, 1, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.underline << row.external << row.hide);
    FormDialogs dialogs;
    ClickAreaInfoC area(1);
    area.SetShape(kClickAreaRectangle);
    area.SetObjectFile("http://example.com/a.mpg", row.underline, row.external);
    dialogs.object_change = [&](ClickObjectForm& form, ClickObjectEditC&) {
      form.no_underline = row.no_underline_after;
      form.play_in_page = row.play_in_page_after;
    };
    EXPECT_EQ(EditClickAreaAction(dialogs, nullptr, 3, &area, 20, 30, row.hide, "d0000001"), 0);
    EXPECT_EQ(dialogs.object_loaded.file, "http://example.com/a.mpg");
    EXPECT_EQ(dialogs.object_loaded.no_underline, row.underline == 0);
    EXPECT_EQ(dialogs.object_loaded.play_in_page, row.external == 0);
    EXPECT_EQ(dialogs.object_loaded.underline_shown, !row.hide);
    std::string file;
    int underline = -1, external = -1;
    area.GetObjectFile(file, underline, external);
    EXPECT_EQ(area.GetOption(), kClickActionShowObject);
    EXPECT_EQ(underline, row.underline_after);
    EXPECT_EQ(external, row.external_after);
  }

  // An emptied file reports 2, Cancel 1 and leaves the area.
  FormDialogs dialogs;
  ClickAreaInfoC area(1);
  area.SetObjectFile("a.wav", 1, 1);
  dialogs.object_change = [](ClickObjectForm& form, ClickObjectEditC&) { form.file.clear(); };
  EXPECT_EQ(EditClickAreaAction(dialogs, nullptr, 3, &area, 20, 30, true, "d0000001"), 2);
  dialogs.object_change = [](ClickObjectForm& form, ClickObjectEditC&) { form.file = "b.wav"; };
  dialogs.object_ok = false;
  // The run before emptied the file, so it is set again; finding "a.wav" below then shows that
  // Cancel dropped the typed "b.wav".
  area.SetObjectFile("a.wav", 1, 1);
  EXPECT_EQ(EditClickAreaAction(dialogs, nullptr, 3, &area, 20, 30, true, "d0000001"), 1);
  std::string file;
  int underline = 0, external = 0;
  area.GetObjectFile(file, underline, external);
  EXPECT_EQ(file, "a.wav");
}

// Two conditions must hold together: the box is ticked and the file is of a kind that has details.
// Sound files, a text file and an empty name have none even when ticked. A.AVI shows that case
// does not matter.
TEST(ClickActionDialogs, DetailsOpenOnlyForWhatPlaysInThePage) {
  const struct {
    const char* file;
    bool play_checked;
    bool details;
  } rows[] = {
      {"a.wav", true, false},    {"a.wav", false, false},  {"a.mid", true, false},
      {"a.mpg", false, false},   {"a.mpg", true, true},    {"A.AVI", true, true},
      {"a.gif", true, true},     {"a.png", true, true},    {"a.jpg", false, false},
      {"a.txt", true, false},    {"", true, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.file << " " << row.play_checked);
    EXPECT_EQ(ClickObjectEditC::PlaysInPage(row.file, row.play_checked), row.details);
  }
}

// The source is relative to the screen's folder: d0000003\sub\b.gif gives sub/b.gif, while
// common\c.gif climbs one level to ../common/c.gif. Folders match without regard to case, but the
// file part keeps its own spelling, as A.GIF does, and backslashes become slashes. The course must
// match as a whole folder name: c00000012 begins with c0000001 and is still outside.
TEST(ClickActionDialogs, TheSourceFollowsTheFoldersClass) {
  const std::string course = "C:\\Courses\\c0000001\\";
  const struct {
    const char* name;
    std::string file;
    bool computed;
    const char* source;
  } rows[] = {
      {"the screen's own folder", course + "d0000003\\a.gif", true, "a.gif"},
      {"below the screen's own folder", course + "d0000003\\sub\\b.gif", true, "sub/b.gif"},
      {"the screen's folder in another case", "c:\\COURSES\\C0000001\\D0000003\\A.GIF", true, "A.GIF"},
      {"another page folder", course + "d0000009\\e.gif", true, "../d0000009/e.gif"},
      {"the common folder", course + "common\\c.gif", true, "../common/c.gif"},
      {"the course folder itself", course + "top.gif", true, "../top.gif"},
      {"written with slashes", "C:/Courses/c0000001/common/s.gif", true, "../common/s.gif"},
      {"outside the course", "D:\\pictures\\x.gif", false, ""},
      {"a course with a longer name", "C:\\Courses\\c00000012\\x.gif", false, ""},
      {"empty", "", false, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A false result must also empty the string; this starting text would show if it were left
    // alone.
    std::string source = "stale";
    EXPECT_EQ(ClickObjectEditC::ComputeSource(row.file, course, "d0000003", source), row.computed);
    EXPECT_EQ(source, row.source);
  }
}

TEST(ClickActionDialogs, DetailsSeeTheSourceAndTheirElementReplacesTheAreas) {
  FormDialogs dialogs;
  ClickAreaInfoC area(1);
  area.SetObjectFile("C:\\Courses\\c0000001\\d0000003\\m.mpg", 1, 0);
  area.SetTagName("EMBED");
  area.AddAttribute("src", "old.mpg");
  area.AddAttribute("LOOP", "TRUE");
  // A second SRC shows that only the first match is rewritten: "src" keeps its spelling and takes
  // the new source, this one stays.
  area.AddAttribute("SRC", "second");
  ContentDialogsI::ObjectValues seen;
  // The order matters: PrepareDetails writes the new file's source, the values are copied while
  // they still hold the area's own element, and only then does TakeDetails put the OBJECT element
  // in its place.
  dialogs.object_change = [&](ClickObjectForm& form, ClickObjectEditC& edit) {
    EXPECT_TRUE(ClickObjectEditC::PlaysInPage(form.file, form.play_in_page));
    form.file = "C:\\Courses\\c0000001\\common\\n.mpg";
    edit.PrepareDetails(form.file);
    seen = edit.values();
    edit.TakeDetails("OBJECT", {{"DATA", "n.mpg"}});
  };
  EXPECT_EQ(EditClickAreaAction(dialogs, nullptr, 3, &area, 20, 30, true, "d0000003"), 0);
  // The first SRC of each element, whatever its case, takes the new source; no SRC is added.
  EXPECT_EQ(seen.attributes,
            (DataUnitList{{"src", "../common/n.mpg"}, {"LOOP", "TRUE"}, {"SRC", "second"}}));
  for (const DATA_UNIT& pair : seen.default_attributes) {
    if (pair.name == "SRC") {
      EXPECT_EQ(pair.value, "../common/n.mpg");
    }
  }
  EXPECT_EQ(area.GetTag().name, "OBJECT");
  EXPECT_EQ(area.GetTag().attributes, (DataUnitList{{"DATA", "n.mpg"}}));

  // A file outside the course leaves both elements' sources alone.
  ClickObjectEditC edit;
  ContentDialogsI::ObjectValues values;
  values.screen_id = "d0000003";
  values.attributes = {{"SRC", "keep"}};
  values.default_attributes = {{"SRC", "keep too"}};
  edit.SetData(values, false);
  edit.SetCourseFolder("C:\\Courses\\c0000001\\");
  // No source can be computed for this path, and writing an empty one would wipe out both stored
  // values.
  edit.PrepareDetails("D:\\elsewhere\\x.mpg");
  EXPECT_EQ(edit.values().attributes, (DataUnitList{{"SRC", "keep"}}));
  EXPECT_EQ(edit.values().default_attributes, (DataUnitList{{"SRC", "keep too"}}));
}

TEST(ClickActionDialogs, BrowsingStartsAtTheFileOrTheObjectFolderAndTakesTheCopyChoice) {
  // A file already chosen wins over the object folder; without one, browsing starts in that
  // folder, with a closing backslash added.
  EXPECT_EQ(ClickObjectEditC::BrowseStartPath("C:\\x\\a.gif", "C:\\objects"), "C:\\x\\a.gif");
  EXPECT_EQ(ClickObjectEditC::BrowseStartPath("", "C:\\objects"), "C:\\objects\\");
  ClickObjectEditC edit;
  ContentDialogsI::ObjectValues values;
  values.copy_flag = 1;
  edit.SetData(values, false);
  // File and copy choice are in values() at once, without Accept. The flag starts at 1, so 0 and
  // then -1 show that the given number is stored as it is.
  edit.TakeChosenFile("C:\\x\\b.gif", 0);
  EXPECT_EQ(edit.values().file, "C:\\x\\b.gif");
  EXPECT_EQ(edit.values().copy_flag, 0);
  edit.TakeChosenFile("C:\\x\\c.gif", -1);
  EXPECT_EQ(edit.values().copy_flag, -1);
}
