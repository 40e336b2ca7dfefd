#pragma once
// The session the record toolbar's tests share: a scratch company with the
// values a login leaves (user, month, workstation, working date) and the
// status bar's last text caught as "panel:text".
#include <QDate>
#include <QString>

#include "SesionEmpresa.h"
#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/documents/RegistroDocumentos.h"
#include "ZerbatSQL/inventory/RegistroInventario.h"
#include "platform/ui/StatusBar.h"

namespace zbt::test {

class SesionBotones : public SesionEmpresa {
 protected:
  void SetUp() override {
    SesionEmpresa::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ui::setStatusSink([this](const QString& texto, int panel) { estado_ = QString::number(panel) + ":" + texto; });
    // The documents' and the products' rules, as the start-up registers them.
    RegistrarComportamientosDocumentos();
    RegistrarComportamientosInventario();
    Sesion& s = SesionActual();
    s.UsuarioActivo = QStringLiteral("GERENTE");
    s.MesActivo = QStringLiteral("2403");
    s.PuestoActivo = 2;
    s.NombrePuestoActivo = QStringLiteral("CAJA 'UNO'");
    s.FechaPrograma = QDate(2024, 3, 15);
  }
  void TearDown() override {
    ui::setStatusSink({});
    SesionEmpresa::TearDown();
  }

  ContextoVentana Contexto() { return {SesionCompartida(), &ed_, nullptr}; }

  QString estado_;
};

}  // namespace zbt::test
