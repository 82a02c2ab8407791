#include "formats/flowrows.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// The widest sorting of bytes is chosen when the program runs: the build itself assumes no more
// than the processor family's baseline.
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define VT_FLOW_SCAN_AVX2 1
#include <cpuid.h>
#include <immintrin.h>
#else
#define VT_FLOW_SCAN_AVX2 0
#endif

#include "core/strutil.h"
#include "platform/text/cp932.h"

namespace {

bool IsLead(char c) { return platform::text::IsLeadByte(static_cast<unsigned char>(c)); }

// Whether the byte at `pos` is the second byte of a double-byte character, `from` (< pos) being
// the start of a character. A byte that is no lead byte always ends a character, so only the run
// of lead bytes right before `pos` counts: from its start the characters go two bytes at a time,
// and an odd run ends in a first byte, which takes the byte at `pos` with it.
bool TakenByLead(const char* b, std::size_t from, std::size_t pos) {
  std::size_t q = pos;
  while (q > from && IsLead(b[q - 1])) --q;
  return (pos - q) % 2 == 1;
}

// The text of a file as its lines see it: the bytes up to `size`, without the CR of each CR LF
// when `drop_cr`. Positions are those of the bytes; a dropped CR stands for the LF after it.
struct TextBytes {
  const char* b;
  std::size_t size;
  bool drop_cr;

  bool Dropped(std::size_t i) const { return drop_cr && b[i] == '\r' && i + 1 < size && b[i + 1] == '\n'; }
  // The text's byte at `i` and where the next one is.
  char At(std::size_t i, std::size_t& next) const {
    if (Dropped(i)) {
      next = i + 2;
      return '\n';
    }
    next = i + 1;
    return b[i];
  }
};

}  // namespace

namespace {

// For the 64 bytes at `p`, a bit for each byte: TABs, CRs, LFs, the rare bytes (0x1A, which ends
// the text of a file, and ';', which may begin a comment field) and bytes in the range of lead
// bytes. The lead range, 0x81-0x9F and 0xE0-0xFC, is one range once bits 7 and 5 are flipped
// (0x21-0x5C); adding 0x23 moves it to the top of the signed bytes (0x44-0x7F), where one compare
// finds it.
struct ByteBits {
  std::uint64_t tab = 0;
  std::uint64_t cr = 0;
  std::uint64_t lf = 0;
  std::uint64_t rare = 0;
  std::uint64_t lead = 0;
};

struct PlainBlocks {
  static constexpr bool kWritesPlaces = false;
  ByteBits Of(const char* p) const {
    ByteBits bits;
    for (int k = 0; k < 64; ++k) {
      const char c = p[k];
      const std::uint64_t bit = std::uint64_t{1} << k;
      if (c == '\t') bits.tab |= bit;
      if (c == '\r') bits.cr |= bit;
      if (c == '\n') bits.lf |= bit;
      if (c == '\x1A' || c == ';') bits.rare |= bit;
      if (IsLead(c)) bits.lead |= bit;
    }
    return bits;
  }
};

#if defined(__SSE2__)
class Sse2Blocks {
 public:
  static constexpr bool kWritesPlaces = false;
  ByteBits Of(const char* p) const {
    ByteBits bits;
    for (int k = 0; k < 4; ++k) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
      const __m128i lead = _mm_cmpgt_epi8(_mm_add_epi8(_mm_xor_si128(x, flip_), lead_shift_), lead_low_);
      const int shift = 16 * k;
      bits.tab |= Mask(_mm_cmpeq_epi8(x, tab_)) << shift;
      bits.cr |= Mask(_mm_cmpeq_epi8(x, cr_)) << shift;
      bits.lf |= Mask(_mm_cmpeq_epi8(x, lf_)) << shift;
      bits.rare |= Mask(_mm_or_si128(_mm_cmpeq_epi8(x, sub_), _mm_cmpeq_epi8(x, semi_))) << shift;
      bits.lead |= Mask(lead) << shift;
    }
    return bits;
  }

 private:
  static std::uint64_t Mask(__m128i x) { return static_cast<std::uint16_t>(_mm_movemask_epi8(x)); }

  __m128i tab_ = _mm_set1_epi8('\t');
  __m128i cr_ = _mm_set1_epi8('\r');
  __m128i lf_ = _mm_set1_epi8('\n');
  __m128i sub_ = _mm_set1_epi8(0x1A);
  __m128i semi_ = _mm_set1_epi8(';');
  __m128i flip_ = _mm_set1_epi8(static_cast<char>(0xA0));
  __m128i lead_shift_ = _mm_set1_epi8(0x7F - 0x5C);
  __m128i lead_low_ = _mm_set1_epi8(0x21 + (0x7F - 0x5C) - 1);
};
#endif

#if VT_FLOW_SCAN_AVX2
// The scan with these also counts and finds bits with the instructions every processor with AVX2
// has (POPCNT, BMI1, BMI2, LZCNT).
#define VT_FLOW_SCAN_AVX2_TARGET "avx2,popcnt,bmi,bmi2,lzcnt"

class Avx2Blocks {
 public:
  static constexpr bool kWritesPlaces = false;
  [[gnu::target(VT_FLOW_SCAN_AVX2_TARGET)]] Avx2Blocks()
      : tab_(_mm256_set1_epi8('\t')),
        cr_(_mm256_set1_epi8('\r')),
        lf_(_mm256_set1_epi8('\n')),
        sub_(_mm256_set1_epi8(0x1A)),
        semi_(_mm256_set1_epi8(';')),
        flip_(_mm256_set1_epi8(static_cast<char>(0xA0))),
        lead_shift_(_mm256_set1_epi8(0x7F - 0x5C)),
        lead_low_(_mm256_set1_epi8(0x21 + (0x7F - 0x5C) - 1)) {
    // Kept as values, not as constants the compiler would build again for every block.
    for (__m256i* v : {&tab_, &cr_, &lf_, &sub_, &semi_, &flip_, &lead_shift_, &lead_low_}) asm("" : "+x"(*v));
  }

  [[gnu::target(VT_FLOW_SCAN_AVX2_TARGET)]] ByteBits Of(const char* p) const {
    const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    ByteBits bits;
    bits.tab = Mask(_mm256_cmpeq_epi8(lo, tab_), _mm256_cmpeq_epi8(hi, tab_));
    bits.cr = Mask(_mm256_cmpeq_epi8(lo, cr_), _mm256_cmpeq_epi8(hi, cr_));
    bits.lf = Mask(_mm256_cmpeq_epi8(lo, lf_), _mm256_cmpeq_epi8(hi, lf_));
    bits.rare = Mask(_mm256_or_si256(_mm256_cmpeq_epi8(lo, sub_), _mm256_cmpeq_epi8(lo, semi_)),
                     _mm256_or_si256(_mm256_cmpeq_epi8(hi, sub_), _mm256_cmpeq_epi8(hi, semi_)));
    bits.lead = Mask(Lead(lo), Lead(hi));
    return bits;
  }

 private:
  [[gnu::target(VT_FLOW_SCAN_AVX2_TARGET)]] static std::uint64_t Mask(__m256i lo, __m256i hi) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(lo)) |
           static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(hi))) << 32;
  }
  [[gnu::target(VT_FLOW_SCAN_AVX2_TARGET)]] __m256i Lead(__m256i x) const {
    return _mm256_cmpgt_epi8(_mm256_add_epi8(_mm256_xor_si256(x, flip_), lead_shift_), lead_low_);
  }

  __m256i tab_;
  __m256i cr_;
  __m256i lf_;
  __m256i sub_;
  __m256i semi_;
  __m256i flip_;
  __m256i lead_shift_;
  __m256i lead_low_;
};
#endif

#if VT_FLOW_SCAN_AVX2
// With AVX-512 a compare gives the 64 bits of a block at once, without putting halves together.
#define VT_FLOW_SCAN_AVX512_TARGET "avx512f,avx512bw,avx512vl,avx512vbmi2,avx512vpopcntdq," VT_FLOW_SCAN_AVX2_TARGET

class Avx512Blocks {
 public:
  // The places of a block's fields are written from their masks, without a loop over the bits.
  static constexpr bool kWritesPlaces = true;
  [[gnu::target(VT_FLOW_SCAN_AVX512_TARGET)]] Avx512Blocks()
      : tab_(_mm512_set1_epi8('\t')),
        cr_(_mm512_set1_epi8('\r')),
        lf_(_mm512_set1_epi8('\n')),
        rare_(RareTable()),
        flip_(_mm512_set1_epi8(static_cast<char>(0xA0))),
        lead_shift_(_mm512_set1_epi8(0x7F - 0x5C)),
        lead_low_(_mm512_set1_epi8(0x21 + (0x7F - 0x5C) - 1)) {
    // Kept as values, not as constants the compiler would build again for every block.
    for (__m512i* v : {&tab_, &cr_, &lf_, &rare_, &flip_, &lead_shift_, &lead_low_}) asm("" : "+v"(*v));
  }

  // Writes the places of the fields that begin (`begins`) and end (`ends`) in the block, as
  // WritePlaces, to `begin_out` and `end_out`; `seps` (a separator before each end, and one between
  // two begins) tells at once how many either may have.
  [[gnu::target(VT_FLOW_SCAN_AVX512_TARGET)]] static void WriteFields(std::uint64_t begins, std::uint64_t ends,
                                                                      std::uint32_t at, std::uint32_t* begin_out,
                                                                      std::uint32_t* end_out) {
    // Most blocks end fewer than eight fields, whose places take half the bytes to write; a block
    // begins at most one field more than it ends.
    WriteEight(begins, at, begin_out);
    WriteEight(ends, at, end_out);
    if (std::popcount(ends) >= 8) [[unlikely]] WriteManyFields(begins, ends, at, begin_out, end_out);
  }

  // WriteFields for a block of many fields: a call of its own, so that what it needs does not weigh
  // on the registers of the usual blocks' loop.
  [[gnu::target(VT_FLOW_SCAN_AVX512_TARGET), gnu::cold, gnu::noinline]] static void WriteManyFields(
      std::uint64_t begins, std::uint64_t ends, std::uint32_t at, std::uint32_t* begin_out, std::uint32_t* end_out) {
    WritePlaces(begins, at, begin_out);
    WritePlaces(ends, at, end_out);
  }

  // Writes `at` plus the place of each bit of `mask` in the block, lowest first, to `out`; up to 64
  // values are written there, those past the bits' number being free to be written over.
  [[gnu::target(VT_FLOW_SCAN_AVX512_TARGET)]] static void WritePlaces(std::uint64_t mask, std::uint32_t at,
                                                                      std::uint32_t* out) {
    WriteFew(mask, at, out);
    if (std::popcount(mask) > 16) [[unlikely]] {
      // A block of many short fields: the rest one by one.
      out += 16;
      for (std::uint64_t left = _pdep_u64(~std::uint64_t{0} << 16, mask); left != 0; left &= left - 1) {
        *out++ = at + static_cast<std::uint32_t>(std::countr_zero(left));
      }
    }
  }

  // The lines that end in a block, at most kLinesAtOnce, written from their masks: where each ends
  // (`ends`) to `end_out`, where the next begins (one past the end, or two past a CR LF: `crlfs`
  // has a bit at each CR of one) to `begin_out`, and `fields_before` plus the number of
  // `field_ends` up to each end to `fields_out`. Four values are written to each, those past the
  // lines' number being free to be written over. A block seldom ends more than two lines: four at
  // once keep the vectors at half the width, which costs half as much where the processor splits
  // the widest ones.
  static constexpr int kLinesAtOnce = 4;
  [[gnu::target(VT_FLOW_SCAN_AVX512_TARGET)]] static void WriteLines(std::uint64_t ends, std::uint64_t crlfs,
                                                                     std::uint64_t field_ends, std::uint32_t at,
                                                                     std::uint32_t fields_before,
                                                                     std::uint32_t* begin_out, std::uint32_t* end_out,
                                                                     std::uint32_t* fields_out) {
    const __m128i low = LowPlaces(ends);
    const __m128i line_ends = _mm_add_epi32(_mm_cvtepu8_epi32(low), _mm_set1_epi32(static_cast<int>(at)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(end_out), line_ends);
    const __m128i one = _mm_set1_epi32(1);
    const __m128i after = _mm_add_epi32(line_ends, one);
    const auto crlf_lines = static_cast<__mmask8>(_pext_u64(crlfs, ends));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(begin_out), _mm_mask_add_epi32(after, crlf_lines, after, one));
    // The field ends below each line end's place plus one (all of them for the last byte, where
    // the shift leaves none), with the zero-masked forms as in WriteFew.
    const __m256i below = _mm256_maskz_sllv_epi64(0xF, _mm256_set1_epi64x(-2), _mm256_maskz_cvtepu8_epi64(0xF, low));
    const __m256i counts = _mm256_maskz_popcnt_epi64(
        0xF, _mm256_maskz_andnot_epi64(0xF, below, _mm256_set1_epi64x(static_cast<long long>(field_ends))));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(fields_out),
                     _mm_add_epi32(_mm256_maskz_cvtepi64_epi32(0xF, counts),
                                   _mm_set1_epi32(static_cast<int>(fields_before))));
  }

  // WritePlaces for at most 8 bits: 8 values are written.
  [[gnu::target(VT_FLOW_SCAN_AVX512_TARGET)]] static void WriteEight(std::uint64_t mask, std::uint32_t at,
                                                                     std::uint32_t* out) {
    const __m128i low = LowPlaces(mask);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                        _mm256_add_epi32(_mm256_cvtepu8_epi32(low), _mm256_set1_epi32(static_cast<int>(at))));
  }

  // WritePlaces for at most 16 bits: 16 values are written.
  [[gnu::target(VT_FLOW_SCAN_AVX512_TARGET)]] static void WriteFew(std::uint64_t mask, std::uint32_t at,
                                                                   std::uint32_t* out) {
    // Widened with the zero-masked form with every lane taken: the plain forms here start from an
    // undefined value, which the compiler takes for one used uninitialised.
    _mm512_storeu_si512(out, _mm512_add_epi32(_mm512_maskz_cvtepu8_epi32(0xFFFF, LowPlaces(mask)),
                                              _mm512_set1_epi32(static_cast<int>(at))));
  }

  [[gnu::target(VT_FLOW_SCAN_AVX512_TARGET)]] ByteBits Of(const char* p) const {
    const __m512i x = _mm512_loadu_si512(p);
    ByteBits bits;
    bits.tab = _mm512_cmpeq_epi8_mask(x, tab_);
    bits.cr = _mm512_cmpeq_epi8_mask(x, cr_);
    bits.lf = _mm512_cmpeq_epi8_mask(x, lf_);
    // The rare bytes are those the table gives back for their low four bits.
    bits.rare = _mm512_cmpeq_epi8_mask(_mm512_shuffle_epi8(rare_, x), x);
    bits.lead = _mm512_cmpgt_epi8_mask(_mm512_add_epi8(_mm512_xor_si512(x, flip_), lead_shift_), lead_low_);
    return bits;
  }

 private:
  // The places in the block of the lowest 16 bits of `mask`, lowest first, a byte each (0 past the
  // bits' number).
  [[gnu::target(VT_FLOW_SCAN_AVX512_TARGET)]] static __m128i LowPlaces(std::uint64_t mask) {
    const __m512i iota = _mm512_set_epi64(0x3F3E3D3C3B3A3938, 0x3736353433323130, 0x2F2E2D2C2B2A2928,
                                          0x2726252423222120, 0x1F1E1D1C1B1A1918, 0x1716151413121110,
                                          0x0F0E0D0C0B0A0908, 0x0706050403020100);
    const __m512i places = _mm512_maskz_compress_epi8(mask, iota);
    __m128i low;
    std::memcpy(&low, &places, sizeof low);
    return low;
  }
  // For each value of a byte's low four bits the rare byte with them (0x1A, ';'), or 0x80, which no
  // byte the lookup answers (high bit clear; a byte with it set gets 0) can be.
  // The lookup is within each 16 bytes: the table is there four times.
  [[gnu::target(VT_FLOW_SCAN_AVX512_TARGET)]] static __m512i RareTable() {
    char table[64];
    std::memset(table, 0x80, sizeof table);
    for (int k = 0; k < 64; k += 16) {
      table[k + (0x1A & 15)] = 0x1A;
      table[k + (';' & 15)] = ';';
    }
    return _mm512_loadu_si512(table);
  }

  __m512i tab_;
  __m512i cr_;
  __m512i lf_;
  __m512i rare_;
  __m512i flip_;
  __m512i lead_shift_;
  __m512i lead_low_;
};
#endif

// Which bytes a lead byte takes, block after block: the byte after a lead byte that starts a
// character. In a run of bytes of the lead range the characters go two bytes at a time from its
// start (a byte outside the range always ends a character), so a byte is taken when the run right
// before it is of odd length. Runs are told apart by where they start, with a borrow that
// carries a run's end into the next block.
class TakenBytes {
 public:
  // The bytes of the block that are taken.
  std::uint64_t Of(std::uint64_t lead) const {
    constexpr std::uint64_t kOddBits = 0xAAAAAAAAAAAAAAAAull;
    // A lead-range byte that is taken itself starts nothing.
    const std::uint64_t starts_or_leads = lead & ~carry_;
    const std::uint64_t maybe_taken = starts_or_leads << 1;
    // Even-aligned runs give 1s and odd-aligned ones 0s after the subtraction; the XOR with the odd
    // bits turns that into a 1 at every lead that starts a character and every byte it takes.
    const std::uint64_t codes = ((maybe_taken | kOddBits) - starts_or_leads) ^ kOddBits;
    return codes ^ (lead | carry_);
  }
  // Whether the block's first byte is taken.
  std::uint64_t Carry() const { return carry_; }
  // Picks up at the block at `at` of the bytes `b`, which blocks before were not told.
  void Resume(const char* b, std::size_t at) {
    // The run of lead-range bytes right before the block starts a character (a byte outside the
    // range always ends one).
    std::size_t q = at;
    while (q > 0 && IsLead(b[q - 1])) --q;
    carry_ = (at - q) & 1;
  }
  // On to the next block. Only the run of lead-range bytes at the block's end decides the carry: it
  // starts a character (the byte before it ends one), so its last byte starts one when the run is
  // of odd length; a run of the whole block starts at its first byte that is not taken.
  void Pass(std::uint64_t lead) {
    const int run = std::countl_one(lead);
    carry_ = run == 64 ? carry_ : static_cast<std::uint64_t>(run & 1);
  }
  std::uint64_t Next(std::uint64_t lead) {
    const std::uint64_t taken = Of(lead);
    Pass(lead);
    return taken;
  }

 private:
  std::uint64_t carry_ = 0;  // the first byte of the next block is taken
};

// The bits at `from` and above (none when `from` is past the block).
inline std::uint64_t BitsFrom(std::uint64_t bits, std::size_t from) {
  return from >= 64 ? 0 : bits & (~std::uint64_t{0} << from);
}

}  // namespace

void OffsetRun::Grow(std::size_t used, std::size_t need) {
  const std::size_t capacity = std::max(need, capacity_ * 2);
  std::unique_ptr<std::uint32_t[]> data(new std::uint32_t[capacity]);
  if (used > 0) std::memcpy(data.get(), data_.get(), used * sizeof(std::uint32_t));
  data_ = std::move(data);
  capacity_ = capacity;
}

namespace {

// Field memory of row tables that are gone, for the thread's next scans. A table takes its scan's
// field places over, so without this every read would take new memory for them, which the allocator
// may have given back to the system since the last read: fresh pages, each a fault. The memory of
// the last few tables is kept, up to a bound in bytes; older memory is freed.
class SpareFields {
 public:
  static constexpr std::size_t kPairs = 4;
  static constexpr std::size_t kLeast = 4096;     // values; smaller runs are cheap to make anew
  static constexpr std::size_t kMost = 4u << 20;  // values of all pairs kept together (16 MB)

  // The thread's spare, made on first use by a scan.
  static SpareFields& Get() {
    thread_local SpareFields spare;
    return spare;
  }
  // The thread's spare when it is there (none before a scan made it, and none once the thread's
  // objects are being destroyed).
  static SpareFields* Open() { return open_; }

  SpareFields() { open_ = this; }
  ~SpareFields() { open_ = nullptr; }
  SpareFields(const SpareFields&) = delete;
  SpareFields& operator=(const SpareFields&) = delete;

  // Takes the memory of `begins` and `ends` (which are left empty) when it is worth keeping, the
  // oldest kept giving way.
  void Keep(OffsetRun& begins, OffsetRun& ends) {
    const std::size_t values = begins.capacity() + ends.capacity();
    if (std::min(begins.capacity(), ends.capacity()) < kLeast || values > kMost) return;
    while (count_ > 0 && (count_ == kPairs || kept_ + values > kMost)) {
      kept_ -= Values(pairs_[0]);
      Remove(0);
    }
    begins.clear();
    ends.clear();
    kept_ += values;
    pairs_[count_].begins = std::move(begins);
    pairs_[count_].ends = std::move(ends);
    ++count_;
  }
  // Gives `begins` and `ends` the memory of the newest pair kept with room for `need` values each
  // (their own memory is freed). False when no pair has the room.
  bool Take(OffsetRun& begins, OffsetRun& ends, std::size_t need) {
    for (std::size_t k = count_; k-- > 0;) {
      if (std::min(pairs_[k].begins.capacity(), pairs_[k].ends.capacity()) < need) continue;
      kept_ -= Values(pairs_[k]);
      begins = std::move(pairs_[k].begins);
      ends = std::move(pairs_[k].ends);
      Remove(k);
      return true;
    }
    return false;
  }

 private:
  struct Pair {
    OffsetRun begins;
    OffsetRun ends;
  };
  static std::size_t Values(const Pair& pair) { return pair.begins.capacity() + pair.ends.capacity(); }
  // Frees what is left of pair `k`; the newer ones move down.
  void Remove(std::size_t k) {
    for (; k + 1 < count_; ++k) std::swap(pairs_[k], pairs_[k + 1]);
    pairs_[--count_] = Pair{};
  }

  static thread_local SpareFields* open_;
  Pair pairs_[kPairs];
  std::size_t count_ = 0;
  std::size_t kept_ = 0;  // values of the pairs kept
};

thread_local SpareFields* SpareFields::open_ = nullptr;

}  // namespace

class FlowLineScanner {
 public:
  // The scan, with the blocks of 64 bytes sorted by `Blocks`. Room for a block's fields and lines
  // (at most one each per byte) is made before it, so they are written without a check.
  //
  // A usual block is taken from its bits in two tight loops: every TAB, CR and LF ends a field (a
  // CR LF gives an empty field after the CR, which is no field), then every line end ends a line.
  // A block that holds a byte a lead byte took, a 0x1A, a ';' (whose line is marked as one that
  // may hold a comment field), a CR in its last byte (whose line end the next block tells) or a CR
  // CR, that goes on with a line end or a copied line of the block before, or that ends the text,
  // is taken an event at a time instead (TakeEvents).
  template <class Blocks>
  [[gnu::always_inline]] static inline void Scan(std::string_view bytes, bool file_bytes, FlowLineScan& scan) {
    if (bytes.size() >= UINT32_MAX) throw std::length_error("flow rows too long");
    scan.base_ = bytes;
    scan.copies_.clear();
    scan.comment_lines_.assign(1, 0);
    scan.row_safe_ = true;
    const char* b = bytes.data();
    Cursor c;
    c.size = bytes.size();

    std::size_t block = 0;
    std::size_t fields = 0;
    std::size_t lines = 0;
    std::size_t field_start = 0;
    std::size_t line_start = 0;
    std::size_t room_until = 0;  // blocks before this have room for their fields and lines made
    std::size_t careful_until = 0;  // the cursor's, at hand for every block
    std::uint32_t* fb = nullptr;
    std::uint32_t* fe = nullptr;
    std::uint32_t* lb = nullptr;
    std::uint32_t* le = nullptr;
    std::uint32_t* lf = nullptr;
    auto room = [&](std::size_t more_fields, std::size_t more_lines) __attribute__((always_inline)) {
      fb = scan.field_begins_.Room(fields, more_fields);
      fe = scan.field_ends_.Room(fields, more_fields);
      lb = scan.line_begins_.Room(lines, more_lines);
      le = scan.line_ends_.Room(lines, more_lines);
      lf = scan.line_fields_.Room(lines, more_lines);
      // The runs of fields grow together, as do those of lines.
      const std::size_t spare = std::min(scan.field_begins_.capacity() - fields, scan.line_begins_.capacity() - lines);
      room_until = block + spare / kBlockRoom * 64;
    };
    // Room for the lines and fields of a usual flow file (rows of a few fields of some 20 bytes), so
    // that a large one is not copied over and over as they grow; from the memory a row table gave
    // back when there is some.
    const std::size_t first_fields = bytes.size() / 16 + kBlockRoom;
    if (std::min(scan.field_begins_.capacity(), scan.field_ends_.capacity()) < first_fields) {
      SpareFields::Get().Take(scan.field_begins_, scan.field_ends_, first_fields);
    }
    room(first_fields, bytes.size() / 48 + kBlockRoom);

    // The scan's place, kept in four numbers by the usual blocks, handed to the event-at-a-time
    // path and back.
    auto to_cursor = [&] {
      c.fields = fields;
      c.lines = lines;
      c.field_start = field_start;
      c.line_start = line_start;
    };
    auto from_cursor = [&] {
      fields = c.fields;
      lines = c.lines;
      field_start = c.field_start;
      line_start = c.line_start;
    };
    // The block and its bits taken an event at a time.
    auto take_events = [&](const ByteBits& classes, std::uint64_t taken) {
      to_cursor();
      TakeEvents(scan, b, file_bytes, block, classes.tab, classes.cr, classes.lf, classes.rare, taken, c);
      from_cursor();
      // Kept as four numbers, not one vector the compiler would take apart for every block.
      asm("" : "+r"(fields), "+r"(lines), "+r"(field_start), "+r"(line_start));
      careful_until = c.careful_until;
      room_until = 0;  // a copied line may have moved the runs
    };

    TakenBytes taken_bytes;
    const Blocks blocks;
    while (block + 64 <= c.size) {
      if (block >= room_until) room(kBlockRoom, kBlockRoom);
      if (block < careful_until) [[unlikely]] {
        // A line end or a copied line of the block before goes on in this one.
        const ByteBits classes = blocks.Of(b + block);
        take_events(classes, taken_bytes.Next(classes.lead));
        block += 64;
        continue;
      }
      // The whole blocks with room made for them, taken as usual up to one that is not: the checks
      // of the room and of the careful path are made again after it.
      const std::size_t until = std::min(room_until, c.size - 63);
      // The usual blocks keep the current line's start as the next line's begin, where their line
      // ends write it, rather than as a number of their own.
      lb[lines] = static_cast<std::uint32_t>(line_start);
      // The AVX-512 blocks keep, instead of the current field's start, whether the byte before the
      // block is a separator: the begin of a field still open is in place already (written by the
      // block where it began, after which the next blocks write theirs, or here for a field open
      // when the run starts), and is read back from there when the run ends.
      std::uint64_t after_sep = 0;
      if constexpr (Blocks::kWritesPlaces) {
        fb[fields] = static_cast<std::uint32_t>(field_start);
        after_sep = field_start >= block ? 1 : 0;
      }
      auto leave_run = [&]() __attribute__((always_inline)) {
        line_start = lb[lines];
        if constexpr (Blocks::kWritesPlaces) field_start = after_sep != 0 ? block : fb[fields];
      };
      // The sorter's constants as values of the run, which the compiler keeps in registers: those of
      // `blocks` live across the calls of the scan, which keep no vector registers, and were read
      // from memory for every block.
      const Blocks run_blocks = blocks;
      // The usual blocks need not know which bytes are taken, only whether a separator follows a
      // lead-range byte: they keep whether the byte before the block is one (which a carry into
      // the block implies), and the carry is worked out again from the bytes where it is needed.
      std::uint64_t lead_before = taken_bytes.Carry();
      for (;; block += 64) {
        if (block >= until) {
          leave_run();
          taken_bytes.Resume(b, block);
          break;
        }
        const ByteBits classes = run_blocks.Of(b + block);
        const std::uint64_t cr = classes.cr;
        const std::uint64_t lfs = classes.lf;
        const std::uint64_t seps = classes.tab | cr | lfs;
        // A separator a lead byte took, a 0x1A or ';', a CR CR or a CR in the last byte. Only a byte
        // after a lead-range byte (in the block or the one before) can be taken: most blocks have no
        // separator there, and one branch passes them without knowing which bytes are taken.
        const std::uint64_t odd = classes.rare | (cr & ((cr << 1) | kLastBit));
        if (((((classes.lead << 1) | lead_before) & seps) | odd) != 0) [[unlikely]] {
          taken_bytes.Resume(b, block);
          if (((taken_bytes.Of(classes.lead) & seps) | odd) != 0) {
            leave_run();
            take_events(classes, taken_bytes.Next(classes.lead));
            block += 64;
            break;
          }
        }
        lead_before = classes.lead >> 63;
        const auto at = static_cast<std::uint32_t>(block);
        // Every TAB, CR and LF ends a field (a CR LF gives an empty one after the CR, which is no
        // field): a field is there when bytes are between two of them.
        const std::size_t fields_before = fields;
        // A field began before the block.
        const std::uint64_t open = Blocks::kWritesPlaces ? after_sep ^ 1 : (field_start < block ? 1 : 0);
        if constexpr (Blocks::kWritesPlaces) {
          // The same fields from two masks: a field begins at a byte that is no separator after one
          // (or after the block before's last separator), and ends at a separator after such a byte.
          const std::uint64_t after_seps = (seps << 1) | (open ^ 1);
          const std::uint64_t begins = ~seps & after_seps;
          const std::uint64_t ends = seps & ~after_seps;
          Blocks::WriteFields(begins, ends, at, fb + fields + open, fe + fields);
          fields += static_cast<std::size_t>(std::popcount(ends));
          after_sep = seps >> 63;
        } else {
          for (std::uint64_t left = seps; left != 0; left &= left - 1) {
            const std::uint32_t p = at + static_cast<std::uint32_t>(std::countr_zero(left));
            fb[fields] = static_cast<std::uint32_t>(field_start);
            fe[fields] = p;
            fields += p > field_start ? 1 : 0;
            field_start = p + 1;
          }
        }
        // A line ends at a CR and at an LF that follows no CR; the next begins after the LF, or after
        // a CR that none follows. The block ends in no CR and holds no CR CR, so each line end is
        // whole in it. A separator ended a field when a byte that is no separator is before it, or
        // for bit 0 when the field began before the block.
        std::uint64_t line_ends = cr | (lfs & ~(cr << 1));
        if constexpr (Blocks::kWritesPlaces) {
          if (line_ends != 0) {
            // The next line begins after each line end's CR or LF, or after its CR LF.
            const std::uint64_t field_ends = seps & ~((seps << 1) | (open ^ 1));
            const int count = std::popcount(line_ends);
            if (count <= Blocks::kLinesAtOnce) [[likely]] {
              Blocks::WriteLines(line_ends, cr & (lfs >> 1), field_ends, at, static_cast<std::uint32_t>(fields_before),
                                 lb + lines + 1, le + lines, lf + lines);
            } else {
              WriteManyLines(line_ends, lfs | (cr & ~(lfs >> 1)), field_ends, at,
                             static_cast<std::uint32_t>(fields_before), lb + lines + 1, le + lines, lf + lines);
            }
            lines += static_cast<std::size_t>(count);
          }
          continue;
        }
        if (line_ends != 0) {
          const std::uint64_t field_ends = seps & ~((seps << 1) | (open ^ 1));
          WriteLinesOneByOne(line_ends, lfs | (cr & ~(lfs >> 1)), field_ends, at,
                             static_cast<std::uint32_t>(fields_before), lb + lines + 1, le + lines, lf + lines);
          lines += static_cast<std::size_t>(std::popcount(line_ends));
        }
      }
    }
    if (block < c.size) {
      // The last bytes, as a block whose other bytes end nothing.
      if (block >= room_until) room(kBlockRoom, kBlockRoom);
      char tail[64];
      std::memset(tail, 'a', sizeof tail);
      std::memcpy(tail, b + block, c.size - block);
      const ByteBits classes = blocks.Of(tail);
      take_events(classes, taken_bytes.Next(classes.lead));
    }
    if (line_start < c.size) {
      room(kBlockRoom, kBlockRoom);
      // A lead byte at the very end is a character of its own, which no row can hold (a line
      // starts a character).
      if (IsLead(b[c.size - 1]) && TakenByLead(b, line_start, c.size)) scan.row_safe_ = false;
      to_cursor();
      EndLine(scan, b, file_bytes, c.size, c.size, c);
      from_cursor();
    }
    // Room past the last field, so that a few fields from any one on can be read at once.
    room(OffsetRun::kShort, 0);
    scan.field_begins_.Resize(fields);
    scan.field_ends_.Resize(fields);
    scan.line_begins_.Resize(lines);
    scan.line_ends_.Resize(lines);
    scan.line_fields_.Resize(lines);
    scan.comment_lines_.resize((lines >> 6) + 1, 0);
  }

 private:
  static constexpr std::size_t kBlockRoom = 65;  // one field or line per byte, and the line's last field
  static constexpr std::uint64_t kLastBit = std::uint64_t{1} << 63;

  // The lines a block ends, one by one (`nexts` has a bit at the last byte of each line end), as
  // the AVX-512 blocks' WriteLines writes them: each line's end, its fields' end and the next line's
  // begin.
  static void WriteLinesOneByOne(std::uint64_t ends, std::uint64_t nexts, std::uint64_t field_ends,
                                 std::uint32_t at, std::uint32_t fields_before, std::uint32_t* begin_out,
                                 std::uint32_t* end_out, std::uint32_t* fields_out) {
    for (; ends != 0; ends &= ends - 1, nexts &= nexts - 1) {
      *end_out++ = at + static_cast<std::uint32_t>(std::countr_zero(ends));
      *fields_out++ = fields_before + static_cast<std::uint32_t>(std::popcount(field_ends & (ends ^ (ends - 1))));
      *begin_out++ = at + 1 + static_cast<std::uint32_t>(std::countr_zero(nexts));
    }
  }
  // WriteLinesOneByOne for a block that ends more lines than the AVX-512 blocks write at once: a
  // call of its own, so that what it needs does not weigh on the registers of the usual blocks' loop.
  [[gnu::cold, gnu::noinline]] static void WriteManyLines(std::uint64_t ends, std::uint64_t nexts,
                                                          std::uint64_t field_ends, std::uint32_t at,
                                                          std::uint32_t fields_before, std::uint32_t* begin_out,
                                                          std::uint32_t* end_out, std::uint32_t* fields_out) {
    WriteLinesOneByOne(ends, nexts, field_ends, at, fields_before, begin_out, end_out, fields_out);
  }

  // Where the scan is: what it has found, and where the current field and line begin.
  struct Cursor {
    std::size_t fields = 0;
    std::size_t lines = 0;
    // One past the last separator (TAB, or a byte of a line end): where the next field may begin.
    // A byte a lead byte took separates nothing.
    std::size_t field_start = 0;
    std::size_t line_start = 0;
    std::size_t size = 0;    // the text's, less what follows a file's 0x1A
    std::size_t resume = 0;  // bytes before this were taken with a line end already read
    bool one_run = true;     // the line is one run of the bytes
    // Blocks before this are taken an event at a time: a line end or a copied line goes on in them.
    std::size_t careful_until = 0;
  };

  // Takes the TABs and line ends of the block as events, lowest first; a byte a lead byte took or a
  // 0x1A is the rare event that needs a closer look. The caller made room for the block.
  [[gnu::noinline]] static void TakeEvents(FlowLineScan& scan, const char* b, bool file_bytes, std::size_t block,
                                           std::uint64_t tab, std::uint64_t cr, std::uint64_t lf,
                                           std::uint64_t rare, std::uint64_t taken, Cursor& c) {
    std::uint32_t* fb = scan.field_begins_.Room(0, 0);
    std::uint32_t* fe = scan.field_ends_.Room(0, 0);
    std::uint64_t events = tab | cr | lf | rare;
    taken &= events;
    const std::uint64_t tabs = tab & ~taken;  // each ends a field
    if (c.resume > block) events = BitsFrom(events, c.resume - block);
    while (events != 0) {
      const unsigned bit = static_cast<unsigned>(__builtin_ctzll(events));
      events &= events - 1;
      const std::size_t p = block + bit;
      if ((tabs >> bit) & 1u) {
        fb[c.fields] = static_cast<std::uint32_t>(c.field_start);
        fe[c.fields] = static_cast<std::uint32_t>(p);
        c.fields += p > c.field_start ? 1 : 0;
        c.field_start = p + 1;
        continue;
      }
      const char ch = b[p];
      if (ch == ';') {
        // The line may hold a comment field (a lead byte may have taken the ';': a look at the
        // line's fields tells).
        std::vector<std::uint64_t>& comments = scan.comment_lines_;
        const std::size_t word = c.lines >> 6;
        if (word >= comments.size()) comments.resize(std::max(word + 1, comments.size() * 2), 0);
        comments[word] |= std::uint64_t{1} << (c.lines & 63);
        continue;
      }
      if (ch == '\x1A') [[unlikely]] {
        if (file_bytes) {
          c.size = p;  // the text of a file ends here
          break;
        }
        scan.row_safe_ = false;
        continue;
      }
      if ((taken >> bit) & 1u) [[unlikely]] {
        // A lead byte takes the text's next byte with it: a TAB, a CR, an LF, or the LF of a CR LF.
        scan.row_safe_ = false;
        if (ch == '\r' && file_bytes && p + 1 < c.size && b[p + 1] == '\n') {
          c.one_run = false;
          c.resume = p + 2;
          events = BitsFrom(events, c.resume - block);
        }
        continue;
      }
      // CR, LF or CR LF ends the line; in a file a CR before a CR LF is a CR before the LF.
      std::size_t next = p + 1;
      if (ch == '\r' && next < c.size) {
        if (b[next] == '\n') {
          next += 1;
        } else if (file_bytes && b[next] == '\r' && next + 1 < c.size && b[next + 1] == '\n') {
          next += 2;
        }
      }
      EndLine(scan, b, file_bytes, p, next, c);
      // A copied line may have moved the runs.
      fb = scan.field_begins_.Room(0, 0);
      fe = scan.field_ends_.Room(0, 0);
      if (next > p + 1) {
        c.resume = next;
        events = BitsFrom(events, c.resume - block);
      }
    }
    c.careful_until = c.one_run ? c.resume : SIZE_MAX;
  }

  // Ends the line at `end`; the next one starts at `next`. The caller made room for the line.
  static void EndLine(FlowLineScan& scan, const char* b, bool file_bytes, std::size_t end, std::size_t next,
                      Cursor& c) {
    std::uint32_t line_begin = static_cast<std::uint32_t>(c.line_start);
    std::uint32_t line_end = static_cast<std::uint32_t>(end);
    if (c.one_run) [[likely]] {
      std::uint32_t* fb = scan.field_begins_.Room(0, 0);
      std::uint32_t* fe = scan.field_ends_.Room(0, 0);
      fb[c.fields] = static_cast<std::uint32_t>(c.field_start);
      fe[c.fields] = static_cast<std::uint32_t>(end);
      c.fields += end > c.field_start ? 1 : 0;
    } else {
      const std::size_t first = c.lines == 0 ? 0 : scan.line_fields_[c.lines - 1];
      c.fields = CopyLine(scan, TextBytes{b, c.size, file_bytes}, c.line_start, end, first, line_begin, line_end);
      // The rest of the block has room as before.
      scan.field_begins_.Room(c.fields, kBlockRoom);
      scan.field_ends_.Room(c.fields, kBlockRoom);
    }
    scan.line_begins_[c.lines] = line_begin;
    scan.line_ends_[c.lines] = line_end;
    scan.line_fields_[c.lines] = static_cast<std::uint32_t>(c.fields);
    ++c.lines;
    c.line_start = c.field_start = next;
    c.one_run = true;
  }

  // Copies the text from `begin` to `end` (the CR of each CR LF dropped) as a line, its place in
  // `copy_begin` and `copy_end`, and makes its fields those of the copy from field `first` on.
  // Returns the number of fields after them.
  static std::size_t CopyLine(FlowLineScan& scan, const TextBytes& text, std::size_t begin, std::size_t end,
                              std::size_t first, std::uint32_t& copy_begin, std::uint32_t& copy_end) {
    std::string& copies = scan.copies_;
    const std::size_t from = copies.size();
    for (std::size_t k = begin; k < end;) {
      std::size_t after = 0;
      copies += text.At(k, after);
      k = after;
    }
    const std::size_t base = scan.base_.size();
    if (base + copies.size() > UINT32_MAX) throw std::length_error("flow rows too long");
    std::vector<std::string_view> views;
    SplitRowFieldViews(std::string_view(copies).substr(from), SIZE_MAX, false, views);
    std::uint32_t* fb = scan.field_begins_.Room(first, views.size());
    std::uint32_t* fe = scan.field_ends_.Room(first, views.size());
    for (std::string_view view : views) {
      const std::size_t at = base + static_cast<std::size_t>(view.data() - copies.data());
      fb[first] = static_cast<std::uint32_t>(at);
      fe[first] = static_cast<std::uint32_t>(at + view.size());
      ++first;
    }
    copy_begin = static_cast<std::uint32_t>(base + from);
    copy_end = static_cast<std::uint32_t>(base + copies.size());
    return first;
  }
};

namespace {

void ScanPlain(std::string_view bytes, bool file_bytes, FlowLineScan& scan) {
  FlowLineScanner::Scan<PlainBlocks>(bytes, file_bytes, scan);
}

#if defined(__SSE2__)
void ScanSse2(std::string_view bytes, bool file_bytes, FlowLineScan& scan) {
  FlowLineScanner::Scan<Sse2Blocks>(bytes, file_bytes, scan);
}
#endif

#if VT_FLOW_SCAN_AVX2
[[gnu::target(VT_FLOW_SCAN_AVX2_TARGET)]] void ScanAvx2(std::string_view bytes, bool file_bytes, FlowLineScan& scan) {
  FlowLineScanner::Scan<Avx2Blocks>(bytes, file_bytes, scan);
}

// LZCNT (AMD's ABM bit, which Intel's processors set too) is asked of CPUID itself: not every
// compiler's __builtin_cpu_supports knows it by a name.
bool HasLzcnt() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  return __get_cpuid(0x80000001u, &eax, &ebx, &ecx, &edx) != 0 && (ecx & bit_LZCNT) != 0;
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") &&
                          __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") && HasLzcnt();
  return has;
}

[[gnu::target(VT_FLOW_SCAN_AVX512_TARGET)]] void ScanAvx512(std::string_view bytes, bool file_bytes, FlowLineScan& scan) {
  FlowLineScanner::Scan<Avx512Blocks>(bytes, file_bytes, scan);
}

bool HasAvx512() {
  static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                          __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi2") &&
                          __builtin_cpu_supports("avx512vpopcntdq") && HasAvx2();
  return has;
}
#endif

}  // namespace

void ScanFlowLines(std::string_view bytes, bool file_bytes, FlowLineScan& scan, FlowScanBytes how) {
#if VT_FLOW_SCAN_AVX2
  if (how == FlowScanBytes::kWidest && HasAvx512()) return ScanAvx512(bytes, file_bytes, scan);
  if ((how == FlowScanBytes::kWidest || how == FlowScanBytes::kAvx2) && HasAvx2()) {
    return ScanAvx2(bytes, file_bytes, scan);
  }
#endif
#if defined(__SSE2__)
  if (how != FlowScanBytes::kPlain) return ScanSse2(bytes, file_bytes, scan);
#endif
  ScanPlain(bytes, file_bytes, scan);
}

void SplitRowFieldViews(std::string_view line, std::size_t max_fields, bool stop_at_comment,
                        std::vector<std::string_view>& fields) {
  fields.clear();
  const char* b = line.data();
  const std::size_t size = line.size();
  std::size_t pos = 0;
  while (fields.size() < max_fields) {
    while (pos < size && b[pos] == '\t') ++pos;
    if (pos >= size) break;
    const std::size_t start = pos;
    std::size_t from = start;  // a character starts here
    std::size_t end = size;
    for (std::size_t at = start; at < size;) {
      const void* hit = std::memchr(b + at, '\t', size - at);
      if (hit == nullptr) break;
      const std::size_t tab = static_cast<std::size_t>(static_cast<const char*>(hit) - b);
      if (tab > from && TakenByLead(b, from, tab)) {
        from = at = tab + 1;  // the TAB is the second byte of a character
        continue;
      }
      end = tab;
      break;
    }
    fields.push_back(line.substr(start, end - start));
    pos = end;
    if (stop_at_comment && fields.back()[0] == ';') break;
  }
}

std::vector<std::string> SplitRowFields(std::string_view line, std::size_t max_fields, bool stop_at_comment) {
  std::vector<std::string_view> views;
  SplitRowFieldViews(line, max_fields, stop_at_comment, views);
  return std::vector<std::string>(views.begin(), views.end());
}

std::string JoinRowFields(const std::vector<std::string>& fields, std::size_t max_fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size() && i < max_fields; ++i) {
    const std::string& field = fields[i];
    if (i > 0 && field.empty()) {
      line += ' ';
    } else {
      if (i > 0 && field[0] == ';') line += ' ';
      line += field;
    }
    line += '\t';
  }
  return TrimWhiteRight(line);
}

namespace {

// Ends the line that starts at `from`: white space at its end goes as TrimWhiteRight takes it (a
// lead byte keeps the byte after it), then the line end.
void EndLine(std::string& out, std::size_t from, bool crlf) {
  const std::size_t end = out.size();
  std::size_t s = end;
  while (s > from && IsWhiteSpace(out[s - 1])) --s;
  std::size_t keep = s;
  if (s > from && s < end && IsLead(out[s - 1])) {
    // Whether the byte before the white space begins a character: a byte that is no lead byte
    // always ends one, so count the lead bytes back to it; an odd run ends in a first byte.
    std::size_t q = s - 1;
    while (q > from && IsLead(out[q - 1])) --q;
    if ((s - q) % 2 == 1) keep = s + 1;
  }
  out.resize(keep);
  if (crlf && std::memchr(out.data() + from, '\n', keep - from) != nullptr) {
    // As a text file is written: an LF inside the line becomes CR LF as well.
    std::string line = out.substr(from);
    out.resize(from);
    for (char c : line) {
      if (c == '\n') out += '\r';
      out += c;
    }
  }
  if (crlf) out += '\r';
  out += '\n';
}

}  // namespace

// The fields as JoinRowFields joins them, appended, then the line's end.
template <class FieldAt>
void AppendFields(std::string& out, std::size_t count, FieldAt field_at, std::size_t max_fields, bool crlf) {
  const std::size_t from = out.size();
  for (std::size_t i = 0; i < count && i < max_fields; ++i) {
    const std::string_view field = field_at(i);
    if (i > 0 && field.empty()) {
      out += ' ';
    } else {
      if (i > 0 && field[0] == ';') out += ' ';
      out += field;
    }
    out += '\t';
  }
  EndLine(out, from, crlf);
}

void AppendRowLine(std::string& out, const std::vector<std::string>& fields, std::size_t max_fields, bool crlf) {
  AppendFields(out, fields.size(), [&fields](std::size_t i) { return std::string_view(fields[i]); }, max_fields, crlf);
}

void AppendRowLine(std::string& out, const FlowRowTable& table, std::size_t row, std::size_t max_fields, bool crlf) {
  AppendFields(out, table.FieldCount(row), [&table, row](std::size_t i) { return table.Field(row, i); }, max_fields,
               crlf);
}

// ---- FlowRowTable ---------------------------------------------------------------------------------

void FlowRowTable::clear() {
  ClearRows();
  adopted_.reset();
  adopted_fields_row_safe_ = false;
  base_ = std::string_view();
}

void FlowRowTable::ClearRows() {
  bytes_.clear();
  field_begins_.clear();
  field_ends_.clear();
  row_firsts_.clear();
  row_ends_.clear();
  borrowed_ = nullptr;
  own_first_ = 0;
}

FlowRowTable::~FlowRowTable() {
  if (SpareFields* spare = SpareFields::Open()) spare->Keep(field_begins_, field_ends_);
}

void FlowRowTable::TakeScanFields() {
  if (borrowed_ == nullptr) return;
  OffsetRun begins;
  OffsetRun ends;
  borrowed_->HandOverFields(begins, ends);
  // The table's own fields (rows of copied lines, rows made by the reader) follow the scan's.
  begins.Append(field_begins_.data(), field_begins_.size());
  ends.Append(field_ends_.data(), field_ends_.size());
  std::swap(field_begins_, begins);
  std::swap(field_ends_, ends);
  // The memory of the last read's fields, for the next scan.
  if (SpareFields* spare = SpareFields::Open()) spare->Keep(begins, ends);
  borrowed_ = nullptr;
  own_first_ = 0;
}

void FlowRowTable::Adopt(std::string bytes) {
  const std::size_t size = bytes.size();
  auto owner = std::make_shared<const std::string>(std::move(bytes));
  const char* const first = owner->data();
  Adopt(std::shared_ptr<const char>(std::move(owner), first), size);
}

void FlowRowTable::Adopt(std::shared_ptr<const char> bytes, std::size_t size) {
  clear();
  if (size > UINT32_MAX) throw std::length_error("flow rows too long");
  adopted_ = std::move(bytes);
  base_ = std::string_view(adopted_.get(), size);
}

void FlowRowTable::reserve(std::size_t bytes, std::size_t fields, std::size_t rows) {
  bytes_.reserve(bytes);
  field_begins_.Reserve(fields);
  field_ends_.Reserve(fields);
  row_firsts_.Reserve(rows);
  row_ends_.Reserve(rows);
}

std::size_t FlowRowTable::AddOwnBytes(std::string_view field) {
  if (base_.size() + bytes_.size() + field.size() > UINT32_MAX) throw std::length_error("flow rows too long");
  const std::size_t begin = base_.size() + bytes_.size();
  bytes_ += field;
  return begin;
}

void FlowRowTable::AddRow(std::initializer_list<std::string_view> fields) {
  const std::size_t first = FieldTotal();
  for (std::string_view field : fields) AddField(field);
  EndRow(first);
}

void FlowRowTable::AddRow(std::span<const std::string_view> fields) {
  const std::size_t first = FieldTotal();
  for (std::string_view field : fields) AddField(field);
  EndRow(first);
}

void FlowRowTable::AddScanFields(const FlowLineScan& scan, FlowLineScan::FieldRun run) {
  const std::size_t first = FieldTotal();
  for (std::size_t f = run.first; f < run.first + run.count; ++f) AddField(scan.Field(f));
  EndRow(first);
}

std::vector<std::string> FlowRowTable::Row(std::size_t row) const {
  std::vector<std::string> fields;
  const std::size_t count = FieldCount(row);
  fields.reserve(count);
  for (std::size_t i = 0; i < count; ++i) fields.emplace_back(Field(row, i));
  return fields;
}

void AppendTextLine(std::string& out, std::string_view text, bool crlf) {
  if (!crlf) {
    out += text;
    out += '\n';
    return;
  }
  for (std::size_t at = 0;;) {
    const std::size_t lf = text.find('\n', at);
    if (lf == std::string_view::npos) {
      out.append(text, at, std::string_view::npos);
      break;
    }
    out.append(text, at, lf - at);
    out += "\r\n";
    at = lf + 1;
  }
  out += "\r\n";
}

bool flowrows_internal::ParseRowIntOtherwise(std::string_view text, int& value) {
  // A word is passed at its first byte: no white space, no sign and no digit there is no number.
  if (!text.empty()) {
    const char first = text[0];
    if (!IsWhiteSpace(first) && first != '-' && first != '+' && (first < '0' || first > '9')) return false;
  }
  // White space trimmed as TrimWhite does; a double-byte character anywhere is no digit, so white
  // space a lead byte would keep never decides the answer.
  std::size_t b = 0;
  std::size_t e = text.size();
  while (b < e && IsWhiteSpace(text[b])) ++b;
  while (e > b && IsWhiteSpace(text[e - 1])) --e;
  const std::string_view t = text.substr(b, e - b);
  std::size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
  if (i >= t.size()) return false;
  long long v = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return false;
    v = v * 10 + (t[i] - '0');
    if (v > static_cast<long long>(INT_MAX) + 1) return false;
  }
  if (negative) v = -v;
  if (v < INT_MIN || v > INT_MAX) return false;
  value = static_cast<int>(v);
  return true;
}

int LeadingInt(std::string_view text) {
  std::size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    // A row number is written "%8d": its blanks are passed eight at a time.
    if (text.size() >= 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, text.data(), sizeof word);
      const std::uint64_t other = word ^ 0x2020202020202020ull;
      i = other == 0 ? 8 : static_cast<std::size_t>(__builtin_ctzll(other)) / 8;
    }
  }
  while (i < text.size() && IsWhiteSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long long v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (v <= static_cast<long long>(INT_MAX) + 1) v = v * 10 + (text[i] - '0');
  }
  if (negative) v = -v;
  if (v < INT_MIN) return INT_MIN;
  if (v > INT_MAX) return INT_MAX;
  return static_cast<int>(v);
}

std::string FormatRowNumber(int number) {
  // "%8d": the number right-aligned in eight places, wider when it needs more.
  char digits[16];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, number);
  const std::size_t n = static_cast<std::size_t>(end - digits);
  std::string out(n < 8 ? 8 - n : 0, ' ');
  out.append(digits, n);
  return out;
}

namespace {

bool BreaksRow(unsigned char c) { return c == '\t' || c == '\r' || c == '\n' || c == 0x1A; }

// How RowSafeText sees a byte: 1 breaks a row, 2 a lead byte, 0 anything else.
struct RowBytes {
  unsigned char of[256] = {};
  constexpr RowBytes() {
    for (unsigned c = 0x81; c <= 0x9F; ++c) of[c] = 2;
    for (unsigned c = 0xE0; c <= 0xFC; ++c) of[c] = 2;
    for (unsigned char c : {'\t', '\r', '\n', '\x1A'}) of[c] = 1;
  }
};
constexpr RowBytes kRowBytes;

// Whether a byte below 0x20 is among the bytes, eight bytes at a time: in a word less 0x20 from
// each byte, such a byte and only such a byte lends its high bit.
bool HasControlByte(std::string_view text) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHighs = 0x8080808080808080ull;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t x;
    std::memcpy(&x, text.data() + i, 8);
    if (((x - kOnes * 0x20) & ~x & kHighs) != 0) return true;
  }
  for (; i < text.size(); ++i) {
    if (static_cast<unsigned char>(text[i]) < 0x20) return true;
  }
  return false;
}

}  // namespace

bool IsRowSafeText(std::string_view text) {
  // Most texts are safe as they stand: no byte that breaks a row (then no lead byte is followed
  // by one), and no lead byte without its trail at the end. A byte that is no lead byte always
  // ends a character, so the run of lead bytes at the end tells whether its last one starts one.
  const std::size_t n = text.size();
  // Every byte that breaks a row is a control byte: most texts have none.
  unsigned char breakers = 0;
  if (HasControlByte(text)) {
    for (std::size_t i = 0; i < n; ++i) breakers |= kRowBytes.of[static_cast<unsigned char>(text[i])] & 1u;
  }
  if (breakers != 0) return false;
  std::size_t q = n;
  while (q > 0 && kRowBytes.of[static_cast<unsigned char>(text[q - 1])] == 2) --q;
  return (n - q) % 2 == 0;
}

std::string RowSafeText(std::string_view text) {
  if (IsRowSafeText(text)) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (CharSizeAt(text, i) == 2) {
      if (i + 1 < text.size() && !BreaksRow(static_cast<unsigned char>(text[i + 1]))) out.append(text.substr(i, 2));
      i += 2;
      continue;
    }
    if (!BreaksRow(c)) out.push_back(static_cast<char>(c));
    ++i;
  }
  return out;
}

std::vector<std::string> SplitFlowTokens(std::string_view line) {
  std::vector<std::string> tokens;
  std::string current;
  for (const char c : line) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      if (!current.empty()) tokens.push_back(std::move(current));
      current.clear();
    } else {
      current += c;
    }
  }
  tokens.push_back(std::move(current));
  return tokens;
}
