/*
 * Puts the three media dialog objects into their global hooks for as long as the installation
 * object lives. The constructor saves what each hook held, and the destructor restores it where
 * our object is still set.
 */
#include "screenedit/gui/mediainstall.h"

#include "core/gui/choosers.h"
#include "screen/medialayout.h"
#include "core/scndialogs.h"
#include "screenedit/gui/mediafilechooser.h"
#include "screenedit/gui/mediaobjdlg.h"

// The hooks hold plain pointers to the first three members, so these must not go away before the
// destructor has cleared the hooks.
struct MediaDialogsInstallation::Parts {
  MediaLayoutDialogsC layouts;
  MediaFileChooserC chooser;
  MediaScreenDialogsC screens;
  MediaLayoutDialogsI* previousLayouts = nullptr;
  MediaFileChooserI* previousChooser = nullptr;
  ScreenDialogsI* previousScreens = nullptr;
};

MediaDialogsInstallation::MediaDialogsInstallation() : parts_(std::make_unique<Parts>()) {
  parts_->previousLayouts = SetMediaLayoutDialogs(&parts_->layouts);
  parts_->previousChooser = SetMediaFileChooser(&parts_->chooser);
  parts_->previousScreens = SetScreenDialogs(&parts_->screens);
}

MediaDialogsInstallation::~MediaDialogsInstallation() {
  if (GetMediaLayoutDialogs() == &parts_->layouts) SetMediaLayoutDialogs(parts_->previousLayouts);
  // The setter returns what was set, so the swap itself shows the current chooser. If that was not
  // ours, the next line puts it back.
  MediaFileChooserI* chooser = SetMediaFileChooser(parts_->previousChooser);
  if (chooser != &parts_->chooser) SetMediaFileChooser(chooser);
  if (GetScreenDialogs() == &parts_->screens) SetScreenDialogs(parts_->previousScreens);
}
