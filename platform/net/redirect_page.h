// A small page that sends the browser on to an address, so that an address that carries a secret
// (the page server's token) reaches the browser without standing on any command line, where every
// local user could read it: the desktop's opener is handed the page's path instead. The page lies
// in the user's runtime folder ($XDG_RUNTIME_DIR when it names a folder of this user's that nobody
// else may enter), else in the given fallback folder, readable by this user alone (mode 0600),
// created under a random name that must not exist yet and is never a link.
#pragma once

#include <string>

namespace platform::net {

class RedirectPage {
 public:
  RedirectPage() = default;
  // Removes the page.
  ~RedirectPage();
  RedirectPage(const RedirectPage&) = delete;
  RedirectPage& operator=(const RedirectPage&) = delete;

  // Writes a page leading to `address` (ASCII) after removing the one before. `fallback_folder` (an
  // internal path) is used without a runtime folder and made (mode 0700) when missing. Returns the
  // page's internal path, "" when it could not be written.
  std::string Write(const std::string& address, const std::string& fallback_folder);
  // Removes the page; nothing when there is none.
  void Remove();
  // The page's internal path; "" when there is none.
  const std::string& GetPath() const { return path_; }

 private:
  std::string path_;
  std::string native_;
};

// The page's text: a refresh to `address`, a script that replaces the page with it, and a link for
// a browser that does neither. Characters with a meaning in markup are written as references.
std::string RedirectPageText(const std::string& address);

// The runtime folder for such pages (native path): $XDG_RUNTIME_DIR when it is an absolute path to
// a folder (not a link) owned by this user with no rights for others; "" otherwise.
std::string PrivateRuntimeFolder();

}  // namespace platform::net
