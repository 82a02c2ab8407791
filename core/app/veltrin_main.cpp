// Entry point of Veltrin, the authoring program.
#include <cstdio>

int main(int argc, char** argv) {
  std::fprintf(stderr, "veltrin: the application window is not available in this build yet.\n");
  return 1;
}
