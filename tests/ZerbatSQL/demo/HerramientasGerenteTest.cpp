// The manager's own tools, as GERENTE (level 5) meets them on the demo
// company, logged in through the login window with his own server account:
// "Copia de Seguridad..." taken as its dialog opens and put back under a new
// name through "Restore...", and "Cerrar Año" into the next year's database.
// Each new database is read back with the test's own SQL; the accounts of
// the lower levels read it but no password digest, and create no database.
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>

#include "ZerbatSQL/backup/FrmBackUP.h"
#include "ZerbatSQL/basedatos/CuentasServidor.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/login/dlgAutorizar.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "tests/ZerbatSQL/demo/ProgramaDemo.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/Teclear.h"
#include "tests/support/VentanaModal.h"

using zbt::ui::Answer;

namespace zbt::test {
namespace {

class HerramientasGerente : public ProgramaDemo {
 protected:
  QString etiqueta() const override { return QStringLiteral("gte"); }
  // The new databases go with the rights the accounts were given on them.
  void TearDown() override {
    ProgramaDemo::TearDown();
    if (server_)
      for (const QString& base : nuevas_) dropScratchDatabase(*server_, base);
  }

  // GERENTE in the program, working on his own server account.
  void EntrarGerente() {
    Entrar(QStringLiteral("GERENTE"));
    ASSERT_EQ(SesionActual().ED().Formula(QStringLiteral("SELECT CURRENT_USER()")).toString(), QStringLiteral("GERENTE@%"));
  }

  // The names of a database's base tables, views and routines.
  QStringList Objetos(const QString& base) {
    const QString b = zbt::ado::ValorSQL(base);
    return sql_->rows(QStringLiteral("SELECT CONCAT(TABLE_TYPE, ' ', TABLE_NAME) FROM information_schema.TABLES WHERE "
                                     "TABLE_SCHEMA = %1 UNION ALL SELECT CONCAT(ROUTINE_TYPE, ' ', ROUTINE_NAME) FROM "
                                     "information_schema.ROUTINES WHERE ROUTINE_SCHEMA = %1 ORDER BY 1")
                          .arg(b));
  }
  QString Checksum(const QString& base, const QString& tabla) {
    return sql_->rows(QStringLiteral("CHECKSUM TABLE `%1`.`%2`").arg(base, tabla)).value(0).section(u'|', 1);
  }

  // The accounts of levels 0 to 4 on a database GERENTE made: they read it,
  // but no password digest, neither the company's nor the server's, and they
  // can create no database.
  void NivelesInferiores(const QString& base) {
    const struct {
      QString usuario, clave;
    } cuentas[] = {{QStringLiteral("Nivel0"), claveIncorporada(QStringLiteral("Nivel0"))},
                   {QStringLiteral("Nivel1"), claveIncorporada(QStringLiteral("Nivel1"))},
                   {QStringLiteral("Nivel2"), claveIncorporada(QStringLiteral("Nivel2"))},
                   {QStringLiteral("Nivel3"), claveIncorporada(QStringLiteral("Nivel3"))},
                   {QStringLiteral("CONTADOR"), QStringLiteral("contador")}};
    for (const auto& k : cuentas) {
      SCOPED_TRACE(k.usuario.toStdString());
      ServerConfig s = *server_;
      s.user = k.usuario;
      s.password = k.clave;
      TestConnection c(s, base);
      ASSERT_TRUE(c.ok()) << c.error().toStdString();
      EXPECT_TRUE(c.exec(QStringLiteral("SELECT COUNT(*) FROM productos")));
      EXPECT_TRUE(c.exec(QStringLiteral("SELECT IdUsuario, Nivel FROM usuarios")));
      for (const char* digesto : {"SELECT Password FROM usuarios", "SELECT COUNT(*) FROM mysql.user",
                                  "SELECT COUNT(*) FROM mysql.global_priv"})
        EXPECT_FALSE(c.attempt(QLatin1String(digesto))) << digesto;
      EXPECT_FALSE(c.attempt(QStringLiteral("CREATE DATABASE `%1_otra`").arg(base)));
    }
  }

  void Captura(QWidget& w, const char* nombre) {
    if (const QByteArray carpeta = qgetenv("ZBT_CAPTURAS"); !carpeta.isEmpty())
      w.grab().save(QDir(QString::fromLocal8Bit(carpeta)).filePath(QString::fromLatin1(nombre)));
  }

  QStringList nuevas_;
};

// The backup taken as the dialog opens leaves, beside the archive, the folder
// "Restore..." opens; restored under a new name by GERENTE it holds every
// table with its rows, the views and the routines, and the company's users
// log in to it with their rights.
TEST_F(HerramientasGerente, LaCopiaDelDialogoSeRestauraConOtroNombre) {
  EntrarGerente();
  const QString zip = carpeta_.filePath(QStringLiteral("copias/gerente.zip"));
  ASSERT_TRUE(QDir().mkpath(QFileInfo(zip).absolutePath()));
  dialogos().savePath(zip);
  dialogos().answer(Answer::Ok, QStringLiteral("Proceso terminado"));
  {
    AlMostrarse<FrmBackUP> ventana([this](FrmBackUP& w) {
      EXPECT_TRUE(w.ChkComprimir->isChecked());
      Captura(w, "gerente_copia.png");
      QTest::mouseClick(w.CmdGenerar, Qt::LeftButton);
      QTest::mouseClick(w.ChameleonBtn1, Qt::LeftButton);
    });
    principal_->Menu(QStringLiteral("mnuBackUp"))->trigger();
    ASSERT_TRUE(ventana.mostrada());
  }
  EXPECT_TRUE(QFileInfo(zip).isFile());

  const QString script = carpeta_.filePath(QStringLiteral("copias/gerente/Script.sql"));
  const QString nueva = uniqueName(QStringLiteral("gterest"));
  nuevas_ << nueva;
  dialogos().openPath(script);
  dialogos().type(nueva, QStringLiteral("Es necesario un nombre para la Base de Datos"));
  dialogos().closeText();
  {
    AlMostrarse<FrmBackUP> ventana([this](FrmBackUP& w) {
      QTest::mouseClick(w.cmdAbrir, Qt::LeftButton);
      QTest::mouseClick(w.ChameleonBtn2, Qt::LeftButton);
      Captura(w, "gerente_restaurar.png");
      QTest::mouseClick(w.ChameleonBtn1, Qt::LeftButton);
    });
    principal_->Menu(QStringLiteral("mnuRestore"))->trigger();
    ASSERT_TRUE(ventana.mostrada());
  }
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  const QString log = dialogos().prompts().isEmpty() ? QString() : dialogos().prompts().last().text;
  EXPECT_FALSE(log.contains(QStringLiteral("# Ocurrió un error"))) << log.toStdString();
  EXPECT_FALSE(log.contains(QStringLiteral("No se pudieron dar los privilegios"))) << log.toStdString();
  ASSERT_TRUE(sql_->scalar(QStringLiteral("SHOW DATABASES LIKE '%1'").arg(nueva))) << Textos().join(" | ").toStdString();

  EXPECT_EQ(Objetos(nueva), Objetos(db_->name()));
  const QStringList tablas = sql_->rows(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA "
                                                       "= %1 AND TABLE_TYPE = 'BASE TABLE' ORDER BY 1")
                                            .arg(zbt::ado::ValorSQL(db_->name())));
  ASSERT_FALSE(tablas.isEmpty());
  for (const QString& t : tablas) EXPECT_EQ(Checksum(nueva, t), Checksum(db_->name(), t)) << t.toStdString();
  EXPECT_NE(Checksum(nueva, QStringLiteral("productos")), QStringLiteral("0"));

  // The guest's login list answers on the restored company, and the lower
  // levels stay as narrow there as on the demo company.
  ServerConfig invitado = *server_;
  invitado.user = QStringLiteral("Invitado");
  invitado.password = claveIncorporada(invitado.user);
  TestConnection guest(invitado);
  EXPECT_FALSE(guest.rows(QStringLiteral("CALL `%1`.ingreso_usuarios('x')").arg(nueva)).isEmpty()) << guest.error().toStdString();
  NivelesInferiores(nueva);
}

// "Cerrar Año" with every phase, its values typed into the authorisation
// dialog by GERENTE: the new year's database holds the masters of the
// closing year and its opening documents.
TEST_F(HerramientasGerente, ElCierreDeAnioCreaElAnioNuevo) {
  EntrarGerente();
  const int anio = SesionActual().FechaPrograma.year() + 1;
  const QString nueva = db_->name() + QStringLiteral("_%1").arg(anio);
  nuevas_ << nueva;
  dialogos().answer(Answer::Ok, QStringLiteral("La base de datos se ha Creado Correctamente"));
  dialogos().answer(Answer::Yes, QStringLiteral("¿Desea Cruzar los documentos completamente cancelados?"));
  dialogos().answer(Answer::Ok, QStringLiteral("Proceso Terminado"));
  {
    AlMostrarse<dlgAutorizar> autoriza([&](dlgAutorizar& d) {
      ASSERT_EQ(d.TxtValor.size(), 8);
      Teclear(d.TxtValor[2], nueva);
      for (int i = 3; i < 8; ++i) Teclear(d.TxtValor[i], QStringLiteral("SI"));
      Teclear(d.txtUserName, QStringLiteral("GERENTE"));
      Teclear(d.txtPassword, QStringLiteral("gerente"));
      Captura(d, "gerente_cierre.png");
      QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    });
    principal_->Menu(QStringLiteral("mnuEstructura"))->trigger();
    ASSERT_TRUE(autoriza.mostrada());
  }
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  ASSERT_TRUE(sql_->scalar(QStringLiteral("SHOW DATABASES LIKE '%1'").arg(nueva))) << Textos().join(" | ").toStdString();

  // The masters come over whole; the new year opens with its own period.
  for (const char* t : {"empresas", "usuarios", "terceros", "productos", "puc", "comprobantes", "cajas", "puestos"})
    EXPECT_EQ(Checksum(nueva, QLatin1String(t)), Checksum(db_->name(), QLatin1String(t))) << t;
  EXPECT_EQ(sql_->rows(QStringLiteral("SELECT IdPeriodo FROM `%1`.periodos").arg(nueva)),
            QStringList{QString::number(anio).right(2) + QStringLiteral("01")});
  // The opening stock: "II" documents holding, per workstation and product,
  // the closing year's stock: its approved months and the stock documents
  // not approved yet.
  const QString existencias = QStringLiteral(
      "SELECT x.Puesto, x.CodProducto, CAST(SUM(x.q) AS DECIMAL(19,4)) FROM ("
      " SELECT Puesto, CodProducto, EntraPAP - SalidPAP q FROM `%1`.existencias"
      " UNION ALL SELECT d.Puesto, i.CodProducto, i.Cant FROM `%1`.itemsentradas i JOIN `%1`.documentosentrada d ON "
      "d.IdDocEnt = i.DocRelacionado JOIN `%1`.comprobantes k ON k.IdComprobante = d.TipoDocumento WHERE k.IncluirVI <> 0 "
      "AND d.PreAprobado = 0"
      " UNION ALL SELECT d.Puesto, i.CodProducto, -i.Cant FROM `%1`.itemssalidas i JOIN `%1`.documentossalida d ON "
      "d.IdDocSal = i.DocRelacionado JOIN `%1`.comprobantes k ON k.IdComprobante = d.TipoDocumento WHERE k.IncluirVI <> 0 "
      "AND d.PreAprobado = 0) x GROUP BY 1, 2 HAVING SUM(x.q) <> 0 ORDER BY 1, 2");
  const QString inicial = QStringLiteral(
      "SELECT d.Puesto, i.CodProducto, CAST(SUM(i.Cant) AS DECIMAL(19,4)) FROM `%1`.itemsentradas i JOIN "
      "`%1`.documentosentrada d ON d.IdDocEnt = i.DocRelacionado WHERE d.TipoDocumento = 'II' GROUP BY 1, 2 ORDER BY 1, 2");
  const QStringList esperado = sql_->rows(existencias.arg(db_->name()));
  ASSERT_FALSE(esperado.isEmpty());
  EXPECT_EQ(sql_->rows(inicial.arg(nueva)).join(u'\n').toStdString(), esperado.join(u'\n').toStdString());
  EXPECT_EQ(sql_->rows(QStringLiteral("SELECT DISTINCT Fecha FROM `%1`.documentosentrada WHERE TipoDocumento = 'II'").arg(nueva)),
            QStringList{QStringLiteral("%1-01-01 00:00:00").arg(anio)});
  // The opening ledger and the receivables carried item by item: together
  // they balance.
  EXPECT_EQ(sql_->rows(QStringLiteral("SELECT t.Concepto, COUNT(*) > 0 FROM `%1`.diario d JOIN `%1`.transacciones t ON "
                                      "t.IdTransaccion = d.CodTransaccion WHERE t.TipoComprobante = 'IN' GROUP BY 1 ORDER BY 1")
                           .arg(nueva)),
            (QStringList{QStringLiteral("BALANCE INICIAL|1"), QStringLiteral("Saldos Iniciales de Cartera|1")}));
  EXPECT_EQ(sql_->scalar(QStringLiteral("SELECT SUM(d.Debito) = SUM(d.Credito) FROM `%1`.diario d JOIN `%1`.transacciones t "
                                        "ON t.IdTransaccion = d.CodTransaccion WHERE t.TipoComprobante = 'IN'")
                             .arg(nueva)),
            QStringLiteral("1"));
  NivelesInferiores(nueva);
}

}  // namespace
}  // namespace zbt::test
