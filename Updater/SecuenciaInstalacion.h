#pragma once
// What the updater's window does, without the window: it reads the program
// folder, lets the user choose another, installs the package's program,
// libraries and tips into it, and starts the program. Every result is one
// line handed to the window's message list. The package is handed in, so a
// test installs one of its own.
#include <QString>
#include <QStringList>
#include <functional>

class PaqueteInstalacion;

// A library the updater writes and registers, with the lines that tell how it went.
struct Componente {
  const char* recurso;
  const char* base;
  const char* extension;
  const char* lineaExito;
  const char* lineaFalla;
  const char* lineaCierre;
  bool mensajes;  // the registration's own message boxes
};

// On Linux only the report library is a file of its own that the program
// loads by name; the program's other libraries travel with the program.
const QList<Componente>& Componentes();

class SecuenciaInstalacion {
 public:
  SecuenciaInstalacion(const PaqueteInstalacion& paquete, const QString& carpetaActualizador);

  // Each line as it is added.
  void setSalida(std::function<void(const QString&)> salida) { salida_ = std::move(salida); }
  const QStringList& Lineas() const { return lineas_; }

  // The program folder from the setting "ZerbatSQL"/"Opciones"/"Ruta" that
  // the program writes at login, else the updater's own folder.
  void LeerCarpetaPrograma();
  // "Examinar...": the program file chosen through the save dialog. False
  // when the user chose none.
  bool Examinar();
  // "Registrar Componentes".
  void Registrar();
  // "Ingresar al Sistema": the program started in the program folder, which
  // it is handed as its own (ZBT_RUTA_APP).
  void Ingresar();

  QString CarpetaPrograma;
  // Where the libraries go. The window points it at the program folder: on
  // Linux the program finds its libraries beside itself.
  QString CarpetaSistema;
  const QString& CarpetaActualizador() const { return carpetaActualizador_; }

 private:
  void agregar(const QString& linea);
  bool escribirPrograma();
  bool escribirComponentes();
  bool programaCarga();

  const PaqueteInstalacion& paquete_;
  QString carpetaActualizador_;
  QStringList lineas_;
  std::function<void(const QString&)> salida_;
};
