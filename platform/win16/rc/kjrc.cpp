// Resource-script compiler (placeholder until the resource topic lands).
#include <cstdio>
int main(int argc, char** argv) {
    if (argc != 3) return 2;
    FILE* out = std::fopen(argv[2], "w");
    if (!out) return 1;
    std::fputs("// no resources\n", out);
    std::fclose(out);
    return 0;
}
