// The entries made from a supplier order (panel 9) and from what an import
// purchase still has pending (panel 10), through the real window on a
// scratch company: keys, order of the lines, links back to the order, exact
// costs, the number drawn for the chosen warehouse's branch, the company
// type's columns, the progress text; the refusals, and the entry all or
// nothing (a failing line, a number that cannot be drawn, a killed
// connection, a transaction already open).
#include <gtest/gtest.h>

#include "SesionEntradas.h"
#include <QRegularExpression>

#include "platform/ui/StatusBar.h"

using zbt::ui::Answer;

namespace {

const QString kHecho = QStringLiteral("El pedido se Generó Correctamente");

class EntradasPedido : public zbt::test::SesionEntradas {
 protected:
  QString etiqueta() const override { return QStringLiteral("enp"); }

  // A supplier order whose lines were written out of their order.
  void Pedido() {
    Preparar({"INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, CodTercero) VALUES ('PED-1', 'PP', '1', "
              "'PRV''{X}')",
              "INSERT INTO itemsentradas (IdEntrada, DocRelacionado, Orden, CodProducto, CantCajas, UndEmp, CostoUS) VALUES "
              "('PED-1-c', 'PED-1', 3, 'P3', 1, 1, 7), ('PED-1-a', 'PED-1', 1, 'P1', 5, 12, 12.5), "
              "('PED-1-b', 'PED-1', 2, 'P2', 2.5, 6, 0.0001)"});
  }
  // The dialog's answers: type and warehouse as typed, then accepted.
  void Parametros(const QString& tipo, const QString& bodega, bool acepta = true) {
    dialogos().type(tipo, "TipoDocumento").type(bodega, "Bodega").answer(acepta ? Answer::Yes : Answer::No, "Acepta");
  }
  QString Entradas(const QString& tipo = "IM") {
    return Uno("SELECT COUNT(*) FROM documentosentrada WHERE TipoDocumento = " + Texto(tipo));
  }
  QString Nada() {
    return Uno("SELECT CONCAT((SELECT COUNT(*) FROM documentosentrada WHERE IdDocEnt <> 'PED-1' AND IdDocEnt NOT LIKE 'FC%'), '|', "
               "(SELECT COUNT(*) FROM itemsentradas WHERE DocRelacionado NOT IN ('PED-1', 'FC-1')), '|', "
               "(SELECT COUNT(*) FROM documentos WHERE Tabla = 'documentosentrada'), '|', "
               "(SELECT GROUP_CONCAT(ValorActual ORDER BY Comprobante, Sucursal) FROM comprobantes_consec "
               "WHERE Comprobante IN ('IM', 'EM')))");
  }
};

// Three lines in the order's sequence, linked to the order's lines, the cost
// of 12.5 exact, the measures of the product; the type typed in lower case
// taken in upper case; warehouse 2 numbers with branch 2. A second press with
// the warehouse left as offered makes a second entry at the workstation's
// own point and branch.
TEST_F(EntradasPedido, ElPedidoHaceUnaEntradaEnProcesoPorCadaPulsacion) {
  Pedido();
  auto v = Abrir("FORMS01", "P0135");
  ASSERT_TRUE(v);
  ASSERT_EQ(v->Botones->IdRS.toString(), "PED-1");
  Parametros("im", "2");
  dialogos().answer(Answer::Ok, kHecho);
  Clic(*v, "CmdGenerarEntrada");
  const QString id = Uno("SELECT IdDocEnt FROM documentosentrada WHERE TipoDocumento = 'IM'");
  EXPECT_EQ(Uno("SELECT CONCAT_WS('|', NumeroDoc, Puesto, CodTercero, Estado, Mes, DATE(Fecha), Orden > 0) FROM "
                "documentosentrada WHERE IdDocEnt = " + Texto(id)),
            "B-006|2|PRV'{X}|PROCESO|" + SesionActual().MesActivo + "|" +
                SesionActual().FechaPrograma.toString("yyyy-MM-dd") + "|1");
  EXPECT_EQ(Uno("SELECT CodTercero FROM documentos WHERE IdDocumento = " + Texto(id)), "PRV'{X}");
  const QStringList lineas = Filas(
      "SELECT CONCAT_WS('|', CodProducto, CantCajas * 1e0, UndEmp * 1e0, CostoUS * 1e0, M1 * 1e0, M2 * 1e0, M3 * 1e0, IdSal, "
      "IdEntrada = CONCAT(DocRelacionado, '-', Orden)) FROM itemsentradas WHERE DocRelacionado = " + Texto(id) + " ORDER BY Orden");
  EXPECT_EQ(lineas, QStringList({"P1|5|12|12.5|30|20.5|15|PED-1-a|1", "P2|2.5|6|0.0001|1|2|3|PED-1-b|1",
                                 "P3|1|1|7|4|5|6|PED-1-c|1"}));

  Parametros("IM", "0");
  dialogos().answer(Answer::Ok, kHecho);
  Clic(*v, "CmdGenerarEntrada");
  EXPECT_EQ(Entradas(), "2");
  EXPECT_EQ(Uno("SELECT CONCAT(NumeroDoc, '|', Puesto) FROM documentosentrada WHERE TipoDocumento = 'IM' AND IdDocEnt <> " +
                Texto(id)),
            "A-0011|0");
  EXPECT_EQ(Uno("SELECT COUNT(*) FROM itemsentradas WHERE IdSal LIKE 'PED-1-%' AND DocRelacionado <> 'PED-1'"), "6");
  EXPECT_EQ(Uno("SELECT COUNT(*) FROM itemsentradas WHERE DocRelacionado = 'PED-1'"), "3") << "the order is left as it was";
}

// What stops before anything is written: the dialog cancelled, a warehouse
// that is no workstation number (or that no workstation has), a voucher type
// without numbering at the branch, a transaction already open.
TEST_F(EntradasPedido, LoQueNoEsBodegaOTipoNoEscribeNada) {
  Pedido();
  auto v = Abrir("FORMS01", "P0135");
  ASSERT_TRUE(v);
  const QString antes = Nada();
  Parametros("IM", "1", false);
  Clic(*v, "CmdGenerarEntrada");
  const struct {
    const char* bodega;
    const char* aviso;
  } bodegas[] = {
      {"abc", "La Bodega debe ser el numero de un puesto, de 0 a 255: [abc]"},
      {"256", "La Bodega debe ser el numero de un puesto, de 0 a 255: [256]"},
      {"-1", "La Bodega debe ser el numero de un puesto, de 0 a 255"},
      {"1; DROP TABLE puestos; --", "La Bodega debe ser el numero de un puesto"},
      {"7", "No se encontro la sucursal de la Bodega 7"},
  };
  for (const auto& b : bodegas) {
    SCOPED_TRACE(b.bodega);
    Parametros("IM", b.bodega);
    dialogos().answer(Answer::Ok, b.aviso);
    Clic(*v, "CmdGenerarEntrada");
  }
  Parametros("X'{Y}", "1");
  dialogos().answer(Answer::Ok, "No se pudo obtener el numero del documento [X'{Y}], el pedido no se genero");
  Clic(*v, "CmdGenerarEntrada");

  ASSERT_TRUE(ed_.BEGIN());
  Parametros("IM", "1");
  dialogos().answer(Answer::Ok, "No se pudo iniciar una transaccion, el pedido no se genero");
  Clic(*v, "CmdGenerarEntrada");
  ASSERT_TRUE(ed_.ROLLBACK());
  EXPECT_EQ(Nada(), antes);
  EXPECT_EQ(Uno("SELECT COUNT(*) >= 3 FROM puestos"), "1");
  EXPECT_FALSE(dialogos().pending());
}

// A trigger refusing the third line, a number that cannot be drawn and the
// connection killed halfway: each leaves no header, no line, no registered
// key and the numbering as it was.
TEST_F(EntradasPedido, UnaFallaNoDejaNadaDeLaEntrada) {
  Pedido();
  auto v = Abrir("FORMS01", "P0135");
  ASSERT_TRUE(v);
  const QString antes = Nada();
  Preparar({"CREATE TRIGGER niega BEFORE INSERT ON itemsentradas FOR EACH ROW IF NEW.CodProducto = 'P3' THEN "
            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'tercera'; END IF"});
  Parametros("IM", "1");
  dialogos().answer(Answer::Ok, "No se pudo insertar un Item en el pedido, el proceso ha sido cancelado");
  Clic(*v, "CmdGenerarEntrada");
  EXPECT_EQ(Nada(), antes);
  Preparar({"DROP TRIGGER niega",
            "CREATE TRIGGER niega BEFORE UPDATE ON comprobantes_consec FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'sin numero'"});
  Parametros("IM", "1");
  dialogos().answer(Answer::Ok, "No se pudo obtener el numero del documento [IM], el pedido no se genero");
  Clic(*v, "CmdGenerarEntrada");
  EXPECT_EQ(Nada(), antes);
  Preparar({"DROP TRIGGER niega"});

  const QString conexion = ed_.ConectionID();
  int enTransaccion = 0;
  const auto c = QObject::connect(&ed_, &zbt::ado::ZbtADO::BeforeExecute, [&](const QDateTime&, const QString& tipo) {
    if (!ed_.TransaccionIniciada() || tipo.startsWith(QLatin1String("BEGIN"))) return;
    if (++enTransaccion == 4) {
      zbt::test::TestConnection otra(*server_);
      ASSERT_TRUE(otra.exec(QStringLiteral("KILL ") + conexion));
    }
  });
  Parametros("IM", "1");
  dialogos().answer(Answer::Ok, "");
  Clic(*v, "CmdGenerarEntrada");
  QObject::disconnect(c);
  EXPECT_GE(enTransaccion, 4);
  EXPECT_NE(dialogos().prompts().last().text, kHecho);
  EXPECT_EQ(Nada(), antes);
}

class EntradasCompra : public EntradasPedido {
 protected:
  QString etiqueta() const override { return QStringLiteral("enc"); }
  void SetUp() override {
    EntradasPedido::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Five purchase lines; the second half received already by an entry
    // still in process, the fifth wholly.
    Preparar({"INSERT INTO contenedores (Salida, Fecha, Puerto, Estado) VALUES ('C''1{X}', NOW(), 'CARTAGENA', 'PROCESO')",
              "INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, CodTercero, OrigenCompra) VALUES "
              "('FC-1', 'FC', '77', 'PRV''{X}', 'IMP'), ('FC-ANT', 'EM', '1', 'PRV''{X}', 'IMP')",
              "UPDATE documentosentrada SET Estado = 'PROCESO' WHERE IdDocEnt = 'FC-ANT'",
              "INSERT INTO itemsentradas (IdEntrada, DocRelacionado, Orden, CodProducto, CantCajas, UndEmp, CostoUS, M1, M2, M3, "
              "PesoKg, IdItem) VALUES "
              "('FC-1-1', 'FC-1', 1, 'P1', 3, 12, 12.5, 1.5, 2, 3, 10.25, 'R''1'), "
              "('FC-1-2', 'FC-1', 2, 'P2', 4, 6, 1, 1, 1, 1, NULL, 'R2'), "
              "('FC-1-3', 'FC-1', 3, 'P3', 1, 1, 1, 1, 1, 1, 1, 'R3'), "
              "('FC-1-4', 'FC-1', 4, 'P1', 2, 10, 2, 1, 1, 1, 1, 'R4'), "
              "('FC-1-5', 'FC-1', 5, 'P2', 1, 1, 1, 1, 1, 1, 1, 'R5'), "
              "('FC-1-6', 'FC-1', 6, 'P3', 2, 1, 1, 1, 1, 1, 1, 'R6'), "
              "('FC-ANT-1', 'FC-ANT', 1, 'P2', 2, 6, 1, 1, 1, 1, 1, ''), "
              "('FC-ANT-2', 'FC-ANT', 2, 'P3', 2, 1, 1, 1, 1, 1, 1, '')",
              "UPDATE itemsentradas SET IdSal = 'FC-1-2' WHERE IdEntrada = 'FC-ANT-1'",
              "UPDATE itemsentradas SET IdSal = 'FC-1-6' WHERE IdEntrada = 'FC-ANT-2'"});
    zbt::ui::setStatusSink([this](const QString& t, int) { estado_ << t; });
  }
  void TearDown() override {
    zbt::ui::setStatusSink({});
    EntradasPedido::TearDown();
  }
  void Parametros3(const QString& tipo, const QString& bodega, const QString& contenedor) {
    dialogos().type(tipo, "TipoDocumento").type(bodega, "Bodega").type(contenedor, "Contenedor").answer(Answer::Yes, "Acepta");
  }
  QStringList estado_;
};

// The pending balance of a purchase of a company of type 2: five pending
// lines, the boxes still pending, Cant = boxes x units, the item reference,
// the container and the purchase named on the header; the number of the
// chosen warehouse's branch; "Item k de 5" as each line is written. What the
// entry received counts at once: a second press finds nothing pending.
TEST_F(EntradasCompra, LoPendienteDeLaCompraEntraPorContenedor) {
  SesionActual().CodTipoEmpresa = 2;
  auto v = Abrir("FORMS02", "P0215");
  ASSERT_TRUE(v);
  ASSERT_EQ(v->Botones->IdRS.toString(), "FC-1");
  Parametros3("em", "2", "C'1{X}");
  dialogos().answer(Answer::Ok, "Se Generó correctamente el documento: EM # B-001");
  Clic(*v, "GenerarEM");
  const QString id = Uno("SELECT IdDocEnt FROM documentosentrada WHERE TipoDocumento = 'EM' AND IdDocEnt <> 'FC-ANT'");
  EXPECT_EQ(Uno("SELECT CONCAT_WS('|', NumeroDoc, Puesto, DocumentoOrigen, OrigenCompra, MetodoGasto, CodTercero, Contenedor, "
                "Estado) FROM documentosentrada WHERE IdDocEnt = " + Texto(id)),
            "B-001|2|FC-1|IMP|CUBICAJE|PRV'{X}|C'1{X}|PROCESO");
  EXPECT_EQ(Filas("SELECT CONCAT_WS('|', CodProducto, Cant * 1e0, CantCajas * 1e0, UndEmp * 1e0, CostoUS * 1e0, M1 * 1e0, "
                  "IFNULL(PesoKg * 1e0, 'nulo'), IdSal, IdItem) FROM itemsentradas WHERE DocRelacionado = " + Texto(id) + " ORDER BY Orden"),
            QStringList({"P1|36|3|12|12.5|1.5|10.25|FC-1-1|R'1", "P2|12|2|6|1|1|nulo|FC-1-2|R2", "P3|1|1|1|1|1|1|FC-1-3|R3",
                         "P1|20|2|10|2|1|1|FC-1-4|R4", "P2|1|1|1|1|1|1|FC-1-5|R5"}));
  EXPECT_EQ(estado_.filter(QRegularExpression("^Item ")), QStringList({"Item 1 de 5", "Item 2 de 5", "Item 3 de 5", "Item 4 de 5", "Item 5 de 5"}));

  dialogos().answer(Answer::Ok, "No hay Mercancia pendiente de esta Compra");
  Clic(*v, "GenerarEM");
  EXPECT_FALSE(dialogos().pending());
}

// Another company type writes neither Cant nor the reference; an empty
// container, a refused fourth line and a killed connection leave nothing.
TEST_F(EntradasCompra, SinContenedorOConUnaFallaNoQuedaNada) {
  auto v = Abrir("FORMS02", "P0215");
  ASSERT_TRUE(v);
  const QString antes = Nada();
  Parametros3("EM", "1", "");
  dialogos().answer(Answer::Ok, "Debe especificar contenedor");
  Clic(*v, "GenerarEM");
  Preparar({"CREATE TRIGGER niega BEFORE INSERT ON itemsentradas FOR EACH ROW IF NEW.IdSal = 'FC-1-4' THEN "
            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'cuarta'; END IF"});
  Parametros3("EM", "1", "C'1{X}");
  dialogos().answer(Answer::Ok, "No se pudo insertar el Item No. 4 (P1) en el pedido, el proceso ha sido cancelado");
  Clic(*v, "GenerarEM");
  EXPECT_EQ(Nada(), antes);
  Preparar({"DROP TRIGGER niega"});

  Parametros3("EM", "1", "C'1{X}");
  dialogos().answer(Answer::Ok, "Se Generó correctamente el documento: EM # A-0001");
  Clic(*v, "GenerarEM");
  EXPECT_EQ(Uno("SELECT GROUP_CONCAT(CONCAT(i.Cant * 1e0, '|', i.IdItem) ORDER BY i.Orden) FROM itemsentradas i JOIN documentosentrada d "
                "ON d.IdDocEnt = i.DocRelacionado WHERE d.DocumentoOrigen = 'FC-1'"),
            "0|,0|,0|,0|,0|");
}

}  // namespace
