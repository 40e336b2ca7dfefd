#pragma once
// Statements run without freezing the windows. On the program's user
// interface thread, while the server works the interface keeps its event loop
// turning (timers fire, windows repaint, a watchdog may ask its question), but
// user input to the windows is swallowed until the work ends, so no click or
// key can start another command meanwhile. Only a modal window opened during
// the wait (the watchdog's question) takes input.
//
// Two kinds of work wait so. A statement (Esperar) is driven by the interface
// thread itself through the client library's non-blocking calls: it waits on
// the connection's socket a few milliseconds, so a short statement costs what
// a plain client loop costs, and only then turns the event loop, moving the
// statement on at every turn. Any other task (Ejecutar: opening a
// connection, a ping) runs on a worker thread while the interface waits the
// same way. Workers are shared by the whole program: a task takes an idle one
// (or a new one when all are busy) and gives it back when it ends, so a
// window opening a connection of its own does not start a thread each time.
//
// Work asked for while another one is waiting (from a timer, say) runs on the
// calling thread to its end; the connection brings the earlier statement to
// its end first (Conexion.h). Off the interface thread all work simply runs
// on the calling thread.
//
// A task may also be started ahead (Adelantar): it goes to a worker at once
// and the caller goes on with other work (a window making its widgets while
// its connection opens); Recoger later waits for what is left of it the way
// Ejecutar waits. Off the interface thread the task runs at once, on the
// caller's thread. A task started ahead and never collected is waited for
// when its last holder lets it go, plainly (the windows do not turn) and at
// most kEsperaAlSoltarSegundos: the connector's connect time-out (10 s)
// bounds the opening of a connection, and a read sent ahead ends when its
// rows have come. Past that limit the worker is let go: its thread ends the
// task on its own and then ends too, and is never given another task. So a
// task started ahead owns what it touches (holds it by shared pointer), and
// its holder, past the limit, leaves alone what the task still uses.
//
// Tasks must not throw; an exception escaping one is caught on the worker
// and never crosses the event loop.
#include <functional>
#include <memory>

namespace zbt::ado {

class EjecucionSinBloqueo {
 public:
  EjecucionSinBloqueo() = default;
  EjecucionSinBloqueo(const EjecucionSinBloqueo&) = delete;
  EjecucionSinBloqueo& operator=(const EjecucionSinBloqueo&) = delete;

  void Ejecutar(const std::function<void()>& tarea);
  // avanzar(ms) moves a statement on, waiting for the server at most ms
  // milliseconds (-1: until it ends), and answers whether it has ended.
  void Esperar(const std::function<bool(int)>& avanzar);

  class Adelantada;
  static constexpr int kEsperaAlSoltarSegundos = 15;
  static std::shared_ptr<Adelantada> Adelantar(std::function<void()> tarea);
  void Recoger(Adelantada& tarea);
  // The task has ended (or was run at once): what it filled may be read.
  static bool Terminada(const Adelantada& tarea);

  // True while some statement of the program keeps the interface waiting.
  static bool InterfazEsperando();

 private:
  // Turns the event loop, input swallowed, until hecho answers true.
  static void GirarHasta(const std::function<bool()>& hecho);

  bool ocupada_ = false;
};

}  // namespace zbt::ado
