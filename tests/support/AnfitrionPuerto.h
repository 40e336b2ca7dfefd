#pragma once
// A window host whose serial port is real: the main window's port opening
// and closing as the program's shell does, for the windows that scan or
// weigh. The test points the port at one end of a pty pair (ParPty.h).
#include "AnfitrionNulo.h"
#include "ZerbatSQL/shell/PuertoSerial.h"
#include "platform/serial/PuertoSerie.h"

namespace zbt::test {

class AnfitrionPuerto : public AnfitrionNulo {
 public:
  zbt::serial::PuertoSerie puerto{QStringLiteral("ZerbatSQL")};
  zbt::serial::PuertoSerie* MSCOM() const override { return const_cast<zbt::serial::PuertoSerie*>(&puerto); }
  bool AbrirPuerto(const QString& p) override { return ::AbrirPuerto(puerto, p); }
  void CerrarPuerto() override { ::CerrarPuerto(puerto); }
};

}  // namespace zbt::test
