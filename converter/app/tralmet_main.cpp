// Entry point of Tralmet, the material converter program.
#include <cstdio>

int main(int argc, char** argv) {
  std::fprintf(stderr, "tralmet: the converter window is not available in this build yet.\n");
  return 1;
}
