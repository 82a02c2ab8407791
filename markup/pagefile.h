// Reading a page or XML file from the disk for the markup engine: its bytes exactly as stored (CR
// LF pairs kept), with the image-toolbar META tag put into a screen page that lacks it. The file is
// looked up once; the status says why a read failed and shows nothing, so that MLManagerC::Load
// decides what the user is told.
#pragma once

#include <string>

// Why reading a page file failed.
enum class PageFileStatus {
  kOk,
  kCannotOpen,  // missing, a folder, or refused by the system
  kEmptyFile,   // opened, but it holds no bytes
  kCannotRead,  // opened, but its length or its bytes could not be read
};

// Reads the file at `path` into `bytes` (emptied on failure). A screen page ("...\text.html", any
// case) whose text up to its first NUL byte has "<TITLE>" but not the tag
// <META HTTP-EQUIV="imagetoolbar" CONTENT="no"> gets that tag in front of its first "<TITLE>",
// everything behind it moved along; every other file comes back byte for byte.
PageFileStatus ReadPageFile(const std::string& path, std::string& bytes);
