/*
 * Checks an MLManagerC markup tree by parsing short pages into it and then asking, changing and
 * dumping it, and checks the functions that read CSS declarations. The query tests compare names,
 * indexes and attributes with values worked out from the page by hand. The edit tests are a table:
 * a fresh manager parses the page, a lambda edits the tree from its root, then the dump, the
 * modified flag and the parent pointers are compared. The dump writes braces by an element's kind,
 * so "br" is childless and "a{}" is a container that happens to be empty; texts stand in quotes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "markup/css_decl.h"
#include "markup/mlmanager.h"
#include "markup_dump.h"

using markup_test::Dump;
using markup_test::ParseInto;

namespace {

// A text node keeps its text as its name, so the result mixes tag names and texts, in the order of
// `nodes`.
std::vector<std::string> Names(const MLManagerC& ml, const MLManagerC::NodeList& nodes) {
  std::vector<std::string> names;
  for (const TAG_NODE* n : nodes) names.push_back(ml.GetName(n));
  return names;
}

// The child of `node` at `i`.
TAG_NODE* Child(TAG_NODE* node, std::size_t i) { return node->children.at(i).get(); }

TEST(MarkupQuery, RootIsTheFirstTopLevelElementWithChildren) {
  MLManagerC ml;
  // The declaration, the comment and the unclosed br come first but cannot hold children, so the
  // search passes them by, and "other" comes too late. What counts is the kind and not the number
  // of children: elsewhere "<r></r>" has r as its root.
  ASSERT_TRUE(ParseInto(ml, "<?xml v=1?><!--c--><br><root><a></a></root><other></other>"));
  ASSERT_NE(ml.GetRoot(), nullptr);
  EXPECT_EQ(ml.GetName(ml.GetRoot()), "root");
  MLManagerC flat;
  // Neither a nor b has an end tag, so both are childless and the page has no root, although text
  // follows them.
  ASSERT_TRUE(ParseInto(flat, "<a><b>text"));
  EXPECT_EQ(flat.GetRoot(), nullptr);
}

TEST(MarkupQuery, ChildTagsByName) {
  MLManagerC ml;
  ASSERT_TRUE(ParseInto(ml, "<r><A>1</A>a<b></b><a></a>A</r>"));
  TAG_NODE* root = ml.GetRoot();
  // Starts with a node in it, so the first row would fail if GetChildTags added to the list
  // instead of replacing its contents.
  MLManagerC::NodeList list{root};
  struct Row {
    const char* name;
    std::vector<std::string> expected;
  } rows[] = {
      {nullptr, {"A", "a", "b", "a", "A"}},  // every child, texts included
      {"", {}},
      {"a", {"A", "a", "a"}},  // elements without case, the text "a" exactly
      {"B", {"b"}},
      {"x", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name == nullptr ? "(null)" : row.name);
    // The same list serves each row. After the null row leaves five nodes in it, the row for ""
    // must bring it back to none: a null name means no filter, an empty one matches nothing.
    ml.GetChildTags(root, row.name, list);
    EXPECT_EQ(Names(ml, list), row.expected);
  }
  ml.GetChildTags(nullptr, nullptr, list);
  EXPECT_TRUE(list.empty());
}

TEST(MarkupQuery, ParentIndexNameKindsAndInnerText) {
  MLManagerC ml;
  // The children of r are "one" at 0, b at 1, "two" at 2 and br at 3; the indexes below refer to
  // these.
  ASSERT_TRUE(ParseInto(ml, "<r>one<b>deep</b>two<br></r>"));
  TAG_NODE* root = ml.GetRoot();
  TAG_NODE* bold = Child(root, 1);
  EXPECT_EQ(ml.GetParent(bold), root);
  EXPECT_EQ(ml.GetParent(root), nullptr);
  EXPECT_EQ(ml.GetNodeIndex(Child(root, 0)), 0);
  EXPECT_EQ(ml.GetNodeIndex(Child(root, 3)), 3);
  EXPECT_EQ(ml.GetNodeIndex(root), 0);
  // The texts directly under r are joined; "deep" belongs to b and stays out.
  EXPECT_EQ(ml.GetInnerText(root), "onetwo");
  EXPECT_EQ(ml.GetInnerText(Child(root, 0)), "");
  int has_children = -1;
  EXPECT_TRUE(ml.IsTag(bold, &has_children));
  EXPECT_EQ(has_children, 1);
  // br has no end tag, so its kind is childless and the 1 left by the call before must be
  // overwritten with 0.
  EXPECT_TRUE(ml.IsTag(Child(root, 3), &has_children));
  EXPECT_EQ(has_children, 0);
  EXPECT_FALSE(ml.IsTag(Child(root, 0), &has_children));
  EXPECT_TRUE(ml.IsText(Child(root, 0)));
  EXPECT_EQ(ml.GetTextFlag(Child(root, 0)), 1);
  EXPECT_EQ(ml.GetTextFlag(bold), 0);
  EXPECT_EQ(ml.GetName(Child(root, 2)), "two");
}

TEST(MarkupQuery, NextNodeWalksTheScopeInDocumentOrder) {
  MLManagerC ml;
  // x is never closed, so it takes no children, and r becomes the document element beside it. The
  // first walk must therefore end after "4" and not run on into "after", the next top-level
  // element.
  ASSERT_TRUE(ParseInto(ml, "<x><r><a>1<b>2</b></a>3<c>4</c></r><after>5</after>"));
  std::vector<std::string> walk;
  for (const TAG_NODE* n = ml.GetRoot(); n != nullptr; n = ml.NextNode(n)) walk.push_back(ml.GetName(n));
  EXPECT_EQ(walk, (std::vector<std::string>{"r", "a", "1", "b", "2", "3", "c", "4"}));
  TAG_NODE* a = Child(ml.GetRoot(), 0);
  walk.clear();
  // With `a` as the scope the walk ends when the subtree of a is used up. Without that bound it
  // would climb to r and go on with "3".
  for (const TAG_NODE* n = a; n != nullptr; n = ml.NextNode(n, a)) walk.push_back(ml.GetName(n));
  EXPECT_EQ(walk, (std::vector<std::string>{"a", "1", "b", "2"}));
  EXPECT_EQ(ml.NextNode(nullptr), nullptr);
}

TEST(MarkupQuery, WalkingAnElementWithManyChildrenStaysQuick) {
  std::string page = "<r>";
  // If each step to the next sibling searched the parent's children from the front, 100000
  // siblings would cost about 100000 * 100000 / 2, or five billion, comparisons.
  for (int i = 0; i < 100000; ++i) page += "<b>x</b>";
  page += "</r>";
  MLManagerC ml;
  ASSERT_TRUE(ParseInto(ml, page));
  int nodes = 0;
  for (const TAG_NODE* n = ml.GetRoot(); n != nullptr; n = ml.NextNode(n)) ++nodes;
  // One r, and for each of the 100000 b elements the element itself and its text: 200001 nodes.
  EXPECT_EQ(nodes, 1 + 2 * 100000);
  const TAG_NODE* last = ml.GetRoot()->children.back().get();
  EXPECT_EQ(ml.GetNodeIndex(last), 99999);
}

TEST(MarkupQuery, AttributesByNameAndIndex) {
  MLManagerC ml;
  // ID is at 0, Flag at 1, title at 2 and the second id at 3. The duplicate is kept and counted,
  // but a search by name ignores case and stops at the first match, so "id" gives index 0 and the
  // value "a".
  ASSERT_TRUE(ParseInto(ml, "<r><e ID=a Flag title=\"t\" id=b></e></r>"));
  TAG_NODE* e = Child(ml.GetRoot(), 0);
  EXPECT_EQ(ml.GetAttributeCount(e), 4);
  EXPECT_EQ(ml.FindAttribute(e, "id"), 0);
  EXPECT_EQ(ml.FindAttribute(e, "none"), -1);
  int has_value = -1;
  int quoted = -1;
  EXPECT_EQ(ml.GetAttribute(e, "ID", &has_value, &quoted), "a");
  EXPECT_EQ(has_value, 1);
  EXPECT_EQ(quoted, 0);
  // An attribute without a value gives an empty string too, so has_value is what tells it from one
  // with an empty value. Its quoted flag reads 1, not the 0 left by the call before.
  EXPECT_EQ(ml.GetAttribute(e, "flag", &has_value, &quoted), "");
  EXPECT_EQ(has_value, 0);
  EXPECT_EQ(quoted, 1);
  std::string name = "untouched";
  EXPECT_EQ(ml.GetAttributeAt(e, 2, name, &has_value, &quoted), "t");
  EXPECT_EQ(name, "title");
  EXPECT_EQ(quoted, 1);
  name = "untouched";
  // Four attributes end at index 3, so 4 is just past the last. The name is left as it was, while
  // has_value is reset from the 1 of the call before.
  EXPECT_EQ(ml.GetAttributeAt(e, 4, name, &has_value, &quoted), "");
  EXPECT_EQ(name, "untouched");
  EXPECT_EQ(has_value, 0);
  EXPECT_EQ(quoted, 1);
  EXPECT_EQ(ml.GetAttribute(e, "missing", &has_value, &quoted), "");
  EXPECT_EQ(has_value, 0);
}

TEST(MarkupQuery, NullHandlesGiveTheEmptyResultAndChangeNothing) {
  MLManagerC ml;
  ASSERT_TRUE(ParseInto(ml, "<r><a></a></r>"));
  std::string name;
  // A value that is neither 0 nor 1 shows that IsTag writes the result even for a null node.
  int has_children = 7;
  EXPECT_EQ(ml.GetParent(nullptr), nullptr);
  EXPECT_EQ(ml.GetNodeIndex(nullptr), 0);
  EXPECT_EQ(ml.GetName(nullptr), "");
  EXPECT_FALSE(ml.IsTag(nullptr, &has_children));
  EXPECT_EQ(has_children, 0);
  EXPECT_FALSE(ml.IsText(nullptr));
  EXPECT_EQ(ml.GetTextFlag(nullptr), 0);
  EXPECT_EQ(ml.GetInnerText(nullptr), "");
  EXPECT_EQ(ml.FindAttribute(nullptr, "a"), -1);
  EXPECT_EQ(ml.GetAttributeCount(nullptr), 0);
  EXPECT_EQ(ml.GetAttributeAt(nullptr, 0, name), "");
  EXPECT_EQ(ml.GetAttribute(nullptr, "a"), "");
  EXPECT_EQ(ml.InsertTag(nullptr, "x", -1, 1), nullptr);
  EXPECT_EQ(ml.InsertText(nullptr, "x", 1, -1), nullptr);
  EXPECT_EQ(ml.WrapInTag(nullptr, "x", 1), nullptr);
  EXPECT_EQ(ml.MoveToParent(nullptr, ml.GetRoot()), -1);
  ml.ReplaceWithTag(nullptr, "x");
  ml.ReplaceWithText(nullptr, "x");
  ml.UnwrapNode(nullptr);
  ml.DeleteChildren(nullptr);
  ml.SetAttribute(nullptr, "a", 1, "v", 1);
  ml.RemoveAttribute(nullptr, "a");
  ml.MoveNode(nullptr, ml.GetRoot());
  // The editing calls above must return before they mark the document, or a call without a node
  // would make it count as changed.
  EXPECT_FALSE(ml.IsModified());
  EXPECT_EQ(Dump(ml), "r{a{}}");
}

// ---- Edits --------------------------------------------------------------------------------------

struct EditCase {
  const char* name;
  const char* page;
  // `root` is the document element as it was before the edit. It is null for a page without one,
  // such as "<a>", and must not be used after the edit has replaced the document.
  std::function<void(MLManagerC&, TAG_NODE* root)> edit;
  const char* tree;
  // The expected flag after the edit; false for edits that are refused and for those that change
  // the tree without marking it.
  bool modified;
};

TEST(MarkupEdit, EditsChangeTheTreeAndTheModifiedFlag) {
  const EditCase cases[] = {
      {"new document replaces everything", "<a></a><r></r>",
       [](MLManagerC& ml, TAG_NODE*) { EXPECT_NE(ml.NewDocument("svg"), nullptr); }, "svg{}", true},
      {"new document without a name does nothing", "<r></r>",
       [](MLManagerC& ml, TAG_NODE*) { EXPECT_EQ(ml.NewDocument(""), nullptr); }, "r{}", false},
      {"top-level tags go right before the document element", "<!--c--><r></r>",
       [](MLManagerC& ml, TAG_NODE*) {
         // Each new tag goes directly before r, so the second lands after the first and the order
         // of the calls is the order in the document.
         ml.InsertTopLevelTag("?xml");
         ml.InsertTopLevelTag("!DOCTYPE");
       },
       "<!--c--> ?xml !DOCTYPE r{}", true},
      {"no top-level tag without a document element", "<a>",
       [](MLManagerC& ml, TAG_NODE*) { EXPECT_EQ(ml.InsertTopLevelTag("x"), nullptr); }, "a", false},
      {"insert appends for a negative index and at the child count", "<r><a></a></r>",
       [](MLManagerC& ml, TAG_NODE* r) {
         // From {a}: -1 appends b, index 2 equals the child count and appends c, and index 0
         // pushes "first" to the front. The last argument sets the kind, so c is dumped with
         // braces and b without.
         ml.InsertTag(r, "b", -1, 0);
         ml.InsertTag(r, "c", 2, 1);
         ml.InsertTag(r, "first", 0, 0);
       },
       "r{first,a{},b,c{}}", true},
      {"insert past the child count inserts nothing", "<r><a></a></r>",
       [](MLManagerC& ml, TAG_NODE* r) { EXPECT_EQ(ml.InsertTag(r, "b", 2, 0), nullptr); }, "r{a{}}", false},
      {"insert under a childless element gives it children", "<r><br></r>",
       [](MLManagerC& ml, TAG_NODE* r) { ml.InsertTag(Child(r, 0), "x", -1, 0); }, "r{br{x}}", true},
      {"insert text, empty text allowed, with its text flag", "<r></r>",
       [](MLManagerC& ml, TAG_NODE* r) {
         // InsertText takes the text flag before the index, the reverse of InsertTag: here the
         // flag is 5 and -1 appends.
         TAG_NODE* t = ml.InsertText(r, "", 5, -1);
         EXPECT_EQ(ml.GetTextFlag(t), 5);
         ml.InsertText(r, "x", 1, 0);
       },
       R"(r{"x",""})", true},
      {"wrap with the container flag", "<r><a></a>t</r>",
       [](MLManagerC& ml, TAG_NODE* r) { EXPECT_NE(ml.WrapInTag(Child(r, 1), "b", 1), nullptr); },
       R"(r{a{},b{"t"}})", true},
      {"wrap without the container flag keeps the wrapper childless in kind", "<r>t</r>",
       [](MLManagerC& ml, TAG_NODE* r) {
         TAG_NODE* w = ml.WrapInTag(Child(r, 0), "b", 0);
         int has_children = -1;
         ml.IsTag(w, &has_children);
         EXPECT_EQ(has_children, 0);
         // The dump shows "b" without its contents because the kind is childless, so the wrapped
         // text has to be looked for in `children`.
         EXPECT_EQ(w->children.size(), 1u);
       },
       "r{b}", true},
      {"no wrap at the top level", "<r></r>",
       [](MLManagerC& ml, TAG_NODE* r) { EXPECT_EQ(ml.WrapInTag(r, "b", 1), nullptr); }, "r{}", false},
      {"replace with a tag drops attributes and children, keeps the flags", "<r><p a=1>x</p></r>",
       [](MLManagerC& ml, TAG_NODE* r) {
         TAG_NODE* p = Child(r, 0);
         // A parsed element has the flag 0, so 3 can only be there afterwards if the replacement
         // kept it. The node is changed in place, which is why `p` may still be used.
         p->text_flag = 3;
         ml.ReplaceWithTag(p, "hr");
         EXPECT_EQ(p->text_flag, 3);
       },
       "r{hr}", true},
      {"replace with a text", "<r><p a=1>x</p></r>",
       [](MLManagerC& ml, TAG_NODE* r) { ml.ReplaceWithText(Child(r, 0), "plain"); }, R"(r{"plain"})", true},
      {"move to another parent returns the old index", "<r><a></a><b></b><c></c></r>",
       [](MLManagerC& ml, TAG_NODE* r) { EXPECT_EQ(ml.MoveToParent(Child(r, 0), Child(r, 2)), 0); },
       "r{b{},c{a{}}}", true},
      {"move to the same parent does nothing", "<r><a></a></r>",
       [](MLManagerC& ml, TAG_NODE* r) { EXPECT_EQ(ml.MoveToParent(Child(r, 0), r), -1); }, "r{a{}}", false},
      {"move below itself does nothing", "<r><a><b></b></a></r>",
       [](MLManagerC& ml, TAG_NODE* r) { EXPECT_EQ(ml.MoveToParent(Child(r, 0), Child(Child(r, 0), 0)), -1); },
       "r{a{b{}}}", false},
      {"unwrap puts three children in the node's place", "<r>x<w>1<b></b>2</w>y</r>",
       [](MLManagerC& ml, TAG_NODE* r) { ml.UnwrapNode(Child(r, 1)); }, R"(r{"x","1",b{},"2","y"})", true},
      {"delete children keeps the element's kind and marks even when empty", "<r><a></a></r>",
       [](MLManagerC& ml, TAG_NODE* r) { ml.DeleteChildren(Child(r, 0)); }, "r{a{}}", true},
      {"set attribute keeps the written name, or appends", "<r><a HREF=x></a></r>",
       [](MLManagerC& ml, TAG_NODE* r) {
         // The value of HREF changes and its spelling stays. "flag" is not found, so it is
         // appended, without a value because its value flag is 0. The empty name adds nothing.
         ml.SetAttribute(Child(r, 0), "href", 1, "y", 1);
         ml.SetAttribute(Child(r, 0), "flag", 0, "", 1);
         ml.SetAttribute(Child(r, 0), "", 1, "z", 1);
       },
       R"(r{a(HREF="y" flag){}})", true},
      {"remove every attribute of a name whatever its case", "<r><a Id=1 x=2 ID=3></a></r>",
       [](MLManagerC& ml, TAG_NODE* r) { ml.RemoveAttribute(Child(r, 0), "id"); }, "r{a(x=2){}}", true},
      {"removing a missing attribute does not mark", "<r><a x=2></a></r>",
       [](MLManagerC& ml, TAG_NODE* r) { ml.RemoveAttribute(Child(r, 0), "id"); }, "r{a(x=2){}}", false},
      {"move the first of three onto the third", "<r><a></a><b></b><c></c></r>",
       [](MLManagerC& ml, TAG_NODE* r) { ml.MoveNode(Child(r, 0), Child(r, 2)); }, "r{b{},c{},a{}}", true},
      {"move the third of three onto the first", "<r><a></a><b></b><c></c></r>",
       [](MLManagerC& ml, TAG_NODE* r) { ml.MoveNode(Child(r, 2), Child(r, 0)); }, "r{c{},a{},b{}}", true},
      {"move between different parents does nothing", "<r><a><x></x></a><b></b></r>",
       [](MLManagerC& ml, TAG_NODE* r) { ml.MoveNode(Child(Child(r, 0), 0), Child(r, 1)); }, "r{a{x{}},b{}}",
       false},
      {"stand-in pictures go with the br before them; texts join", "<r>a<br>\n<p>b</p></r>",
       [](MLManagerC& ml, TAG_NODE* r) {
         // Put stand-ins where the parser would never let them be.
         TAG_NODE* img = ml.InsertTag(r, "img", 2, 0);
         ml.SetAttribute(img, "src", 1, "../dmy.png", 1);
         ml.SetAttribute(img, "dammy", 1, "y", 1);
         ml.InsertText(r, "d", 1, 3);
         // The two inserts at 2 and 3 have pushed p to 4, after "a", br, the picture and "d". The
         // line break in the page makes no node of its own.
         TAG_NODE* p = Child(r, 4);
         TAG_NODE* img2 = ml.InsertTag(p, "IMG", 1, 0);
         ml.SetAttribute(img2, "DAMMY", 1, "Y", 1);
         ml.SetAttribute(img2, "SRC", 1, "../DMY.PNG", 1);
         ml.InsertText(p, "c", 1, 2);
         // Building the tree has marked the document. Clearing the mark here lets the expected
         // false show that removing the pictures does not set it.
         ml.ClearModified();
         // The line end before the picture is dropped when the texts are joined: "b\n" and "c"
         // become "bc". Writing the field directly leaves the modified flag alone.
         Child(p, 0)->name = "b\n";
         ml.RemovePlaceholderImages();
       },
       R"(r{"ad",p{"bc"}})", false},
      {"a stand-in first in its element drops the text after it", "<r>x</r>",
       [](MLManagerC& ml, TAG_NODE* r) {
         TAG_NODE* img = ml.InsertTag(r, "img", 0, 0);
         ml.SetAttribute(img, "src", 1, "../dmy.png", 1);
         ml.SetAttribute(img, "dammy", 1, "y", 1);
         ml.ClearModified();
         ml.RemovePlaceholderImages();
       },
       "r{}", false},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new manager for each case, so neither nodes nor the modified flag carry over from the case
    // before.
    MLManagerC ml;
    ASSERT_TRUE(ParseInto(ml, c.page));
    c.edit(ml, ml.GetRoot());
    EXPECT_EQ(Dump(ml), c.tree);
    EXPECT_EQ(ml.IsModified(), c.modified);
    // Every node's parent is the node whose children hold it.
    std::vector<const TAG_NODE*> pending;
    for (const auto& n : ml.TopLevelNodes()) {
      EXPECT_EQ(n->parent, nullptr);
      pending.push_back(n.get());
    }
    // Walks the tree with its own stack; the order does not matter, since each child is compared
    // with the node just taken off. An edit that moves a node but forgets its parent pointer fails
    // here.
    while (!pending.empty()) {
      const TAG_NODE* n = pending.back();
      pending.pop_back();
      for (const auto& child : n->children) {
        EXPECT_EQ(child->parent, n);
        pending.push_back(child.get());
      }
    }
  }
}

// ---- Style declarations -------------------------------------------------------------------------

TEST(CssDeclarations, ParseFindAndSpecialCharacters) {
  // A declaration lacking its colon, name or value is skipped and reading goes on, so b:2 is still
  // found after three bad ones; an empty one between two semicolons stops it. Blanks and line ends
  // around names and values are trimmed, while the blank inside 'MS Gothic' stays.
  struct Row {
    const char* style;
    std::vector<std::pair<std::string, std::string>> decls;
  } rows[] = {
      {"left:10px; top : 20px", {{"left", "10px"}, {"top", "20px"}}},
      {"a:1;;b:2", {{"a", "1"}}},  // an empty declaration ends the reading
      {"a:1;", {{"a", "1"}}},
      {"nocolon; :x; y:; b:2", {{"b", "2"}}},
      {"font-family:\r\n\t'MS Gothic'", {{"font-family", "'MS Gothic'"}}},
      {"", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.style);
    // The entry already in the list must survive: parsing appends, hence the sizes and indexes
    // shifted by one below.
    std::vector<CSS_DECL> list{{"kept", "first"}};
    ParseCssDeclarations(row.style, list);
    ASSERT_EQ(list.size(), row.decls.size() + 1);
    for (std::size_t i = 0; i < row.decls.size(); ++i) {
      EXPECT_EQ(list[i + 1].name, row.decls[i].first);
      EXPECT_EQ(list[i + 1].value, row.decls[i].second);
    }
  }
  std::vector<CSS_DECL> list;
  // Both declarations are kept, and the lookup ignores case and returns the first, so "red" wins
  // over the later "blue", unlike in a CSS cascade.
  ParseCssDeclarations("Color:red; COLOR:blue", list);
  EXPECT_EQ(FindCssValue(list, "color"), "red");
  EXPECT_EQ(FindCssValue(list, "width"), "");

  // The text is read by characters, not bytes: in "\x82\x60:" the first two bytes are one
  // character and the colon after them counts.
  struct Special {
    std::string text;
    bool special;
  } specials[] = {{"10px", false}, {"a b", true}, {"it's", true}, {"a:b", true}, {"a;b", true},
                  {std::string("a\x01", 2), true}, {"\xB1\xB2", false}, {"\x82\x60:", true},
                  {"\x83\x5C", false},  // a trail byte that looks like a separator is no special character
                  {"\x82\x20", true}};  // a broken character: the blank stands alone
  for (const Special& s : specials) {
    SCOPED_TRACE(s.text);
    EXPECT_EQ(HasCssSpecialChar(s.text), s.special);
  }
}

}  // namespace
