// The page a new screen starts with, and the start and end pages of a screen group. The skeleton
// holds what the learning player needs before the author adds a single frame: the page head with
// its cache-control META tags and the player's scripts, a BODY that starts the player, and the
// answer button.
#pragma once

#include <string>

#include "core/strutil.h"

class DHtmlObjC;
struct TAG_NODE;

// Puts the answer button at the top of the page's BODY: a DIV marked TOLVEXCAI="B" at the page's
// top left holding the image button that sends the learner's answer. Nothing when BODY already
// has such a DIV. False only for a null page or a page without BODY.
bool AddAnswerButton(DHtmlObjC* page);

// Replaces the content of a SCRIPT element of the page's tree by one comment that holds an empty
// first line, the lines given and a last line "//", so the script text is hidden from browsers
// without scripting. False for a null page or node.
bool FillScriptBlock(DHtmlObjC* page, TAG_NODE* script, const StringList& lines);

// The reference to the player's script library that every played page needs in its HEAD: without
// it the page's answer button, its variables and its messages do nothing.
inline constexpr const char kPlayerScriptSource[] = "../yelvo.js";

// True when a SCRIPT element of the page's HEAD takes its source from the player's script library
// (the attribute's name and value compared without case).
bool HasPlayerScript(const DHtmlObjC& page);
// Gives a page without that reference the element the skeleton has: SCRIPT LANGUAGE="JavaScript1.2"
// src="../yelvo.js", after TITLE (at the start of HEAD without one, in a new HEAD at the start of
// HTML without a HEAD). True when it added the element; false when the page had one already or has
// no document element.
bool AddPlayerScript(DHtmlObjC* page);
// The same for the bytes of a page written as text (the question-set generator's pages, which copy
// their templates byte by byte): a SCRIPT tag anywhere before BODY whose src is the library counts;
// else the tag goes after the end of TITLE, else after the HEAD tag, else before BODY, else after
// the HTML tag, else at the start, followed by the page's own line end. True when it added the tag.
bool AddPlayerScriptText(std::string& page);

// Writes the page "text.html" of a new screen for the page id in the current course (the page
// object's save creates the screen folder). The result of the save; false when the tree could not
// be started.
bool WritePageSkeleton(const std::string& id);

// The start page (`title`) or end page of a screen group. When its file is missing and `create`
// is set, its folder and a skeleton page are written. True, with the page's full path in
// `path_out` (when given), only when the page exists afterwards; false, with `path_out` empty, for
// an id that is not a screen group's, a missing page without `create`, and a folder or page that
// could not be written.
bool PrepareSpecialPage(std::string* path_out, const std::string& flow_id, bool title, bool create);
