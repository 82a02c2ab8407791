// The main window's hub of private messages, without the window: the list of open views, the
// broadcast to views, the lookup of a view by its document key and the requests queued for a
// flowchart that is not open yet. The main window passes every message here first and handles
// the ones that need its bars and panels itself.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/winmsg.h"
#include "platform/types.h"

// One message for every view, as `UM_BROADCAST_TO_VIEWS` carries it with lparam 0.
struct BROADCAST_RECORD {
  unsigned message = 0;
  std::uintptr_t wparam = 0;
  std::intptr_t lparam = 0;
};

// A request for a flowchart that is not open: kind 1 asks it to edit the branch conditions of
// the item `objectId` (empty for a branch) with the flow item number `flowItem`.
struct PENDING_DOC_REQUEST {
  int taken = 0;
  std::string key;
  int kind = 0;
  std::string objectId;
  int flowItem = 0;
};

class MainMessageHubC {
 public:
  // Handles the messages of the view list; false (and *result untouched) for any other message.
  bool Handle(unsigned message, std::uintptr_t wparam, std::intptr_t lparam, std::intptr_t* result);

  // Adds a view once (null: nothing); removes it when it is listed.
  void RegisterView(ViewTargetI* view, bool add);
  const std::vector<ViewTargetI*>& Views() const { return views_; }
  // Sends the message to every view listed when the broadcast starts, in registration order.
  void Broadcast(unsigned message, std::uintptr_t wparam, std::intptr_t lparam);
  // The first view whose document key equals `key` without regard to case; null when none.
  ViewTargetI* FindView(const std::string& key) const;
  // True when some open view's document has that key (case aside).
  bool IsDocumentOpen(const std::string& key) const;

  // The queue of requests for flowcharts that are not open. Add takes the request; Take hands
  // out (and marks taken) the untaken requests of a key, which stay queued until Drop.
  void AddPendingRequest(std::unique_ptr<PENDING_DOC_REQUEST> request);
  std::vector<PENDING_DOC_REQUEST*> TakePendingRequests(const std::string& key);
  void DropPendingRequests(const std::string& key);
  std::size_t PendingCount() const { return pending_.size(); }

 private:
  // Visits the views listed now, skipping any that left the list during an earlier visit.
  void ForEachListedView(const std::function<void(ViewTargetI*)>& visit);

  std::vector<ViewTargetI*> views_;
  std::vector<std::unique_ptr<PENDING_DOC_REQUEST>> pending_;
};

// The text of the status bar's position pane: empty when x or y is the largest int, else the
// position with the grid spacing when the grid is on, or padded to the same width without it.
std::string StatusPositionText(int x, int y, bool gridOn, int gridX, int gridY);

// The main window's caption: "<course title> : <course folder name> - <application name>", each
// part left out with its separator when it is empty. `capPath` is the course.cap path.
std::string MainWindowCaption(const std::string& courseTitle, const std::string& capPath,
                              const std::string& appName);

// The menu text of a recent course: [COMMON] "COURSE" of the folder's "course.cap" (at most 1023
// bytes) when that file exists, else the folder's last name.
std::string RecentCourseLabel(const std::string& folder);

class EditProfileC;
class ScnPropManC;

// A colour chosen in the drawing tool bar becomes the default of new drawings: `which` 0 the pen
// (width and style kept), 1 the brush (an empty brush style becomes filled), in the editor
// profile and in the screen property defaults (as its palette index). False for any other
// `which`: nothing changes.
bool ChooseDrawingColor(int which, COLORREF color, EditProfileC& profile, ScnPropManC& props);
