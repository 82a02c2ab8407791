#include "platform/media/media.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include <memory>
#include <mutex>

#include "platform/dynlib/library.h"
#include "platform/fs/fs.h"

namespace platform::media {

namespace {

#define VT_MEDIA_STRINGIFY2(x) #x
#define VT_MEDIA_STRINGIFY(x) VT_MEDIA_STRINGIFY2(x)
// The library files of the major versions the headers describe: the structures read below have
// those versions' layout.
constexpr const char kFormatLibrary[] = "libavformat.so." VT_MEDIA_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR);
constexpr const char kUtilLibrary[] = "libavutil.so." VT_MEDIA_STRINGIFY(LIBAVUTIL_VERSION_MAJOR);

// The few functions of the library that are called, looked up once.
struct MediaLibrary {
  decltype(&avformat_open_input) openInput = nullptr;
  decltype(&avformat_find_stream_info) findStreamInfo = nullptr;
  decltype(&avformat_close_input) closeInput = nullptr;
  std::string problem;
};

const MediaLibrary& Loaded() {
  static MediaLibrary media;
  static std::once_flag once;
  std::call_once(once, [] {
    static platform::dynlib::Library util(kUtilLibrary);
    static platform::dynlib::Library format(kFormatLibrary);
    decltype(&av_log_set_level) setLogLevel = nullptr;
    if (!platform::dynlib::Bind(util, "av_log_set_level", setLogLevel)) {
      media.problem = util.Problem();
      return;
    }
    if (!platform::dynlib::Bind(format, "avformat_open_input", media.openInput) ||
        !platform::dynlib::Bind(format, "avformat_find_stream_info", media.findStreamInfo) ||
        !platform::dynlib::Bind(format, "avformat_close_input", media.closeInput)) {
      media.problem = format.Problem();
      media.openInput = nullptr;
      return;
    }
    // The library prints its complaints about damaged files on stderr; the caller reports failure.
    setLogLevel(AV_LOG_QUIET);
  });
  return media;
}

}  // namespace

std::string MediaLibraryProblem() { return Loaded().problem; }

bool GetVideoFrameSize(const std::string& path, int& width, int& height) {
  std::string native;
  if (path.empty() || !platform::fs::ToNative(path, native)) return false;
  const MediaLibrary& media = Loaded();
  if (!media.openInput) return false;
  AVFormatContext* opened = nullptr;
  if (media.openInput(&opened, native.c_str(), nullptr, nullptr) != 0) return false;
  auto close = [&media](AVFormatContext* context) { media.closeInput(&context); };
  std::unique_ptr<AVFormatContext, decltype(close)> context(opened, close);
  // Headers of some containers name no size until a few packets were looked at.
  if (media.findStreamInfo(context.get(), nullptr) < 0) return false;
  for (unsigned i = 0; i < context->nb_streams; ++i) {
    const AVCodecParameters* codec = context->streams[i]->codecpar;
    if (codec == nullptr || codec->codec_type != AVMEDIA_TYPE_VIDEO) continue;
    if (codec->width <= 0 || codec->height <= 0) return false;
    width = codec->width;
    height = codec->height;
    return true;
  }
  return false;
}

}  // namespace platform::media
