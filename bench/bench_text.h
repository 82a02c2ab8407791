// Japanese text for the benchmarks' generated files: words drawn from hiragana, katakana, kanji,
// full-width letters and digits, half-width katakana and punctuation by a fixed pseudo-random
// sequence, so the text is varied (every trail byte from 0x40 to 0xFC turns up, the backslash and "|"
// among them) and the same on every run. CP932 bytes.
#pragma once

#include <cstdint>
#include <string>

namespace bench_text {

class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint32_t Next() {
    // splitmix64: small, fast and good enough to pick words.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 16);
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
  int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }

 private:
  std::uint64_t state_;
};

inline void AppendDouble(std::string& out, unsigned lead, unsigned trail) {
  out += static_cast<char>(lead);
  out += static_cast<char>(trail);
}

// A kanji of the first level (leads 0x89-0x97): trails 0x40-0x7E and 0x80-0xFC.
inline void AppendKanji(std::string& out, Random& r) {
  unsigned lead = 0x89 + static_cast<unsigned>(r.Below(15));
  unsigned trail = 0x40 + static_cast<unsigned>(r.Below(0xFC - 0x40));
  if (trail >= 0x7F) ++trail;
  AppendDouble(out, lead, trail);
}
inline void AppendHiragana(std::string& out, Random& r) { AppendDouble(out, 0x82, 0x9F + r.Below(0xF1 - 0x9F + 1)); }
inline void AppendKatakana(std::string& out, Random& r) {
  unsigned trail = 0x40 + static_cast<unsigned>(r.Below(0x96 - 0x40));
  if (trail >= 0x7F) ++trail;
  AppendDouble(out, 0x83, trail);
}

// A sentence of `words` words: kanji with hiragana endings, katakana words, now and then full-width
// digits or letters, half-width katakana, commas and a full stop.
inline std::string Sentence(Random& r, int words) {
  std::string s;
  for (int w = 0; w < words; ++w) {
    switch (r.Below(10)) {
      case 0:
      case 1:
        for (int k = r.Between(2, 5); k > 0; --k) AppendKatakana(s, r);
        break;
      case 2:
        AppendDouble(s, 0x82, 0x4F + r.Below(10));  // full-width digit
        AppendDouble(s, 0x82, 0x60 + r.Below(26));  // full-width capital
        break;
      case 3:
        for (int k = r.Between(2, 4); k > 0; --k) s += static_cast<char>(0xA6 + r.Below(0xDF - 0xA6 + 1));
        break;
      default:
        for (int k = r.Between(1, 3); k > 0; --k) AppendKanji(s, r);
        for (int k = r.Between(1, 4); k > 0; --k) AppendHiragana(s, r);
        break;
    }
    if (w + 1 < words && r.Below(5) == 0) AppendDouble(s, 0x81, 0x41);  // 、
  }
  AppendDouble(s, 0x81, r.Below(4) == 0 ? 0x48 : 0x42);  // ？ or 。
  return s;
}

}  // namespace bench_text
