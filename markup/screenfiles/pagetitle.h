// The title of a page read from the head of its bytes, without building the page's tree: what the
// flowchart shows for every screen of a group, where parsing each page whole only for its title
// would cost most of the first layout. Only the plain shape every page the program writes has is
// read this way; anything else is left to the full parse, so a title read here is always the one
// the page object would give (DHtmlObjC::GetTitle after Load).
#pragma once

#include <string>
#include <string_view>

// The TITLE text of a page's bytes as stored (what ReadPageFile gives) when the page starts in the
// plain shape: <HTML>, <HEAD>, any number of <META ...> tags (quoted values without "<" or ">"),
// then <TITLE>text</TITLE>, white space between them, tag names in any case; the text holds no
// markup, no control character and no space at its ends or twice in a row, and has the entities
// of a page's text decoded as the reader does. The page as a whole must read without fault (no
// comment left open, no NUL byte, no broken double-byte character) and nest plainly: one HTML, HEAD
// and TITLE, each closed once, no </META>, nothing after </HTML> but white space. False (title empty) for every
// other page: the caller then parses it whole.
bool ReadPlainPageTitle(std::string_view page, std::string& title);

// ReadPlainPageTitle of the page file at `path` as ReadPageFile reads it; false also when the file
// cannot be read (the caller's full load then reports it).
bool ReadPlainPageTitleOfFile(const std::string& path, std::string& title);
