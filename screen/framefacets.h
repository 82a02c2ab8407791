// What the frame base, the page writer and the frame list ask of particular frame kinds. A kind
// that answers such questions derives from the facet as well as from DScnFrameC; the base finds
// the facet by its type, so the base never depends on the kinds.
#pragma once

#include <string>

#include "core/strutil.h"

struct APPLET_INFO;
class DIllustCoreC;
class WebAreaLiveViewI;

// A text frame: the evaluation variables it shows.
class TextFrameFacet {
 public:
  virtual ~TextFrameFacet() = default;
  // Fills `names` (emptied first) with the variable names (such as P01) in the frame's order.
  virtual void ListVariableNames(StringList& names) const = 0;
};

// An answer-column frame.
class AnswerFrameFacet {
 public:
  virtual ~AnswerFrameFacet() = default;
  // The number of answer records the frame stands for (one per blank of a mask answer).
  virtual int GetInputCount() const = 0;
  // The answer kind 0..10.
  virtual int GetAnswerType() const = 0;
  // The name the page addresses the frame's input or program by ("m_%d_%d").
  virtual std::string GetInputName() const = 0;
  // The program of an answer of kind 10; null for other kinds.
  virtual APPLET_INFO* GetAppletInfo() = 0;
};

// A Java applet frame.
class AppletFrameFacet {
 public:
  virtual ~AppletFrameFacet() = default;
  virtual APPLET_INFO* GetAppletInfo() = 0;
  // The pre-initialise flag (the applet runs before the page is shown).
  virtual int GetPreInitialise() const = 0;
};

// A web-area frame: its live view in the screen view; null while it has none.
class WebAreaFrameFacet {
 public:
  virtual ~WebAreaFrameFacet() = default;
  virtual WebAreaLiveViewI* GetLiveView() const = 0;
};

// A drawing frame: its drawing, whose shapes the layout counts after its own editing objects.
class DrawingFrameFacet {
 public:
  virtual ~DrawingFrameFacet() = default;
  virtual const DIllustCoreC* GetDrawing() const = 0;
};
