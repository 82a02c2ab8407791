// The rules of saving a screen as a screen template, apart from the dialog that runs them: which
// file types the save dialog offers for the screen's answer type, the kind text the template's
// answer inputs are marked with, and where a file the page links to is copied from and to.
#pragma once

#include <string>

struct TemplateFileChoice {
  std::string filter;
  std::string extension;
  std::string file_name;
};

// The save dialog's filter, default extension and file name for an answer screen of answer type
// `type`, or for a screen without answers (`answer_screen` false). False for an answer type that
// cannot become a template (6, 8, 9, above 10).
bool GetTemplateFileChoice(int type, bool answer_screen, TemplateFileChoice& out);

// "intact=", "SELECT=" (mode 1) or "TorF=", the type's word, and "-t" unless the mode is 3; ""
// for types 5 and 10.
std::string TemplateKindText(int type, int mode);

// Where a file the page names (`name`, as written) is copied from (the screen's folder) and to
// (the template's folder; a "../" name directly into it). False, with nothing to copy, for a URL
// or a name that leads out of the course when read or out of the template's folder when written.
bool TemplateLinkedFilePaths(const std::string& screen_folder, const std::string& course_folder,
                             const std::string& template_folder, const std::string& name, std::string& source,
                             std::string& target);
