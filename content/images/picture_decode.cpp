/*
 * Turns the bytes of a BMP, GIF or JPEG file into one packed DIB. The BMP path rearranges the
 * file's own block, while the GIF and JPEG paths let a library decode into top-down rows and then
 * copy these in reverse order into a fresh DIB. Each path clears the result first and fills it in
 * its last step, so a failure leaves it empty. Sizes claimed by a GIF or JPEG are weighed against
 * the file's length before pixel memory is reserved.
 */
#include "content/images/picture_decode.h"

#include <gif_lib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

bool PackedDibFromBmpFile(std::span<const std::uint8_t> file, DibBytes& dib) {
  dib.clear();
  if (file.size() < 14 + 12 || ReadLE16(file.data()) != 0x4D42) return false;  // "BM"
  std::uint32_t offBits = ReadLE32(&file[10]);
  DibBytes block(file.begin() + 14, file.end());
  std::uint32_t headerSize = ReadLE32(block.data());
  if (headerSize != 12 && (headerSize < 40 || headerSize > block.size())) return false;
  // Where the bits belong: after the header, the masks of a 40-byte bit-field header and the
  // colour table. Work it out from the header alone, then check the whole DIB below.
  std::size_t expected = headerSize;
  // Only a 40-byte header keeps its three masks, 12 bytes, behind it; longer headers hold them
  // inside.
  if (headerSize == 40 && ReadLE32(&block[16]) == kDibBitFields) expected += 12;
  std::uint64_t table = std::uint64_t{DibColorTableSize(block)};
  if (table > block.size()) return false;
  expected += static_cast<std::size_t>(table);
  // Checked before subtracting 14, since the unsigned difference would wrap.
  if (offBits < 14 || offBits - 14 > block.size()) return false;
  // A 40-byte header and 256 colours of 4 bytes give `expected` 1064. A file offset of 1078 leaves
  // no gap; with 1082 `actual` is 1068 and the bits move down by 4.
  std::size_t actual = offBits - 14;
  if (actual < expected) return false;  // bits overlapping the header or table
  if (actual > expected) {
    // Close the gap; the block keeps the file's length, the freed tail is zero.
    std::size_t tail = block.size() - actual;
    std::memmove(&block[expected], &block[actual], tail);
    std::fill(block.begin() + static_cast<std::ptrdiff_t>(expected + tail), block.end(), 0);
  }
  DibLayout layout;
  if (!GetDibLayout(block, layout)) return false;
  dib = std::move(block);
  return true;
}

namespace {

struct GifReader {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t pos;
};

int ReadGifBytes(GifFileType* gif, GifByteType* out, int count) {
  auto* r = static_cast<GifReader*>(gif->UserData);
  if (count <= 0) return 0;
  // pos never passes size, so the difference cannot wrap. At the end of the data fewer bytes are
  // returned, which giflib treats as a read error.
  std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(count), r->size - r->pos);
  std::memcpy(out, r->data + r->pos, n);
  r->pos += n;
  return static_cast<int>(n);
}

// Closes the decoder on each of the many returns of DecodeGif; the reader is declared before it
// there and so outlives it.
struct GifCloser {
  GifFileType* gif;
  ~GifCloser() {
    int error = 0;
    if (gif) DGifCloseFile(gif, &error);
  }
};

}  // namespace

bool DecodeGif(std::span<const std::uint8_t> file, DibBytes& dib, int& transparentIndex) {
  dib.clear();
  transparentIndex = -1;
  GifReader reader{file.data(), file.size(), 0};
  int error = 0;
  GifCloser gif{DGifOpen(&reader, ReadGifBytes, &error)};
  if (!gif.gif) return false;
  while (true) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif.gif, &type) == GIF_ERROR) return false;
    if (type == TERMINATE_RECORD_TYPE) return false;
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* ext = nullptr;
      if (DGifGetExtension(gif.gif, &code, &ext) == GIF_ERROR) return false;
      // ext[0] is the length of the block and the data starts behind it. A later control block
      // before the image replaces the index of an earlier one.
      if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4) {
        GraphicsControlBlock gcb;
        if (DGifExtensionToGCB(ext[0], ext + 1, &gcb) == GIF_OK) transparentIndex = gcb.TransparentColor;
      }
      // The remaining sub-blocks must be read up to the null pointer before the next record can be
      // asked for.
      while (ext) {
        if (DGifGetExtensionNext(gif.gif, &ext) == GIF_ERROR) return false;
      }
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif.gif) == GIF_ERROR) return false;
    const GifImageDesc& desc = gif.gif->Image;
    if (desc.Width <= 0 || desc.Height <= 0) return false;
    // LZW gives at most 4096 pixels for a 12-bit code.
    if (!ImageSizeJustified(static_cast<std::uint64_t>(desc.Width), static_cast<std::uint64_t>(desc.Height),
                            file.size(), 3000))
      return false;
    const int w = desc.Width, h = desc.Height;
    std::vector<GifPixelType> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    auto readRow = [&](int y) {
      return DGifGetLine(gif.gif, &pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w)], w) != GIF_ERROR;
    };
    if (desc.Interlace) {
      // Rows come in four passes: for a height of 10 the order is 0, 8, then 4, then 2, 6, then 1,
      // 3, 5, 7, 9.
      const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4; ++pass)
        for (int y = start[pass]; y < h; y += step[pass])
          if (!readRow(y)) return false;
    } else {
      for (int y = 0; y < h; ++y)
        if (!readRow(y)) return false;
    }
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif.gif->SColorMap;
    DibBytes out = CreateEmptyDIB(w, h, 8, 256);
    if (out.empty()) return false;
    if (map && map->Colors) {
      for (int i = 0; i < map->ColorCount && i < 256; ++i) {
        std::uint8_t* e = &out[40 + 4 * static_cast<std::size_t>(i)];
        e[0] = map->Colors[i].Blue;
        e[1] = map->Colors[i].Green;
        e[2] = map->Colors[i].Red;
      }
    }
    const std::size_t stride = DibRowStride(static_cast<std::uint32_t>(w), 8);
    // Bits start after the 40-byte header and 1024-byte table. Row 0 goes to the last place, and a
    // width of 5 takes 8 bytes, since rows are padded to a multiple of 4.
    for (int y = 0; y < h; ++y)
      std::memcpy(&out[40 + 1024 + static_cast<std::size_t>(h - 1 - y) * stride],
                  &pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w)], static_cast<std::size_t>(w));
    dib = std::move(out);
    return true;
  }
}

namespace {

// mgr must stay the first member: JpegErrorExit casts libjpeg's pointer to it back to the whole
// struct.
struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

[[noreturn]] void JpegErrorExit(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}
void JpegQuiet(j_common_ptr, int) {}

// A progressive file of many tiny scans costs a pass over the image for each; real files have
// a dozen or so.
void LimitScans(j_common_ptr cinfo) {
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (cinfo->is_decompressor && d->input_scan_number > 256) JpegErrorExit(cinfo);
}

// Owned by DecodeJpeg, because the longjmp out of libjpeg would skip the destructor of a vector
// living in RunJpeg.
struct JpegState {
  std::span<const std::uint8_t> file;
  std::vector<std::uint8_t> rows;  // top-down, width x 3 (blue, green, red)
  int width = 0;
  int height = 0;
};

bool RunJpeg(JpegState& st) {
  jpeg_decompress_struct cinfo;
  JpegError err;
  jpeg_progress_mgr progress;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegErrorExit;
  err.mgr.emit_message = JpegQuiet;
  // libjpeg errors from here on land in this branch, so it must be armed before the first library
  // call that can fail.
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  // Set after jpeg_create_decompress, which zeroes the struct but keeps `err`.
  progress.progress_monitor = LimitScans;
  cinfo.progress = &progress;
  cinfo.mem->max_memory_to_use = 256L << 20;
  jpeg_mem_src(&cinfo, st.file.data(), static_cast<unsigned long>(st.file.size()));
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  // Huffman coding spends at least a few bits on each 8 x 8 block.
  if (!ImageSizeJustified(cinfo.image_width, cinfo.image_height, st.file.size(), 4096)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  // Reading the header sets a default colour space, so this has to follow it. Blue, green, red is
  // the order a 24-bit DIB stores, so the rows can be copied unchanged.
  cinfo.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&cinfo);
  st.width = static_cast<int>(cinfo.output_width);
  st.height = static_cast<int>(cinfo.output_height);
  const std::size_t rowBytes = static_cast<std::size_t>(st.width) * 3;
  st.rows.assign(rowBytes * static_cast<std::size_t>(st.height), 0);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = &st.rows[cinfo.output_scanline * rowBytes];
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

}  // namespace

bool DecodeJpeg(std::span<const std::uint8_t> file, DibBytes& dib) {
  dib.clear();
  if (file.size() < 4) return false;
  JpegState st;
  st.file = file;
  if (!RunJpeg(st) || st.width <= 0 || st.height <= 0) return false;
  DibBytes out = CreateEmptyDIB(st.width, st.height, 24);
  if (out.empty()) return false;
  const std::size_t rowBytes = static_cast<std::size_t>(st.width) * 3;
  const std::size_t stride = DibRowStride(static_cast<std::uint32_t>(st.width), 24);
  for (int y = 0; y < st.height; ++y)
    std::memcpy(&out[40 + static_cast<std::size_t>(st.height - 1 - y) * stride],
                &st.rows[static_cast<std::size_t>(y) * rowBytes], rowBytes);
  dib = std::move(out);
  return true;
}
