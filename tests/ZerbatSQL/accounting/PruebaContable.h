#pragma once
// A posting on a scratch company with the seed chart of accounts and posting
// rules: sales documents written with the test's own SQL, read back through
// the posting views as the callers read them, and posted.
#include <QDir>
#include <QFile>

#include "../../support/QtPrinters.h"
#include "../../support/SesionEmpresa.h"
#include "ZerbatSQL/accounting/cContabilidad.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/reports/PaginaImpresora.h"
#include "ZerbatSQL/reports/RegistroReportes.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

namespace zbt::test {

struct Item {
  QString cant, valor, iva;
};

class PruebaContable : public SesionEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("cont"); }

  void SetUp() override {
    SesionEmpresa::SetUp();
    vistas_.UsarSesion(SesionActual());
    if (IsSkipped() || HasFatalFailure()) return;
    Sesion& s = SesionActual();
    s.SucursalActiva = 1;
    s.CajaActiva = 1;
    s.MesActivo = QStringLiteral("2403");
    s.PrefijoDocumentos = QStringLiteral("A");
    s.NombreUsuarioActivo = QStringLiteral("CONTADOR");
    s.FechaPrograma = QDate(2024, 3, 15);
    Programa().NombrePC = QStringLiteral("PC-1");
  }

  // Reports from the company's report table, printed through the built-in
  // PDF printer into the scratch folder.
  void PrepararInformes() {
    RegistrarVentanasReportes();
    Programa().NombreTablaReportes = QStringLiteral("rpts350");
    QDir(carpeta_.path()).mkpath(QStringLiteral("Reportes"));
    FijarImpresoraActual(QStringLiteral("PDFCreator"));
  }

  // A sale of the working date with its items; texts go in as given.
  void Venta(const QString& id, const QString& numero, int formaPago, const QList<Item>& items,
             const QString& tipo = QStringLiteral("FV"), const QString& tercero = QStringLiteral("C'1"),
             const QString& extra = QString()) {
    QStringList sql{QStringLiteral("INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, Fecha, Mes, "
                                   "Puesto, CodTercero, FormaPago, Plazo, NumeroRef) VALUES (%1, %2, %3, '2024-03-15 "
                                   "10:20:00', '2403', 0, %4, %5, 30, %6)")
                        .arg(ado::ValorSQL(id), ado::ValorSQL(tipo), ado::ValorSQL(numero), ado::ValorSQL(tercero))
                        .arg(formaPago)
                        .arg(ado::ValorSQL(QStringLiteral("R-;{X}--") + numero))};
    int n = 0;
    for (const Item& i : items) {
      ++n;
      sql << QStringLiteral("INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, Cant, ValorUnit, IVA) VALUES "
                            "(%1, %2, %3, %4, %5, %6)")
                 .arg(ado::ValorSQL(id + QStringLiteral("-") + QString::number(n)), ado::ValorSQL(id))
                 .arg(n)
                 .arg(i.cant, i.valor, i.iva);
    }
    if (!extra.isEmpty()) sql << extra;
    Preparar(sql);
  }
  // The split of a sale's payment, one row per means.
  void Medios(const QString& id, const QList<QPair<int, QString>>& medios) {
    QStringList sql;
    for (const auto& [forma, valor] : medios)
      sql << QStringLiteral("REPLACE INTO documentossal_fp (ID, IdDoc, FormaPago, Valor) VALUES (%1, %2, %3, %4)")
                 .arg(ado::ValorSQL(id + u'-' + QString::number(forma)), ado::ValorSQL(id))
                 .arg(forma)
                 .arg(valor);
    Preparar(sql);
  }

  // The view's text for one document (exits), as the main window opens it.
  QString SqlVista(ado::ZbtADO& ed, const QString& id, const QString& vista = QStringLiteral("06ContabDS_IND")) {
    auto v = vistas_.IdSql(ed, vista, QStringLiteral("VISTA"));
    EXPECT_TRUE(v);
    if (!v) return {};
    v->setParametro(QStringLiteral("IdDoc = ") + id);
    v->setParametro(QStringLiteral("INCLUIR = NORMAL"));
    EXPECT_TRUE(vistas_.GenerarSQL(ed, v));
    return v->StrSQL;
  }
  // The document's posting row; extra columns (", 'FC' TipoDocDestino") added
  // around the view when given.
  recordset::RecordsetPtr Fila(ado::ZbtADO& ed, const QString& id, const QString& extra = QString(),
                               const QString& vista = QStringLiteral("06ContabDS_IND")) {
    const QString sql = SqlVista(ed, id, vista);
    auto rs = ed.OpenRS(extra.isEmpty() ? sql : QStringLiteral("SELECT x.*") + extra + QStringLiteral(" FROM (") + sql +
                                                    QStringLiteral(") x"));
    EXPECT_TRUE(rs) << ed.LastErrorDesc().toStdString();
    if (rs) {
      EXPECT_EQ(rs->recordCount(), 1);
    }
    return rs;
  }

  struct Resultado {
    bool ok = true;
    int errorNum = 0;
    QString errorDes;
  };
  Resultado Contabilizar(ado::ZbtADO& ed, const QString& id, bool mudo = true, const QString& extra = QString(),
                         const QString& grupo = QStringLiteral("SALIDAS")) {
    cContabilidad c(ed, SesionCompartida());
    c.PREPARAR();
    Resultado r;
    // Entries are read through their own view.
    auto rs = Fila(ed, id, extra, grupo == u"ENTRADAS" ? QStringLiteral("06ContabDE_IND") : QStringLiteral("06ContabDS_IND"));
    if (!rs) return r;
    c.ContabDoc(rs, grupo, r.ok, mudo);
    r.errorNum = c.ErrorNum();
    r.errorDes = c.ErrorDes();
    EXPECT_TRUE(SinTransaccionAbierta(*sql_, ed));
    return r;
  }
  // Posts silently with a process log and gives the log's text.
  QString ContabilizarConLog(const QString& id, Resultado* resultado = nullptr) {
    cContabilidad c(ed_, SesionCompartida());
    c.PREPARAR();
    c.IniciarLog();
    EXPECT_TRUE(c.LogOk());
    Resultado r;
    c.ContabDoc(Fila(ed_, id), QStringLiteral("SALIDAS"), r.ok, true);
    c.FinalizarLog(false);
    r.errorNum = c.ErrorNum();
    r.errorDes = c.ErrorDes();
    EXPECT_TRUE(SinTransaccionAbierta(*sql_, ed_));
    if (resultado) *resultado = r;
    return LeerLog(c.RutaLog());
  }
  Resultado Contabilizar(const QString& id, bool mudo = true, const QString& extra = QString()) {
    return Contabilizar(ed_, id, mudo, extra);
  }

  // Everything a posting may write, as the test reads it.
  QStringList Estado() {
    QStringList e;
    e << sql_->rows(QStringLiteral("SELECT IdTransaccion, TipoComprobante, NumeroComp, NumeroRef, Concepto, Ok, "
                                   "Orden, Documento FROM transacciones ORDER BY IdTransaccion"));
    e << sql_->rows(QStringLiteral("SELECT Asiento, CodTransaccion, Cuenta, Concepto, Debito, Credito, Cambio, "
                                   "Revisado, CruzarCon FROM diario ORDER BY Asiento"));
    e << sql_->rows(QStringLiteral("SELECT IdDocSal, IFNULL(Transaccion, 'NULL') FROM documentossalida ORDER BY 1"));
    e << sql_->rows(QStringLiteral("SELECT ID, Valor FROM documentossal_fp ORDER BY ID"));
    return e;
  }
  // Debits less credits of a voucher in local currency, by the test's own SQL.
  QString Saldo(const QString& idTransaccion) {
    return sql_->scalar(QStringLiteral("SELECT SUM((Debito - Credito) * Cambio) FROM diario WHERE CodTransaccion = ") +
                        ado::ValorSQL(idTransaccion))
        .value_or(QStringLiteral("<sin lineas>"));
  }
  QString Vinculo(const QString& id) {
    return sql_->scalar(QStringLiteral("SELECT Transaccion FROM documentossalida WHERE IdDocSal = ") +
                        ado::ValorSQL(id))
        .value_or(QStringLiteral("NULL"));
  }
  static QString LeerLog(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }

  ZbtVistas vistas_;
};

}  // namespace zbt::test
