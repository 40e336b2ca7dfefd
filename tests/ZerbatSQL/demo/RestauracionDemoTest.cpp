// A restored company works: the demo company backed up, restored under a
// new name, logged in to through the login window by a user of its own
// account, and a voucher typed and saved there. The restored database holds
// the program's views, routines and triggers as the original does.
#include <QDir>

#include "PruebaDemo.h"
#include "ZerbatSQL/backup/ZbtBackUP.h"
#include "ZerbatSQL/backup/ZbtRestore.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/forms/frmMaestroDetalles.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "tests/support/LineaRejilla.h"

namespace {

// Header fields and detail columns of the voucher definition, by position.
enum { kDocumento = 1, kTipo = 2, kConcepto = 7 };
enum { kCuenta = 2, kTercero = 3, kConceptoLinea = 4, kDebito = 5, kCredito = 6 };

class RestauracionDemo : public zbt::test::PruebaDemo {
 protected:
  QString etiqueta() const override { return QStringLiteral("rdem"); }
  void TearDown() override {
    PruebaDemo::TearDown();
    if (sql_ && !nueva_.isEmpty()) sql_->exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(nueva_));
  }

  // The names of the views, routines and triggers of a database.
  QStringList Objetos(const QString& base) {
    const QString b = zbt::ado::ValorSQL(base);
    return sql_->rows(QStringLiteral("SELECT CONCAT('V ', TABLE_NAME) FROM information_schema.VIEWS WHERE TABLE_SCHEMA = %1 "
                                     "UNION ALL SELECT CONCAT('R ', ROUTINE_NAME) FROM information_schema.ROUTINES WHERE "
                                     "ROUTINE_SCHEMA = %1 UNION ALL SELECT CONCAT('T ', TRIGGER_NAME) FROM "
                                     "information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = %1 ORDER BY 1")
                          .arg(b));
  }

  void Linea(frmMaestroDetalles& v, const std::vector<std::pair<int, QString>>& celdas) {
    EXPECT_TRUE(zbt::test::TeclearLinea(*v.RejillaEsp2, celdas)) << Textos().join(" | ").toStdString();
  }

  QString nueva_;
};

TEST_F(RestauracionDemo, ARestoredCompanyLogsInAndSavesAVoucher) {
  ZbtBackUP bk;
  bk.RutaBackUPs = carpeta_.filePath(QStringLiteral("BackUPs")) + u'/';
  bk.NombreBK = QStringLiteral("demo");
  bk.ED = &ed_;
  bk.dbBackup(true, true, true, true, true, true, true);
  ASSERT_TRUE(bk.CodigoError().isEmpty()) << bk.DescripcionError().toStdString();

  nueva_ = zbt::test::uniqueName(QStringLiteral("demorest"));
  QString ruta = QDir(bk.Carpeta()).filePath(ZbtBackUP::NombreScript()), nombre = nueva_;
  bool xml = false, crear = true, datos = true, a = true, b = true, c = true, d = true, e = true;
  ZbtRestore r;
  r.ED = &ed_;
  dialogos().closeText();
  r.Restore(ruta, xml, nombre, crear, datos, a, b, c, d, e);
  EXPECT_FALSE(r.Log().contains(QStringLiteral("# Ocurrió un error"))) << r.Log().toStdString();
  EXPECT_EQ(Objetos(nueva_), Objetos(db_->name()));
  EXPECT_FALSE(Objetos(nueva_).isEmpty());

  // The restored company, through the login window, by a user whose own
  // account reads it table by table.
  Programa().NombreBaseDatos = nueva_;
  Entrar(QStringLiteral("CONTADOR"));
  auto* v = [&]() -> frmMaestroDetalles* {
    for (const zbt::test::OpcionLanzador& o : Opciones())
      if (o.titulo == QStringLiteral("Comprobantes Contables")) return qobject_cast<frmMaestroDetalles*>(Elegir(o));
    return nullptr;
  }();
  ASSERT_TRUE(v) << Textos().join(" | ").toStdString();
  v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
  ASSERT_TRUE(v->Botones->EsNuevo());
  EXPECT_EQ(v->campo(kTipo).Texto().toString(), "NC");
  const QString concepto = QStringLiteral("Restaurada {NUMCOM} [X]; -- 'uno'");
  v->campo(kConcepto).setTexto(concepto);
  v->RejillaEsp2->Rejilla()->setFocus();
  QCoreApplication::processEvents();
  ASSERT_FALSE(v->Botones->EsNuevo()) << "the header is saved as the grid takes the focus: " << Textos().join(" | ").toStdString();
  const QString id = v->campo(kDocumento).Texto().toString();
  Linea(*v, {{kCuenta, "110505"}, {kTercero, "79555123C"}, {kConceptoLinea, "L1"}, {kDebito, "2500"}, {kCredito, "0"}});
  Linea(*v, {{kCuenta, "413536"}, {kTercero, "79555123C"}, {kConceptoLinea, "L2"}, {kDebito, "0"}, {kCredito, "2500"}});
  v->Botones->cmdBD_Click(ComandoBarra::Guardar);
  EXPECT_FALSE(v->Botones->EsEditado()) << Textos().join(" | ").toStdString();

  const QString donde = QStringLiteral("`%1`.transacciones WHERE IdTransaccion = %2").arg(nueva_, zbt::ado::ValorSQL(id));
  EXPECT_EQ(Uno("SELECT CONCAT_WS('|', TipoComprobante, Concepto, Ok) FROM " + donde),
            ("NC|" + concepto + "|-1").toStdString());
  EXPECT_EQ(Uno(QStringLiteral("SELECT CONCAT(SUM(Debito), '|', SUM(Credito)) FROM `%1`.diario WHERE CodTransaccion = %2")
                    .arg(nueva_, zbt::ado::ValorSQL(id))),
            "2500.0000|2500.0000");
  EXPECT_EQ(Uno(QStringLiteral("SELECT COUNT(*) FROM `%1`.transacciones WHERE IdTransaccion = %2")
                    .arg(db_->name(), zbt::ado::ValorSQL(id))),
            "0")
      << "the original company is left alone";
}

}  // namespace
