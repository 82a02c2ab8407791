// The markup engine: one MLManagerC holds one HTML page or XML file as a tree of nodes, reads it
// from bytes or a file, lets callers query and change the tree through node handles, and writes it
// back with one tag, comment or text per line (CR LF). It is not a general HTML or XML parser: it
// reads back what its own writer and the player's page conventions produce, and any byte sequence
// gives some tree. Text is CP932; every scan steps over double-byte characters.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

struct TAG_NODE;
struct TAG_TOKEN;
class MarkupServices;

// Why the last read (Parse or Load) stopped, and at which byte of the text (for Load: of the file
// as read, with the image-toolbar tag already inserted).
enum class MarkupStop {
  kEndOfText,         // the whole text was read
  kNulByte,           // a NUL byte ended the text early; what came before it was read
  kCommentNotClosed,  // a "<!--" without "-->": the read failed; offset is that "<"
  kCannotOpen,        // Load: the file could not be read
  kEmptyFile,         // Load: the file is empty
};

struct MarkupReadResult {
  MarkupStop stop = MarkupStop::kEndOfText;
  std::size_t offset = 0;
};

// Why the last Save failed; `path` names the file that could not be written.
enum class MarkupSaveError { kNone, kScriptNotWritten, kPageNotWritten };

struct MarkupSaveResult {
  MarkupSaveError error = MarkupSaveError::kNone;
  std::string path;
};

class MLManagerC {
 public:
  // One attribute: name as written, has-value 0 for a bare name, value without its quotes,
  // quoted 0 for a value written without quotes.
  struct TAG_ATTR {
    std::string name;
    int has_value = 1;
    std::string value;
    int quoted = 1;
  };

  // One row of the object table that turns embeds into script-written object elements. An empty
  // `name` means no object element is written around the embed.
  struct HTML_OBJECT {
    std::vector<std::string> extensions;  // without the dot
    std::string name;
    std::string classid;
    std::string type;
    std::string source_key;  // the parameter that carries the file name
  };

  // A script file made by the object-tag conversion: its full path and its bytes (CR LF lines).
  struct SCRIPT_FILE {
    std::string path;
    std::string bytes;
  };

  using AttrList = std::vector<TAG_ATTR>;
  using NodeList = std::vector<TAG_NODE*>;

  // Reads the bytes of a script include; replaceable so tests and fuzzing feed memory.
  using ScriptReader = std::function<bool(const std::string& path, std::string& bytes)>;

  // An empty document: mode 2, no inline tags, not modified.
  MLManagerC();
  ~MLManagerC();
  MLManagerC(const MLManagerC&) = delete;
  MLManagerC& operator=(const MLManagerC&) = delete;

  // ---- State ------------------------------------------------------------------------------------

  bool IsModified() const { return modified_; }
  void ClearModified() { modified_ = false; }
  // 1 for an HTML page, 2 for every other document; selects the entity table (others: none).
  void SetMode(int mode) { mode_ = mode; }
  int GetMode() const { return mode_; }

  // Registers an inline tag: no line break is written before (after) a tag of that name. An end
  // tag is registered as "/" followed by its name.
  void AddInlineTag(const std::string& name, int no_break_before, int no_break_after);
  bool IsNoBreakBefore(std::string_view name) const;
  bool IsNoBreakAfter(std::string_view name) const;

  // The settings and message texts the writer and the file lister use; null (the default) takes
  // the program-wide services (SetDefaultMarkupServices). Not owned.
  void SetServices(MarkupServices* services) { services_ = services; }
  void SetScriptReader(ScriptReader reader);

  // ---- Reading (tree and parser) ----------------------------------------------------------------

  // Reads the file (ReadPageFile), parses it and replaces the document with it. False when the file
  // cannot be read or holds an unclosed comment; the document held before is then kept. A file that
  // cannot be opened at all is also reported to the user ("MID_FileAcc_cannotOpen"). Not modified
  // after.
  bool Load(const std::string& path);

  // Tokenizes the text (up to its end or first NUL byte) into the token list. `folder` (ending in
  // "\") is where script includes are read; empty: includes are left as script elements. False
  // only for an unclosed comment.
  bool Parse(std::string_view text, const std::string& folder);

  // Turns the token list into nodes appended to the node list.
  void BuildTree();

  // Why and where the last Parse or Load stopped.
  const MarkupReadResult& GetReadResult() const { return read_result_; }

  // Reads one tag at `pos` (which must point into NUL-terminated text) and moves `pos` behind
  // it. False when `pos` is not at "<", or for a comment without "-->" (pos then unchanged).
  static bool ReadTag(const char*& pos, std::string& name, int& start, AttrList& attrs);
  static void ReadTagName(const char*& pos, std::string& name);
  static void ReadAttribute(const char*& pos, std::string& name, int& has_value, std::string& value,
                            int& quoted);
  static void ReadQuoted(const char*& pos, std::string& value);
  static bool SkipSpace(const char*& pos);
  static void SkipTagEnd(const char*& pos);
  static bool IsTagEnd(const char* pos);
  static bool IsSpace(const char* pos);

  // An "img" carrying two of src="../dmy.png" / dammy="y": the editor's stand-in picture, never
  // stored in pages.
  static bool IsPlaceholderImage(const std::string& name, const AttrList& attrs);
  static bool IsPlaceholderImage(const TAG_NODE* node);

  // The entity conversion of the manager's mode, for texts only.
  std::string EncodeEntities(std::string_view text) const;
  std::string DecodeEntities(std::string_view text) const;

  // ---- Queries (a null node gives the empty result) ---------------------------------------------

  // The first top-level element with children (the document element); null when none.
  TAG_NODE* GetRoot() const;
  // Empties `list`, then: null name -> all children; "" -> none; else the children of that name
  // (elements compared without case, texts exactly).
  void GetChildTags(const TAG_NODE* node, const char* name, NodeList& list) const;
  TAG_NODE* GetParent(const TAG_NODE* node) const;
  // Index among the parent's children; 0 without parent.
  int GetNodeIndex(const TAG_NODE* node) const;
  // The element name, or the text of a text node.
  std::string GetName(const TAG_NODE* node) const;
  bool IsTag(const TAG_NODE* node, int* has_children = nullptr) const;
  bool IsText(const TAG_NODE* node) const;
  int GetTextFlag(const TAG_NODE* node) const;
  // The direct text children's texts joined; "" for a text node.
  std::string GetInnerText(const TAG_NODE* node) const;
  // The next node in document order inside `scope` (null: the document element); null at the end.
  TAG_NODE* NextNode(const TAG_NODE* node, const TAG_NODE* scope = nullptr) const;
  // Index of the first attribute of that name; -1 when none.
  int FindAttribute(const TAG_NODE* node, std::string_view name) const;
  int GetAttributeCount(const TAG_NODE* node) const;
  // Value, name and flags of attribute `index`; out of range: "" with has-value 0, quoted 1.
  std::string GetAttributeAt(const TAG_NODE* node, int index, std::string& name,
                             int* has_value = nullptr, int* quoted = nullptr) const;
  // Value and flags of the first attribute of that name; "" with has-value 0, quoted 1 when none.
  std::string GetAttribute(const TAG_NODE* node, std::string_view name, int* has_value = nullptr,
                           int* quoted = nullptr) const;

  // ---- Edits (each sets the modified flag unless said otherwise) --------------------------------

  // Replaces the document with one element of that name; null for an empty name.
  TAG_NODE* NewDocument(const std::string& name);
  // A childless element put right before the document element; null without one.
  TAG_NODE* InsertTopLevelTag(const std::string& name);
  // A new element under `parent` (appended for a negative index, else before `index`; an index
  // above the child count inserts nothing). The parent becomes an element with children.
  TAG_NODE* InsertTag(TAG_NODE* parent, const std::string& name, int index, int container);
  TAG_NODE* InsertText(TAG_NODE* parent, const std::string& text, int text_flag, int index);
  // Puts a new element in the node's place and the node inside it; null without parent.
  TAG_NODE* WrapInTag(TAG_NODE* node, const std::string& name, int container);
  // Turns the node into a childless element / a text; attributes and children are deleted.
  void ReplaceWithTag(TAG_NODE* node, const std::string& name);
  void ReplaceWithText(TAG_NODE* node, const std::string& text);
  // Moves the node to the end of `new_parent`'s children; its former index, or -1 when nothing
  // was moved.
  int MoveToParent(TAG_NODE* node, TAG_NODE* new_parent);
  // Puts the node's children in its place and deletes the node.
  void UnwrapNode(TAG_NODE* node);
  void DeleteChildren(TAG_NODE* node);
  // Sets the first attribute of that name (keeping its written name) or appends one.
  void SetAttribute(TAG_NODE* node, const std::string& name, int has_value, const std::string& value,
                    int quoted);
  // Deletes every attribute of that name; sets the modified flag only when one was deleted.
  void RemoveAttribute(TAG_NODE* node, std::string_view name);
  // Moves the node to the target's place among their common parent's children.
  void MoveNode(TAG_NODE* node, TAG_NODE* target);
  // Takes the editor's stand-in pictures out of the document (does not set the modified flag).
  void RemovePlaceholderImages();

  // ---- Writing ----------------------------------------------------------------------------------

  // Writes the document to `path` (CR LF lines) and the script files of its objects beside it.
  // True when every file was written; then not modified. On failure the modified flag is set and
  // GetSaveResult names the file; a page already on disk stays whole.
  bool Save(const std::string& path);
  const MarkupSaveResult& GetSaveResult() const { return save_result_; }

  // The bytes Save would write for a page in `folder` (ending in "\"), with the script files its
  // objects need; nothing touches the disk.
  void BuildPageBytes(const std::string& folder, std::string& page, std::vector<SCRIPT_FILE>& scripts);

  // Appends the tokens of a node list to the token list; `break_allowed` 0 keeps every token of
  // the list on one line.
  void Flatten(const std::vector<std::unique_ptr<TAG_NODE>>& list, int break_allowed);
  // Turns the token list into text pieces, each ending in LF when a line break follows it.
  bool Serialize(std::vector<std::string>& pieces) const;
  // The text of one tag; "" for a comment.
  static std::string FormatTag(const std::string& name, int start, const AttrList& attrs);
  // Moves every embed, applet and object after the body start tag into a script file of
  // "document.write" lines and puts an include in its place. The files are added to `scripts`.
  void ConvertObjectTags(std::vector<std::string>& pieces, const std::string& folder,
                         std::vector<SCRIPT_FILE>& scripts);
  const std::vector<HTML_OBJECT>& GetObjectTable();

  // Every file the page refers to (attributes, player calls, script files of its objects, and the
  // message texts of screen `screen_id`). False without a BODY under the document element.
  bool ListReferencedFiles(std::vector<std::string>& list, const std::string& screen_id);

  // The top-level nodes (the document element and what stands beside it).
  const std::vector<std::unique_ptr<TAG_NODE>>& TopLevelNodes() const { return nodes_; }

 private:
  struct ParseState;
  struct ObjectPlan;

  void DeleteAllNodes();
  // Index of a node that has a parent among its parent's children; -1 when it is not there.
  long IndexInParent(const TAG_NODE* node) const;
  TAG_NODE* AddChild(TAG_NODE* parent, std::unique_ptr<TAG_NODE> node, int index);
  void TextStep(ParseState& st);
  bool TagStep(ParseState& st);
  bool ReverseScriptInclude(ParseState& st, const AttrList& attrs);
  // The tree as the writer's text pieces: the token list rebuilt from the tree, then serialized.
  void TreePieces(std::vector<std::string>& pieces);
  std::vector<ObjectPlan> PlanObjects(const std::vector<std::string>& pieces) const;
  MarkupServices* Services() const;

  bool modified_ = false;
  int mode_ = 2;
  std::vector<std::unique_ptr<TAG_NODE>> nodes_;
  std::vector<TAG_TOKEN> tokens_;
  // For each token, the index of the end token that closes it (start tags of elements with
  // children), else -1. Filled by Flatten.
  std::vector<long> token_end_;
  std::vector<std::string> no_break_before_;
  std::vector<std::string> no_break_after_;
  std::vector<HTML_OBJECT> objects_;
  bool objects_loaded_ = false;
  MarkupServices* services_ = nullptr;
  ScriptReader script_reader_;
  MarkupReadResult read_result_;
  MarkupSaveResult save_result_;
  // Per parent, where the last sibling lookup found its node.
  mutable std::unordered_map<const TAG_NODE*, std::size_t> index_hints_;
};

// One item of the flat form of a document: a tag (kind 0) or a text (kind 1).
struct TAG_TOKEN {
  int kind = 0;
  std::string name;  // element name as written, the text itself, or "!--" for a comment
  int text_flag = 1;
  int start = 1;  // 0 for an end tag
  MLManagerC::AttrList attrs;
  int break_flag = 1;
};

// One node of the tree: kind 0 childless element (or leftover end tag, start 0), 1 text, 2 element
// with children. A comment is a kind-0 "!--" whose one attribute name holds the body.
struct TAG_NODE : TAG_TOKEN {
  TAG_NODE* parent = nullptr;
  std::vector<std::unique_ptr<TAG_NODE>> children;

  TAG_NODE() = default;
  explicit TAG_NODE(const TAG_TOKEN& token) : TAG_TOKEN(token) {}
  explicit TAG_NODE(TAG_TOKEN&& token) : TAG_TOKEN(std::move(token)) {}
  // Deletes the children without recursion, so a deep tree cannot exhaust the stack.
  ~TAG_NODE();
};
