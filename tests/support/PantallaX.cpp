/*
 * Forks an Xvfb child, learns its display number through a pipe and points the environment at it;
 * the child's pid is kept for the whole file so that the exit handler can stop and reap it.
 */
#include "PantallaX.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace zbt::test {
namespace {

bool pedida = false;
pid_t servidor = 0;

void DetenerPantallaX() {
  // With 0 or -1 as the pid, kill would signal the test's own process group or every process it
  // may reach.
  if (servidor <= 0) return;
  kill(servidor, SIGTERM);
  waitpid(servidor, nullptr, 0);
  servidor = 0;
}

}  // namespace

bool PedirPantallaX() { return pedida = true; }
bool PantallaXPedida() { return pedida; }

bool IniciarPantallaX() {
  int tubo[2];
  if (pipe(tubo) != 0) return false;
  const std::string fd = std::to_string(tubo[1]);
  servidor = fork();
  if (servidor < 0) return false;
  if (servidor == 0) {
    close(tubo[0]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1000x24", "-nolisten", "tcp", "-noreset",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  // While the parent held this write end open, the read below would never see end of file if Xvfb
  // died without a number.
  close(tubo[1]);
  // The server writes its display number once it accepts connections; it
  // closes the pipe without one when it cannot start.
  std::string numero;
  char c = 0;
  while (read(tubo[0], &c, 1) == 1 && c != '\n') numero += c;
  close(tubo[0]);
  if (numero.empty()) {
    std::fprintf(stderr, "No private X display: Xvfb did not start (scripts/install-packages.sh installs it)\n");
    DetenerPantallaX();
    return false;
  }
  std::atexit(DetenerPantallaX);
  setenv("DISPLAY", (":" + numero).c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  return true;
}

}  // namespace zbt::test
