#include "libs/ZbtAdoDB/EjecucionSinBloqueo.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <atomic>
#include <chrono>

namespace zbt::ado {
namespace {

constexpr auto kEsperaCorta = std::chrono::milliseconds(15);
constexpr int kRevisionMs = 10;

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

}  // namespace

EjecucionSinBloqueo::~EjecucionSinBloqueo() {
  if (!hilo_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    salir_ = true;
  }
  cambio_.notify_all();
  hilo_.join();
}

bool EjecucionSinBloqueo::InterfazEsperando() { return gEsperas.load() > 0; }

void EjecucionSinBloqueo::Bucle() {
  std::unique_lock lock(mutex_);
  for (;;) {
    cambio_.wait(lock, [this] { return hayTarea_ || salir_; });
    if (salir_) return;
    auto tarea = std::move(tarea_);
    hayTarea_ = false;
    lock.unlock();
    EjecutarProtegida(tarea);
    lock.lock();
    terminada_ = true;
    cambio_.notify_all();
  }
}

void EjecucionSinBloqueo::Ejecutar(const std::function<void()>& tarea) {
  if (!EnHiloDeInterfaz() || ocupada_) {
    EjecutarProtegida(tarea);
    return;
  }
  ocupada_ = true;
  {
    std::lock_guard lock(mutex_);
    if (!hilo_.joinable()) hilo_ = std::thread([this] { Bucle(); });
    tarea_ = tarea;
    hayTarea_ = true;
    terminada_ = false;
  }
  cambio_.notify_all();
  EsperarEnInterfaz();
  ocupada_ = false;
}

void EjecucionSinBloqueo::Esperar(const std::function<bool(int)>& avanzar) {
  if (!EnHiloDeInterfaz() || ocupada_) {
    avanzar(-1);
    return;
  }
  if (avanzar(static_cast<int>(kEsperaCorta.count()))) return;
  ocupada_ = true;
  GirarHasta([&avanzar] { return avanzar(0); });
  ocupada_ = false;
}

void EjecucionSinBloqueo::EsperarEnInterfaz() {
  {
    std::unique_lock lock(mutex_);
    if (cambio_.wait_for(lock, kEsperaCorta, [this] { return terminada_; })) return;
  }
  // The loop checks the task's end itself: no object of this frame is ever
  // reached from the worker thread.
  GirarHasta([this] {
    std::lock_guard lock(mutex_);
    return terminada_;
  });
}

void EjecucionSinBloqueo::GirarHasta(const std::function<bool()>& hecho) {
  ++gEsperas;
  BloqueoEntrada bloqueo;
  QEventLoop bucle;
  QTimer revision;
  bool fin = false;
  QObject::connect(&revision, &QTimer::timeout, &bucle, [&] {
    if (fin || !hecho()) return;
    fin = true;
    bucle.quit();
  });
  revision.start(kRevisionMs);
  while (!fin) bucle.exec();
  --gEsperas;
}

}  // namespace zbt::ado
