// Rich-text documents for the tests: a measurer of fixed character widths (so that line breaks,
// x positions and hit tests are exact), a coordinate system at 96 dpi and 100 per cent (so that
// layout units and device pixels agree), and a recorder of the format reports.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "content/richtext/docdata.h"
#include "content/richtext/docmeasure.h"
#include "content/richtext/textformatsink.h"
#include "core/strutil.h"
#include "core/vcoord.h"

namespace vt_test {

// A 4-byte big-endian integer as bytes, for byte forms written by hand.
inline std::string Be32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// Every single-byte character is `single` units wide, every double-byte one `wide`.
class FixedMeasurer : public DocMeasurerC {
 public:
  explicit FixedMeasurer(int single = 10, int wide = 20) : single_(single), wide_(wide) {}
  int TextWidth(const VCoordC&, const std::string& text, const FONT_INFO&) const override {
    int w = 0;
    for (std::size_t i = 0; i < text.size(); i += CharSizeAt(text, i)) w += CharSizeAt(text, i) == 2 ? wide_ : single_;
    return w;
  }
  void CharWidths(const VCoordC&, const std::string& text, const FONT_INFO&,
                  std::vector<int>& widths) const override {
    widths.clear();
    for (std::size_t i = 0; i < text.size(); i += CharSizeAt(text, i)) {
      widths.push_back(CharSizeAt(text, i) == 2 ? wide_ : single_);
    }
  }
  int ScrollBarWidth() const override { return 17; }

 private:
  int single_;
  int wide_;
};

// A document laid out with a fixed measurer in a 96-dpi pixel coordinate system.
struct TestDoc {
  explicit TestDoc(int single = 10, int wide = 20) : measurer(single, wide) {
    doc.SetCoord(&coord);
    doc.SetMeasurer(&measurer);
  }
  VCoordC coord;
  FixedMeasurer measurer;
  DocDataC doc;
};

// Records the format reports for as long as it lives.
class FormatRecorder : public TextFormatSinkC {
 public:
  FormatRecorder() : previous_(SetTextFormatSink(this)) {}
  ~FormatRecorder() override { SetTextFormatSink(previous_); }
  void ShowFont(int mask, const FONT_INFO& font) override { reports.push_back({mask, font}); }

  struct Report {
    int mask;
    FONT_INFO font;
  };
  std::vector<Report> reports;

 private:
  TextFormatSinkC* previous_;
};

// A compact picture of the parts: "T(ab)" text run, "F(mask)" format unit, "S" separator,
// "W" wrap, "B" line break, "[id" start marker, "]" end marker; joined by blanks.
inline std::string DescribeParts(const DocDataC& doc) {
  std::string out;
  for (const auto& p : doc.parts()) {
    if (!out.empty()) out += ' ';
    switch (p->GetKind()) {
      case DocPartsSuperC::kTextRun:
        out += "T(" + static_cast<const DocPartsTxC*>(p.get())->GetText() + ")";
        break;
      case DocPartsSuperC::kAreaMarker: {
        const auto* m = static_cast<const DocPartsAreaC*>(p.get());
        out += m->IsStart() ? "[" + std::to_string(m->GetId()) : "]";
        break;
      }
      default: {
        const auto* u = static_cast<const DocPartsUniC*>(p.get());
        switch (u->GetUnitKind()) {
          case DocPartsUniC::kFormat: {
            char buf[16];
            std::snprintf(buf, sizeof buf, "F(%X)", u->GetMask());
            out += buf;
            break;
          }
          case DocPartsUniC::kSeparator: out += "S"; break;
          case DocPartsUniC::kWrap: out += "W"; break;
          case DocPartsUniC::kLineBreak: out += "B"; break;
          default: out += "U?"; break;
        }
      }
    }
  }
  return out;
}

// Types each byte of an ASCII text as the editor's key handler would: characters through
// InsertText, "\n" as Enter.
inline void Type(DocDataC& doc, const std::string& keys) {
  for (char c : keys) {
    if (c == '\n') {
      doc.InsertLineBreak();
    } else {
      doc.InsertText(std::string(1, c));
    }
  }
}

}  // namespace vt_test
