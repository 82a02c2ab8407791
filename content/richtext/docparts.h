// The parts of a rich-text document: text runs, text-area markers and units (format changes,
// separator lines, automatic wraps and line breaks), each with its tagged byte record.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "core/bytearray.h"
#include "core/fontinfo.h"

// Record types of the rich-text byte form.
enum : std::uint32_t {
  kRecordDocParts = 1,
  kRecordDocText = 2,
  kRecordDocUnit = 3,
  kRecordDocAreaMarker = 4,
};

class DocPartsSuperC {
 public:
  enum : int {
    kTextRun = 0,
    kAreaMarker = 1,
    kUnit = 2,
  };

  virtual ~DocPartsSuperC() = default;
  virtual int GetKind() const = 0;
  // A new copy of the part.
  virtual std::unique_ptr<DocPartsSuperC> Clone() const = 0;
  // Replaces the array's contents with the part's record.
  virtual void WriteBytes(ByteArrayC& bytes) const = 0;
  // Reads the part's record at the cursor. False for a record of another type, a header or body
  // reaching past the data, or a body that lacks a field; the part is then unchanged. The cursor
  // ends at the record's end (start + 8 + its length) whenever the header was whole.
  virtual bool ReadBytes(std::int64_t& cursor, const ByteArrayC& bytes) = 0;
};

// A text run (CP932). Its x (start within its laid-out line) and width are layout results:
// copies keep them, the byte form does not.
class DocPartsTxC : public DocPartsSuperC {
 public:
  DocPartsTxC() = default;
  explicit DocPartsTxC(std::string text) : text_(std::move(text)) {}

  int GetKind() const override { return kTextRun; }
  std::unique_ptr<DocPartsSuperC> Clone() const override;
  // Type 2: the text and its zero byte.
  void WriteBytes(ByteArrayC& bytes) const override;
  bool ReadBytes(std::int64_t& cursor, const ByteArrayC& bytes) override;

  void SetText(const std::string& text) { text_ = text; }
  const std::string& GetText() const { return text_; }
  std::string& MutableText() { return text_; }
  int x() const { return x_; }
  int width() const { return width_; }
  void SetX(int x) { x_ = x; }
  void SetWidth(int width) { width_ = width; }

 private:
  int x_ = 0;
  int width_ = 0;
  std::string text_;
};

// A text-area marker. An area runs from its start marker (which carries the area's id) to the
// next marker, its end marker (id 0); areas neither nest nor overlap.
class DocPartsAreaC : public DocPartsSuperC {
 public:
  // A start marker of area 0 until told otherwise.
  DocPartsAreaC() = default;
  DocPartsAreaC(bool is_start, int id) : start_(is_start ? 1 : 0), id_(is_start ? id : 0) {}

  int GetKind() const override { return kAreaMarker; }
  std::unique_ptr<DocPartsSuperC> Clone() const override;
  // Type 4: start flag (byte), id (4 bytes), second flag (byte), label.
  void WriteBytes(ByteArrayC& bytes) const override;
  bool ReadBytes(std::int64_t& cursor, const ByteArrayC& bytes) override;

  bool IsStart() const { return start_ != 0; }
  int GetId() const { return id_; }
  // Cleared on the start marker of a ruby area.
  int GetSecondFlag() const { return second_; }
  void SetSecondFlag(int flag) { second_ = flag; }
  // The owner writes the area's description here.
  void SetLabel(const std::string& label) { label_ = label; }
  const std::string& GetLabel() const { return label_; }

 private:
  int start_ = 1;
  int id_ = 0;
  int second_ = 1;
  std::string label_;
};

// A unit: a format change, a separator line, an automatic wrap or a line break.
class DocPartsUniC : public DocPartsSuperC {
 public:
  enum : int {
    kFormat = 0,     // from here on the masked fields of its font apply; no character
    kSeparator = 1,  // a line of its own holding a horizontal rule; one character
    kWrap = 2,       // made by layout where a line passes the wrap width; no character
    kLineBreak = 3,  // one character
  };

  // A new unit has kind -1, mask 0 and the default font.
  DocPartsUniC() = default;
  explicit DocPartsUniC(int unit_kind) : unit_kind_(unit_kind) {}
  DocPartsUniC(int unit_kind, int mask, const FONT_INFO& font)
      : unit_kind_(unit_kind), mask_(mask), font_(font) {}

  int GetKind() const override { return kUnit; }
  std::unique_ptr<DocPartsSuperC> Clone() const override;
  // Type 3: unit kind (its low byte), the mask's low 8 bits as 4 bytes, the font's type-9 record.
  void WriteBytes(ByteArrayC& bytes) const override;
  bool ReadBytes(std::int64_t& cursor, const ByteArrayC& bytes) override;

  int GetUnitKind() const { return unit_kind_; }
  // Sets or reads the mask of the fields the unit sets and its font together.
  void SetFont(int mask, const FONT_INFO& font) {
    mask_ = mask;
    font_ = font;
  }
  void GetFont(int& mask, FONT_INFO& font) const {
    mask = mask_;
    font = font_;
  }
  int GetMask() const { return mask_; }
  void SetMask(int mask) { mask_ = mask; }
  const FONT_INFO& GetFontInfo() const { return font_; }
  FONT_INFO& MutableFontInfo() { return font_; }

 private:
  int unit_kind_ = -1;
  int mask_ = 0;
  FONT_INFO font_;
};

// Kind tests on a part pointer (null answers false).
bool IsTextRun(const DocPartsSuperC* part);
bool IsUnitOfKind(const DocPartsSuperC* part, int unit_kind);
bool IsFormatUnit(const DocPartsSuperC* part);
bool IsStartMarker(const DocPartsSuperC* part);
bool IsEndMarker(const DocPartsSuperC* part);
