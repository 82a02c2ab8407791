// The course's named character styles, which the author applies to text in the screen editor. A
// style may fix any of six attributes (face, size, bold/italic/underline, text colour, background,
// alignment) and leaves the others alone. The table lives in the current course's "course.cap":
// [COMMON] StyleNum, then one section "Style%d" per style (keys name, font, size, style, color,
// backcolor, align, EnableFlag).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/types.h"

class StrStyleInfoC {
 public:
  // Every attribute enabled; the default face, 10.5 points, black text without background, left.
  StrStyleInfoC();
  virtual ~StrStyleInfoC() = default;

  void SetName(const std::string& name) { name_ = name; }
  std::string GetName() const { return name_; }

  // The setters leave a field unchanged for a null pointer; the getters fill every output given.
  void SetFont(const int* enabled, const std::string* face);
  void GetFont(int* enabled, std::string* face) const;
  void SetSize(const int* enabled, const int* size);
  void GetSize(int* enabled, int* size) const;
  void SetStyle(const int* enabled, const int* bold, const int* italic, const int* underline);
  void GetStyle(int* enabled, int* bold, int* italic, int* underline) const;
  void SetColor(const int* enabled, const COLORREF* color);
  void GetColor(int* enabled, COLORREF* color) const;
  // `no_background` 1: the text is transparent and the background colour is not used.
  void SetBackColor(const int* enabled, const int* no_background, const COLORREF* color);
  void GetBackColor(int* enabled, int* no_background, COLORREF* color) const;
  // Alignment 0 left, 1 centre, 2 right.
  void SetAlign(const int* enabled, const int* align);
  void GetAlign(int* enabled, int* align) const;

 private:
  std::string name_;
  int font_enabled_ = 1;
  int size_enabled_ = 1;
  int style_enabled_ = 1;
  int color_enabled_ = 1;
  int back_enabled_ = 1;
  std::string face_;
  int size_ = 105;
  int bold_ = 0;
  int italic_ = 0;
  int underline_ = 0;
  COLORREF color_ = 0;
  int no_background_ = 1;
  COLORREF back_color_ = 0xFFFFFF;
  int align_enabled_ = 1;
  int align_ = 0;
};

// The style table, in table order; the holder owns the styles.
using StyleTable = std::vector<std::unique_ptr<StrStyleInfoC>>;

// Empties the table and fills it from the current course (empty without one). Values that do not
// read fall back to their defaults.
void LoadStyleTable(StyleTable& table);

// Writes the table into the current course: StyleNum, then the sections Style1..StyleN (sections
// beyond the new count stay in the file, unseen). True when nothing needed writing (no course) or
// every value was written; false as soon as a write failed (what was written before stays).
bool SaveStyleTable(const StyleTable& table);

// The first "Style%d" from the table's size + 1 on that no style of the table is named
// (case aside); "" without an open course.
std::string NewStyleName(const StyleTable& table);
