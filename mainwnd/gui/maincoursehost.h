// The main window's side of the course commands (course/maincoursecommands.h): the documents of
// the window's document manager, the course tree panel, the caption, and the dialogs of a new
// course, of the course chooser and of the course information, each of which a test may replace.
#pragma once

#include <functional>
#include <string>

#include "course/maincoursecommands.h"

class wxDocMDIParentFrame;

class MainFrameCourseHostC : public MainCourseHostI {
 public:
  // What the window adds: its menu refresh, and the tree panel's sorted objects (unset: the
  // window has no tree panel).
  struct WindowParts {
    std::function<void()> updateMenus;
    std::function<void(StringList& keys, StringList& labels)> listSortedObjects;
  };
  using NewCourseDialog = std::function<bool(NEW_COURSE_INFO& info)>;
  using CourseInfoDialog = std::function<bool(const std::string& caption, const std::string& cap)>;

  // `frame` is not owned and outlives this object.
  MainFrameCourseHostC(wxDocMDIParentFrame& frame, WindowParts parts);

  // Replace the dialogs (tests); an empty function restores the program's own.
  void SetNewCourseDialog(NewCourseDialog dialog) { newCourse_ = std::move(dialog); }
  void SetCourseInfoDialog(CourseInfoDialog dialog) { courseInfo_ = std::move(dialog); }

  bool OpenDocumentFile(const std::string& path) override;
  void SaveAllDocuments() override;
  void CloseAllDocuments() override;
  void SendViewCommand(ViewTargetI* view, int command) override;
  bool HasTreePanel() override { return static_cast<bool>(parts_.listSortedObjects); }
  void ListSortedObjects(StringList& keys, StringList& labels) override;
  void ShowApplicationCaption() override;
  void UpdateMenus() override;
  void SetBusy(bool busy) override;
  void SendCommand(int command) override;
  bool RunNewCourseDialog(NEW_COURSE_INFO& info) override;
  bool RunCourseChooser(const std::string& start_folder, std::string& chosen) override;
  bool RunCourseInfo(const std::string& caption, const std::string& cap) override;
  platform::ui::OwnerWindow Owner() override;

 private:
  wxDocMDIParentFrame& frame_;
  WindowParts parts_;
  NewCourseDialog newCourse_;
  CourseInfoDialog courseInfo_;
};
