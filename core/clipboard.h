// The program's clipboard as the content code uses it: blocks of bytes under registered format
// names, and plain text (the flowchart's parts). The GUI installs the platform's clipboard at start-up; until then, and in tests, a
// clipboard in memory serves.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/bytearray.h"

// Format names with a meaning of their own beside the registered names: the plain text (GetText,
// SetText), and a picture whose bytes are a packed DIB (the desktop sees a bitmap).
inline constexpr char kClipboardTextFormat[] = "text";
inline constexpr char kClipboardBitmapFormat[] = "bitmap";

// One format of a clipboard offer: its name and its bytes.
using ClipboardItem = std::pair<std::string, ByteArrayC>;

class ClipboardI {
 public:
  virtual ~ClipboardI() = default;
  // Gives up everything the clipboard held and offers the bytes under the format name. False
  // when the clipboard cannot be had.
  virtual bool SetData(const std::string& format, const ByteArrayC& bytes) = 0;
  // The bytes offered under the format name; false when the clipboard does not offer it.
  virtual bool GetData(const std::string& format, ByteArrayC& bytes) = 0;
  // Gives up everything the clipboard held and offers the CP932 text as plain text. False when
  // the clipboard cannot be had or the text cannot be offered.
  virtual bool SetText(const std::string& text) = 0;
  // The plain text the clipboard offers, as CP932; false when it offers none, or text that has no
  // CP932 form.
  virtual bool GetText(std::string& text) = 0;
  // Gives up everything the clipboard held and offers every item together, under its format
  // name (kClipboardBitmapFormat: a packed DIB as a picture). An item that cannot be offered is
  // left out and the others still go. False, the clipboard then holding nothing of the offer, when
  // the clipboard cannot be had or no item can be offered.
  virtual bool SetDataSet(const std::vector<ClipboardItem>& items) = 0;
  // Whether the clipboard offers the format now (kClipboardTextFormat: any plain text).
  virtual bool IsOffered(const std::string& format) = 0;
};

// The first of the formats, in the order given, that the clipboard offers; "" for none.
std::string FirstOfferedFormat(ClipboardI& clipboard, const std::vector<std::string>& formats);

// A clipboard held in memory.
class MemoryClipboardC : public ClipboardI {
 public:
  bool SetData(const std::string& format, const ByteArrayC& bytes) override;
  bool GetData(const std::string& format, ByteArrayC& bytes) override;
  bool SetText(const std::string& text) override;
  bool GetText(std::string& text) override;
  bool SetDataSet(const std::vector<ClipboardItem>& items) override;
  bool IsOffered(const std::string& format) override;

 private:
  std::map<std::string, ByteArrayC> data_;
  bool has_text_ = false;
  std::string text_;
};

// The clipboard the content code uses; never null.
ClipboardI& GetProgramClipboard();
// Installs the clipboard (not owned; null goes back to the one in memory).
void SetProgramClipboard(ClipboardI* clipboard);
// The installed clipboard; null while the one in memory serves.
ClipboardI* GetInstalledProgramClipboard();
