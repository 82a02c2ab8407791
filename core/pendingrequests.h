// The change requests that wait for a flowchart which is not open yet: a screen's property editing
// queues a request for its screen group, and the flowchart document takes it up when it is
// activated. The main window keeps the list; documents reach it through this interface, which the
// program's start-up installs, so that the document code never depends on the main window.
#pragma once

#include <memory>
#include <string>
#include <vector>

// A request for a flowchart that is not open: kind 1 asks it to edit the branch conditions of
// the item `objectId` (empty for a branch) with the flow item number `flowItem`.
struct PENDING_DOC_REQUEST {
  int taken = 0;
  std::string key;
  int kind = 0;
  std::string objectId;
  int flowItem = 0;
};

class PendingRequestsI {
 public:
  virtual ~PendingRequestsI() = default;
  // The requests of the document `key` (case aside) not taken before, marked taken; the list keeps
  // owning them until they are dropped.
  virtual std::vector<PENDING_DOC_REQUEST*> TakePendingRequests(const std::string& key) = 0;
  // Deletes every request of `key`.
  virtual void DropPendingRequests(const std::string& key) = 0;
  // Queues a request (the list owns it); false when the list keeps none, and the request is gone.
  virtual bool AddPendingRequest(std::unique_ptr<PENDING_DOC_REQUEST> request) { return false; }
};

// Installs the list (not owned; null removes it) and returns the one before.
PendingRequestsI* SetPendingRequests(PendingRequestsI* requests);
// The installed list; null when none is.
PendingRequestsI* GetPendingRequests();
