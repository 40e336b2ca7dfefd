#pragma once
// Statements run without freezing the windows. On the program's user
// interface thread a task runs on the data environment's own worker thread
// while the interface keeps its event loop turning (timers fire, windows
// repaint, a watchdog may ask its question), but user input to the windows is
// swallowed until the task ends, so no click or key can start another command
// meanwhile. Only a modal window opened during the wait (the watchdog's
// question) takes input.
//
// A short task never enters the event loop: the interface waits for it a few
// milliseconds first. A task asked for while another one is waiting (from a
// timer, say) runs on the calling thread; the connection's own lock makes it
// wait for the first one to end. Off the interface thread every task simply
// runs on the calling thread.
//
// Tasks must not throw; an exception escaping one is caught on the worker
// and never crosses the event loop.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace zbt::ado {

class EjecucionSinBloqueo {
 public:
  EjecucionSinBloqueo() = default;
  ~EjecucionSinBloqueo();
  EjecucionSinBloqueo(const EjecucionSinBloqueo&) = delete;
  EjecucionSinBloqueo& operator=(const EjecucionSinBloqueo&) = delete;

  void Ejecutar(const std::function<void()>& tarea);

  // True while some statement of the program keeps the interface waiting.
  static bool InterfazEsperando();

 private:
  void Bucle();
  void EsperarEnInterfaz();

  std::thread hilo_;
  std::mutex mutex_;
  std::condition_variable cambio_;
  std::function<void()> tarea_;
  bool hayTarea_ = false;
  bool terminada_ = false;
  bool salir_ = false;
  bool ocupada_ = false;
};

}  // namespace zbt::ado
