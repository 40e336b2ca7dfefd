// The product catalogue's panel through the real window on a scratch
// company: a product of a twelve-piece unit converted to units, all or
// nothing; products deleted with their count, surplus, CT and shortage lines
// and companion rows in one transaction, or hidden when they have sales.
// Codes hold quotes and the system's own markers.
#include "PruebaPaneles.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

using zbt::ui::Answer;

namespace {

// The question is fixed to the data of SetUp: both twelves are the Piezas of unit 12, whose
// IdUnidad happens to be 12 as well. A different pack size there needs a different text here.
const QString kPregunta = QString::fromUtf8("Las cantidades se multiplicarán por 12 y los precios se dividirán entre 12");

// Each product of the fixture stands for one case. D'{X} is sold by the dozen, U[X] by unit 1, and
// S;-- names unit 99, which SetUp does not add. E1 has stock, V1 a sale, and N1 document lines and
// companion rows but no stock left.
class Catalogo : public zbt::test::PruebaPaneles {
 protected:
  QString etiqueta() const override { return QStringLiteral("cat"); }
  void SetUp() override {
    PruebaPaneles::SetUp();
    // A skip or a fatal failure in the base SetUp returns only from that function, so it is asked
    // for here before anything touches the database.
    if (IsSkipped() || HasFatalFailure()) return;
    // DeleteOrHide later takes 01_010 away and gives it back, to show that the delete button
    // depends on it.
    Permisos({"01_910", "01_010"});
    // Stock is what came in less what went out: E1 has 5 - 0 = 5 and N1 has 4 - 4 = 0, so only E1
    // is held back by stock. D'{X} has a row in each of the six tables the conversion updates. A
    // row trigger fires only where a row is touched, so the failure test needs them all.
    Preparar({
        "INSERT INTO unidadescom (IdUnidad, Descripcion, Piezas) VALUES (12, 'DOCENA', 12)",
        "INSERT IGNORE INTO puestos (IdPuesto, Nombre) VALUES (2, 'PUESTO 2')",
        "INSERT INTO categorias (IdCategoria, Descripcion) VALUES ('CAT', 'Con')",
        "INSERT INTO productos (IdProd, NomProd, Categoria, UndComercial, UndEmpaque, CostoIMP, Gasto, Activo) VALUES "
        "('D''{X}', 'DOCENA\nde tornillos', 'CAT', 12, 2, 120, 24, -1), ('U[X]', 'UNIDAD', 'CAT', 1, 1, 5, 1, -1), "
        "('S;--', 'SIN UNIDAD', 'CAT', 99, 1, 5, 1, -1), ('V1', 'VENDIDO', 'CAT', 1, 1, 0, 0, -1), "
        "('E1', 'CON EXISTENCIA', 'CAT', 1, 1, 0, 0, -1), ('N1', 'NUEVO', 'CAT', 1, 1, 0, 0, -1)",
        "INSERT INTO costos (CodProducto, CostoVal, CostoBase, Gasto, Impuesto, CostoUC, DescFN) VALUES "
        "('D''{X}', 1200, 1080, 120, 12, 1200, 24), ('U[X]', 5, 5, 0, 0, 5, 0), ('N1', 1, 1, 0, 0, 1, 0)",
        "INSERT INTO preciob (CodProducto, PrecioVenta01, PrecioVenta02, PrecioVenta03, PrecioVenta04, PrecioVenta05) VALUES "
        "('D''{X}', 2400, 1800, 1500, 1400, 1300), ('U[X]', 10, 9, 8, 7, 6), ('N1', 3, 3, 3, 3, 3)",
        "INSERT INTO existencias (Puesto, Mes, CodProducto, EntPAP, SalPAP, EntraPAP, SalidPAP) VALUES "
        "(2, '2403', 'D''{X}', 3, 1, 3, 1), (2, '2402', 'E1', 5, 0, 5, 0), (2, '2403', 'N1', 4, 4, 4, 4)",
        "INSERT INTO documentosentrada (IdDocEnt, TipoDocumento) VALUES ('CF1', 'CF'), ('SI1', 'SI'), ('FC1', 'FC')",
        "INSERT INTO documentossalida (IdDocSal, TipoDocumento) VALUES ('CT1', 'CT'), ('FI1', 'FI'), ('FV1', 'FV')",
        "INSERT INTO itemsentradas (IdEntrada, DocRelacionado, CodProducto, Cant, UndEmp) VALUES "
        "('FC1-1', 'FC1', 'D''{X}', 2, 1.5), ('CF1-1', 'CF1', 'N1', 4, 1), ('SI1-1', 'SI1', 'N1', 1, 1), "
        "('CF1-2', 'CF1', 'U[X]', 7, 1)",
        "INSERT INTO itemssalidas (IdSalida, DocRelacionado, CodProducto, Cant, UndEmp) VALUES "
        "('FV1-1', 'FV1', 'D''{X}', 1, 1), ('CT1-1', 'CT1', 'N1', 2, 1), ('FI1-1', 'FI1', 'N1', 3, 1), "
        "('FV1-2', 'FV1', 'V1', 1, 1)",
        "INSERT INTO estadisticas_inv (CodProducto, TotalUnds) VALUES ('N1', 3)",
        "INSERT INTO basepedidos (CodProducto, Estado) VALUES ('N1', 'NORMAL')",
        "INSERT INTO baseconteo (CodProducto, Puesto, Mes, ConteoFisico) VALUES ('N1', 2, '2403', 4), ('U[X]', 2, '2403', 7)",
    });
  }
  // Everything the conversion touches of a product, one text.
  std::string Producto(const char* cod) {
    // CONCAT_WS leaves out NULL parts, so a table without rows for the product adds no empty
    // field: U[X], with no exits and no stock, gives seven fields where D'{X} gives nine. The
    // casts to DOUBLE drop the trailing zeros of decimals. GROUP_CONCAT has no order here, so a
    // product compared through this text should keep at most one row in each table.
    return Uno(QStringLiteral(
                   "SELECT CONCAT_WS('|', p.UndComercial, p.UndEmpaque, CAST(p.CostoIMP AS DOUBLE), CAST(p.Gasto AS DOUBLE), "
                   "(SELECT GROUP_CONCAT(CONCAT(CAST(Cant AS DOUBLE), 'x', CAST(UndEmp AS DOUBLE))) FROM itemsentradas WHERE CodProducto = p.IdProd), "
                   "(SELECT GROUP_CONCAT(CONCAT(CAST(Cant AS DOUBLE), 'x', CAST(UndEmp AS DOUBLE))) FROM itemssalidas WHERE CodProducto = p.IdProd), "
                   "(SELECT CONCAT_WS(',', CAST(PrecioVenta01 AS DOUBLE), CAST(PrecioVenta02 AS DOUBLE), CAST(PrecioVenta03 AS DOUBLE), "
                   "CAST(PrecioVenta04 AS DOUBLE), CAST(PrecioVenta05 AS DOUBLE)) FROM preciob WHERE CodProducto = p.IdProd), "
                   "(SELECT CONCAT_WS(',', CAST(CostoVal AS DOUBLE), CAST(CostoBase AS DOUBLE), CAST(Gasto AS DOUBLE), CAST(Impuesto AS DOUBLE), "
                   "CAST(CostoUC AS DOUBLE), CAST(DescFN AS DOUBLE)) FROM costos WHERE CodProducto = p.IdProd), "
                   "(SELECT GROUP_CONCAT(CONCAT_WS(',', CAST(EntPAP AS DOUBLE), CAST(SalPAP AS DOUBLE), CAST(EntraPAP AS DOUBLE), "
                   "CAST(SalidPAP AS DOUBLE))) FROM existencias WHERE CodProducto = p.IdProd)) "
                   "FROM productos p WHERE p.IdProd = %1")
                   .arg(zbt::ado::Literal(QString::fromUtf8(cod))));
  }
  // Every row that names the product, in each table that may hold it.
  std::string Rastro(const char* cod) {
    QStringList partes;
    // The order of this list is the order of the numbers in the result. N1 gives
    // 1,2,2,1,1,1,1,1,1: the product, two entry lines (CF, SI), two exit lines (CT, FI), then one
    // row in each companion table. A count is not NULL, so all nine places stay filled, zeros
    // included.
    for (const char* t : {"productos:IdProd", "itemsentradas:CodProducto", "itemssalidas:CodProducto", "costos:CodProducto",
                          "preciob:CodProducto", "existencias:CodProducto", "estadisticas_inv:CodProducto",
                          "basepedidos:CodProducto", "baseconteo:CodProducto"}) {
      const QStringList tc = QString::fromLatin1(t).split(':');
      // The three values go in through one call to arg, so a percent sign inside a code would not
      // be taken for a placeholder.
      partes << QStringLiteral("(SELECT COUNT(*) FROM %1 WHERE %2 = %3)").arg(tc[0], tc[1], zbt::ado::Literal(QString::fromUtf8(cod)));
    }
    return Uno(QStringLiteral("SELECT CONCAT_WS(',', ") + partes.join(", ") + ")");
  }
};

// The fields in order: unit, pack unit, import cost, expense, entries and exits as quantity x
// pack, the five price lists, the six costs, and the four stock columns.
const std::string kAntes = "12|2|120|24|2x1.5|1x1|2400,1800,1500,1400,1300|1200,1080,120,12,1200,24|3,1,3,1";

// Quantities, pack units, the four pre-approved stock columns and the pack
// size times 12; lists 1 and 2, the six costs, the import cost and expense
// divided by 12; lists 3 to 5 kept; the unit becomes 1 and a second click
// asks nothing. A unit of one piece, or one missing, asks and changes nothing.
TEST_F(Catalogo, ConvertingMultipliesQuantitiesAndDividesPrices) {
  auto v = Pantalla("C0105");
  ASSERT_TRUE(v);
  // Checks the starting point first, so that a later "nothing changed" cannot pass on data that
  // was never as expected.
  ASSERT_EQ(Producto("D'{X}"), kAntes);
  for (const char* cod : {"U[X]", "S;--"}) {
    const std::string antes = Producto(cod);
    Ir(*v, QStringLiteral("IdProd = '%1'").arg(QString::fromUtf8(cod)));
    Clic(*v, "cmdConvertirUnd");
    EXPECT_EQ(Producto(cod), antes) << cod;
  }
  // The criterion is SQL text, so the quote in the code is doubled by hand. Producto takes the raw
  // code and has it quoted by Literal.
  Ir(*v, "IdProd = 'D''{X}'");
  dialogos().answer(Answer::No, kPregunta);
  Clic(*v, "cmdConvertirUnd");
  EXPECT_EQ(Producto("D'{X}"), kAntes) << "No changes nothing";
  dialogos().answer(Answer::Yes, kPregunta).answer(Answer::Ok, "Proceso terminado");
  Clic(*v, "cmdConvertirUnd");
  // Quantity and pack are both multiplied: 2x1.5 becomes 24x18 and 1x1 becomes 12x12. List 1 goes
  // from 2400 to 200, the base cost from 1080 to 90, and stock 3,1 to 36,12, while list 3 stays at
  // 1500.
  EXPECT_EQ(Producto("D'{X}"), "1|24|10|2|24x18|12x12|200,150,1500,1400,1300|100,90,10,1,100,2|36,12,36,12");
  EXPECT_EQ(Producto("U[X]"), "1|1|5|1|7x1|10,9,8,7,6|5,5,0,0,5,0") << "other products untouched";
  v->Botones->Refrescar();
  Clic(*v, "cmdConvertirUnd");
  EXPECT_FALSE(dialogos().pending());
}

// Any statement refused, the connection killed midway, a transaction left
// open on the environment or pieces that are no number: nothing changes.
TEST_F(Catalogo, AFailedConversionChangesNothing) {
  auto v = Pantalla("C0105");
  ASSERT_TRUE(v);
  Ir(*v, "IdProd = 'D''{X}'");
  const char* tablas[] = {"itemsentradas", "itemssalidas", "preciob", "costos", "productos", "existencias"};
  for (const char* t : tablas) {
    // SIGNAL makes the update of this one table fail. The further along the table comes in the
    // conversion, the more finished updates have to be undone.
    Preparar({QStringLiteral("CREATE TRIGGER rechazo BEFORE UPDATE ON %1 FOR EACH ROW "
                             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'rechazado'").arg(QLatin1String(t))});
    // The message names the table, which shows that the conversion stopped at the intended
    // statement and not at an earlier one.
    dialogos().answer(Answer::Yes, kPregunta)
        .answer(Answer::Ok, QString::fromUtf8("Ocurrió un error actualzando [%1]").arg(QLatin1String(t)));
    Clic(*v, "cmdConvertirUnd");
    EXPECT_EQ(Producto("D'{X}"), kAntes) << t;
    // The next turn creates a trigger of the same name, so this one has to go first.
    Preparar({"DROP TRIGGER rechazo"});
  }

  ASSERT_TRUE(ed_.BEGIN());
  dialogos().answer(Answer::Yes, kPregunta).answer(Answer::Ok, QString::fromUtf8("No fué posible iniciar una TRANSACCION"));
  Clic(*v, "cmdConvertirUnd");
  EXPECT_TRUE(ed_.TransaccionIniciada()) << "the caller's transaction is left to the caller";
  ed_.ROLLBACK();

  // The column becomes text so that it can hold a value that begins with a valid 12 but is not a
  // number as a whole.
  Preparar({"ALTER TABLE unidadescom MODIFY Piezas varchar(10)", "UPDATE unidadescom SET Piezas = '12; --' WHERE IdUnidad = 12"});
  dialogos().answer(Answer::Ok, "no son un número");
  Clic(*v, "cmdConvertirUnd");
  EXPECT_EQ(Producto("D'{X}"), kAntes);
  // The value is put right before the column turns decimal again, since the text could not be
  // converted cleanly.
  Preparar({"UPDATE unidadescom SET Piezas = '12' WHERE IdUnidad = 12", "ALTER TABLE unidadescom MODIFY Piezas decimal(12,4)"});

  // The fourth update is the costs'.
  const QString conexion = ed_.ConectionID();
  int updates = 0;
  // The slot runs before the statement is sent, so the kill lands with three updates done and the
  // fourth still to go. Counting starts here, after the earlier cases, and other kinds of
  // statement are not counted.
  const auto vigia = QObject::connect(&ed_, &zbt::ado::ZbtADO::BeforeExecute, [&](const QDateTime&, const QString& tipo) {
    if (tipo.compare(QLatin1String("UPDATE"), Qt::CaseInsensitive) == 0 && ++updates == 4) {
      zbt::test::TestConnection otra(*server_);
      ASSERT_TRUE(otra.exec(QStringLiteral("KILL ") + conexion));
    }
  });
  dialogos().answer(Answer::Yes, kPregunta).answer(Answer::Ok, QString::fromUtf8("Ocurrió un error actualzando [costos]"));
  Clic(*v, "cmdConvertirUnd");
  // The lambda holds updates and conexion by reference, so it is detached before they go out of
  // scope and before further statements run.
  QObject::disconnect(vigia);
  EXPECT_EQ(Producto("D'{X}"), kAntes) << "the server rolled back what the lost connection had begun";
  EXPECT_TRUE(zbt::test::SinTransaccionAbierta(*sql_, ed_)) << "the environment is free for the next command";
}

// Stock blocks without offering to hide; a sale offers it, Yes hides; a
// product used only in CF, SI, CT and FI documents goes with those lines and
// its companion rows; a record being edited, or a refused permission: nothing.
TEST_F(Catalogo, DeleteOrHide) {
  auto v = Pantalla("C0105");
  ASSERT_TRUE(v);
  Ir(*v, "IdProd = 'E1'");
  dialogos().answer(Answer::Ok, "Este Articulo no se puede Eliminar porque tiene Existencia");
  Clic(*v, "cmdEliminarArt");
  EXPECT_EQ(Rastro("E1"), "1,0,0,0,0,1,0,0,0");

  Ir(*v, "IdProd = 'V1'");
  const QString ocultar = QString::fromUtf8("Este Articulo no se puede Eliminar porque tiene Movimiento en SALIDAS\r\n"
                                            "Puede Ocultarlo para que no se vea en ningun Listado\r\n¿Desea Ocultar el ArtículoV1?");
  dialogos().answer(Answer::No, ocultar);
  Clic(*v, "cmdEliminarArt");
  EXPECT_EQ(Uno("SELECT Activo FROM productos WHERE IdProd = 'V1'"), "-1");
  dialogos().answer(Answer::Yes, ocultar);
  Clic(*v, "cmdEliminarArt");
  // Hiding turns Activo from -1 to 0 and leaves the row in place.
  EXPECT_EQ(Uno("SELECT Activo FROM productos WHERE IdProd = 'V1'"), "0");

  Ir(*v, "IdProd = 'N1'");
  v->Botones->setEsEditado(true);
  Clic(*v, "cmdEliminarArt");
  // The edit flag is cleared before the permission is taken away, so that each of the two clicks
  // is stopped by one cause alone.
  v->Botones->setEsEditado(false);
  Permisos({}, {"01_010"});
  Clic(*v, "cmdEliminarArt");
  EXPECT_FALSE(dialogos().pending());
  EXPECT_EQ(Rastro("N1"), "1,2,2,1,1,1,1,1,1");

  Permisos({"01_010"});
  dialogos().answer(Answer::No, "Esta seguro que desea Eliminar el Articulo seleccionado");
  Clic(*v, "cmdEliminarArt");
  EXPECT_EQ(Rastro("N1"), "1,2,2,1,1,1,1,1,1");
  dialogos().answer(Answer::Yes, "Esta seguro que desea Eliminar el Articulo seleccionado").answer(Answer::Ok, "Proceso terminado");
  Clic(*v, "cmdEliminarArt");
  EXPECT_EQ(Rastro("N1"), "0,0,0,0,0,0,0,0,0");
  // U[X] has a line in CF1, the same document as N1, and a count for the same post and month. A
  // delete that went by document or by count instead of by product would take them too.
  EXPECT_EQ(Rastro("U[X]"), "1,1,0,1,1,0,0,0,1") << "another product's count lines stay";
  EXPECT_NE(v->Botones->ConjuntoDatos()->value(0).toString(), "N1") << "the window no longer shows it";
}

// A statement of the product's own refused, the toolbar's delete refused, or
// a transaction already open: all of it stays.
TEST_F(Catalogo, AFailedDeleteLeavesEverything) {
  auto v = Pantalla("C0105");
  ASSERT_TRUE(v);
  const std::string todo = "1,2,2,1,1,1,1,1,1";
  struct Caso {
    const char* trigger;
    const char* mensaje;
  };
  // The two messages tell the stages apart: the first trigger refuses one of the product's
  // companion rows, the second the product row itself.
  const Caso casos[] = {
      {"BEFORE DELETE ON baseconteo", "La operacion no se realizó"},
      {"BEFORE DELETE ON productos", "Proceso cancelado por Roolback"},
  };
  for (const Caso& c : casos) {
    Preparar({QStringLiteral("CREATE TRIGGER rechazo %1 FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'rechazado'")
                  .arg(QLatin1String(c.trigger))});
    // The record is chosen anew in each turn, so the click does not depend on where the failed
    // delete left the window.
    Ir(*v, "IdProd = 'N1'");
    dialogos().answer(Answer::Yes, "Esta seguro que desea Eliminar").answer(Answer::Ok, QString::fromUtf8(c.mensaje));
    Clic(*v, "cmdEliminarArt");
    EXPECT_EQ(Rastro("N1"), todo) << c.trigger;
    Preparar({"DROP TRIGGER rechazo"});
  }
  Ir(*v, "IdProd = 'N1'");
  ASSERT_TRUE(ed_.BEGIN());
  // The question still comes first: the open transaction is only met after the Yes.
  dialogos().answer(Answer::Yes, "Esta seguro que desea Eliminar").answer(Answer::Ok, QString::fromUtf8("No se pudo iniciar una transacción"));
  Clic(*v, "cmdEliminarArt");
  EXPECT_TRUE(ed_.TransaccionIniciada());
  // Ends the test's own transaction, which the refused delete left open, before the rows are
  // counted.
  ed_.ROLLBACK();
  EXPECT_EQ(Rastro("N1"), todo);
}

}  // namespace
