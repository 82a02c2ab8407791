// The program's clipboard as the content code uses it: blocks of bytes under registered format
// names. The GUI installs the platform's clipboard at start-up; until then, and in tests, a
// clipboard in memory serves.
#pragma once

#include <map>
#include <string>

#include "core/bytearray.h"

class ClipboardI {
 public:
  virtual ~ClipboardI() = default;
  // Gives up everything the clipboard held and offers the bytes under the format name. False
  // when the clipboard cannot be had.
  virtual bool SetData(const std::string& format, const ByteArrayC& bytes) = 0;
  // The bytes offered under the format name; false when the clipboard does not offer it.
  virtual bool GetData(const std::string& format, ByteArrayC& bytes) = 0;
};

// A clipboard held in memory.
class MemoryClipboardC : public ClipboardI {
 public:
  bool SetData(const std::string& format, const ByteArrayC& bytes) override;
  bool GetData(const std::string& format, ByteArrayC& bytes) override;

 private:
  std::map<std::string, ByteArrayC> data_;
};

// The clipboard the content code uses; never null.
ClipboardI& GetProgramClipboard();
// Installs the clipboard (not owned; null goes back to the one in memory).
void SetProgramClipboard(ClipboardI* clipboard);
// The installed clipboard; null while the one in memory serves.
ClipboardI* GetInstalledProgramClipboard();
