// The `mahjong` executable (placeholder until the engine's runner lands).
#include <cstdio>
int main() { std::puts("mahjong " MAHJONG_VERSION); return 0; }
