// The search of find and replace over the course tree, without a window: one search step walks the
// tree's items in tree order from the selected one to the end, asks whether to go on from the top,
// and walks from the top back to where it began. At each item it matches, as the request asks, the
// item's name, the texts of a screen's frames and the names, messages and answer items of a
// screen's learning control. A screen that is open in a view is searched (and edited) by that view;
// a hit in a closed screen opens it and hands the search to its view.
//
// The step runs on the GUI thread. Between items it lets the waiting events through the host's
// event loop, so that a progress window's Cancel can set the request's cancel flag; the walk holds
// node ids only and looks each up again after the loop has run, so a tree rebuilt meanwhile ends
// the step (without a hit) instead of leaving it on items that are gone.
#pragma once

#include <cstdint>
#include <string>

#include "core/winmsg.h"
#include "course/coursetree.h"
#include "course/coursetreecommands.h"

class FFileManagerC;

class CourseFindC {
 public:
  // None is owned; each outlives this object. `cache` null: the program's file cache. The host
  // carries the messages to the main window (UM_FIND_VIEW, UM_GET_ACTIVE_VIEW, UM_OPEN_SCREEN,
  // UM_TREE_RENAME_ITEM), its event loop and the owner of the wrap-around question.
  CourseFindC(CourseTreeModelC& model, CourseTreeHostI& host, FFileManagerC* cache = nullptr);

  // One search by the request's settings from the selected item (the top without one). True on a
  // hit, for replace all when anything was replaced, and when the author declines to search on
  // from the top; false without a hit, when the request was cancelled or when the tree changed
  // under the search.
  bool SearchStep(FIND_REQUEST& request);

  // The node after `node` in tree order (first child, else next sibling, else the next sibling
  // of the nearest ancestor that has one); the course for 0; 0 after the last.
  std::uint32_t NextNode(std::uint32_t node) const;

  // How long the search waits at most, between tries, for the view of a screen it opened.
  static constexpr int kViewWaitMilliseconds = 1024;
  static constexpr int kViewTries = 4;

 private:
  // Searches from `start` up to, not including, `stop` (0: to the end).
  bool SearchRange(FIND_REQUEST& request, std::uint32_t start, std::uint32_t stop, bool skipFirstName);
  bool SearchName(FIND_REQUEST& request, std::uint32_t node, bool replace);
  bool SearchScreenData(FIND_REQUEST& request, std::uint32_t node);
  bool SearchLearningControl(FIND_REQUEST& request, std::uint32_t node);
  // When one of the texts (from the closed screen's files) matches: the screen opens and its view
  // is asked with `message`; true when the view shows a hit.
  bool OpenOnMatch(FIND_REQUEST& request, std::uint32_t node, const std::string& key, const StringList& texts,
                   unsigned message);
  // Opens the object of the node and selects it.
  void OpenAndSelect(std::uint32_t node);
  // The view of a document key: asked once, or up to kViewTries times with the event loop running
  // between the tries when `justOpened`. Null when none answers.
  ViewTargetI* ViewOf(const std::string& key, bool justOpened);
  // Lets the waiting events through; false (and the step ends) when the request was cancelled
  // meanwhile or the node is no longer in the tree.
  bool PassEvents(const FIND_REQUEST& request, std::uint32_t node);
  bool Matches(const FIND_REQUEST& request, const std::string& text) const;
  bool AskWrapAround();
  FFileManagerC& Cache() const;

  CourseTreeModelC& model_;
  CourseTreeHostI& host_;
  FFileManagerC* cache_;
  // Set when the step must end at once: cancelled, or the tree changed under it.
  bool stopped_ = false;
};
