// The markup engine: one MLManagerC holds one HTML page or XML file as a tree of nodes, reads it
// from bytes or a file, lets callers query and change the tree through node handles, and writes it
// back with one tag, comment or text per line (CR LF). It is not a general HTML or XML parser: it
// reads back what its own writer and the player's page conventions produce, and any byte sequence
// gives some tree. Text is CP932; every scan steps over double-byte characters.
//
// The tree's names, texts and attributes view the page's bytes, which the manager keeps with the
// tree (see markup/mlnode.h): Load and ParseOwned keep the bytes they are given, Parse one copy. A
// text the read changes (entities decoded, line breaks joined) is written over its own bytes, and
// the nodes of a read lie in one arena. Writing streams the tree into one buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "markup/mlnode.h"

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

  // Reads the text (up to its end or first NUL byte) into a tree that waits for BuildTree; a copy of
  // the text is kept for it. `folder` (ending in "\") is where script includes are read; empty:
  // includes are left as script elements. False only for an unclosed comment; what was read before
  // the comment still waits.
  // White space goes at both ends of a text and after a tag, and a line end inside a text becomes
  // one blank; a page (mode 1) is read as a browser shows it instead: white space between the words
  // of a line, with only tags such as span, b, a or font between them, is one blank at the place it
  // stands (at the end of the text before, at the start of the text after, or a text of its own
  // between two tags), and inside pre and textarea white space stays as written, each line end one
  // line feed, less a line end right after the start tag.
  bool Parse(std::string_view text, const std::string& folder);
  // As Parse, for bytes the caller gives up (a file just read): the tree keeps them instead of a
  // copy, and the texts the read changes are written over them, so a long text costs no new memory.
  bool ParseOwned(std::string&& bytes, const std::string& folder);

  // Appends what the last Parse read to the top-level nodes: every end tag closes the nearest
  // still-open start tag of its name at the top level, those before the read's included.
  void BuildTree();

  // Why and where the last Parse or Load stopped.
  const MarkupReadResult& GetReadResult() const { return read_result_; }

  // Reads one tag at `pos` (which must point into NUL-terminated text) and moves `pos` behind
  // it. False when `pos` is not at "<", or for a comment without "-->" (pos then unchanged).
  static bool ReadTag(const char*& pos, std::string& name, int& start, AttrList& attrs);

  // An "img" carrying two of src="../dmy.png" / dammy="y": the editor's stand-in picture, never
  // stored in pages.
  static bool IsPlaceholderImage(const TAG_NODE* node);

  // A number that changes whenever the structure of any tree changes: nodes made by a read,
  // added, taken out, moved or turned into others by the manager's edits; also when an attribute
  // of a MAP element is set or removed. What is gathered from a tree (its MAP elements by name)
  // stays valid while the number stays the same.
  static std::uint64_t StructureEdits();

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

  // The text of one tag; "" for a comment.
  static std::string FormatTag(const std::string& name, int start, const AttrList& attrs);
  const std::vector<HTML_OBJECT>& GetObjectTable();

  // Every file the page refers to (attributes, player calls, script files of its objects, and the
  // message texts of screen `screen_id`). False without a BODY under the document element.
  bool ListReferencedFiles(std::vector<std::string>& list, const std::string& screen_id);

  // The top-level nodes (the document element and what stands beside it).
  const NodeChildren& TopLevelNodes() const { return nodes_; }

 private:
  struct Storage;
  struct PendingRead;
  struct InlineTagTable;
  class PageWriter;
  template <class Sink>
  class PageReader;

  // Where the first entity of the manager's mode stands in the text at or after `from`, with its
  // length and its character; npos when none.
  std::size_t FindEntity(std::string_view text, std::size_t from, std::size_t* length = nullptr,
                         char* ch = nullptr) const;
  // Writes the text with its entities decoded to `out` (room for text.size() bytes: a decoded
  // text is never longer); `first` is where FindEntity found the first. `out` may be the text's
  // own first byte or any byte before it. Returns the bytes written.
  std::size_t DecodeEntitiesInto(std::string_view text, std::size_t first, char* out) const;
  // Reads the bytes the read keeps (`read->text`, up to its NUL) into its tree; `nul` tells that a
  // NUL ended them early.
  bool ReadPending(std::unique_ptr<PendingRead> read, bool nul, const std::string& folder);
  void DeleteAllNodes();
  // Index of a node that has a parent among its parent's children; -1 when it is not there.
  long IndexInParent(const TAG_NODE* node) const;
  // A new node of the document, owned by the manager's arena.
  TAG_NODE* NewNode(int kind, std::string_view name, TAG_NODE* parent);
  TAG_NODE* AddChild(TAG_NODE* parent, TAG_NODE* node, int index);
  // Ends the node and everything below it (their names, attributes and lists).
  void DestroySubtree(TAG_NODE* node);
  void DestroyList(NodeChildren& list);
  Storage& DocumentStorage();
  // Writes the document; with `page` null only plans the object scripts (names into `scripts`).
  void WriteTree(const std::string& folder, std::string* page, std::vector<SCRIPT_FILE>& scripts);
  MarkupServices* Services() const;

  bool modified_ = false;
  int mode_ = 2;
  NodeChildren nodes_;
  // The bytes and arena the nodes of nodes_ live in.
  std::unique_ptr<Storage> storage_;
  // What the last Parse read, until BuildTree takes it.
  std::unique_ptr<PendingRead> pending_;
  std::vector<std::string> no_break_before_;
  std::vector<std::string> no_break_after_;
  // The two lists above by the first letter of a name, for the writer; rebuilt when they change.
  std::unique_ptr<InlineTagTable> inline_table_;
  std::vector<HTML_OBJECT> objects_;
  bool objects_loaded_ = false;
  MarkupServices* services_ = nullptr;
  ScriptReader script_reader_;
  MarkupReadResult read_result_;
  MarkupSaveResult save_result_;
  // Per parent, where the last sibling lookup found its node.
  mutable std::unordered_map<const TAG_NODE*, std::size_t> index_hints_;
};
