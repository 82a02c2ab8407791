// The generators' random numbers: a seed fixes the sequence, and the program's one generator keeps
// going from run to run instead of starting over.
#include "wizard/mirnrandom.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> Take(MirnRandomSource& source, int n) {
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(source.Draw());
  return out;
}

}  // namespace

TEST(MirnRandom, SameSeedGivesSameSequence) {
  MirnSeededRandomSource a(7), b(7), c(8);
  const std::vector<int> first = Take(a, 50);
  EXPECT_EQ(first, Take(b, 50));
  EXPECT_NE(first, Take(c, 50));
  for (int v : first) {
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 32767);
  }
  // The runtime generator's well-known start from seed 1.
  MirnSeededRandomSource one(1);
  EXPECT_EQ(Take(one, 3), (std::vector<int>{41, 18467, 6334}));
}

TEST(MirnRandom, ProgramGeneratorContinuesOneSequenceAcrossRuns) {
  MirnRandomSource& run1 = ProgramRandomSource();
  MirnRandomSource& run2 = ProgramRandomSource();
  EXPECT_EQ(&run1, &run2);
  // Whatever was drawn before, the next draws continue the seed-1 sequence from where it stands.
  MirnSeededRandomSource reference(1);
  std::vector<int> all = Take(reference, 20000);
  const std::vector<int> a = Take(run1, 5);
  const std::vector<int> b = Take(run2, 5);
  std::vector<int> both = a;
  both.insert(both.end(), b.begin(), b.end());
  bool found = false;
  for (std::size_t i = 0; i + both.size() <= all.size() && !found; ++i) {
    found = std::equal(both.begin(), both.end(), all.begin() + static_cast<long>(i));
  }
  EXPECT_TRUE(found) << "two runs did not continue one sequence";
}
