// The packing and expanding of bench/zip_vs_infozip.sh: makes the generated courses, and packs and
// expands them with the program's own archive code, so that the script can time it beside Info-ZIP.
//
//   bench_zip_tool generate <folder> <screens>   a course of <screens> screen folders: small pages,
//                                                learning-control and message files, some pictures,
//                                                a few large pictures and one movie of about 100 MB
//   bench_zip_tool flat <folder> <files>         <files> small pages in one folder
//   bench_zip_tool compress <archive> <path>     packs the folder or file (the archive must not exist)
//   bench_zip_tool expand <archive> <folder>     expands the archive into the folder
//
// BENCH_ZIP_WORKERS=<n> sets the number of worker threads (default: one per core).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "storage/zipmanager.h"

namespace {

// The same bytes on every run.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : x_(seed | 1) {}
  std::uint32_t Next() {
    x_ ^= x_ << 13;
    x_ ^= x_ >> 17;
    x_ ^= x_ << 5;
    return x_;
  }

 private:
  std::uint32_t x_;
};

void Write(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A page of HTML text made of a small vocabulary, as compressible as real pages are.
std::string Page(Noise& noise, std::size_t size) {
  static const char* const words[] = {
      "the",   "lesson",   "answer", "question", "student", "screen", "choose", "correct", "number", "table",
      "line",  "picture",  "sound",  "press",    "next",    "back",   "score",   "time",    "again",  "learn",
      "water", "mountain", "river",  "city",     "summer",  "winter", "animal",  "plant",   "earth",  "light"};
  std::string text = "<HTML>\r\n<HEAD><TITLE>screen</TITLE></HEAD>\r\n<BODY>\r\n";
  while (text.size() < size) {
    text += "<DIV STYLE=\"position:absolute; left:" + std::to_string(noise.Next() % 800) +
            "px; top:" + std::to_string(noise.Next() % 600) + "px\">";
    int count = 8 + static_cast<int>(noise.Next() % 24);
    for (int i = 0; i < count; ++i) {
      text += words[noise.Next() % (sizeof words / sizeof words[0])];
      text += (noise.Next() % 9 == 0) ? ". " : " ";
    }
    text += "</DIV>\r\n";
  }
  return text + "</BODY>\r\n</HTML>\r\n";
}

// Compressed picture data: nothing left to gain.
std::string Compressed(Noise& noise, std::size_t size) {
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(noise.Next() >> 24);
  return bytes;
}

// An uncompressed bitmap: smooth colours with a little noise.
std::string Bitmap(Noise& noise, int width, int height) {
  std::string bytes = "BM";
  bytes.resize(54, '\0');
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      bytes += static_cast<char>((x * 255 / width) ^ (noise.Next() & 3));
      bytes += static_cast<char>((y * 255 / height) ^ (noise.Next() & 3));
      bytes += static_cast<char>(((x + y) & 0xFF) ^ (noise.Next() & 3));
    }
  }
  return bytes;
}

// A movie: runs of already compressed frames between runs that still compress (titles, stills),
// about 100 MB in all.
std::string Movie(Noise& noise) {
  std::string bytes;
  bytes.reserve(100u << 20);
  while (bytes.size() < (100u << 20)) {
    bytes += Compressed(noise, (1u << 20) + noise.Next() % (1u << 20));
    std::string still = Bitmap(noise, 256, 256);
    bytes += still.substr(0, (256u << 10) + noise.Next() % (512u << 10));
  }
  return bytes;
}

void Generate(const std::filesystem::path& folder, int screens) {
  Noise noise(20240601);
  Write(folder / "course.cap", "[COMMON]\r\nVER=2.4\r\nCOURSE=benchmark\r\nMAIN=f0000001.flw\r\n");
  Write(folder / "f0000001.flw", Page(noise, 40'000));
  for (int i = 1; i <= screens; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "d%07d", i);
    std::filesystem::path screen = folder / name;
    Write(screen / "text.html", Page(noise, 4000 + noise.Next() % 8000));
    Write(screen / "frame.scn", Page(noise, 1500).substr(0, 1500) + Compressed(noise, 500));
    Write(screen / "kr.msg", Page(noise, 900));
    // Most screens show a small picture, some a drawing kept as a bitmap.
    if (i % 4 != 0) Write(screen / "obj00001.png", Compressed(noise, 6000 + noise.Next() % 12000));
    if (i % 50 == 0) Write(screen / "obj00002.bmp", Bitmap(noise, 64, 48));
  }
  // A few large pictures and one movie.
  for (int i = 1; i <= 4; ++i) {
    Write(folder / "pictures" / ("photo" + std::to_string(i) + ".bmp"), Bitmap(noise, 1024, 768));
  }
  Write(folder / "movies" / "movie.mpg", Movie(noise));
}

// Many small pages in one folder.
void Flat(const std::filesystem::path& folder, int files) {
  Noise noise(20240602);
  for (int i = 1; i <= files; ++i) {
    char name[24];
    std::snprintf(name, sizeof name, "p%07d.html", i);
    Write(folder / name, Page(noise, 1000 + noise.Next() % 3000));
  }
}

std::string Internal(const char* native) {
  std::string path;
  std::string absolute = std::filesystem::absolute(native).string();
  if (!platform::fs::FromNative(absolute, path)) {
    std::fprintf(stderr, "no internal form for %s\n", native);
    std::exit(2);
  }
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s generate <folder> <screens> | flat <folder> <files> | compress <archive> <path> | "
                 "expand <archive> <folder>\n",
                 argv[0]);
    return 2;
  }
  std::string command = argv[1];
  if (command == "generate") {
    Generate(argv[2], std::atoi(argv[3]));
    return 0;
  }
  if (command == "flat") {
    Flat(argv[2], std::atoi(argv[3]));
    return 0;
  }
  ZipManagerC zip;
  if (const char* workers = std::getenv("BENCH_ZIP_WORKERS")) zip.SetWorkerCount(std::atoi(workers));
  bool ok = false;
  if (command == "compress") {
    ok = zip.CompressFolder({Internal(argv[3])}, Internal(argv[2]));
  } else if (command == "expand") {
    ok = zip.ExtractAll(Internal(argv[2]), Internal(argv[3]), "");
  } else {
    std::fprintf(stderr, "unknown command %s\n", argv[1]);
    return 2;
  }
  if (!ok) {
    std::string utf8 = platform::text::ToUtf8Lossy(zip.GetErrorText());
    std::fprintf(stderr, "%s failed: %s\n", argv[1], utf8.c_str());
    return 1;
  }
  return 0;
}
