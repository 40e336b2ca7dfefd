// ZerbatUpdateCarga <library>: opens the library with every symbol resolved
// and answers by its exit status (0 loaded, 1 not). The updater runs it as a
// child so that nothing of the library ever runs inside the updater.
#include <dlfcn.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("uso: ZerbatUpdateCarga <biblioteca>\n", stderr);
    return 2;
  }
  if (!dlopen(argv[1], RTLD_NOW | RTLD_LOCAL)) {
    std::fprintf(stderr, "%s\n", dlerror());
    return 1;
  }
  return 0;
}
