// "Combinar Codigos" through the real window on a scratch company: two
// products merged with their items, stock, costs, prices and per-product
// rows, a snapshot of both kept; every check refusing before a change; a
// row elsewhere, a trigger or a killed connection leaving every table as it
// was; the table's upkeep on older databases; third parties handed to the
// server's procedure, all or nothing. Codes hold quotes and markers.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <thread>

#include "PruebaPaneles.h"
#include "tests/support/CerrojoPrueba.h"
#include "ZerbatSQL/panels/frmUnificar.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "tests/support/ListaModal.h"
#include "tests/support/TodoONada.h"

using zbt::ado::Literal;
using zbt::ui::Answer;

namespace {

const QString kA1 = QStringLiteral("A1");
const QString kA2 = QStringLiteral("A2'{X}");
const QString kIrreversible = QStringLiteral("Si continua el Codigo << ");

class Unificar : public zbt::test::PruebaPaneles {
 protected:
  QString etiqueta() const override { return QStringLiteral("uni"); }
  void SetUp() override {
    PruebaPaneles::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Preparar({"INSERT INTO categorias (IdCategoria, Descripcion) VALUES ('CAT', 'Con')",
              "INSERT IGNORE INTO puestos (IdPuesto, Nombre) VALUES (2, 'PUESTO 2'), (3, 'PUESTO 3')"});
    Sembrar();
  }
  // The two products and every row that names them, from empty tables.
  void Sembrar() {
    Preparar({
        "DELETE FROM productos_combinados", "DELETE FROM itemsentradas", "DELETE FROM itemssalidas",
        "DELETE FROM documentosentrada", "DELETE FROM documentossalida", "DELETE FROM existencias", "DELETE FROM costos",
        "DELETE FROM preciob", "DELETE FROM baseconteo", "DELETE FROM basepedidos", "DELETE FROM estadisticas_inv",
        "DELETE FROM productos",
        "INSERT INTO productos (IdProd, NomProd, Marca, Referencia, Categoria, Activo, Gasto) VALUES "
        "('A1', 'MARTILLO', 'M', 'R', 'CAT', -1, 2), ('A2''{X}', 'MARTILLO\nrepetido', 'M;--', '[X]', 'CAT', -1, 3), "
        "('B1', 'OTRO', '', '', 'CAT', -1, 0)",
        "INSERT INTO costos (CodProducto, CostoBase, CostoVal) VALUES ('A1', 10, 11), ('A2''{X}', 20, 22)",
        "INSERT INTO preciob (CodProducto, PrecioVenta01, PrecioVenta05) VALUES ('A1', 100, 5), ('A2''{X}', 200, 6)",
        "INSERT INTO existencias (Puesto, Mes, CodProducto, EntPAP, SalPAP, EntraPAP, SalidPAP, ConteoFisico, Llave) VALUES "
        "(2, '2403', 'A1', 5, 1, 5, 1, NULL, '2-2403-A1'), (2, '2403', 'A2''{X}', 3, 2, 3, 2, 4, '2-2403-A2''{X}'), "
        "(3, '2403', 'A2''{X}', 7, 0, 7, 0, 1, '3-2403-A2''{X}')",
        "INSERT INTO documentosentrada (IdDocEnt, TipoDocumento) VALUES ('FC1', 'FC')",
        "INSERT INTO documentossalida (IdDocSal, TipoDocumento) VALUES ('FV1', 'FV')",
        "INSERT INTO itemsentradas (IdEntrada, DocRelacionado, CodProducto, Cant) VALUES ('FC1-1', 'FC1', 'A2''{X}', 2), "
        "('FC1-2', 'FC1', 'A1', 1)",
        "INSERT INTO itemssalidas (IdSalida, DocRelacionado, CodProducto, Cant) VALUES ('FV1-1', 'FV1', 'A2''{X}', 1)",
        "INSERT INTO baseconteo (CodProducto, Puesto, Mes, ConteoFisico) VALUES ('A2''{X}', 2, '2403', 4)",
        "INSERT INTO basepedidos (CodProducto, Estado) VALUES ('A2''{X}', 'NORMAL')",
        "INSERT INTO estadisticas_inv (CodProducto, TotalUnds) VALUES ('A2''{X}', 3)",
    });
  }
  std::unique_ptr<frmUnificar> Abrir() {
    auto* w = qobject_cast<frmUnificar*>(CrearVentana(QStringLiteral("frmUnificar"), ContextoDeSesion()));
    EXPECT_TRUE(w) << "the window is registered by its class name";
    if (w) w->show();
    return std::unique_ptr<frmUnificar>(w);
  }
  static void Codigos(frmUnificar& w, int tipo, const QString& correcto, const QString& errado) {
    w.List1->setCurrentIndex(tipo);
    w.Text1->clear();
    w.Text2->clear();
    QTest::keyClicks(w.Text1, correcto);
    QTest::keyClicks(w.Text2, errado);
  }
  // Every row that names either product, table by table.
  QStringList Productos() {
    QStringList r;
    const char* consultas[] = {
        "SELECT GROUP_CONCAT(IdProd ORDER BY IdProd) FROM productos",
        "SELECT GROUP_CONCAT(CONCAT(CodProducto, ':', CAST(CostoVal AS DOUBLE)) ORDER BY CodProducto) FROM costos",
        "SELECT GROUP_CONCAT(CONCAT(CodProducto, ':', CAST(PrecioVenta01 AS DOUBLE)) ORDER BY CodProducto) FROM preciob",
        "SELECT GROUP_CONCAT(CONCAT_WS(':', Puesto, Mes, CodProducto, CAST(EntPAP AS DOUBLE), CAST(SalPAP AS DOUBLE), "
        "CAST(EntraPAP AS DOUBLE), CAST(SalidPAP AS DOUBLE), CAST(IFNULL(ConteoFisico, -9) AS DOUBLE)) ORDER BY Puesto) FROM existencias",
        "SELECT GROUP_CONCAT(CONCAT(IdEntrada, ':', CodProducto) ORDER BY IdEntrada) FROM itemsentradas",
        "SELECT GROUP_CONCAT(CONCAT(IdSalida, ':', CodProducto)) FROM itemssalidas",
        "SELECT GROUP_CONCAT(CodProducto) FROM baseconteo",
        "SELECT GROUP_CONCAT(CodProducto) FROM basepedidos",
        "SELECT GROUP_CONCAT(CodProducto) FROM estadisticas_inv",
        "SELECT GROUP_CONCAT(CONCAT_WS(':', ID, Estado, IdProd, Orden, CAST(GastoProd AS DOUBLE), CAST(CostoVal AS DOUBLE), "
        "CAST(PrecioVenta01 AS DOUBLE), CAST(PrecioVenta05 AS DOUBLE)) ORDER BY Orden) FROM productos_combinados",
    };
    for (const char* c : consultas) r << QString::fromStdString(Uno(QString::fromLatin1(c)));
    return r;
  }
  void Unir(frmUnificar& w, Answer respuesta, const QString& mensaje) {
    dialogos().answer(respuesta, kIrreversible);
    if (!mensaje.isEmpty()) dialogos().answer(Answer::Ok, mensaje);
    w.cmdUnificar->click();
    EXPECT_FALSE(dialogos().pending());
  }
};

// A2 into A1: its items on A1, the stock of each point and month summed into
// one row of A1, its companion rows gone, the snapshot of both. The window
// keeps its codes; a second merge finds A2 gone.
TEST_F(Unificar, MergingMovesEverythingToTheCorrectProduct) {
  auto w = Abrir();
  ASSERT_TRUE(w);
  Codigos(*w, 0, QStringLiteral(" A1 "), kA2);
  const QStringList antes = Productos();
  Unir(*w, Answer::No, {});
  EXPECT_EQ(Productos(), antes);
  Unir(*w, Answer::Yes, QStringLiteral("Proceso Terminado OK"));
  EXPECT_EQ(Productos(),
            (QStringList{"A1,B1", "A1:11", "A1:100", "2:2403:A1:8:3:8:3:4,3:2403:A1:7:0:7:0:1", "FC1-1:A1,FC1-2:A1", "FV1-1:A1",
                         "<ninguna>", "<ninguna>", "<ninguna>",
                         "A1-A2'{X}:ORIGINAL:A1:1:2:11:100:5,A1-A2'{X}:COMBINADO:A2'{X}:2:3:22:200:6"}))
      << Productos().join('\n').toStdString();
  EXPECT_EQ(w->Text1->text(), " A1 ");
  dialogos().answer(Answer::Ok, "El Segundo Código no existe, es posible que ya hallan sido Combinados");
  w->cmdUnificar->click();
  EXPECT_FALSE(dialogos().pending());
}

// The checks answer before anything is asked or changed.
TEST_F(Unificar, TheChecksRefuseBeforeAnyChange) {
  auto w = Abrir();
  ASSERT_TRUE(w);
  const QStringList antes = Productos();
  struct Caso {
    const char* correcto;
    const char* errado;
    const char* aviso;
  };
  const Caso casos[] = {
      {"A1", " A1", "Los dos códigos son iguales"},
      {"", "", "Los dos códigos son iguales"},
      {"A1", "NADA", "El Segundo Código no existe, es posible que ya hallan sido Combinados"},
      {"NADA", "A1", "El Primer Código no existe"},
      {"X'; --", "Y", "Los Códigos seleccionados no existen"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.aviso);
    Codigos(*w, 0, QString::fromUtf8(c.correcto), QString::fromUtf8(c.errado));
    dialogos().answer(Answer::Ok, QString::fromUtf8(c.aviso));
    w->cmdUnificar->click();
    EXPECT_FALSE(dialogos().pending());
  }
  // No kind chosen: the button does nothing.
  w->List1->setCurrentIndex(-1);
  w->cmdUnificar->click();
  EXPECT_EQ(Productos(), antes);
}

// A row elsewhere still naming A2, a trigger refusing a statement of the
// script, the connection killed before any statement: every table as it was.
TEST_F(Unificar, AFailedMergeLeavesEveryTableAsItWas) {
  auto w = Abrir();
  ASSERT_TRUE(w);
  Codigos(*w, 0, kA1, kA2);
  const QStringList antes = Productos();
  const QString fallo = QStringLiteral("No fué posible combinar los Codigos seleccionados");
  Preparar({"INSERT INTO productos_facturacion (IDITEM, CodProducto) VALUES ('F1', 'A2''{X}')"});
  Unir(*w, Answer::Yes, fallo);
  EXPECT_EQ(Productos(), antes);
  Preparar({"DELETE FROM productos_facturacion"});
  for (const char* disparador : {"BEFORE UPDATE ON itemssalidas", "BEFORE INSERT ON existencias", "BEFORE DELETE ON preciob"}) {
    SCOPED_TRACE(disparador);
    Preparar({QStringLiteral("CREATE TRIGGER rechazo %1 FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'no'")
                  .arg(QLatin1String(disparador))});
    Unir(*w, Answer::Yes, fallo);
    EXPECT_EQ(Productos(), antes);
    Preparar({"DROP TRIGGER rechazo"});
  }
  zbt::test::TodoONada(*sql_, {.inicio = [&] { Sembrar(); },
                               .estado = [&] { return Productos(); },
                               .correr = [&](int k, const zbt::test::Cortar& cortar) {
                                 cortar(ed_);
                                 Unir(*w, Answer::Yes, k > 0 ? fallo : QStringLiteral("Proceso Terminado OK"));
                               }});
}

// An older table: PrecioVenta05 and IdComb added (IdComb beside the key of
// ID and Estado), a numeric Sinc emptied and made char(1); the next opening
// asks nothing. A column it cannot add is told in one message; a missing
// table still lets the window open.
TEST_F(Unificar, OpeningKeepsTheSnapshotTableUpToDate) {
  Preparar({"ALTER TABLE productos_combinados DROP COLUMN PrecioVenta05, DROP COLUMN IdComb, "
            "MODIFY Sinc decimal(19,4) DEFAULT 0",
            "INSERT INTO productos_combinados (ID, Estado, Sinc) VALUES ('X-Y', 'ORIGINAL', 1)"});
  Abrir();
  EXPECT_EQ(Uno("SELECT GROUP_CONCAT(CONCAT(COLUMN_NAME, ':', COLUMN_TYPE, ':', IFNULL(COLUMN_DEFAULT, '-')) ORDER BY COLUMN_NAME) "
                "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'productos_combinados' "
                "AND COLUMN_NAME IN ('PrecioVenta05', 'IdComb', 'Sinc')"),
            "IdComb:int(10):-,PrecioVenta05:decimal(19,4):0.0000,Sinc:char(1):'N'");
  EXPECT_EQ(Uno("SELECT CONCAT(IFNULL(Sinc, 'nulo'), ':', IdComb) FROM productos_combinados"), "nulo:1");
  Abrir();
  EXPECT_FALSE(dialogos().pending());

  Preparar({"ALTER TABLE productos_combinados DROP COLUMN PrecioVenta05, DROP COLUMN PrecioVenta04"});
  dialogos().answer(Answer::Ok, "Ocurrieron los siguientes erreores: \r\nNo existe el campo PrecioVenta05 en la tabla "
                                "[productos_combinados] Consulte a Soporte tecnico");
  Abrir();
  EXPECT_FALSE(dialogos().pending());
  Preparar({"DROP TABLE productos_combinados"});
  EXPECT_TRUE(Abrir());
}

// The search offers the kind's list narrowed by what is typed; the chosen
// row gives the code and its description.
TEST_F(Unificar, TheSearchFillsTheCodeAndItsName) {
  auto w = Abrir();
  ASSERT_TRUE(w);
  // What is typed narrows the list by the name, as the pick list does.
  Codigos(*w, 0, QStringLiteral("MART"), {});
  auto lista = zbt::test::ElegirEnLista(1);
  w->Cmd1->click();
  EXPECT_TRUE(lista.vista().mostrada);
  const QStringList fila = lista.vista().filas.value(1);
  EXPECT_EQ(w->Text1->text(), fila.value(0));
  EXPECT_TRUE(w->Text1->text() == kA2 || w->Text1->text() == kA1) << w->Text1->text().toStdString();
  EXPECT_EQ(w->Label1->text(), fila.value(1));
  EXPECT_TRUE(w->Label1->text().startsWith("MARTILLO")) << w->Label1->text().toStdString();
  EXPECT_EQ(w->Label1->font().pointSize(), 20);
  w->List1->setCurrentIndex(1);
  emit w->List1->activated(1);
  EXPECT_TRUE(w->Text1->text().isEmpty());
}

// Third parties: every reference to the wrong code moves to the correct one
// and the wrong code goes; equal or missing codes, a refusal inside the
// procedure and a killed connection change nothing.
TEST_F(Unificar, ThirdPartiesMergeAllOrNothing) {
  Preparar({"INSERT INTO terceros (IdTercero, Nombre, Apellido) VALUES ('T''1', 'BUENO', NULL), ('T;--', 'REPETIDO', 'X')",
            "INSERT INTO clientes (IdCliente, Vendedor) VALUES ('T;--', 'T;--')",
            "INSERT INTO vendedores (IdVendedor) VALUES ('T;--')",
            "INSERT INTO documentossalida (IdDocSal, TipoDocumento, CodTercero, Tercero2, Vendedor) VALUES ('S1', 'FV', 'T;--', 'T;--', 'T;--')",
            "INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, CodTercero, Tercero2) VALUES ('E1', 'FC', 'T;--', 'T;--')",
            "INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp) VALUES ('TR1', 'FV', '1')",
            "INSERT INTO diario (CodTransaccion, Asiento, Cuenta, Tercero, Vendedor) VALUES ('TR1', 'TR1-1', '130505', 'T;--', 'T;--')",
            "INSERT INTO productos_facturacion (IDITEM, MarcaClt) VALUES ('F1', 'T;--')",
            "INSERT INTO basepedidos (CodProducto, Estado, ProveedorUC) VALUES ('B1', 'NORMAL', 'T;--')"});
  const auto referencias = [&] {
    return Uno("SELECT CONCAT_WS('|', (SELECT GROUP_CONCAT(IdTercero ORDER BY IdTercero) FROM terceros WHERE IdTercero LIKE 'T%'), "
               "(SELECT CONCAT(CodTercero, Tercero2, Vendedor) FROM documentossalida WHERE IdDocSal = 'S1'), "
               "(SELECT CONCAT(CodTercero, Tercero2) FROM documentosentrada WHERE IdDocEnt = 'E1'), "
               "(SELECT CONCAT(Tercero, Vendedor) FROM diario WHERE Asiento = 'TR1-1'), "
               "(SELECT MarcaClt FROM productos_facturacion WHERE IDITEM = 'F1'), "
               "(SELECT ProveedorUC FROM basepedidos WHERE CodProducto = 'B1'), "
               "(SELECT GROUP_CONCAT(CONCAT(IdCliente, Vendedor)) FROM clientes WHERE IdCliente LIKE 'T%'), "
               "(SELECT GROUP_CONCAT(IdVendedor) FROM vendedores WHERE IdVendedor LIKE 'T%'))");
  };
  const std::string antes = referencias();
  auto w = Abrir();
  ASSERT_TRUE(w);
  const QString malo = QStringLiteral("Si continua el Codigo ");
  // No kind chosen: nothing is asked or run.
  Codigos(*w, -1, QStringLiteral("T'1"), QStringLiteral("T;--"));
  w->cmdUnificar->click();
  EXPECT_FALSE(dialogos().pending());
  EXPECT_EQ(referencias(), antes);
  // The procedure's refusal reaches the user under the failure.
  struct Caso {
    const char* correcto;
    const char* errado;
    const char* motivo;
  };
  for (const Caso& c : {Caso{"T'1", "T'1", "El codigo errado no existe"}, Caso{"NADA", "T;--", "El codigo correcto no existe"},
                        Caso{"T'1", "NADA", "El codigo errado no existe"}, Caso{"", "", "El codigo correcto no existe"}}) {
    Codigos(*w, 1, QString::fromUtf8(c.correcto), QString::fromUtf8(c.errado));
    dialogos().answer(Answer::Yes, malo).answer(Answer::Ok, QString::fromUtf8("Ocurrió un error\r\n") + c.motivo);
    w->cmdUnificar->click();
    EXPECT_EQ(referencias(), antes) << c.correcto << " " << c.errado;
  }
  Codigos(*w, 1, QStringLiteral("T'1"), QStringLiteral("T;--"));
  Preparar({"CREATE TRIGGER rechazo BEFORE UPDATE ON diario FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Diario cerrado'"});
  dialogos().answer(Answer::Yes, malo).answer(Answer::Ok, QString::fromUtf8("Ocurrió un error\r\nDiario cerrado"));
  w->cmdUnificar->click();
  EXPECT_EQ(referencias(), antes);
  // Killed while the procedure waits inside its transaction, on the test's
  // lock.
  {
    zbt::test::CerrojoPrueba cerrojo(*sql_);
    Preparar({"DROP TRIGGER rechazo", "CREATE TRIGGER espera BEFORE UPDATE ON diario FOR EACH ROW SET @espera = " + cerrojo.Esperar()});
    const unsigned long conexion = ed_.ConectionID().toULong();
    std::atomic<bool> fin{false}, cortada{false};
    std::thread corte([&] {
      if (!zbt::test::CerrojoPrueba::EsperaEn(*server_, conexion, fin)) return;
      zbt::test::TestConnection otra(*server_);
      cortada = otra.exec(QStringLiteral("KILL %1").arg(conexion));
    });
    dialogos().answer(Answer::Yes, malo).answer(Answer::Ok, QString::fromUtf8("Ocurrió un error"));
    w->cmdUnificar->click();
    fin = true;
    corte.join();
    EXPECT_TRUE(cortada) << "the procedure never waited on the lock";
  }
  EXPECT_FALSE(dialogos().pending());
  EXPECT_TRUE(zbt::test::TransaccionesAbiertas(*sql_).isEmpty());
  EXPECT_EQ(referencias(), antes);
  Preparar({"DROP TRIGGER espera"});
  // The program's main window offers to reconnect a connection the server closed.
  dialogos().answer(Answer::Yes, QString::fromUtf8("Ha perdido conexión con el servidor"));
  ASSERT_TRUE(ed_.ReAbrirCN());

  dialogos().answer(Answer::No, malo);
  w->cmdUnificar->click();
  EXPECT_EQ(referencias(), antes);
  dialogos().answer(Answer::Yes, malo + "T;-- desaparecra").answer(Answer::Ok, "Proceso terminado");
  w->cmdUnificar->click();

  EXPECT_FALSE(dialogos().pending());
  EXPECT_EQ(referencias(), "T'1|T'1T'1T'1|T'1T'1|T'1T'1|T'1|T'1|T'1T'1|T'1");
}

}  // namespace
