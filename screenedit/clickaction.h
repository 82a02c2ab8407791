// The rules of the three click-area action dialogs: "回答文字指定" (the answer text a click sends),
// "Webﾍﾟｰｼﾞ指定" (the page a click opens, with its window size) and "ｵﾌﾞｼﾞｪｸﾄ指定" (the file a click
// plays or shows, with the page element that carries it). The wx dialogs (gui/clickactiondlg.h)
// load their controls from a form given here and hand the controls back on OK, so every check
// box inversion, the size check and the element's source are tested without a window.
//
// The dialogs only load and return values: turning a click area into these values and back is
// EditClickAreaAction's (markup/screenfiles/contentops.h).
#pragma once

#include <string>

#include "markup/screenfiles/contentops.h"
#include "platform/ui/message_ui.h"

// A number-only edit's text as an unsigned number: digits only, an empty text 0; anything else,
// and a number above the int range, reads as 0 (the size check then refuses it).
int ReadUnsignedField(const std::string& text);

// What the web-page dialog's controls show.
struct ClickUrlForm {
  std::string url;                // the URL edit
  bool no_underline = false;      // "ﾘﾝｸの下線(強調表示)をしない": checked when the link is not underlined
  bool underline_shown = true;    // that box is hidden where the caller asks (clickable maps)
  bool size_given = false;        // "ｻｲｽﾞ指定"
  std::string width;              // number-only edits, enabled only while the size is given
  std::string height;
};

class ClickUrlEditC {
 public:
  // Copies the values; `hide_underline` hides the underline box.
  void SetData(const ContentDialogsI::UrlValues& values, bool hide_underline);
  // The controls at the start.
  ClickUrlForm Load() const;
  // OK with the controls as the author left them. With the size given, a width or height that is
  // not above 0 shows "[ｻｲｽﾞ指定] には 1以上 の値を入力して下さい。" over `owner` and gives false:
  // the dialog stays open. Otherwise the values are taken (the size fields whether or not the
  // size is given); the URL is not checked.
  bool Accept(const ClickUrlForm& form, platform::ui::OwnerWindow owner);
  const ContentDialogsI::UrlValues& values() const { return values_; }

 private:
  ContentDialogsI::UrlValues values_;
  bool hideUnderline_ = false;
};

// What the object dialog's controls show.
struct ClickObjectForm {
  std::string file;               // the file edit
  bool no_underline = false;      // checked when the link is not underlined
  bool underline_shown = true;
  bool play_in_page = false;      // "外部ｱﾌﾟﾘを起動しないで再生する": checked when no outside program plays it
};

class ClickObjectEditC {
 public:
  // Copies the values (file, flags, the area's element and the generated one, the screen folder
  // name and the copy flag); `hide_underline` hides the underline box.
  void SetData(const ContentDialogsI::ObjectValues& values, bool hide_underline);
  // The course folder, with its trailing "\", that the element's source is counted from.
  void SetCourseFolder(const std::string& course_folder) { course_ = course_folder; }
  ClickObjectForm Load() const;

  // The object plays in the page, and "詳細..." is enabled, while the play box is checked and the
  // file edit names a movie (or plug-in) or an image; never for a sound.
  static bool PlaysInPage(const std::string& file_text, bool play_in_page_checked);

  // Where the file chooser starts: the edit's text, or the default object folder and "\" when the
  // edit is empty.
  static std::string BrowseStartPath(const std::string& file_text, const std::string& default_folder);
  // A file the chooser gave: it becomes the file, and the chooser's copy box answer the copy flag.
  void TakeChosenFile(const std::string& path, int check);

  // The element's source for the file as the page of `screen_id` names it: a file in the screen's
  // own folder by its path from that folder, any other file of the course by "../" and its path
  // from the course folder, with "/" separators. False (no source) for a file outside the course
  // and for an empty text.
  static bool ComputeSource(const std::string& file_text, const std::string& course_folder,
                            const std::string& screen_id, std::string& source);
  // Before the tag details dialog runs: the source of the file edit's text becomes the value of the
  // first "SRC" attribute (any case) of the generated element and of the area's own one.
  void PrepareDetails(const std::string& file_text);
  // After the tag details dialog's OK: its element replaces the area's own one.
  void TakeDetails(const std::string& tag_name, const DataUnitList& attributes);

  // OK: the file, the underline flag and the outside-program flag from the controls; no check.
  void Accept(const ClickObjectForm& form);
  const ContentDialogsI::ObjectValues& values() const { return values_; }

 private:
  ContentDialogsI::ObjectValues values_;
  bool hideUnderline_ = false;
  std::string course_;
};

// The text of the size check, and the caption of its box.
const std::string& ClickUrlSizeMessage();
const std::string& ClickActionCaption();
