// Why packing or expanding an archive failed, as callers and tests tell failures apart: a kind, the
// entry or file it concerns and, for reading, the archive offset where the reading stopped. The
// sentence for the user is kept beside it by the reader and the manager; the kind never changes it.
// Also why packing left something of the disk out while going on without it.
#pragma once

#include <cstdint>
#include <string>

enum class ZipError {
  kNone,
  // Files of the disk.
  kOpenFailed,   // the archive, or a file or folder to be packed, cannot be opened or is not one
  kReadFailed,   // bytes of the archive or of a file being packed cannot be read
  kWriteFailed,  // the archive, an expanded entry or a folder for either cannot be written
  // The archive's records.
  kNotAZip,              // no end record
  kBadEndRecord,         // the end record's counts or directory position do not add up
  kBadCentralDirectory,  // a directory entry is cut short or lacks its signature
  kNoLocalHeader,        // no local header where the entry's data should begin
  kLocalHeaderMismatch,  // the local header or data descriptor disagrees with the directory
  kTruncated,            // the entry's data ends before its end
  // An entry's data.
  kEncrypted,
  kUnsupportedMethod,  // neither stored nor deflated
  kExpandFailed,       // the inflater could not be set up
  kBadData,            // the deflate data is broken
  kSizeMismatch,       // the data comes to another size than the directory says
  kCrcMismatch,
  // Names.
  kUnsupportedName,  // a name without a CP932 form (expanding) or that the program cannot spell (packing)
  kUnsafeName,       // a name that would reach outside the target folder
  kNameCollision,    // two names that would be written to one place (case aside)
  // Packing.
  kNothingToPack,
  kTooManyEntries,   // more than the format's 65,535 entries
  kNameTooLong,      // an entry name longer than 65,535 bytes
  kArchiveTooLarge,  // the archive would pass 4 GB
  kFileTooLarge,     // a file of 4 GB or more
  kLinkLoop,         // a folder link that leads back into itself
  kCompressFailed,   // the deflater failed
  // Either way.
  kCancelled,  // the user stopped the job (the progress callback asked to)
};

// The last failure: its kind, the entry ("/" separators, CP932) or the file or folder of the disk
// (internal path) it concerns ("" when none), and the archive offset where reading stopped (0 when
// nothing was being read).
struct ZipResult {
  ZipError error = ZipError::kNone;
  std::string name;
  std::uint64_t offset = 0;
};

// Why packing left a thing found in a folder out of the archive; packing goes on without it.
enum class ZipSkip {
  kNotAFileOrFolder,  // a FIFO, socket or device: nothing a course can hold
  kLinkOutside,       // a link to something outside the folder being packed
  kLinkLoop,          // a link back to a folder being packed, or a circle of links
  kBrokenLink,        // a link to nothing
};

// One thing left out: why, its internal path, and a line for the user naming it (CP932).
struct ZipSkipped {
  ZipSkip reason = ZipSkip::kNotAFileOrFolder;
  std::string path;
  std::string text;
};
