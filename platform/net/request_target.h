// Maps the request target of an HTTP request to a file of the courses the page server serves: the
// played course and the courses reachable from it through course jumps, each a folder beside it. A request target is
// outside input: whatever a browser or any other local program sends, the result is either a
// regular file inside one of those folders or a refusal with the status to answer.
//
// Accepted form: "/<token>/<course>/<name>/.../<name>", each name percent-decoded by itself, the
// course one of the served folders' names (case aside, as everywhere in the program). Refused:
// - a target over kMaxTargetBytes bytes (414), or one not starting with "/" (400);
// - control bytes anywhere in the target, NUL among them (400);
// - empty segments, "." and "..", "\", and, after decoding, "/", "\", NUL and other control bytes,
//   a "%" not followed by two hexadecimal digits, characters a Windows name cannot hold
//   (< > : " | ? *), and bytes that are not UTF-8 (400);
// - everything else that is not a regular file of a served course answers 404, as a missing file
//   does, so that nothing tells what exists: another token, the token alone, a course alone, a
//   folder that is not served, names without a CP932 form, names a course does not hold, names that
//   two files answer alike in case, names starting with "." (here or where a link leads), folders
//   and other non-regular files, and anything whose real path lies outside its course's real path,
//   such as a symbolic link leading out of it (or into another served course).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::net {

inline constexpr std::size_t kMaxTargetBytes = 2048;

// The most courses served at once, the played course among them. Every request first looks whether
// the course file of a served course changed, and a change reads all of them again; a folder of
// many courses chained by jumps (or one made to be) would make each request pay for all of them.
// A learner's jumps reach far fewer; courses found past the bound are not served.
inline constexpr std::size_t kMaxServedCourses = 64;

// The names of the folders beside the course `course_folder` (an internal path) that its course
// jumps lead to.
using JumpReader = std::function<std::vector<std::string>(const std::string& course_folder)>;

// What a course file was when its jumps were read: whether it existed, its identity, size and times.
struct FileStamp {
  bool exists = false;
  unsigned long long device = 0, inode = 0, size = 0;
  long long modified_sec = 0, modified_nsec = 0, changed_sec = 0, changed_nsec = 0;
  bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at the native path `path` (links followed).
FileStamp StampOf(const std::string& path);

// Where a request target led.
struct TargetMapping {
  int status = 400;       // 200 when `real_path` names the file to send, else the HTTP status
  std::string real_path;  // the file's real native path (status 200 only)
};

// One served course folder.
struct ServedCourse {
  std::string name;      // its name beside the played course (CP932), the target's second segment
  std::string native;    // the native path its name resolves to in the parent folder
  std::string internal;  // internal form, no trailing separator
  std::string real;      // real native path, no trailing "/"
  std::string cap;       // native path of its "course.cap"
  FileStamp cap_stamp;   // that file as it was just before its jumps were read
};

// What a server serves, resolved when serving starts and again when a served course's jumps change.
struct ServedSite {
  std::string token;                  // the first segment every target must carry
  std::string parent;                 // internal form of the folder that holds the played course ("" for the root)
  std::vector<ServedCourse> courses;  // the played course first, then the others in the order reached
};

// Resolves the played course `course_folder` (an internal path, trailing separator or not) and the
// courses reachable from it through jumps into `out` with `token`: the targets `jumps` reads for the
// played course, then the targets it reads for each of those, and so on, each course once however
// the jumps loop, up to kMaxServedCourses in all. A jump target is served, and its own jumps read,
// only when it names a folder beside the course that holds a regular "course.cap" of its own, and
// its name does not start with "."; the others are left out. False when the course folder does not
// exist, has no name (a root) or its paths have no native or CP932 form.
bool ResolveServedSite(const std::string& course_folder, const JumpReader& jumps, const std::string& token,
                       ServedSite& out);

// True when the course file of a course of `site` is no longer as it was when its jumps were read.
bool CourseFilesChanged(const ServedSite& site);

// Maps the path part of a request target (what precedes any "?") to a file of `site`.
TargetMapping MapRequestTarget(std::string_view target, const ServedSite& site);

// True when the two texts are equal, taking the same time whatever byte differs.
bool SameSecret(std::string_view a, std::string_view b);

// `count` bytes from the system's random source as 2 * `count` lowercase hexadecimal digits; ""
// when the system gives no random bytes.
std::string RandomHex(std::size_t count);

// True when `target` holds a control byte (below 0x20, or 0x7F).
bool HasControlByte(std::string_view target);

// True when `path` lies below `folder` (the folder itself does not count), compared by text; both
// are real native paths, the folder without a trailing "/" unless it is the root.
bool IsBelowRealFolder(std::string_view path, std::string_view folder);

}  // namespace platform::net
