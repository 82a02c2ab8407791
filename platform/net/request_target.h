// Maps the request target of an HTTP request to a file of the one folder the page server serves.
// A request target is outside input: whatever a browser or any other local program sends, the
// result is either a regular file inside the folder or a refusal with the status to answer.
//
// Accepted form: "/<token>/<name>/.../<name>", each name percent-decoded by itself. Refused:
// - a target over kMaxTargetBytes bytes (414), or one not starting with "/" (400);
// - a first segment other than the token (404);
// - empty segments, "." and "..", "\", control bytes, and, after decoding, "/", "\", NUL and other
//   control bytes, a "%" not followed by two hexadecimal digits, characters a Windows name cannot
//   hold (< > : " | ? *), and bytes that are not UTF-8 (400);
// - names without a CP932 form, names the folder does not hold (case aside, as everywhere in the
//   program), and names that two files answer alike in case (404);
// - folders, the served folder itself, other non-regular files, and anything whose real path lies
//   outside the folder's real path, such as a symbolic link leading out of it (403).
#pragma once

#include <string>
#include <string_view>

namespace platform::net {

inline constexpr std::size_t kMaxTargetBytes = 2048;

// Where a request target led.
struct TargetMapping {
  int status = 400;     // 200 when `real_path` names the file to send, else the HTTP status
  std::string real_path;  // the file's real native path (status 200 only)
};

// The folder a server serves, resolved once when serving starts.
struct ServedFolder {
  std::string internal;  // internal form (CP932, "\" separators), no trailing separator
  std::string real;      // real native path, no trailing "/"
  std::string token;     // the first segment every target must carry
};

// Resolves `folder` (an internal path) to a ServedFolder with `token`. False when it does not name
// an existing folder or its real path has no CP932 form.
bool ResolveServedFolder(const std::string& folder, const std::string& token, ServedFolder& out);

// Maps the path part of a request target (what precedes any "?") to a file of `folder`.
TargetMapping MapRequestTarget(std::string_view target, const ServedFolder& folder);

// True when `path` lies below `folder` (the folder itself does not count), compared by text; both
// are real native paths, the folder without a trailing "/" unless it is the root.
bool IsBelowRealFolder(std::string_view path, std::string_view folder);

}  // namespace platform::net
