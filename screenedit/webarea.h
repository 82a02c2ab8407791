// The web-area dialog's rules, without a window: which file a typed page name stands for, the
// check at OK (with its messages through platform/ui), where the file chooser starts, and opening
// the page or address on the desktop. A name that is not a URL is taken from the screen's folder,
// whatever folder the program runs in; the dialog hands the name back as it was typed.
#pragma once

#include <string>

// The file a page name stands for: a URL gives "" (it is not a file); an absolute path is taken as
// it is; any other name ("page.html", "../common/page.html", "..\common\page.html") is joined to the
// screen's folder `screen_folder` and reduced by the path normaliser. "" without a screen folder
// for a relative name.
std::string ResolveWebAreaPage(const std::string& text, const std::string& screen_folder);

// OK's check of the file edit's text: an empty text shows "ﾌｧｲﾙ名が指定されていません。", a
// file that does not exist "MID_ExistCheck_notFound" with the text; a URL is not checked. True
// when the dialog may close.
bool CheckWebAreaPage(const std::string& text, const std::string& screen_folder);

// Where the file chooser starts: the edit's text, or the default object folder with "\" when the
// text is empty or a URL.
std::string WebAreaBrowseStart(const std::string& text, const std::string& default_object_folder);

// "表示...": a URL goes to the desktop's browser, a file (taken from the screen's folder as above)
// to the desktop's opener, each as one argument and a file only when the desktop would show it
// rather than run it. False when nothing was handed over.
bool OpenWebAreaPage(const std::string& text, const std::string& screen_folder);
