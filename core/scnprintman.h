// The screen print manager's two flags, which drawing code everywhere reads: while `printing` is
// set, views, layouts and frame objects leave out their editing decorations and screen windows
// open hidden; frame backgrounds are drawn while printing only when `printBackground` is set.
// They are not the application's own printing flag, which the view base raises while any view
// prints or previews. The print run itself sets and clears them.
#pragma once

class VScnPrintManC {
 public:
  bool printing = false;
  bool printBackground = false;
};

// The one print manager of the program.
VScnPrintManC& GetScnPrintMan();
