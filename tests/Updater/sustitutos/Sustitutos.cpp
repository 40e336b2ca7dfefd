// Stand-in libraries for the load check, one per behaviour, chosen at build time.
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#if defined(SUSTITUTO_SIMBOLO)
// Needs a symbol no library gives: loading with every symbol resolved fails.
extern "C" int zbt_funcion_que_no_existe(void);
extern "C" int zbt_sustituto(void) { return zbt_funcion_que_no_existe(); }
#elif defined(SUSTITUTO_SALE)
// Its constructor ends the process with a failure code, at once.
__attribute__((constructor)) static void alCargar() { _exit(3); }
extern "C" int zbt_sustituto(void) { return 0; }
#elif defined(SUSTITUTO_DUERME)
// Its constructor never ends: it writes its process number into the file
// ZBT_SUSTITUTO_PID names (so a test can tell whether the check ended it) and
// waits for a signal.
__attribute__((constructor)) static void alCargar() {
  if (const char* archivo = getenv("ZBT_SUSTITUTO_PID")) {
    if (FILE* f = fopen(archivo, "w")) {
      fprintf(f, "%d\n", static_cast<int>(getpid()));
      fclose(f);
    }
  }
  for (;;) pause();
}
extern "C" int zbt_sustituto(void) { return 0; }
#else
extern "C" int zbt_sustituto(void) { return 1; }
#endif
