// Replacing the content code in a screen's learning-control chunk file (frame.scn), through
// ".new" and ".old" copies (conv_files.h).
#pragma once

#include <string>
#include <string_view>

#include "convert/conv_files.h"

// Build it on a screen folder, call RewriteCode, destroy it (or Commit first): the rewritten file
// replaces frame.scn only when RewriteCode succeeded.
class CConvScn {
 public:
  explicit CConvScn(const std::string& screen_folder);
  virtual ~CConvScn();
  CConvScn(const CConvScn&) = delete;
  CConvScn& operator=(const CConvScn&) = delete;

  // Copies the QCAI and FRME chunks with the code (16 bytes) in place of the QCAI chunk's bytes 1
  // to 16. 0, or -1 when the file can't be read, is not a learning-control file, ends early, the
  // code is shorter than 16 bytes or the result can't be written.
  int RewriteCode(std::string_view code);
  // Puts the rewritten file in place after a successful RewriteCode. True when it now holds it.
  bool Commit();

  // RewriteCode on bytes in memory: 0 with `out` set, or -1.
  static int RewriteCodeBytes(std::string_view scn, std::string_view code, std::string& out);

 private:
  RewriteFile file_;
};
