#pragma once
// The maintenance commands on a scratch company with the seed posting rules:
// run by their menu entries through a host that shows nothing, with an
// authorising user (jefe / clave, level 5), the version block's definition
// tables, and the backup database of the company dropped at the end.
#include <QDir>

#include "../accounting/PruebaContable.h"
#include "ZerbatSQL/shell/CarpetaPrograma.h"
#include "ZerbatSQL/shell/ComandosMenu.h"
#include "ZerbatSQL/tools/CopiasRespaldo.h"
#include "ZerbatSQL/tools/RegistroMantenimiento.h"
#include "tests/support/AnfitrionNulo.h"

namespace zbt::test {

class PruebaMantenimiento : public PruebaContable {
 protected:
  QString etiqueta() const override { return QStringLiteral("mant"); }

  void SetUp() override {
    PruebaContable::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Preparar({QStringLiteral("INSERT INTO usuarios (IdUsuario, Nombre, Password, Nivel, GrupoUser) VALUES "
                             "('jefe', 'Jefe', PASSWORD('clave'), 5, 'GERENCIA')")});
    Sesion& s = SesionActual();
    s.UsuarioActivo = QStringLiteral("root");
    s.NivelUsuario = 5;
    s.PrimerDiaAnio = QDate(2024, 1, 1);
    s.UltimoDiaAnio = QDate(2024, 12, 31);
    ValoresPrograma& p = Programa();
    p.NombreBaseDatos = db_->name();
    p.AnioSesion = QString();
    p.NombreTablaVistas = QStringLiteral("vistas350");
    p.NombreTablaForms = QStringLiteral("forms350");
    p.NombreTablaReportes = QStringLiteral("rpts350");
    RegistrarComandosMantenimiento();
  }
  void TearDown() override {
    if (sql_) sql_->exec(QStringLiteral("DROP DATABASE IF EXISTS `") + Respaldo() + QLatin1Char('`'));
    PruebaContable::TearDown();
  }

  QString Respaldo() const { return NombreBaseRespaldo(db_->name()); }
  // The tables of the backup database, sorted.
  QStringList CopiasEnRespaldo() {
    QStringList t = sql_->rows(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = '") +
                               Respaldo() + QLatin1Char('\''));
    t.sort();
    return t;
  }

  void Menu(const char* entrada) { ASSERT_TRUE(EjecutarComandoMenu(anfitrion_, QString::fromLatin1(entrada))); }

  // The authorisation dialog's answers: the authorising user, then each
  // parameter's value and the acceptance.
  void Autoriza(const QStringList& valores, const QStringList& nombres) {
    dialogos().type(QStringLiteral("jefe")).type(QStringLiteral("clave"));
    for (int i = 0; i < valores.size(); ++i) dialogos().type(valores[i], nombres[i]);
    dialogos().answer(ui::Answer::Yes, QStringLiteral("¿Acepta estos valores?"));
  }

  // The text of the newest session log of the program folder, and the file
  // the command opened for the user.
  QString UltimoLog() {
    const QStringList abiertos = dialogos().openedWithProgram();
    if (abiertos.isEmpty()) return QStringLiteral("<sin log>");
    EXPECT_TRUE(abiertos.last().startsWith(RutaApp() + QStringLiteral("/LogPRG/SESION_"))) << abiertos.last().toStdString();
    return LeerLog(abiertos.last());
  }
  // The lines a command wrote after the log's header.
  QStringList LineasLog() {
    const QStringList todas = UltimoLog().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const int fin = todas.lastIndexOf(QString(50, QLatin1Char('#')));
    return fin < 0 ? todas : todas.mid(fin + 1);
  }

  AnfitrionNulo anfitrion_;
};

}  // namespace zbt::test
