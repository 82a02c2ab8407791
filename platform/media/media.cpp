#include "platform/media/media.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include <memory>
#include <mutex>

#include "platform/fs/fs.h"

namespace platform::media {

namespace {

// The library prints its complaints about damaged files on stderr; the caller reports failure.
void QuietLibraryLog() {
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

struct ContextCloser {
  void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};

}  // namespace

bool GetVideoFrameSize(const std::string& path, int& width, int& height) {
  std::string native;
  if (path.empty() || !platform::fs::ToNative(path, native)) return false;
  QuietLibraryLog();
  AVFormatContext* opened = nullptr;
  if (avformat_open_input(&opened, native.c_str(), nullptr, nullptr) != 0) return false;
  std::unique_ptr<AVFormatContext, ContextCloser> context(opened);
  // Headers of some containers name no size until a few packets were looked at.
  if (avformat_find_stream_info(context.get(), nullptr) < 0) return false;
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
