// The program's installation of the media dialogs: the media object dialog for the picture and
// movie layouts, the media file chooser for SelectFileDialog's media flag and for the screen
// layouts. Start-up installs them, exit removes them by destroying the object.
#pragma once

#include <memory>

class MediaDialogsInstallation {
 public:
  MediaDialogsInstallation();
  // Removes what is still installed from here (a hook that meanwhile holds another object keeps it).
  ~MediaDialogsInstallation();
  MediaDialogsInstallation(const MediaDialogsInstallation&) = delete;
  MediaDialogsInstallation& operator=(const MediaDialogsInstallation&) = delete;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};
