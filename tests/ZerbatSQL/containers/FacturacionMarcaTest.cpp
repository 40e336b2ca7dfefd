// The purchase of an import container and its sales per customer brand
// through the real import-invoicing window: the statements that follow a
// brand's goods, the brand checks, the quantity and cost rules, all or
// nothing under a failed item or a killed connection, the brand's goods and
// documents, and the new sales documents split, numbered and rounded.
#include <QPushButton>

#include "PruebaFacturacionMarca.h"
#include "TodoONada.h"
#include "ZerbatSQL/containers/CompraImportacion.h"
#include "ZerbatSQL/containers/FacturaMarca.h"
#include "ZerbatSQL/containers/SentenciasMarca.h"
#include "platform/vb/Format.h"

namespace {

using FacturacionMarca = PruebaFacturacionMarca;

const QString kSinMarca = QStringLiteral("Hay Items sin Marca de Cliente");
const QString kNoExisten = QStringLiteral("Las Siguientes Marcas no Existen: ");

}  // namespace

// The templates by name in any case, the markers replaced in a copy, each
// value kept what its marker needs; names compared as written.
TEST_F(FacturacionMarca, SentenciasDeLaMarca) {
  EstadoFacturacion e;
  const QString pares = QStringLiteral("SALIDA = 5870; MARCA = CLT01; TODO = -1; PorcentajeCant = 1");
  const QString a = SentenciaDef(e, QStringLiteral("strdispmarca"), pares);
  EXPECT_EQ(a, SentenciaDef(e, QStringLiteral("STRDISPMARCA"), pares));
  EXPECT_EQ(a.count(QStringLiteral("f.Salida = '5870'")), 2);
  EXPECT_TRUE(a.contains(QStringLiteral("MarcaClt = 'CLT01'")));
  EXPECT_FALSE(a.contains(u'[')) << a.toStdString();
  EXPECT_TRUE(e.StrDispMarca.contains(QStringLiteral("'[SALIDA]'")) && e.StrDispMarca.contains(QStringLiteral("[TODO]")));
  const struct {
    const char* nombre;
    const char* pares;
    const char* contiene;  // nullptr: the empty text
  } casos[] = {
      {"OTRA", "SALIDA = 1", nullptr},
      {"STRFACVEN", "salida = 1; MARCA = X", "Contenedor = '[SALIDA]' AND f.MarcaClt = 'X'"},
      {"STRFACVEN", "SALIDA = 1; MARCA = A=B", "f.MarcaClt = 'A'"},
      {"STRFACVEN", "SALIDA = 1; MARCA = O'Neil --", "f.MarcaClt = 'O''Neil --'"},
      {"STRDISPMARCA", "SALIDA = 1; MARCA = X; TODO = 1 OR 1; PorcentajeCant = 1", nullptr},
      {"STRDISPMARCA", "SALIDA = 1; MARCA = X; TODO = 0; PorcentajeCant = 1)", nullptr},
      {"STRDISPMARCA", "SALIDA = 1; MARCA = X; PorcentajeCant = 0.5", "OR [TODO]"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.pares);
    const QString t = SentenciaDef(e, QString::fromUtf8(c.nombre), QString::fromUtf8(c.pares));
    if (!c.contiene) {
      EXPECT_TRUE(t.isEmpty()) << t.toStdString();
    } else {
      EXPECT_TRUE(t.contains(QString::fromUtf8(c.contiene))) << t.toStdString();
    }
  }
}

// 10 entered and 4 sold, by share and TODO; all sold listed only for TODO
// -1; brands holding a quote or "[SALIDA]" find their own rows only.
TEST_F(FacturacionMarca, DisponiblePorMarca) {
  Filas({{"I1", "C1", "PA", "10"}, {"I2", "O'BR", "PB", "3"}, {"I3", "X[SALIDA]", "PC", "2"}});
  Movimiento(true, "E1", "EM", "1", {{"I1", "10"}, {"I2", "3"}, {"I3", "2"}});
  Movimiento(false, "S1", "FV", "1", {{"I1", "4"}}, "C1");
  const auto fila = [&](const QString& marca, bool todo, const char* pct) {
    EstadoFacturacion e;
    const QString sql = SentenciaDef(e, QStringLiteral("STRDISPMARCA"), ValoresMarca{QStringLiteral("C-1"), marca, todo, U(pct)});
    return sql_->rows("SELECT CONCAT_WS('|', IdItem, CAST(Entradas AS DOUBLE), CAST(Salidas AS DOUBLE), CAST(Disponible AS DOUBLE), "
                      "CAST(MaxFact AS DOUBLE), CAST(Cant AS DOUBLE)) FROM (" + sql + ") z").join(' ');
  };
  EXPECT_EQ(fila("C1", true, "1"), "I1|10|4|6|10|6");
  EXPECT_EQ(fila("C1", false, "1"), "I1|10|4|6|10|6");
  EXPECT_EQ(fila("C1", false, "0.5"), "I1|10|4|6|5|5");
  EXPECT_EQ(fila("O'BR", false, "1"), "I2|3|0|3|3|3");
  EXPECT_EQ(fila("X[SALIDA]", false, "1"), "I3|2|0|2|2|2");
  Movimiento(false, "S2", "FV", "2", {{"I1", "6"}}, "C1");
  EXPECT_EQ(fila("C1", false, "1"), "");
  EXPECT_EQ(fila("C1", true, "1"), "I1|10|10|0|10|0");
}

// "Preparar VENTAS": the brands listed with both warnings, the grid loaded;
// a brand's goods and documents in numeric order; the third document
// clicked becomes the current one.
TEST_F(FacturacionMarca, PreparacionDeVentasPorMarca) {
  Filas({{"I1", "C1", "PA", "10"}, {"I2", "O'BR", "PB", "3"}, {"I3", "", "PC", "1"}, {"I4", "CU1", "PC", "1"}});
  Movimiento(true, "E1", "EM", "1", {{"I1", "10"}, {"I2", "3"}});
  int n = 0;
  for (const char* numero : {"10", "9", "100", "2"}) Movimiento(false, QStringLiteral("S%1").arg(++n), "FV", U(numero), {{"I1", "1"}}, "C1");
  dialogos().answer(Answer::Ok, kSinMarca).answer(Answer::Ok, kNoExisten);
  QTest::mouseClick(ventana_->cmdVenta(), Qt::LeftButton);
  EXPECT_EQ(Mensajes().last(), kNoExisten + "\r\nNO EXISTE\r\nCU1");
  EXPECT_EQ(Textos(ventana_->LstMarcas()), QStringList({"NO EXISTE", "C1", "CU1", "O'BR"}));
  ASSERT_TRUE(ventana_->RsRejillaDoc);
  EXPECT_EQ(ventana_->RsRejillaDoc->recordCount(), 4);

  ClicMarca("O'BR");
  EXPECT_EQ(Textos(ventana_->LstPrivAsig()), QStringList{"I2"});
  EXPECT_EQ(ventana_->LstFV()->topLevelItemCount(), 0);
  ClicMarca("C1");
  EXPECT_EQ(Textos(ventana_->LstPrivAsig()), QStringList{"I1"});
  // One entry per row, named by its item: no column headers, no other column.
  EXPECT_TRUE(ventana_->LstPrivAsig()->isHeaderHidden());
  EXPECT_EQ(ventana_->LstPrivAsig()->columnCount(), 1);
  EXPECT_EQ(Textos(ventana_->LstFV()), QStringList({"FV: 2", "FV: 9", "FV: 10", "FV: 100"}));
  EXPECT_EQ(Textos(ventana_->LstFV(), 2), QStringList(4, "Cliente Uno"));
  QTreeWidget* fv = ventana_->LstFV();
  QTest::mouseClick(fv->viewport(), Qt::LeftButton, {}, fv->visualItemRect(fv->topLevelItem(2)).center());
  EXPECT_EQ(ventana_->RsFacturas->absolutePosition(), 3);
  EXPECT_EQ(ventana_->RsFacturas->value(QStringLiteral("Documento")).toString(), "FV: 10");
}

// An import purchase of the type every company is given (IM, as it stands in
// the company) counts its goods as received: the brand's goods are offered.
TEST_F(FacturacionMarca, UnaCompraIMCuentaComoRecibida) {
  Filas({{"I1", "C1", "PA", "10"}, {"I2", "C1", "PB", "4"}});
  Movimiento(true, "E1", "IM", "1", {{"I1", "10"}, {"I2", "4"}});
  Movimiento(false, "S1", "FV", "1", {{"I1", "3"}}, "C1");
  QTest::mouseClick(ventana_->cmdVenta(), Qt::LeftButton);
  ClicMarca("C1");
  EXPECT_EQ(Textos(ventana_->LstPrivAsig()), (QStringList{"I1", "I2"}));
}

// A database without the goods table gets it back and both steps start
// again from the container dialog; nothing else is said.
TEST_F(FacturacionMarca, SinTablaSeCreaYEmpiezaDeNuevo) {
  for (QPushButton* boton : {ventana_->cmdVenta(), ventana_->cmdCompra()}) {
    SCOPED_TRACE(boton->text().toStdString());
    Preparar({"DROP TABLE productos_facturacion"});
    elecciones_ = 0;
    QTest::mouseClick(boton, Qt::LeftButton);
    EXPECT_EQ(elecciones_, 2);
    EXPECT_EQ(Uno("SELECT COUNT(*) FROM productos_facturacion"), "0");
  }
  EXPECT_TRUE(dialogos().prompts().isEmpty());
}

// The purchase refused before anything is asked when a brand is missing: an
// empty brand gives both messages; a brand known only as a third party's
// Codigo is missing.
TEST_F(FacturacionMarca, CompraExigeLasMarcas) {
  const struct {
    const char* marca;
    QStringList mensajes;
  } casos[] = {{"", {kSinMarca, kNoExisten + "\r\nNO EXISTE"}}, {"CU1", {kNoExisten + "\r\nCU1"}}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.marca);
    Preparar({"DELETE FROM productos_facturacion"});
    Filas({{"I1", "C1", "PA", "10"}, {"I2", c.marca, "PB", "1"}});
    dialogos().reset();
    for (const QString& m : c.mensajes) dialogos().answer(Answer::Ok, m);
    QTest::mouseClick(ventana_->cmdCompra(), Qt::LeftButton);
    EXPECT_EQ(Mensajes(), c.mensajes);
  }
  EXPECT_TRUE(pedidos_.isEmpty());
  EXPECT_EQ(Uno("SELECT COUNT(*) FROM documentosentrada"), "0");
}

// One purchase per type: boxes kept only when they multiply to the
// quantity, costs by the type, VAT only for a type that carries it; a second
// purchase asks first.
TEST_F(FacturacionMarca, CompraPorTipo) {
  Filas({{"Q1", "C1", "PA", "120", "10", "12", "2.5", "7500"},
         {"Q2", "C1", "PB", "100", "10", "12", "2.5", "7500"},
         {"Q3", "C1", "PC", "7", "0", "12", "2.5", "7500"}});
  valores_ = {{"Proveedor", "PR"}};
  const struct {
    const char* tipo;
    const char* items;
  } casos[] = {
      {"IM", "Q1|10|12|120|2.5|7500|0.19|1.5 Q2|100|1|100|2.5|7500|0.19|1.5 Q3|7|1|7|2.5|7500|0.19|1.5"},
      {"CO", "Q1|10|12|120|2.5|7500|0.19|1.5 Q2|100|1|100|2.5|7500|0.19|1.5 Q3|7|1|7|2.5|7500|0.19|1.5"},
      {"XX", "Q1|10|12|120|0|0|0|1.5 Q2|100|1|100|0|0|0|1.5 Q3|7|1|7|0|0|0|1.5"},
  };
  int n = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tipo);
    valores_["TipoDocumento"] = U(c.tipo);
    if (n++) dialogos().answer(Answer::Yes, "¿Desea Generar otra Compra?");
    dialogos().answer(Answer::Ok, QStringLiteral("Se ha creado el documento [%1: 1] ").arg(U(c.tipo)));
    QTest::mouseClick(ventana_->cmdCompra(), Qt::LeftButton);
    EXPECT_FALSE(dialogos().pending());
    const QString doc = Uno(QStringLiteral("SELECT IdDocEnt FROM documentosentrada WHERE TipoDocumento = %1").arg(Q(U(c.tipo))));
    EXPECT_EQ(sql_->rows("SELECT CONCAT_WS('|', IdItem, CAST(CantCajas AS DOUBLE), CAST(UndEmp AS DOUBLE), CAST(Cant AS DOUBLE), "
                         "CAST(CostoUS AS DOUBLE), CAST(ValorUnit AS DOUBLE), CAST(IVA AS DOUBLE), CAST(CostoFL AS DOUBLE)) "
                         "FROM itemsentradas WHERE DocRelacionado = " + Q(doc) + " ORDER BY Orden").join(' '),
              c.items);
    EXPECT_EQ(Uno("SELECT CONCAT_WS('|', NumeroDoc, CodTercero, Contenedor, CAST(TasaCambio AS DOUBLE), OrigenCompra, Puesto, "
                  "FormaPago, DATE(Fecha), Mes) FROM documentosentrada WHERE IdDocEnt = " + Q(doc)),
              "1|PR|C-1|3000|IMP|1|1|2024-03-10|2403");
  }
  EXPECT_EQ(pedidos_, QList<int>({6, 6, 6}));
  EXPECT_EQ(Uno("SELECT COUNT(*) FROM documentos WHERE Tabla = 'documentosentrada'"), "3");
}

// Without the column IdItem the row's id goes into IdSal.
TEST_F(FacturacionMarca, CompraSinColumnaIdItem) {
  Filas({{"Q1", "C1", "PA", "5"}});
  Preparar({"ALTER TABLE itemsentradas DROP COLUMN IdItem"});
  valores_ = {{"Proveedor", "PR"}};
  dialogos().answer(Answer::Ok, "Se ha creado el documento [IM: 1] ");
  QTest::mouseClick(ventana_->cmdCompra(), Qt::LeftButton);
  EXPECT_EQ(Uno("SELECT GROUP_CONCAT(IdSal) FROM itemsentradas"), "Q1");
}

// Every row checked before the first write: nothing is written, nothing is
// numbered, and the row is named.
TEST_F(FacturacionMarca, CompraRevisaLasFilasAntes) {
  const struct {
    const char* tipo;
    Fila mala;
    const char* mensaje;
  } casos[] = {{"IM", {"Q2", "C1", "PB", "0"}, "No tiene un valor válido para la campo [cant]"},
               {"CO", {"Q2", "C1", "PB", "1", "0", "1", "1", "1", "0"}, "No tiene una tasa de cambio mayor que cero"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.mensaje);
    Preparar({"DELETE FROM productos_facturacion"});
    Filas({{"Q1", "C1", "PA", "5"}, c.mala, {"Q3", "C1", "PC", "5"}});
    valores_ = {{"Proveedor", "PR"}, {"TipoDocumento", U(c.tipo)}};
    dialogos().reset();
    dialogos().answer(Answer::Ok, U(c.mensaje));
    QTest::mouseClick(ventana_->cmdCompra(), Qt::LeftButton);
    EXPECT_TRUE(Mensajes().last().startsWith("El producto Nombre M R\r\n"));
    EXPECT_EQ(sql_->rows("SELECT COUNT(*) FROM documentosentrada UNION ALL SELECT COUNT(*) FROM documentos UNION ALL "
                         "SELECT SUM(ValorActual) FROM comprobantes_consec WHERE Comprobante IN ('IM', 'CO')"),
              QStringList({"0", "0", "0"}));
  }
}

// A failed k-th item, or the connection killed before any statement of the
// save, leaves no header, no item, no documentos row and no number used.
TEST_F(FacturacionMarca, CompraTodoONada) {
  Filas({{"Q1", "C1", "PA", "5"}, {"Q2", "C1", "PB", "6"}, {"Q3", "C1", "PC", "7"}});
  valores_ = {{"Proveedor", "PR"}};
  const auto estado = [&] {
    return sql_->rows("SELECT CONCAT_WS('|', NumeroDoc, TipoDocumento) FROM documentosentrada UNION ALL "
                      "SELECT CONCAT_WS('|', IdItem, CAST(Cant AS DOUBLE)) FROM itemsentradas UNION ALL "
                      "SELECT CONCAT('documentos ', COUNT(*)) FROM documentos UNION ALL "
                      "SELECT CONCAT('IM ', ValorActual) FROM comprobantes_consec WHERE Comprobante = 'IM'");
  };
  const auto inicio = [&] {
    Preparar({"DELETE FROM itemsentradas", "DELETE FROM documentosentrada", "DELETE FROM documentos",
              "UPDATE comprobantes_consec SET ValorActual = 0 WHERE Comprobante = 'IM'"});
  };
  inicio();
  const QStringList nada = estado();
  Preparar({"CREATE TRIGGER falla_item BEFORE INSERT ON itemsentradas FOR EACH ROW BEGIN IF NEW.IdItem = 'Q2' THEN "
            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'item rechazado'; END IF; END"});
  dialogos().answer(Answer::Ok, "No se pudo crear el documento de compra; no se escribió nada.\r\nitem rechazado");
  QTest::mouseClick(ventana_->cmdCompra(), Qt::LeftButton);
  EXPECT_EQ(estado(), nada);
  Preparar({"DROP TRIGGER falla_item"});

  // A cut purchase is told as not written, never as created.
  zbt::test::TodoONada(*sql_, {.inicio = inicio, .estado = estado, .correr = [&](int k, const zbt::test::Cortar& cortar) {
                                 cortar(ed_);
                                 dialogos().answer(Answer::Ok, k > 0 ? QString::fromUtf8("No se pudo crear el documento de "
                                                                                         "compra; no se escribió nada.\r\n")
                                                                     : QStringLiteral("Se ha creado el documento [IM: 1] "));
                                 QTest::mouseClick(ventana_->cmdCompra(), Qt::LeftButton);
                               }});
}

// Two workstations writing purchases of the same container get distinct ids,
// numbers and orders.
TEST_F(FacturacionMarca, CompraDesdeDosPuestos) {
  Filas({{"Q1", "C1", "PA", "5"}});
  zbt::ado::ZbtADO otro;
  ASSERT_TRUE(zbt::test::Conectar(otro, *server_, db_->name()));
  DatosCompra d{QStringLiteral("IM"), QDate(2024, 3, 10), QStringLiteral("PR"), 1, 1};
  const auto filas = [](zbt::ado::ZbtADO& ed) {
    return ed.OpenRS("SELECT * FROM productos_facturacion ORDER BY IdItem", 1, 3);
  };
  QStringList numeros;
  for (zbt::ado::ZbtADO* ed : {&ed_, &otro, &ed_}) {
    QString numero, motivo;
    const auto rs = filas(*ed);
    ASSERT_TRUE(EscribirCompra(*ed, SesionActual(), "C-1", *rs, d, numero, motivo)) << motivo.toStdString();
    numeros << numero;
  }
  EXPECT_EQ(numeros, QStringList({"1", "2", "3"}));
  EXPECT_EQ(Uno("SELECT CONCAT_WS('|', COUNT(DISTINCT IdDocEnt), COUNT(DISTINCT Orden)) FROM documentosentrada"), "3|3");
  EXPECT_EQ(Uno("SELECT COUNT(DISTINCT Orden) FROM itemsentradas"), "3");
}

// "Nueva FV": the goods split by MaxItems, numbered automatically or by hand,
// quantities rounded to even; a bad type refused; a failing item undoes only
// its document; No to the question writes nothing.
class NuevaFactura : public PruebaFacturacionMarca {
 protected:
  // n goods rows of brand C1 bought, 1 unit each (or the quantities given).
  void Bienes(int n, QStringList cants = {}) {
    Preparar({"DELETE FROM itemssalidas", "DELETE FROM documentossalida", "DELETE FROM itemsentradas",
              "DELETE FROM documentosentrada", "DELETE FROM productos_facturacion", "DELETE FROM documentos",
              "UPDATE comprobantes_consec SET ValorActual = 0"});
    QStringList ids;
    for (int i = 1; i <= n; ++i) {
      const QByteArray id = QStringLiteral("I%1").arg(i, 2, 10, QChar('0')).toUtf8();
      const QByteArray cant = (i <= cants.size() ? cants[i - 1] : QStringLiteral("1")).toUtf8();
      Filas({{id.constData(), "C1", "PA", cant.constData()}});
      Preparar({QStringLiteral("INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, Contenedor) VALUES "
                               "('E1', 'EM', '1', 'C-1') ON DUPLICATE KEY UPDATE NumeroDoc = '1'"),
                QStringLiteral("INSERT INTO itemsentradas (IdEntrada, DocRelacionado, CodProducto, Cant, IdItem) VALUES "
                               "(%1, 'E1', 'PA', %2, %3)")
                    .arg(Q("E1-" + U(id.constData())), U(cant.constData()), Q(U(id.constData())))});
    }
    dialogos().reset();
    if (ventana_->LstMarcas()->topLevelItemCount() == 0) {
      QTest::mouseClick(ventana_->cmdVenta(), Qt::LeftButton);
      ClicMarca("C1");
    }
  }
  QStringList Documentos() {
    return sql_->rows("SELECT CONCAT(d.NumeroDoc, ':', COUNT(i.IdSalida), ':', d.CodTercero) FROM documentossalida d LEFT JOIN "
                      "itemssalidas i ON i.DocRelacionado = d.IdDocSal GROUP BY d.IdDocSal ORDER BY d.Orden");
  }
  void Nueva(const QString& mensaje) {
    dialogos().answer(Answer::Ok, mensaje);
    QTest::mouseClick(ventana_->cmdNuevo(), Qt::LeftButton);
    EXPECT_FALSE(dialogos().pending());
  }
};

TEST_F(NuevaFactura, DocumentosPorMaxItemsYNumeracion) {
  const struct {
    int filas;
    int maxItems;
    bool manual;
    const char* primero;
    QStringList documentos;
  } casos[] = {
      {25, 10, false, "", {"1:10:C1", "2:10:C1", "3:5:C1"}},
      {20, 10, false, "FV7", {"1:10:C1", "2:10:C1"}},
      {25, 0, false, "", {"1:25:C1"}},
      {25, 10, true, "FV0098", {"FV0098:10:C1", "FV0099:10:C1", "FV0100:5:C1"}},
      {12, 5, true, "00457", {"00457:5:C1", "00458:5:C1", "00459:2:C1"}},
      {20, 10, true, "XYZ", {"XY0:10:C1", "XY1:10:C1"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.primero);
    Bienes(c.filas);
    Preparar({QStringLiteral("UPDATE comprobantes SET ConsecutivoManual = %1 WHERE IdComprobante = 'FV'").arg(c.manual ? -1 : 0)});
    valores_ = {{"MaxItems", c.maxItems}, {"NumeroDoc", U(c.primero)}};
    QStringList numeros;
    for (const QString& d : c.documentos) numeros << "FV: " + d.section(':', 0, 0);
    Nueva("Se crearon los siguientes documentos: \r\n" + numeros.join("\r\n"));
    EXPECT_EQ(Documentos(), c.documentos);
  }
  EXPECT_EQ(pedidos_.first(), 9);
}

TEST_F(NuevaFactura, CantidadesYParticipacion) {
  Bienes(3, {"2.5", "3.5", "10"});
  Nueva("Se crearon los siguientes documentos: \r\nFV: 1");
  EXPECT_EQ(sql_->rows("SELECT CONCAT_WS('|', IdEnt, CAST(Cant AS DOUBLE), CAST(ValorUnit AS DOUBLE), CAST(IVA AS DOUBLE)) "
                       "FROM itemssalidas ORDER BY Orden"),
            QStringList({"I01|2|1000|0.19", "I02|4|1000|0.19", "I03|10|1000|0.19"}));
  // Half of what entered, offered again while goods remain.
  Bienes(1, {"10"});
  valores_ = {{"PorcentajeCant", 0.5}};
  Nueva("Se crearon los siguientes documentos: \r\nFV: 1");
  dialogos().answer(Answer::Yes, "¿Desea Generar otra Factura de Venta?");
  Nueva("Se crearon los siguientes documentos: \r\nFV: 2");
  EXPECT_EQ(sql_->rows("SELECT CAST(Cant AS DOUBLE) FROM itemssalidas ORDER BY Orden"), QStringList({"5", "5"}));
}

TEST_F(NuevaFactura, RechazosYFallos) {
  Bienes(25);
  // Only the five types; "V" is no type.
  valores_ = {{"TipoDocumento", "V"}};
  Nueva("El tipo de documento digitado no es válido");
  EXPECT_TRUE(Documentos().isEmpty());
  valores_.clear();

  // A type whose numbering cannot be drawn, and a product without tax rate,
  // stop the run before anything stays.
  Preparar({"DELETE FROM comprobantes_consec WHERE Comprobante = 'FV'"});
  Nueva("No se pudo crear el documento FV; no se escribió nada de él.\r\nNo se ha configurado el consecutivo del comprobante "
        "[FV] para la sucursal 1\r\nNo se creó ningún documento.");
  Preparar({"INSERT INTO comprobantes_consec (Comprobante, Sucursal, ValorInicial, ValorActual) VALUES ('FV', 1, 1, 0)",
            "UPDATE productos SET IVA = 99 WHERE IdProd = 'PA'"});
  Nueva("El item I01 (Nombre M R) no tiene tarifa de IVA; no se creó ningún documento.");
  Preparar({"UPDATE productos SET IVA = 7"});
  EXPECT_TRUE(Documentos().isEmpty());
  EXPECT_EQ(Uno("SELECT COUNT(*) FROM documentos"), "0");

  // The third document's first item fails: the two before stay, the third is undone whole.
  valores_ = {{"MaxItems", 10}};
  Preparar({"CREATE TRIGGER falla_item BEFORE INSERT ON itemssalidas FOR EACH ROW BEGIN IF NEW.IdEnt = 'I21' THEN "
            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'item rechazado'; END IF; END"});
  Nueva("No se pudo crear el documento FV; no se escribió nada de él.\r\nNo se pudo escribir el item I21: item rechazado\r\n\r\n"
        "Se crearon los siguientes documentos: \r\nFV: 1\r\nFV: 2");
  EXPECT_EQ(Documentos(), QStringList({"1:10:C1", "2:10:C1"}));
  EXPECT_EQ(sql_->rows("SELECT COUNT(*) FROM documentos WHERE Tabla = 'documentossalida' UNION ALL "
                       "SELECT ValorActual FROM comprobantes_consec WHERE Comprobante = 'FV'"),
            QStringList({"2", "2"}));
  Preparar({"DROP TRIGGER falla_item"});

  // No to the question writes nothing and asks nothing more.
  const int pedidos = pedidos_.size();
  dialogos().answer(Answer::No, "¿Desea Generar otra Factura de Venta?");
  QTest::mouseClick(ventana_->cmdNuevo(), Qt::LeftButton);
  EXPECT_TRUE(Mensajes().last().startsWith("Ya se generaron los siguientes documentos para este Contenedor del Cliente << C1 >>: "
                                           "\r\nFV: 1   Fecha: "));
  EXPECT_EQ(pedidos_.size(), pedidos);
  EXPECT_EQ(Documentos().size(), 2);
}

// The pieces the run is made of.
TEST(NuevaFacturaPiezas, RedondeoYNumeracion) {
  const struct {
    const char* cant;
    const char* entera;
  } cantidades[] = {{"2.5", "2"}, {"3.5", "4"}, {"0.5", "0"}, {"2.51", "3"}, {"9.5000", "10"}, {"12", "12"}, {"-2.5", "-2"}};
  for (const auto& c : cantidades) EXPECT_EQ(CantidadEntera(QString::fromUtf8(c.cant)), QString::fromUtf8(c.entera)) << c.cant;
  const struct {
    const char* primero;
    QStringList numeros;
  } numeraciones[] = {{"FV0098", {"FV0098", "FV0099", "FV0100", "FV0101"}},
                      {"00457", {"00457", "00458"}},
                      {"XYZ", {"XY0", "XY1"}},
                      {"99", {"99", "100"}},
                      {"A9", {"A9", "A10"}}};
  for (const auto& c : numeraciones) {
    NumeracionManual n(QString::fromUtf8(c.primero));
    QStringList r;
    for (int i = 0; i < c.numeros.size(); ++i, n.Avanzar()) r << n.Actual();
    EXPECT_EQ(r, c.numeros);
  }
  for (const char* t : {"CT", "FV", "TV", "OS", "RM"}) EXPECT_TRUE(TipoVentaValido(QString::fromUtf8(t)));
  for (const char* t : {"V", "", "FV, TV", "XX", "fv"}) EXPECT_FALSE(TipoVentaValido(QString::fromUtf8(t)));
}
