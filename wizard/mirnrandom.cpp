#include "wizard/mirnrandom.h"

int MirnSeededRandomSource::Draw() {
  state_ = state_ * 214013u + 2531011u;
  return static_cast<int>((state_ >> 16) & 0x7FFFu);
}

MirnRandomSource& ProgramRandomSource() {
  // Seed 1 is what an unseeded runtime generator starts from.
  static MirnSeededRandomSource source(1);
  return source;
}
