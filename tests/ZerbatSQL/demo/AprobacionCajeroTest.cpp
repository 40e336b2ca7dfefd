// The cashier approves the demo's sale invoice with the manager's
// authorisation, in the real program: the approval script runs on the
// cashier's own connection (the shared level-2 account) and reads its
// temporary tables in UPDATE ... JOIN; the invoice is approved and its
// pre-approved stock movement written. Every level account (the shared ones
// of levels 0 to 3 and a personal one of level 4) makes and reads, in the
// forms the scripts use, each temporary table the program's scripts and
// statements name (found in the sources, so a new one is not missed), and
// none of them reads a password digest.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include "ProgramaDemo.h"
#include "PruebaDemo.h"
#include "VentanaModal.h"
#include "ZerbatSQL/accounting/dlgAP.h"
#include "ZerbatSQL/basedatos/CuentasServidor.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/login/dlgAutorizar.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/Literales.h"

using zbt::test::ProgramaDemo;
using zbt::ui::Answer;

namespace {

// Every temporary table the program makes by a name written out: in its
// scripts and other texts (the demo company's own, made by the server's
// administrator, aside) and in its statements.
QStringList TablasTemporalesDelPrograma() {
  static const QRegularExpression crear(QStringLiteral("CREATE\\s+TEMPORARY\\s+TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?`?(\\w+)"),
                                        QRegularExpression::CaseInsensitiveOption);
  const QString raiz = QStringLiteral(ZBT_SOURCE_DIR "/ZerbatSQL");
  QSet<QString> nombres;
  QDirIterator it(raiz, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString ruta = it.next();
    if (ruta.contains(QLatin1String("/resources/BASEDATOS/"))) continue;
    if (!ruta.contains(QLatin1String("/resources/")) && !ruta.endsWith(QLatin1String(".cpp"))) continue;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) continue;
    const QString texto = QString::fromUtf8(f.readAll());
    for (auto m = crear.globalMatch(texto); m.hasNext();) nombres << m.next().captured(1).toLower();
  }
  QStringList lista(nombres.begin(), nombres.end());
  lista.sort();
  return lista;
}

class AprobacionCajero : public ProgramaDemo {
 protected:
  // A connection of the server account given, on the company.
  std::unique_ptr<zbt::test::TestConnection> Cuenta(const QString& usuario, const QString& clave) {
    zbt::test::ServerConfig s = *server_;
    s.user = usuario;
    s.password = clave;
    auto c = std::make_unique<zbt::test::TestConnection>(s, db_->name());
    EXPECT_TRUE(c->ok()) << usuario.toStdString() << ": " << c->error().toStdString();
    return c;
  }
};

TEST_F(AprobacionCajero, ElCajeroApruebaUnaVentaConLaAutorizacionDelGerente) {
  // The manager's digest as his own login on another workstation leaves it.
  Preparar({"UPDATE usuarios SET Password = PASSWORD('gerente') WHERE IdUsuario = 'GERENTE'"});
  Entrar("CAJERO");
  auto* v = zbt::test::AbrirOpcion<frmDocumentosES>(*Menu(), [this] { return Hijas(); }, QStringLiteral("Facturas de Venta"));
  ASSERT_TRUE(v) << Textos().join(" | ").toStdString();
  // The demo's sale on credit of the working month, reached with the toolbar.
  const QString id = *sql_->scalar("SELECT IdDocSal FROM documentossalida WHERE Nota = 'Venta a credito a la ferreteria'");
  v->Botones->cmdBD_Click(ComandoBarra::Primero);
  for (int i = 0; i < 20 && v->Botones->IdRS.toString() != id; ++i) v->Botones->cmdBD_Click(ComandoBarra::Siguiente);
  ASSERT_EQ(v->Botones->IdRS.toString(), id);
  const QString llave = zbt::ado::ValorSQL(id);
  ASSERT_EQ(sql_->scalar("SELECT CONCAT(TipoDocumento, '|', IFNULL(PreAprobado, 0), '|', IFNULL(Aprobado, 0)) FROM documentossalida "
                         "WHERE IdDocSal = " + llave),
            "FV|0|0")
      << "not approved yet";
  const QString mes = *sql_->scalar("SELECT Mes FROM documentossalida WHERE IdDocSal = " + llave);
  // What the sale moves in value, product by product, as its lines say
  // (its units wait for their delivery).
  const QStringList lineas = sql_->rows("SELECT CONCAT(CodProducto, '=', CAST(SUM(Cant) AS DOUBLE)) FROM itemssalidas WHERE "
                                        "DocRelacionado = " + llave + " GROUP BY CodProducto ORDER BY CodProducto");
  ASSERT_FALSE(lineas.isEmpty());

  zbt::test::AlMostrarse<dlgAutorizar> gerente([](dlgAutorizar& d) {
    d.txtUserName->setText(QStringLiteral("GERENTE"));
    d.txtPassword->setText(QStringLiteral("gerente"));
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
  });
  zbt::test::AlMostrarse<dlgAP> opciones([](dlgAP& d) {
    QTest::mouseClick(d.cmdAprobar(), Qt::LeftButton);
    QTest::mouseClick(d.Boton(0), Qt::LeftButton);
  });
  dialogos().answer(Answer::Ok, "Se ha Aprobado correctamente el Documento " + id);
  QTest::keyClick(v, Qt::Key_F5, Qt::ControlModifier);
  EXPECT_TRUE(opciones.mostrada());
  EXPECT_TRUE(gerente.mostrada()) << "the cashier's approval asks the manager";
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();

  EXPECT_EQ(sql_->scalar("SELECT CONCAT(PreAprobado, '|', Aprobado) FROM documentossalida WHERE IdDocSal = " + llave), "-1|-1");
  EXPECT_EQ(sql_->rows("SELECT CONCAT(x.CodProducto, '=', CAST(x.SalidPAP AS DOUBLE)) FROM existencias x JOIN itemssalidas i ON "
                       "i.CodProducto = x.CodProducto AND i.DocRelacionado = " + llave + " WHERE x.Puesto = 0 AND x.Mes = " +
                       zbt::ado::ValorSQL(mes) + " GROUP BY x.CodProducto, x.SalidPAP ORDER BY x.CodProducto"),
            lineas)
      << "the sale's pre-approved movement";
}

TEST_F(AprobacionCajero, CadaCuentaDeNivelUsaLasTablasTemporalesSinVerLasClaves) {
  const QStringList temporales = TablasTemporalesDelPrograma();
  for (const char* t : {"tmp_aprobacion_cuentas", "tmp_aprobacion_productos", "tmp_combinar_existencias"})
    ASSERT_TRUE(temporales.contains(QLatin1String(t))) << "the sources were not read: " << t;
  QList<std::pair<QString, QString>> cuentas;
  for (const CuentaServidor& c : cuentasIncorporadas())
    if (c.perfil != PerfilCuenta::Invitado && c.perfil != PerfilCuenta::Administrador) cuentas.append({c.usuario, c.clave});
  cuentas.append({QStringLiteral("CONTADOR"), QStringLiteral("contador")});  // a personal account of level 4
  ASSERT_EQ(cuentas.size(), 5);
  for (const auto& [usuario, clave] : cuentas) {
    SCOPED_TRACE(usuario.toStdString());
    auto c = Cuenta(usuario, clave);
    if (!c->ok()) continue;
    EXPECT_FALSE(c->attempt("SELECT Password FROM usuarios")) << "a password digest read";
    EXPECT_FALSE(c->attempt("SELECT * FROM usuarios"));
    EXPECT_TRUE(c->attempt("SELECT IdUsuario, Nivel FROM usuarios")) << c->error().toStdString();
    for (const QString& t : temporales) {
      SCOPED_TRACE(t.toStdString());
      // Made, filled, and read as the scripts read them: joined in an
      // UPDATE, in a DELETE's condition.
      for (const QString& s :
           {"CREATE TEMPORARY TABLE " + t + " (Cuenta varchar(20) NOT NULL PRIMARY KEY, v int) SELECT '11' Cuenta, 0 v",
            "UPDATE " + t + " t JOIN puestos p ON p.IdPuesto = t.v SET t.v = t.v + 1",
            "DELETE FROM " + t + " WHERE v = 9 AND Cuenta = 'x'", "SELECT COUNT(*) FROM " + t,
            "DROP TEMPORARY TABLE " + t})
        EXPECT_TRUE(c->attempt(s)) << s.toStdString() << ": " << c->error().toStdString();
    }
  }
}

}  // namespace
