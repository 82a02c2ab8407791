// A generated screen page for the markup benchmarks, in the shape pages take on disk: one tag or
// text per line (CR LF), absolutely positioned DIVs holding paragraphs with inline styles, ruby and
// entities, pictures with image maps, tables, answer forms with lists, script blocks and includes,
// links that call the player, and comments. The Japanese text comes from bench_text.h: varied and
// the same on every run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "bench_text.h"

namespace bench_page {

using bench_text::AppendDouble;
using bench_text::AppendHiragana;
using bench_text::AppendKanji;
using bench_text::Random;
using bench_text::Sentence;

inline std::string Px(int n) { return std::to_string(n) + "px"; }

inline std::string Colour(Random& r) {
  static const char* const kColours[] = {"#FF0000", "#0000FF", "#008000", "#000000", "#FF6600", "#800080"};
  return kColours[r.Below(6)];
}

// Where frames go and how large they are. The default piles them into the top-left 1,020 x 760
// pixels, which only the parsers see; a page that is drawn spreads them over its view.
struct FrameSpread {
  int max_left = 620, max_top = 460;
  int min_width = 80, max_width = 400, min_height = 20, max_height = 300;
  int min_picture = 50, max_picture_width = 400, max_picture_height = 300;
};

inline std::string PositionStyle(Random& r, bool sized, const FrameSpread& spread = {}) {
  std::string s = "position:absolute; left:" + Px(r.Between(0, spread.max_left)) + "; top:" + Px(r.Between(0, spread.max_top));
  if (sized)
    s += "; width:" + Px(r.Between(spread.min_width, spread.max_width)) + "; height:" +
         Px(r.Between(spread.min_height, spread.max_height));
  if (r.Below(3) == 0) s += "; z-index:" + std::to_string(r.Between(1, 40));
  return s;
}

// One line of a paragraph: text with inline spans, fonts, ruby, links and entities.
inline std::string ParagraphLine(Random& r, int n) {
  std::string line = Sentence(r, r.Between(2, 6));
  switch (r.Below(7)) {
    case 0:
      line += "<SPAN style=\"color:" + Colour(r) + "; font-size:" + std::to_string(r.Between(10, 24)) + "px\">" +
              Sentence(r, r.Between(1, 3)) + "</SPAN>";
      break;
    case 1: {
      std::string base;
      AppendKanji(base, r);
      AppendKanji(base, r);
      std::string reading;
      for (int k = r.Between(2, 4); k > 0; --k) AppendHiragana(reading, r);
      line += "<RUBY><RB>" + base + "</RB><RP>(</RP><RT>" + reading + "</RT><RP>)</RP></RUBY>";
      break;
    }
    case 2:
      line += "&nbsp;&lt;" + std::to_string(n) + "&gt;&nbsp;&amp;&nbsp;&quot;" + Sentence(r, 1) + "&quot;";
      break;
    case 3:
      line += "<FONT color=\"" + Colour(r) + "\">" + Sentence(r, 2) + "</FONT>";
      break;
    case 4:
      line += "<A HREF=\"javascript:execWinObject('" + std::to_string(n) + "','win" + std::to_string(n) + ".html')\">" +
              Sentence(r, 1) + "</A>";
      break;
    default:
      line += Sentence(r, r.Between(1, 4));
      break;
  }
  return line;
}

inline void TextFrame(std::string& page, Random& r, int n, const FrameSpread& spread = {}) {
  page += "<DIV ID=txt" + std::to_string(n) + " style=\"" + PositionStyle(r, true, spread) + "\">\r\n<P>\r\n";
  for (int k = r.Between(2, 5); k > 0; --k) page += ParagraphLine(r, n) + (k > 1 ? "<BR>\r\n" : "\r\n");
  page += "</P>\r\n</DIV>\r\n";
}

inline void PictureWithMap(std::string& page, Random& r, int n, const FrameSpread& spread = {}) {
  const std::string id = std::to_string(n);
  page += "<DIV ID=pic" + id + " style=\"" + PositionStyle(r, false, spread) + "\">\r\n";
  page += "<IMG SRC=\"obj" + id + ".png\" WIDTH=" + std::to_string(r.Between(spread.min_picture, spread.max_picture_width)) +
          " HEIGHT=" + std::to_string(r.Between(spread.min_picture, spread.max_picture_height)) + " BORDER=0 USEMAP=\"#map" +
          id + "\">\r\n";
  page += "<MAP NAME=\"map" + id + "\">\r\n";
  for (int k = r.Between(2, 6); k > 0; --k) {
    const int x = r.Between(0, 300);
    const int y = r.Between(0, 200);
    if (r.Below(2) == 0) {
      page += "<AREA SHAPE=\"rect\" COORDS=\"" + std::to_string(x) + "," + std::to_string(y) + "," +
              std::to_string(x + 40) + "," + std::to_string(y + 30) + "\" HREF=\"javaScript:ClickAnswer('" +
              static_cast<char>('A' + k) + "')\">\r\n";
    } else {
      page += "<AREA SHAPE=\"circle\" COORDS=\"" + std::to_string(x) + "," + std::to_string(y) +
              ",20\" HREF=\"#\" onClick=\"audioPlay('se" + std::to_string(k) + ".wav')\" style=\"cursor:hand;\">\r\n";
    }
  }
  page += "</MAP>\r\n</DIV>\r\n";
}

inline void Table(std::string& page, Random& r, int n) {
  page += "<TABLE ID=tbl" + std::to_string(n) + " BORDER=1 CELLPADDING=2 CELLSPACING=0 style=\"" +
          PositionStyle(r, false) + "; background-color:#FFFFCC\">\r\n";
  const int cols = r.Between(2, 4);
  for (int row = r.Between(2, 5); row > 0; --row) {
    page += "<TR>\r\n";
    for (int c = 0; c < cols; ++c) {
      page += "<TD WIDTH=" + std::to_string(r.Between(40, 160)) + (c == 0 ? " ALIGN=center>" : ">") +
              Sentence(r, r.Between(1, 2)) + "</TD>\r\n";
    }
    page += "</TR>\r\n";
  }
  page += "</TABLE>\r\n";
}

inline void AnswerForm(std::string& page, Random& r, int n) {
  const std::string id = std::to_string(n);
  page += "<FORM NAME=\"answercolumn\" onSubmit=\"return decisionAnswer(0)\">\r\n";
  page += "<DIV ID=\"ans" + id + "\" style=\"" + PositionStyle(r, false) + "\"><SPAN style=\"font-size:16px\">";
  for (int k = r.Between(2, 4); k > 0; --k) {
    const std::string word = Sentence(r, 1);
    page += "<INPUT TYPE=\"radio\" NAME=\"q" + id + "\" VALUE=\"" + word + "\">" + word + "<BR>";
  }
  page += "</SPAN></DIV>\r\n";
  if (r.Below(2) == 0) {
    page += "<DIV ID=\"sel" + id + "\" style=\"" + PositionStyle(r, false) + "\"><SELECT NAME=\"s" + id + "\">\r\n";
    for (int k = r.Between(2, 5); k > 0; --k) {
      const std::string word = Sentence(r, 1);
      page += "<OPTION VALUE=\"" + word + "\">" + word + "</OPTION>\r\n";
    }
    page += "</SELECT></DIV>\r\n";
  } else {
    page += "<DIV ID=\"txtin" + id + "\" style=\"" + PositionStyle(r, false) + "\"><INPUT TYPE=\"text\" NAME=\"t" + id +
            "\" SIZE=\"" + std::to_string(r.Between(4, 20)) + "\"></DIV>\r\n";
  }
  page += "</FORM>\r\n";
}

inline void ScriptBlock(std::string& page, Random& r, int n) {
  const std::string id = std::to_string(n);
  page += "<SCRIPT LANGUAGE=\"JavaScript\">\r\n<!--\r\nfunction check" + id + "(form){\r\n";
  for (int k = r.Between(2, 6); k > 0; --k) {
    page += "\tif (form.q" + id + "[" + std::to_string(k) + "].checked && score < " + std::to_string(r.Between(1, 99)) +
            ") { score += " + std::to_string(r.Between(1, 10)) + "; }\r\n";
  }
  page += "\treturn score;\r\n}\r\n//-->\r\n</SCRIPT>\r\n";
}

inline void ObjectInclude(std::string& page, Random& r, int n) {
  page += "<DIV ID=m_1_" + std::to_string(n) + " style=\"" + PositionStyle(r, false) + "\">\r\n<script src=\"m_1_" +
          std::to_string(n) + ".js\"></script></DIV>\r\n";
}

inline void Link(std::string& page, Random& r, int n) {
  page += "<DIV ID=\"link" + std::to_string(n) + "\" style=\"" + PositionStyle(r, false) +
          "\"><A href=\"#\" onClick=\"audioPlay('../common/s" + std::to_string(n % 7) + ".wav')\">" + Sentence(r, 1) +
          "</A></DIV>\r\n";
}

// A page of about `size` bytes (it ends at the first object that passes the size).
inline std::string MakePage(std::size_t size, std::uint64_t seed = 1) {
  Random r(seed);
  std::string page =
      "<HTML>\r\n<HEAD>\r\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Shift_JIS\">\r\n"
      "<META HTTP-EQUIV=\"imagetoolbar\" CONTENT=\"no\">\r\n<TITLE>" +
      Sentence(r, 2) +
      "</TITLE>\r\n<SCRIPT LANGUAGE=\"JavaScript1.2\" src=\"../yelvo.js\">\r\n</SCRIPT>\r\n</HEAD>\r\n"
      "<BODY onLoad=\"frameInit()\" style=\"background-image:url(../common/back.gif); background-repeat:repeat-x\">\r\n";
  page.reserve(size + 4096);
  for (int n = 1; page.size() < size; ++n) {
    if (r.Below(4) == 0) page += "<!-- " + Sentence(r, r.Between(1, 3)) + " " + std::to_string(n) + " -->\r\n";
    const int pick = r.Below(20);
    if (pick < 7) {
      TextFrame(page, r, n);
    } else if (pick < 10) {
      PictureWithMap(page, r, n);
    } else if (pick < 13) {
      Table(page, r, n);
    } else if (pick < 16) {
      AnswerForm(page, r, n);
    } else if (pick < 17) {
      ScriptBlock(page, r, n);
    } else if (pick < 18) {
      ObjectInclude(page, r, n);
    } else {
      Link(page, r, n);
    }
  }
  page += "</BODY>\r\n</HTML>\r\n";
  return page;
}

// A page whose body is one paragraph of one text run of about `size` bytes and no line break:
// what a long pasted text makes. Japanese sentences with now and then a few ASCII words and an
// entity, so that the writer has characters to encode.
inline std::string MakeTextRunPage(std::size_t size, std::uint64_t seed = 3) {
  Random r(seed);
  std::string page =
      "<HTML>\r\n<HEAD>\r\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Shift_JIS\">\r\n<TITLE>" +
      Sentence(r, 2) + "</TITLE>\r\n</HEAD>\r\n<BODY>\r\n<P>";
  page.reserve(size + 256);
  while (page.size() < size) {
    page += Sentence(r, r.Between(3, 12));
    switch (r.Below(16)) {
      case 0:
        page += "Page " + std::to_string(r.Between(1, 400)) + " of the text";
        break;
      case 1:
        page += "&lt;" + std::to_string(r.Below(100)) + "&gt;&amp;";
        break;
      default:
        break;
    }
  }
  page += "</P>\r\n</BODY>\r\n</HTML>\r\n";
  return page;
}

}  // namespace bench_page
