// Where the question-set generators take their random numbers: message choices and the shuffle of
// choices. Every generation run is handed one source, so tests can fix or script the draws.
#pragma once

#include <cstdint>

// One draw gives a non-negative int.
class MirnRandomSource {
 public:
  virtual ~MirnRandomSource() = default;
  virtual int Draw() = 0;
};

// A repeatable generator: the same seed gives the same sequence (0..32767, the sequence of the
// runtime generator that the learning material was first made with).
class MirnSeededRandomSource : public MirnRandomSource {
 public:
  explicit MirnSeededRandomSource(std::uint32_t seed) : state_(seed) {}
  int Draw() override;

 private:
  std::uint32_t state_;
};

// The program's one generator: seeded once with a fixed seed and never reseeded, so successive
// generation runs in one process continue one sequence.
MirnRandomSource& ProgramRandomSource();
