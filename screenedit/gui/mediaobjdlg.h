// The media object dialog: edits one sound, movie or picture object of a screen (the file, playing
// continuously or once, starting when the page is shown) and, for movies and pictures, the page
// element that carries it (through the tag details dialog). It decides where a file from outside
// the course is copied and can move a screen-folder file into "common" at once. Its rules are
// plain code (screenedit/mediaobj.h).
//
// Also here: the makers through which the picture and movie layouts (screen/medialayout.h) and the
// background sound (ContentDialogsI::EditMediaPlay) reach it.
#pragma once

#include <memory>
#include <string>

#include <wx/dialog.h>

#include "screen/medialayout.h"
#include "screenedit/mediaobj.h"

class DlgMediaObjC : public wxDialog {
 public:
  enum {
    ID_LABEL = 1860,
    ID_FILE = 1861,
    ID_MOVE_TO_COMMON = 2113,
    ID_BROWSE = 1521,
    ID_DETAILS = 1512,
    ID_SHOW = 1513,
    ID_CONTINUOUS = 1862,
    ID_ONCE = 1863,
    ID_AUTOSTART = 1864,
  };

  // With `show_coordinates` the tag details dialog shows the element's left and top.
  DlgMediaObjC(wxWindow* parent, bool show_coordinates);
  ~DlgMediaObjC() override;

  void SetData(const MEDIA_PLAY_INFO& media, const std::string& custom_name, const DataUnitList& custom,
               const std::string& generated_name, const DataUnitList& generated, int left, int top) {
    edit_.SetData(media, custom_name, custom, generated_name, generated, left, top);
  }
  void SetData(const MEDIA_PLAY_INFO& media) { edit_.SetData(media, "", {}, "", {}, 0, 0); }
  // The screen's folder name and the course folder (with its trailing "\"; the current course's
  // when not given).
  void SetScreenId(const std::string& screen_id) { edit_.SetScreenId(screen_id); }
  void SetCourseFolder(const std::string& course_folder) { edit_.SetCourseFolder(course_folder); }
  // After OK.
  void GetData(MEDIA_PLAY_INFO& media, std::string& custom_name, DataUnitList& custom, int& left, int& top) const {
    edit_.GetData(media, custom_name, custom, left, top);
  }
  void GetData(MEDIA_PLAY_INFO& media) const { media = edit_.media(); }
  int GetCopyTarget() const { return edit_.copy_target(); }

  // Loads the controls (run when the dialog opens; tests call it on a dialog shown without a loop).
  void Open();
  // The buttons, as their clicks run them.
  void Browse();
  void Details();
  void Show();
  void MoveToCommon();
  // OK: false (the dialog stays) when the file field names no existing file.
  bool Accept();
  // The enabled and shown states from the file field.
  void UpdateControls();
  const MediaObjectEditC& edit() const { return edit_; }

 private:
  MediaObjectEditC edit_;
  bool showCoordinates_;
  bool opened_ = false;
};

// The makers of the media dialog for the picture and movie layouts, and of the clickable-map
// dialog (gui/clickmapdlg.h) for the picture's click areas.
class MediaLayoutDialogsC : public MediaLayoutDialogsI {
 public:
  std::unique_ptr<DlgPropMultObjC> MakeMediaProperties(int mode) override;
  std::unique_ptr<DlgEditClickableMapImgC> MakeClickableMapEditor() override;
};

// The background sound's media dialog (kind 1, no element), as ContentDialogsI::EditMediaPlay runs
// it; true after OK with the edited record.
bool RunBackgroundSoundDialog(wxWindow* parent, MEDIA_PLAY_INFO& sound);

// The tag details dialog over a click area's element (no coordinates): true after OK with the
// custom element.
bool RunTagDetailsDialog(wxWindow* parent, std::string& custom_name, DataUnitList& custom,
                         const std::string& generated_name, const DataUnitList& generated);
