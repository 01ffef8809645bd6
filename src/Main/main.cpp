#include <cstdio>

int main() {
  std::fprintf(stderr, "Orvane: the game cannot start yet.\n");
  return 1;
}
