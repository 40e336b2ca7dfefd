#include "libs/ZbtAdoDB/EjecucionSinBloqueo.h"

#include "libs/ZbtAdoDB/SentenciaEnCurso.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace zbt::ado {
namespace {

constexpr auto kEsperaCorta = std::chrono::milliseconds(15);
// A task that outlasts the short wait is looked at every millisecond while
// the windows turn: its end is seen at once (a coarser look added up to its
// whole period to every such task). A statement is looked at when its
// socket reads, and every millisecond only while it waits to write; the
// slow look is there for the library's own time limit alone.
constexpr int kRevisionMs = 1;
constexpr int kRevisionLentaMs = 50;
// How long a task started ahead is waited for when its last holder lets it go
// uncollected (EjecucionSinBloqueo.h).
constexpr auto kEsperaAlSoltar = std::chrono::seconds(EjecucionSinBloqueo::kEsperaAlSoltarSegundos);

std::atomic<int> gEsperas{0};

bool EsEntradaUsuario(QEvent::Type t) {
  switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
      return true;
    default:
      return false;
  }
}

// Swallows user input (and the user's closing of windows) while a statement
// runs, except in a modal window opened meanwhile.
class BloqueoEntrada : public QObject {
 public:
  BloqueoEntrada() : modalAlEmpezar_(QApplication::activeModalWidget()) { qApp->installEventFilter(this); }
  ~BloqueoEntrada() override {
    if (qApp) qApp->removeEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* destino, QEvent* evento) override {
    const bool cierre = evento->type() == QEvent::Close && evento->spontaneous();
    if (!cierre && !EsEntradaUsuario(evento->type())) return false;
    return !EnModalNueva(destino);
  }

 private:
  bool EnModalNueva(QObject* destino) const {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == modalAlEmpezar_) return false;
    if (auto* w = qobject_cast<QWidget*>(destino)) return w->window() == modal;
    if (auto* v = qobject_cast<QWindow*>(destino)) return v == modal->windowHandle();
    return false;
  }
  QPointer<QWidget> modalAlEmpezar_;
};

bool EnHiloDeInterfaz() {
  return qobject_cast<QApplication*>(QCoreApplication::instance()) &&
         QThread::currentThread() == QCoreApplication::instance()->thread();
}

void EjecutarProtegida(const std::function<void()>& tarea) {
  try {
    tarea();
  } catch (...) {
    // A failing task leaves its own error behind; nothing may cross the loop.
  }
}

// One worker thread: a task at a time, handed in by the interface thread,
// which checks the end itself (no object of the waiting frame is ever reached
// from the worker).
class Trabajador {
 public:
  Trabajador() : hilo_([this] { Bucle(); }) {}
  // A worker let go while its task still runs: its thread goes on alone,
  // ends the task and then itself (the object with it), and is never given
  // another task.
  static void Soltar(std::unique_ptr<Trabajador> t) {
    Trabajador* suelto = t.release();
    std::lock_guard lock(suelto->mutex_);
    suelto->hilo_.detach();
    suelto->suelto_ = true;
    suelto->cambio_.notify_all();
  }
  ~Trabajador() {
    if (!hilo_.joinable()) return;  // a worker let go ends on its own thread
    {
      std::lock_guard lock(mutex_);
      salir_ = true;
    }
    cambio_.notify_all();
    hilo_.join();
  }

  void Encargar(const std::function<void()>& tarea) {
    {
      std::lock_guard lock(mutex_);
      tarea_ = tarea;
      hayTarea_ = true;
      terminada_ = false;
    }
    cambio_.notify_all();
  }
  bool EsperarFin(std::chrono::milliseconds plazo) {
    std::unique_lock lock(mutex_);
    return cambio_.wait_for(lock, plazo, [this] { return terminada_; });
  }
  bool Termino() {
    std::lock_guard lock(mutex_);
    return terminada_;
  }

 private:
  void Bucle() {
    std::unique_lock lock(mutex_);
    for (;;) {
      cambio_.wait(lock, [this] { return hayTarea_ || salir_ || (suelto_ && terminada_); });
      if (suelto_ && !hayTarea_) {
        lock.unlock();
        delete this;
        return;
      }
      if (salir_) return;
      auto tarea = std::move(tarea_);
      tarea_ = nullptr;
      hayTarea_ = false;
      lock.unlock();
      EjecutarProtegida(tarea);
      tarea = nullptr;  // what the task holds goes before its end is told
      lock.lock();
      terminada_ = true;
      cambio_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable cambio_;
  std::function<void()> tarea_;
  bool hayTarea_ = false;
  bool terminada_ = false;
  bool salir_ = false;
  bool suelto_ = false;
  std::thread hilo_;  // last: the thread starts once the members above exist
};

// The idle workers of the program. Only the interface thread takes and gives
// back workers; a few stay idle for the next tasks, the rest end.
class Trabajadores {
 public:
  static std::unique_ptr<Trabajador> Tomar() {
    auto& libres = Libres();
    if (libres.empty()) return std::make_unique<Trabajador>();
    std::unique_ptr<Trabajador> t = std::move(libres.back());
    libres.pop_back();
    return t;
  }
  static void Devolver(std::unique_ptr<Trabajador> t) {
    auto& libres = Libres();
    if (libres.size() < kLibresMaximo) libres.push_back(std::move(t));
  }

 private:
  static constexpr size_t kLibresMaximo = 4;
  static std::vector<std::unique_ptr<Trabajador>>& Libres() {
    static std::vector<std::unique_ptr<Trabajador>> libres;
    return libres;
  }
};

// Turns the event loop, input swallowed, until hecho answers true; it asks
// every millisecond, or for a statement when its socket reads (every
// millisecond only while it waits to write).
void Girar(const std::function<bool()>& hecho, const SentenciaEnCurso* sentencia) {
  ++gEsperas;
  BloqueoEntrada bloqueo;
  QEventLoop bucle;
  QTimer revision;
  bool fin = false;
  const auto periodo = [sentencia] { return !sentencia || sentencia->EsperaEscribir() ? kRevisionMs : kRevisionLentaMs; };
  // The socket reads until its news are taken: once the statement has ended
  // (a later statement may use the same socket) it is no longer watched.
  std::unique_ptr<QSocketNotifier> lectura;
  const auto mirar = [&] {
    if (fin) return;
    if (hecho()) {
      fin = true;
      if (lectura) lectura->setEnabled(false);
      bucle.quit();
    } else if (const int ms = periodo(); ms != revision.interval()) {
      revision.setInterval(ms);
    }
  };
  QObject::connect(&revision, &QTimer::timeout, &bucle, mirar);
  if (sentencia) {
    lectura = std::make_unique<QSocketNotifier>(sentencia->Socket(), QSocketNotifier::Read);
    QObject::connect(lectura.get(), &QSocketNotifier::activated, &bucle, mirar);
  }
  revision.start(periodo());
  while (!fin) bucle.exec();
  --gEsperas;
}

}  // namespace

bool EjecucionSinBloqueo::InterfazEsperando() { return gEsperas.load() > 0; }

void EjecucionSinBloqueo::Ejecutar(const std::function<void()>& tarea) {
  if (!EnHiloDeInterfaz() || ocupada_) {
    EjecutarProtegida(tarea);
    return;
  }
  ocupada_ = true;
  std::unique_ptr<Trabajador> t = Trabajadores::Tomar();
  t->Encargar(tarea);
  if (!t->EsperarFin(kEsperaCorta)) GirarHasta([&t] { return t->Termino(); });
  Trabajadores::Devolver(std::move(t));
  ocupada_ = false;
}

// A task handed to a worker ahead of its collection; the worker goes back to
// the idle ones (on the interface thread) once the task is collected or let go.
class EjecucionSinBloqueo::Adelantada {
 public:
  explicit Adelantada(std::unique_ptr<Trabajador> t) : trabajador(std::move(t)) {}
  ~Adelantada() {
    if (!trabajador) return;
    if (!trabajador->EsperarFin(kEsperaAlSoltar)) Trabajador::Soltar(std::move(trabajador));
    else if (EnHiloDeInterfaz()) Trabajadores::Devolver(std::move(trabajador));
  }
  std::unique_ptr<Trabajador> trabajador;
};

std::shared_ptr<EjecucionSinBloqueo::Adelantada> EjecucionSinBloqueo::Adelantar(std::function<void()> tarea) {
  if (!EnHiloDeInterfaz()) {
    EjecutarProtegida(tarea);
    return std::make_shared<Adelantada>(nullptr);
  }
  auto a = std::make_shared<Adelantada>(Trabajadores::Tomar());
  a->trabajador->Encargar(tarea);
  return a;
}

bool EjecucionSinBloqueo::Terminada(const Adelantada& a) { return !a.trabajador || a.trabajador->Termino(); }

// A task collected gives its worker back at once, so the next task started
// ahead (the rows of a window whose connection was opened ahead) finds it idle.
void EjecucionSinBloqueo::Recoger(Adelantada& a) {
  Trabajador* t = a.trabajador.get();
  if (!t) return;
  const bool interfaz = EnHiloDeInterfaz();
  if (!interfaz || ocupada_) {
    t->EsperarFin(std::chrono::hours(24 * 365));
  } else if (!t->EsperarFin(kEsperaCorta)) {
    ocupada_ = true;
    GirarHasta([t] { return t->Termino(); });
    ocupada_ = false;
  }
  if (interfaz) Trabajadores::Devolver(std::move(a.trabajador));
}

void EjecucionSinBloqueo::Esperar(const std::function<bool(int)>& avanzar) {
  if (!EnHiloDeInterfaz() || ocupada_) {
    avanzar(-1);
    return;
  }
  if (avanzar(static_cast<int>(kEsperaCorta.count()))) return;
  ocupada_ = true;
  const SentenciaEnCurso* sentencia = SentenciaEnCurso::DelHilo();
  Girar([&avanzar] { return avanzar(0); }, sentencia && sentencia->Socket() >= 0 ? sentencia : nullptr);
  ocupada_ = false;
}

void EjecucionSinBloqueo::GirarHasta(const std::function<bool()>& hecho) { Girar(hecho, nullptr); }

}  // namespace zbt::ado
