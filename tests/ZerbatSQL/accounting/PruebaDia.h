#pragma once
// A working day of the posting screen on a scratch company with the seed
// chart and rules: two sales and two purchases of 15/03/2024, one of each
// the day after, every text carrying the system's own markers; the program
// folder in the scratch folder, so the process logs land there.
#include <QDir>

#include "PruebaContable.h"
#include "ZerbatSQL/accounting/ContabilizacionDia.h"
#include "libs/ZbtBasic/ZbtSistemaArchivos.h"

namespace zbt::test {

class PruebaDia : public PruebaContable {
 protected:
  void SetUp() override {
    PruebaContable::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    rutaAnterior_ = basic::sistemaArchivos().RutaApp();
    basic::sistemaArchivos().setRutaApp(carpeta_.path());
    Venta("V1", "101", 1, {{"2", "50000", "0.19"}, {"1", "20000", "0"}});
    Venta("V2", "102", 2, {{"3", "1000.5", "0.19"}}, "FV", "C;2 -- {X}");
    Venta("V9", "109", 1, {{"1", "10", "0"}}, "FV", "C'1", "UPDATE documentossalida SET Fecha = '2024-03-16' WHERE IdDocSal = 'V9'");
    Compra("E1", "201", 1, {{"4", "2500", "0.19"}});
    Compra("E2", "202", 2, {{"1", "99999.99", "0"}, {"2", "0.5", "0.19"}});
    Compra("E9", "209", 1, {{"1", "10", "0"}}, "2024-03-16 08:00:00");
  }

  void TearDown() override {
    basic::sistemaArchivos().setRutaApp(rutaAnterior_);
    PruebaContable::TearDown();
  }

  void Compra(const QString& id, const QString& numero, int formaPago, const QList<Item>& items,
              const QString& fecha = QStringLiteral("2024-03-15 23:59:59")) {
    QStringList sql{QStringLiteral("INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, Fecha, Mes, Puesto, "
                                   "CodTercero, FormaPago, Plazo, NumeroRef) VALUES (%1, 'FC', %2, %3, '2403', 0, "
                                   "'P\"1', %4, 30, 'F-;{X}--')")
                        .arg(ado::ValorSQL(id), ado::ValorSQL(numero), ado::ValorSQL(fecha))
                        .arg(formaPago)};
    int n = 0;
    for (const Item& i : items) {
      ++n;
      sql << QStringLiteral("INSERT INTO itemsentradas (IdEntrada, DocRelacionado, Orden, Cant, ValorUnit, IVA) VALUES "
                            "(%1, %2, %3, %4, %5, %6)")
                 .arg(ado::ValorSQL(id + "-" + QString::number(n)), ado::ValorSQL(id))
                 .arg(n)
                 .arg(i.cant, i.valor, i.iva);
    }
    Preparar(sql);
  }

  // Each document of the group with its voucher: linked, balanced, of its type and number.
  QStringList Vouchers(GrupoDocumentos g) {
    const bool salidas = g == GrupoDocumentos::Salidas;
    return sql_->rows(QString("SELECT d.%1, IFNULL(t.TipoComprobante, '-'), IFNULL(t.NumeroComp, '-'), "
                              "IFNULL((SELECT SUM((Debito - Credito) * Cambio) FROM diario WHERE CodTransaccion = "
                              "t.IdTransaccion), '-') FROM %2 d LEFT JOIN transacciones t ON t.IdTransaccion = "
                              "d.Transaccion AND t.Documento = d.%1 ORDER BY 1")
                          .arg(salidas ? "IdDocSal" : "IdDocEnt", salidas ? "documentossalida" : "documentosentrada"));
  }
  QStringList Logs() const {
    return QDir(carpeta_.filePath("LOGs")).entryList({"LogContabilidad_*.txt"}, QDir::Files);
  }
  // Both groups of the day posted, the questions answered; the prompts forgotten.
  void ContabilizarElDia() {
    for (const GrupoDocumentos g : {GrupoDocumentos::Entradas, GrupoDocumentos::Salidas}) {
      dialogos().answer(ui::Answer::Yes, "Desea Contabilizar Estos Documentos");
      dialogos().answer(ui::Answer::No, "Proceso Terminado");
      Correr(g);
    }
    dialogos().reset();
  }
  void Correr(GrupoDocumentos g) {
    const auto docs = DocumentosDelDia(SesionActual(), g);
    ASSERT_TRUE(docs);
    ContabilizarDocumentosDelDia(SesionCompartida(), g, docs);
  }

  QString rutaAnterior_;
};

}  // namespace zbt::test
