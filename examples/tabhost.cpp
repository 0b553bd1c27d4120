// The sample host's main job.
#include <windows.h>

#include <cstdio>

int main() {
    std::printf("Tabulon sample host\n");
    return 0;
}
