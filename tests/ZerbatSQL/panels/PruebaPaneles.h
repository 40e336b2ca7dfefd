#pragma once
// The panel screens as the launcher opens them: the program's own
// definition of the screen, on a session of a scratch company at
// workstation 2 and month 2403, or on another workstation's session and
// connection beside it.
#include <QPushButton>
#include <memory>

#include "tests/ZerbatSQL/forms/VentanaMaestro.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "platform/text/Resources.h"

namespace zbt::test {

class PruebaPaneles : public SesionMaestro {
 protected:
  // The named views come from the session's catalogue, as the program's
  // start-up installs them.
  void SetUp() override {
    SesionMaestro::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    InstalarVistasDeSesion();
  }
  void TearDown() override {
    InstalarGeneradorVistas({});
    SesionMaestro::TearDown();
  }
  // The screen of that definition (FORMS01), shown.
  std::unique_ptr<frmMaestro> Pantalla(const QString& codigo, const QString& modulo = QStringLiteral("FORMS01")) {
    auto v = AbrirMaestro(zbt::text::readResourceText(modulo, codigo), codigo, ed_);
    if (v) v->show();
    return v;
  }
  // The same screen for another workstation of the same month, on its own
  // connection.
  std::unique_ptr<frmMaestro> PantallaDe(const QString& codigo, std::uint8_t puesto, ado::ZbtADO& ed) {
    auto s = std::make_shared<Sesion>(&ed);
    const Sesion& actual = SesionActual();
    s->UsuarioActivo = actual.UsuarioActivo;
    s->MesActivo = actual.MesActivo;
    s->SucursalActiva = actual.SucursalActiva;
    s->FechaPrograma = actual.FechaPrograma;
    s->PuestoActivo = puesto;
    otrasSesiones_.push_back(s);
    auto f = zbt::app::LeerDefinicionTexto(zbt::text::readResourceText(QStringLiteral("FORMS01"), codigo), codigo);
    Programa().Aplicacion->setFormLoad(f);
    auto* v = qobject_cast<frmMaestro*>(
        CrearVentana(QStringLiteral("frmMaestro"), ContextoVentana{s, &ed, nullptr, Programa().Aplicacion, f}));
    EXPECT_TRUE(v && !v->Cancelado);
    if (v) v->show();
    return std::unique_ptr<frmMaestro>(v);
  }
  // The special permissions: the session's user is granted those of
  // concedidos and refused, without a word, those of negados.
  void Permisos(const QStringList& concedidos, const QStringList& negados = {}) {
    QStringList filas;
    for (const QString& c : concedidos) filas << QStringLiteral("('%1', 9, '{%2}', 'IGNORAR')").arg(c, SesionActual().UsuarioActivo);
    for (const QString& c : negados) filas << QStringLiteral("('%1', 9, '', 'IGNORAR')").arg(c);
    ASSERT_TRUE(sql_->exec(QStringLiteral("REPLACE INTO permisos_especiales (Codigo, NivelReq, UsuariosPermitidos, Accion) VALUES ") +
                           filas.join(QStringLiteral(", "))));
  }
  static void Ir(frmMaestro& v, const QString& criterio) { IrARegistro(v, criterio); }
  static void Clic(frmMaestro& v, const char* boton) {
    auto* b = v.findChild<QPushButton*>(QString::fromLatin1(boton));
    ASSERT_TRUE(b) << boton;
    b->click();
  }
  std::vector<std::shared_ptr<Sesion>> otrasSesiones_;
};

}  // namespace zbt::test
