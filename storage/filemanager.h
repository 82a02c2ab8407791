// The one cache of the current course's course-object files. Every editor, dialog and generator
// asks it for an object by kind and id and gets the same object as every other asker; objects
// leave only when their id is closed or the whole cache is saved and closed or discarded.
//
// Objects are shared: a caller that keeps one holds a std::shared_ptr, so an object that left the
// cache stays alive (and never changes its address) for as long as someone still holds it, and
// Contains gives a true answer about whether it is still the cached one.
//
// The kinds are not built in: the layer that defines a kind registers a factory for it
// (RegisterKind), so the cache depends on nothing but the DFileAccC interface.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "storage/fileacc.h"

class FFileManagerC {
 public:
  // Builds an empty object of a kind.
  using Factory = std::function<std::unique_ptr<DFileAccC>()>;
  // Runs right before an object of the kind is written (the flow refreshes its content codes
  // there); it may bring further objects into the cache.
  using BeforeSave = std::function<void(FFileManagerC& cache, DFileAccC& object)>;

  // `course` (not owned) is the course manager the cache works for; its objects are named in that
  // manager's current course folder. Without one they follow the settings environment's current
  // course (see DFileAccC::SetCourse).
  explicit FFileManagerC(const CourseFolderSourceI* course = nullptr) : course_(course) {}
  // Frees the objects without saving anything: the program saves explicitly (SaveAndCloseAll)
  // before it ends.
  ~FFileManagerC() = default;
  FFileManagerC(const FFileManagerC&) = delete;
  FFileManagerC& operator=(const FFileManagerC&) = delete;

  // The course manager the cache works for; objects already cached keep their names.
  void SetCourse(const CourseFolderSourceI* course) { course_ = course; }
  const CourseFolderSourceI* GetCourse() const { return course_; }

  // Makes `create` the factory of `kind` (replacing an earlier one); an empty function removes it.
  void RegisterKind(int kind, Factory create, BeforeSave before_save = {});
  // True when the kind has a factory.
  bool HasKind(int kind) const { return FindKind(kind) != nullptr; }

  // The object of that kind and id: the cached one, else a new one given the cache's course manager,
  // named with the id in its current course folder and loaded. Null for a kind without a factory,
  // an id of the wrong class (kind 1 needs a screen-group id, kinds 2 to 4 a page id) or a failed
  // load; the cache is then unchanged.
  std::shared_ptr<DFileAccC> Get(int kind, const std::string& id);
  // Get, cast to the kind's class; null also when the object is of another class.
  template <class T>
  std::shared_ptr<T> GetAs(int kind, const std::string& id) {
    return std::dynamic_pointer_cast<T>(Get(kind, id));
  }
  // The cached object or null; never loads.
  std::shared_ptr<DFileAccC> Find(int kind, const std::string& id) const;
  // True when that object is cached (false for null).
  bool Contains(const std::shared_ptr<DFileAccC>& object) const;
  // Index of the entry of that kind and id, or of that object; -1 when none.
  int FindIndex(int kind, const std::string& id) const;
  int IndexOf(const std::shared_ptr<DFileAccC>& object) const;
  int GetCount() const { return static_cast<int>(entries_.size()); }

  // False for null; true, writing nothing, when the object is not cached; else the result of
  // writing it (modified or not) after the kind's BeforeSave. A successful write clears the
  // object's modified flag; a failed one leaves it set.
  bool Save(const std::shared_ptr<DFileAccC>& object);
  // Writes every modified object of the id (any kind); true when all succeeded or none needed it.
  // A failure does not stop the others.
  bool SaveId(const std::string& id);
  // Writes every modified object; true when all succeeded (and for an empty cache).
  bool SaveAll();
  // SaveId, then removes the id's objects. An object whose save failed stays cached, still
  // modified, and the failure is reported by message id; false then.
  bool CloseId(const std::string& id);
  // SaveAll, then empties the cache except for the objects whose save failed, which stay cached
  // and are reported by message id; false then. The program calls this before it ends.
  bool SaveAndCloseAll();
  // Drops every object without saving.
  void DiscardAll() {
    entries_.clear();
    index_.clear();
  }
  // True as soon as one cached object is modified.
  bool IsAnyModified() const;

  // ---- What an id names (no cache state) -------------------------------------------------------

  // The cache key of an id: its first 8 characters in lower case, which name its file.
  static std::string NormalizeId(const std::string& id);
  // Longer than one character, the first equal to `letter` without regard to case, the second a
  // decimal digit.
  static bool HasLetterDigitPrefix(const std::string& id, char letter);
  // Exactly 8 characters beginning with "d" and a digit.
  static bool IsScreenId(const std::string& id);
  // "TITLE" (any case), or "t" and a digit.
  static bool IsTitlePageId(const std::string& id);
  // "e" and a digit.
  static bool IsEndingPageId(const std::string& id);
  // Upper-cased and trimmed, not a title or end page id, and beginning with "S".
  static bool IsSPrefixId(const std::string& id);
  // 2 a page (start, end or screen), 5 a screen group, 6 a course jump, 7 not a course object.
  static int GetIdClass(std::string_view id);
  // The class of an id that begins with `first` where that letter alone decides it: 2 for "d", 5
  // for "f", 6 for "c", in either case; 0 where more of the id decides.
  static int IdClassOfFirstLetter(char first) {
    switch (first) {
      case 'D': case 'd': return 2;
      case 'F': case 'f': return 5;
      case 'C': case 'c': return 6;
      default: return 0;
    }
  }
  // The title ("t", `title` true) or end page ("e") id of a screen-group id; "" for another class.
  static std::string MakeSpecialPageId(const std::string& flow_id, bool title);
  // True when the base folder (the folder part of `folder`, else the settings environment's current
  // course folder) holds a folder named by the id with a "text.html" in it.
  static bool PageExists(const std::string& folder, const std::string& id);

 private:
  struct KindEntry {
    int kind;
    Factory create;
    BeforeSave before_save;
  };
  const KindEntry* FindKind(int kind) const;
  // Saves each modified object that `wanted` picks, visiting every entry once, also those that
  // saving appends; the objects whose save failed go to `failed`.
  bool SaveMatching(const std::function<bool(const DFileAccC&)>& wanted,
                    std::vector<std::shared_ptr<DFileAccC>>* failed);
  bool SaveObject(const std::shared_ptr<DFileAccC>& object);
  // Removes the entries that `wanted` picks, except the objects in `keep`, which are reported.
  void RemoveMatching(const std::function<bool(const DFileAccC&)>& wanted,
                      const std::vector<std::shared_ptr<DFileAccC>>& keep);
  // The look-up key of a kind and a normalised id.
  static std::string IndexKey(int kind, const std::string& normalized_id);
  void RebuildIndex();

  const CourseFolderSourceI* course_ = nullptr;
  std::vector<KindEntry> kinds_;
  std::vector<std::shared_ptr<DFileAccC>> entries_;
  // Entry position by kind and id, taken when the entry was cached: a course tree or a flowchart
  // asks for hundreds of objects one after another, and a walk over every entry per question
  // made those rebuilds quadratic. A cached object keeps the id it was cached under.
  std::unordered_map<std::string, size_t> index_;
};

// The program's one cache, built on first use; the program's start-up gives it the program's course
// manager.
FFileManagerC& GetFileManager();
