/*
 * Puts this program's applet and web-area dialog makers into the layouts' hooks, keeps what the
 * hooks held before, and gives it back on removal. The installed flag pairs the two calls, so
 * repeating either does nothing.
 */
#include "screenedit/gui/areadialogs.h"

#include "screen/appletframe.h"
#include "screen/pagebackground.h"
#include "screen/webarealayout.h"
#include "screenedit/bgpainter.h"
#include "screenedit/gui/appletdlg.h"
#include "screenedit/gui/backgrounddlg.h"
#include "screenedit/gui/webareadlg.h"

namespace {

bool installed = false;
AppletDialogMaker previousApplet;
WebAreaDialogMaker previousWebArea;

}  // namespace

bool PaintBackgroundWithDisplaySize(platform::gfx::Dc& dc, const VRect& rect, const BACKGROUND_INFO& background,
                                    const std::string& screen_folder) {
  return DlgPropBgC::DrawSample(dc, rect, background.kind, background.color, background.image, background.repeat,
                                screen_folder) != BackgroundPainted::kNothing;
}

void InstallAreaDialogs() {
  // A second installation would save our own makers as the previous ones, and removal would then
  // put them back.
  if (installed) return;
  previousApplet = SetAppletDialogMaker(&MakeAppletWindowDialog);
  previousWebArea = SetWebAreaDialogMaker(&MakeWebAreaWindowDialog);
  installed = true;
}

void RemoveAreaDialogs() {
  if (!installed) return;
  // Each hook goes back to what it held before, unless someone installed another meanwhile.
  AppletDialogMaker applet = SetAppletDialogMaker(std::move(previousApplet));
  // The setter returned what the hook held. If that isn't our function (target gives null for
  // another callable type), it belongs to someone else and goes back in.
  if (!applet || applet.target<std::unique_ptr<DlgPropJAppletC> (*)()>() == nullptr ||
      *applet.target<std::unique_ptr<DlgPropJAppletC> (*)()>() != &MakeAppletWindowDialog)
    SetAppletDialogMaker(std::move(applet));
  WebAreaDialogMaker web = SetWebAreaDialogMaker(std::move(previousWebArea));
  using WebMaker = std::unique_ptr<DlgPropInlineFrmC> (*)(int, const std::string&);
  if (!web || web.target<WebMaker>() == nullptr || *web.target<WebMaker>() != &MakeWebAreaWindowDialog)
    SetWebAreaDialogMaker(std::move(web));
  // A moved-from maker has no specified content, so both are emptied.
  previousApplet = nullptr;
  previousWebArea = nullptr;
  installed = false;
}
