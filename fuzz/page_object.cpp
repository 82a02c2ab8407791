// Feeds arbitrary bytes to the page object as the text of a page: the tree the markup engine makes
// of them goes through every whole-page pass (lists, marks, forms, styles, background) and is
// built into the bytes a save would write. Nothing may crash or loop, whatever the tree.
#include <cstdint>
#include <string>
#include <vector>

#include "markup/screenfiles/htmlobj.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  DHtmlObjC page;
  page.SetFullPath("\\course\\d0000001\\text.html");
  if (!page.GetML()->Parse(text, "")) return 0;
  page.GetML()->BuildTree();
  page.BreaksToText();
  page.ReadBackground();
  page.ReadBgSound();

  DHtmlObjC::NodeList nodes;
  StringList texts;
  page.ListFrameDivs(nodes, texts, true);
  page.ListFrameImages(nodes, texts);
  page.ListLinkedFiles(texts);
  std::vector<StringList> choices;
  page.CollectAnswerChoices(choices);
  page.ListAnswerItems(choices);
  page.FindEditedChoiceColumns();
  page.GetTitle();
  page.FindMap("m1");
  page.FindScriptBlock();
  page.FindBgSoundEmbed();
  TAG_NODE* body = page.GetBodyNode();
  page.GetInheritedStyle(body, "color", true, true);
  page.GetSubtreeText(body);
  for (int kind : {0, 1, 2, 7, 5}) page.MarkAnswerControls(kind, "m");
  if (!nodes.empty()) page.MarkMirnElement(nodes.front(), "v");
  for (int form : {1, 2, 0}) page.SetStyle(page.MakeForm(form), "left", "1px");
  page.SetBackground({2, 0, "\\course\\common\\a.gif", 1});
  page.SetBgSound({1, "\\course\\d0000001\\s.wav", 0, 1});

  page.TextToBreaks();
  page.WriteBackground();
  page.WriteBgSound();
  std::string bytes;
  std::vector<MLManagerC::SCRIPT_FILE> scripts;
  page.GetML()->BuildPageBytes("\\course\\d0000001\\", bytes, scripts);
  return 0;
}
