// The rewriting rules of CConvHtml on text in memory. The literals here are read by the learning
// player and by the editor and must stay byte for byte as they are.
#include <string>
#include <string_view>
#include <vector>

#include "convert/conv_html.h"
#include "convert/conv_text.h"
#include "core/strutil.h"
#include "platform/text/cp932.h"

using conv_text::Contains;
using conv_text::Find;
using conv_text::npos;

namespace {

// ---- Media players --------------------------------------------------------------------------

enum class Player { kNone, kFlash, kEva, kQuickTime, kReal, kMediaPlayer };

struct PlayerTexts {
  std::string_view opening;     // ends with one blank
  std::string_view class_text;  // the "?" is a question mark, as the player expects it
};

PlayerTexts TextsOf(Player player) {
  switch (player) {
    case Player::kFlash:
      return {"<OBJECT ID=\"FlashPlayer2\" ",
              "CLASSID=\"CLSID:D27CDB6E-AE6D-11cf-96B8-444553540000\"?TYPE=\"application/x-oleobject\">"};
    case Player::kEva:
      return {"<OBJECT ID=\"EvaPlayer2\" ",
              "CLASSID=\"CLSID:CF7DAC31-D63B-11D2-837B-00A0C95AB0A4\"?TYPE=\"application/x-eva\">"};
    case Player::kQuickTime:
      return {"<OBJECT ID=\"quicktime2\" ",
              "CLASSID=\"CLSID:02BF25D5-8C17-4B23-BC80-D3488ABDDC6B\"?TYPE=\"video/quicktime\">"};
    case Player::kReal:
      return {"<OBJECT ID=\"real2\" ",
              "CLASSID=\"CLSID:CFCDAA03-8BE4-11cf-B84B-0020AFBBCCFA\"?TYPE=\"audio/x-pn-realaudio-plugin\">"};
    case Player::kMediaPlayer:
      return {"<OBJECT ID=\"MediaPlayer2\" ",
              "CLASSID=\"CLSID:22D6f312-B0F6-11D0-94AB-0080C74C7E95\"?TYPE=\"application/x-oleobject\">"};
    case Player::kNone:
      break;
  }
  return {};
}

// The player of a media file, chosen by the end of its name without regard to case.
Player PlayerForSource(std::string_view source) {
  using conv_text::EndsWithNoCase;
  if (EndsWithNoCase(source, ".swf")) return Player::kFlash;
  if (EndsWithNoCase(source, ".eva")) return Player::kEva;
  if (EndsWithNoCase(source, ".mov")) return Player::kQuickTime;
  if (EndsWithNoCase(source, ".ra") || EndsWithNoCase(source, ".ram")) return Player::kReal;
  if (EndsWithNoCase(source, ".mpg") || EndsWithNoCase(source, ".avi") ||
      EndsWithNoCase(source, ".wmv") || EndsWithNoCase(source, "mpeg")) {
    return Player::kMediaPlayer;
  }
  return Player::kNone;
}

// The OBJECT start text: opening, the size parts that are set, class text.
std::string ObjectStart(Player player, const std::string& width, const std::string& height) {
  PlayerTexts t = TextsOf(player);
  std::string s(t.opening);
  if (!width.empty()) s += "WIDTH=" + width + " ";
  if (!height.empty()) s += "HEIGHT=" + height + " ";
  s += t.class_text;
  return s;
}

std::string ParamText(std::string_view name, std::string_view value) {
  std::string s = "<PARAM NAME=\"";
  s += name;
  s += "\" VALUE=\"";
  s += value;
  s += "\">";
  return s;
}

std::string WholeWriteLine(std::string_view text) {
  std::string s = "document.write('";
  s += text;
  s += "');\n";
  return s;
}

// Width or height of a tag: the upper-case key first, the lower-case one when that is empty.
std::string SizeValue(std::string_view text, std::string_view upper, std::string_view lower) {
  std::string v = CConvHtml::GetAttributeValue(text, upper);
  if (v.empty()) v = CConvHtml::GetAttributeValue(text, lower);
  return v;
}

// The script lines of an EMBED tag, or of an applet named like its DIV, turned into an OBJECT.
void WriteObjectScript(CConvJs& script, std::string_view tag_text, const std::string& source,
                       AttributeRule rule) {
  Player player = PlayerForSource(source);
  if (player == Player::kNone) {
    script.WriteLine(tag_text);
    return;
  }
  std::string width = SizeValue(tag_text, "WIDTH=", "width=");
  std::string height = SizeValue(tag_text, "HEIGHT=", "height=");
  script.WriteLine(ObjectStart(player, width, height));
  switch (player) {
    case Player::kFlash:
      script.WriteLine(ParamText("MOVIE", source));
      script.WriteLine(ParamText("QUALITY", "high"));
      break;
    case Player::kMediaPlayer:
      script.WriteLine(ParamText("FileName", source));
      break;
    default:
      script.WriteLine(ParamText("SRC", source));
      break;
  }
  std::vector<std::string> names, values;
  CConvHtml::SplitAttributes(tag_text, rule, names, values);
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (EqualsNoCaseMb(names[i], "WIDTH") || EqualsNoCaseMb(names[i], "HEIGHT") ||
        EqualsNoCaseMb(names[i], "SRC")) {
      continue;
    }
    script.WriteLine(ParamText(names[i], values[i]));
  }
  script.WriteLine(tag_text);
  script.WriteLine("</OBJECT>");
}

constexpr std::string_view kLearningControlClass = "lanqor.corvix.LearningControl.class";

bool ContainsAppletEnd(std::string_view line) {
  return Contains(line, "</APPLET>") || Contains(line, "</applet>");
}

}  // namespace

// ---- CConvJs text helpers -----------------------------------------------------------------------

std::string CConvJs::MakeFileName(std::string_view name) {
  std::string file;
  file.reserve(name.size() + 3);
  for (std::size_t i = 0; i < name.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (platform::text::IsLeadByte(c) && i + 1 < name.size()) {
      file += name[i];
      file += name[++i];
    } else if (c == '\\' || c == '/' || c == ':' || c < 0x20) {
      file += '_';
    } else {
      file += name[i];
    }
  }
  return file + ".js";
}

std::string CConvJs::DocumentWriteLine(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && static_cast<unsigned char>(text[n - 1]) < 0x20) --n;
  return WholeWriteLine(text.substr(0, n));
}

// ---- Page conversion ----------------------------------------------------------------------------

std::string CConvHtml::ConvertText(std::string_view text, const std::string& old_version,
                                   const std::string& screen_folder, AttributeRule rule,
                                   std::string* failed_script) {
  const bool old_rules = old_version < std::string("2.0");
  std::vector<std::string_view> lines = conv_text::SplitLinesKeepEnds(text);
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  bool dropping = false;
  std::string div_id;
  // For every line, the first line at or after it that closes an applet, so that the searches
  // for closing tags below stay linear on long pages.
  std::vector<std::size_t> next_upper_end(lines.size() + 1, lines.size());
  std::vector<std::size_t> next_any_end(lines.size() + 1, lines.size());
  for (std::size_t k = lines.size(); k-- > 0;) {
    next_upper_end[k] = Contains(lines[k], "</APPLET>") ? k : next_upper_end[k + 1];
    next_any_end[k] = ContainsAppletEnd(lines[k]) ? k : next_any_end[k + 1];
  }
  auto script_failed = [failed_script](const CConvJs& script) {
    if (failed_script != nullptr && failed_script->empty()) *failed_script = script.GetPath();
  };

  for (std::size_t i = 0; i < lines.size();) {
    std::string line(lines[i++]);

    if (old_rules) {
      // The learning-control applet of old pages is dropped up to its closing tag. A closing tag
      // on the class line itself ends it there, and without any closing tag only the class line
      // goes, so no other content of the page is ever dropped with it.
      if (dropping) {
        if (Contains(line, "</APPLET>")) dropping = false;
        continue;
      }
      std::size_t cls = Find(line, kLearningControlClass);
      if (cls != npos) {
        dropping = !Contains(std::string_view(line).substr(cls), "</APPLET>") &&
                   next_upper_end[i] < lines.size();
        continue;
      }
      std::size_t call = Find(line, "document.TolvexCAI.");
      if (call != npos) line.insert(call, "top.");
    }

    if (screen_folder.empty()) {
      out += line;
      continue;
    }

    std::size_t div = Find(line, "<DIV ");
    if (div != npos) {
      div_id = GetAttributeValue(std::string_view(line).substr(div), "ID=");
    } else if (Contains(line, "</DIV>")) {
      div_id.clear();
    }

    bool applet = true;
    std::size_t tag = Find(line, "<APPLET ");
    if (tag == npos) tag = Find(line, "<applet ");
    if (tag == npos) {
      applet = false;
      tag = Find(line, "<EMBED ");
    }
    if (tag == npos) {
      out += line;
      continue;
    }
    std::string_view tag_text = std::string_view(line).substr(tag);

    std::string name;
    if (applet) {
      if (Contains(tag_text, "NAME=")) {
        name = GetAttributeValue(tag_text, "NAME=");
      } else if (Contains(tag_text, "name=")) {
        name = GetAttributeValue(tag_text, "name=");
      }
      // Without a name the applet has no script file to go to and stays in the page.
      if (name.empty()) {
        out += line;
        continue;
      }
    } else if (!div_id.empty()) {
      name = div_id;
    } else {
      name = RemoveChar(GetAttributeValue(tag_text, "SRC="), '.');
      div_id = name;
    }

    // An applet with a name of its own goes to its script file up to its closing tag, on the
    // tag's own line or a later one; without a closing tag the page stays as it is. Every EMBED
    // tag, and an applet named like its DIV, becomes an OBJECT in the script file; a tag without
    // an upper-case source has nothing to play and stays in the page.
    const bool own_applet = div_id != name;
    std::size_t next = i;
    std::string source;
    if (own_applet) {
      if (!ContainsAppletEnd(tag_text)) {
        next = next_any_end[i];
        if (next == lines.size()) {
          out += line;
          continue;
        }
        ++next;
      }
    } else {
      source = GetAttributeValue(tag_text, "SRC=");
      if (source.empty()) {
        out += line;
        continue;
      }
    }

    CConvJs script(name, screen_folder);
    if (own_applet) {
      script.WriteLine(tag_text);
      for (std::size_t k = i; k < next; ++k) script.WriteLine(lines[k]);
    } else {
      WriteObjectScript(script, tag_text, source, rule);
    }
    if (!script.Close()) {
      script_failed(script);
      out += line;
      continue;
    }
    i = next;
    out += line.substr(0, tag) + "<script src=\"" + script.GetFileName() + "\"></script>";
  }
  return out;
}

// ---- Call paths ---------------------------------------------------------------------------------

std::string CConvHtml::RewriteCallPathsText(std::string_view text, std::string_view version) {
  const bool between = version > std::string_view("1.9") && version < std::string_view("2.3");
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  std::string tail;
  bool pending = false;
  for (std::string_view piece : conv_text::SplitLinesKeepEnds(text)) {
    std::string line(piece);
    if (pending) {
      // The catch of the call rewritten on an earlier line falls back to the course frame.
      std::size_t at = Find(line, "}catch(e){;}");
      if (at != npos) line = line.substr(0, at) + "}catch(e){parent.course." + tail + "}\n";
    }
    pending = false;

    std::size_t at;
    if (conv_text::ReplaceFirst(line, "top.course.document.TolvexCAI.", "top.document.TolvexCAI.")) {
    } else if ((at = Find(line, "top.course.")) != npos) {
      line.replace(at, 11, "top.yelvo.course.");
      tail = std::string(conv_text::UpToControl(std::string_view(line).substr(at + 17)));
      pending = true;
    } else if (conv_text::ReplaceFirst(line, "top.location.", "top.yelvo.location.")) {
    } else if (between && (at = Find(line, "top.yelvo.course.")) != npos) {
      tail = std::string(conv_text::UpToControl(std::string_view(line).substr(at + 17)));
      pending = true;
    }
    out += line;
  }
  return out;
}

std::string CConvHtml::RewritePageCallPathsText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (std::string_view piece : conv_text::SplitLinesKeepEnds(text)) {
    std::string line(piece);
    std::size_t at;
    if (conv_text::ReplaceFirst(line, "parent.TolvexCAI.", "top.document.TolvexCAI.")) {
    } else if (conv_text::ReplaceFirst(line, "parent.ClickAnswer", "top.yelvo.course.ClickAnswer")) {
    } else if (conv_text::ReplaceFirst(line, "top.system.", "top.yelvo.system.")) {
    } else if ((at = Find(line, "document.TolvexCAI.")) != npos) {
      if (at > 0 && line[at - 1] == '.') {
        conv_text::ReplaceFirst(line, "top.course.document.TolvexCAI.", "top.document.TolvexCAI.");
      } else {
        line.insert(at, "top.");
      }
    } else {
      conv_text::ReplaceFirst(line, "top.course.", "top.yelvo.course.");
    }
    out += line;
  }
  return out;
}

// ---- Media scripts ------------------------------------------------------------------------------

std::string CConvHtml::RewriteMediaTagsText(std::string_view text) {
  std::vector<std::string_view> lines = conv_text::SplitLinesKeepEnds(text);
  if (lines.empty() || !conv_text::StartsWith(lines[0], "document.write('<OBJECT ID=")) {
    return std::string(text);
  }

  std::string embed, source, width, height, show, rewind, autostart;
  std::vector<std::pair<std::string, std::string>> extra;
  for (std::string_view line : lines) {
    std::size_t at = Find(line, "document.write('<EMBED SRC=");
    if (at != npos) {
      embed = std::string(line.substr(at));
      source = GetAttributeValue(embed, "SRC=");
      width = SizeValue(embed, "WIDTH=", "width=");
      height = SizeValue(embed, "HEIGHT=", "height=");
    } else if (Contains(line, "<PARAM NAME=\"ShowControls\" ")) {
      show = GetAttributeValue(line, "VALUE=");
    } else if (Contains(line, "<PARAM NAME=\"AutoRewind\" ")) {
      rewind = GetAttributeValue(line, "VALUE=");
    } else if (Contains(line, "<PARAM NAME=\"AutoStart\" ")) {
      autostart = GetAttributeValue(line, "VALUE=");
    } else if (Contains(line, "<PARAM NAME=\"FileName\" ")) {
      // The source line is written anew from the EMBED tag.
    } else if (Contains(line, "<PARAM NAME=")) {
      extra.emplace_back(GetAttributeValue(line, "NAME="), GetAttributeValue(line, "VALUE="));
    }
  }

  Player player = PlayerForSource(source);
  if (player == Player::kNone) player = Player::kMediaPlayer;
  std::string out = WholeWriteLine(ObjectStart(player, width, height));
  auto param = [&out](std::string_view name, std::string_view value) {
    out += WholeWriteLine(ParamText(name, value));
  };
  auto param_if = [&param](std::string_view name, const std::string& value) {
    if (!value.empty()) param(name, value);
  };
  switch (player) {
    case Player::kFlash:
      param("MOVIE", source);
      param("QUALITY", "high");
      param_if("LOOP", rewind);
      param_if("PLAY", autostart);
      break;
    case Player::kEva:
      param("SRC", source);
      param_if("LOOP", rewind);
      break;
    case Player::kQuickTime:
      param("SRC", source);
      if (!show.empty()) param("CONTROLLER", "True");
      param_if("LOOP", rewind);
      param_if("AUTOPLAY", autostart);
      break;
    case Player::kReal:
      param("SRC", source);
      param_if("CONTROLS", show);
      param_if("LOOP", rewind);
      param_if("AUTOSTART", autostart);
      break;
    default:
      param("FileName", source);
      if (!show.empty()) param("ShowControls", "True");
      param_if("AutoRewind", rewind);
      param_if("AutoStart", autostart);
      break;
  }
  for (const auto& [name, value] : extra) param(name, value);
  out += embed;
  out += "document.write('</OBJECT>');\n";
  return out;
}
