// The demo company's master panels as its manager works them from the
// launcher: the open count document consolidated and the differences
// adjusted, a purchase order generated for the supplier of the imported
// goods; a product converted and another deleted, a role, a customer's
// options, the points and a cash box's resolution; the rows read back with
// the test's own SQL.
#include <QCoreApplication>
#include <QDir>
#include <QPushButton>

#include "ProgramaDemo.h"
#include "PruebaDemo.h"
#include "ZerbatSQL/forms/frmMaestro.h"
#include "tests/ZerbatSQL/forms/VentanaMaestro.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "tests/support/ListaModal.h"

using zbt::test::ProgramaDemo;
using zbt::ui::Answer;

// The steps share one database and their order matters: consolidating fills the physical counts,
// the differences are then counted in the window, and the adjustment has to produce exactly that
// many document lines. The import order comes last, on rows of its own table, basepedidos.
TEST_F(ProgramaDemo, ElGerenteAjustaElConteoYPideLoImportado) {
  Entrar("GERENTE");
  // AbrirOpcion is a free function, so it is handed the fixture's list of child windows as a call
  // it can make whenever it needs the current one.
  auto hijas = [this] { return Hijas(); };
  frmMaestro* conteo = zbt::test::AbrirOpcion<frmMaestro>(*Menu(), hijas, QStringLiteral("Conteo Fisico"));
  ASSERT_TRUE(conteo) << Textos().join(" | ").toStdString();
  // Opening the window must not raise a prompt; one shown here would also take its place among the
  // answers queued further on.
  EXPECT_EQ(Textos(), QStringList());
  const QString puesto = QString::number(SesionActual().PuestoActivo), mes = SesionActual().MesActivo;
  // The window must show just the rows of the active Puesto and Mes. The check after it rules out
  // a match of zero with zero.
  EXPECT_EQ(conteo->Botones->ConjuntoDatos()->recordCount(),
            sql_->scalar("SELECT COUNT(*) FROM baseconteo WHERE Puesto = " + puesto + " AND Mes = '" + mes + "'")->toLong());
  EXPECT_GT(conteo->Botones->ConjuntoDatos()->recordCount(), 0);

  // Pictures are saved only when ZBT_CAPTURAS names a folder. The result of the save is not looked
  // at, so a picture that can't be written does not fail the test.
  const auto captura = [&](const char* nombre) {
    if (const QByteArray carpeta = qgetenv("ZBT_CAPTURAS"); !carpeta.isEmpty())
      principal_->grab().save(QDir(QString::fromLocal8Bit(carpeta)).filePath(QString::fromLatin1(nombre)));
  };
  // Answers are queued in the order the click will ask: option 1 of the tasks, a confirmation
  // whose text is not checked, and the closing notice.
  dialogos().choose(1, "Puede hacer una de las siguientes tareas").answer(Answer::Yes).answer(Answer::Ok, "consolidados");
  conteo->findChild<QPushButton*>("cmdOpciones")->click();
  // Rows with a count of zero are left out, so the list also proves that no fourth product was
  // counted. The cast to double drops trailing zeros, leaving 18.5 for HER002.
  EXPECT_EQ(*sql_->scalar("SELECT GROUP_CONCAT(CONCAT(CodProducto, '=', CAST(ConteoFisico AS DOUBLE)) ORDER BY CodProducto) "
                          "FROM baseconteo WHERE ConteoFisico <> 0"),
            "ELE001=95,HER001=42,HER002=18.5");

  // The differences the window shows after the consolidation decide the documents.
  const auto filas = [&](const char* condicion) {
    // The filter is put on a clone, so the window's own record set keeps all its rows for the
    // adjustment that follows.
    auto c = conteo->Botones->ConjuntoDatos()->clone();
    c->setFilter(QString::fromLatin1(condicion));
    return c->recordCount();
  };
  // Taken before the adjustment, as the expected line counts of the SI and FI documents. Both must
  // be above zero, since a notice for each document is queued below.
  const qint64 sobrantes = filas("Diferencia > 0"), faltantes = filas("Diferencia < 0");
  EXPECT_GT(sobrantes, 0);
  EXPECT_GT(faltantes, 0);
  captura("ConteoFisico.png");
  dialogos().answer(Answer::Yes, "Ajustar Faltantes y Sobrantes");
  dialogos().answer(Answer::Ok, "Se creo el Documento Sobrante de Inventario (SI)");
  dialogos().answer(Answer::Ok, "Se creo el Documento Faltante de Inventario (FI)");
  dialogos().answer(Answer::Ok, "han sido cerrados");
  conteo->findChild<QPushButton*>("cmdAjustar")->click();
  // An answer still queued would mean that one of the two documents or the closing was never
  // announced.
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(*sql_->scalar("SELECT Estado FROM documentosentrada WHERE IdDocEnt = 'DEMO-CF-0001'"), "CERRADO");
  // Counts the lines of the documents of one type, joined to their header by the key given, since
  // entries and outputs name it differently. Puesto and Mes keep documents of other places or
  // months out of the count.
  const auto items = [&](const char* items, const char* docs, const char* llave, const char* tipo) {
    return sql_->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 i JOIN %2 d ON d.%3 = i.DocRelacionado WHERE d.TipoDocumento = '%4' "
                                       "AND d.Puesto = %5 AND d.Mes = '%6'")
                            .arg(QLatin1String(items), QLatin1String(docs), QLatin1String(llave), QLatin1String(tipo), puesto, mes))
        ->toLongLong();
  };
  // One line is expected for each product with a difference: surpluses in the SI entry, shortages
  // in the FI output.
  EXPECT_EQ(items("itemsentradas", "documentosentrada", "IdDocEnt", "SI"), sobrantes);
  EXPECT_EQ(items("itemssalidas", "documentossalida", "IdDocSal", "FI"), faltantes);
  // The bulbs counted against their stock: the difference without its sign.
  EXPECT_EQ(*sql_->scalar("SELECT CAST(Cant AS DOUBLE) FROM (SELECT CodProducto, Cant FROM itemsentradas WHERE IdEntrada NOT LIKE "
                          "'DEMO-CF%' UNION ALL SELECT CodProducto, Cant FROM itemssalidas i JOIN documentossalida d ON "
                          "d.IdDocSal = i.DocRelacionado WHERE d.TipoDocumento = 'FI') a WHERE CodProducto = 'ELE001' "
                          "AND Cant <> 0 AND CodProducto IN (SELECT CodProducto FROM itemsentradas WHERE DocRelacionado = 'DEMO-CF-0001')"),
            sql_->scalar("SELECT CAST(ABS(95 - SUM(EntPAP - SalPAP)) AS DOUBLE) FROM existencias WHERE Puesto = " + puesto +
                         " AND CodProducto = 'ELE001' AND Mes BETWEEN CONCAT(LEFT('" + mes + "', 2), '00') AND '" + mes + "'")
                .value());

  frmMaestro* pedidos = zbt::test::AbrirOpcion<frmMaestro>(*Menu(), hijas, QStringLiteral("Pedidos de Importacion"));
  ASSERT_TRUE(pedidos);
  captura("PedidosImportacion.png");
  {
    // Chooses the first row of the list that the click brings up. The object must exist before the
    // click and live through it, hence the block; afterwards it tells whether the list was shown.
    auto lista = zbt::test::ElegirEnLista(0);
    dialogos().answer(Answer::Ok, QString::fromUtf8("El pedido se Generó Correctamente"));
    pedidos->findChild<QPushButton*>("cmdGenerarPP")->click();
    EXPECT_TRUE(lista.vista().mostrada);
  }
  // Read in line order, not by product, so the sequence is checked too: HER003 comes first with 2
  // in CantCajas and 30.5 in CostoUS, then HER001 with 5 and 8.5.
  EXPECT_EQ(*sql_->scalar("SELECT GROUP_CONCAT(CONCAT(i.CodProducto, ':', CAST(i.CantCajas AS DOUBLE), ':', CAST(i.CostoUS AS DOUBLE)) "
                          "ORDER BY i.Orden) FROM documentosentrada d JOIN itemsentradas i ON i.DocRelacionado = d.IdDocEnt "
                          "WHERE d.TipoDocumento = 'PP' AND d.CodTercero = '860001001E'"),
            "HER003:2:30.5,HER001:5:8.5");
  // Only the two products ordered may have left the NORMAL state; any other one would appear in
  // the list.
  EXPECT_EQ(*sql_->scalar("SELECT GROUP_CONCAT(CONCAT(CodProducto, '=', Estado) ORDER BY CodProducto) FROM basepedidos WHERE Estado <> 'NORMAL'"),
            "HER001=PEDIDO,HER003=PEDIDO");
}

// The manager's day with the master panels: the dozen of screws converted
// to units, a product just created deleted with its companion rows, a
// customer made a supplier, a customer's options saved, the second
// resolution of delivery notes bound to the second cash box.
TEST_F(ProgramaDemo, ElGerenteUsaLosPanelesDeLosMaestros) {
  zbt::test::InstalarVistasDeSesion();
  Entrar("GERENTE");
  auto hijas = [this] { return Hijas(); };
  const auto captura = [&](const char* nombre) {
    if (const QByteArray carpeta = qgetenv("ZBT_CAPTURAS"); !carpeta.isEmpty())
      principal_->grab().save(QDir(QString::fromLocal8Bit(carpeta)).filePath(QString::fromLatin1(nombre)));
  };
  // The code is NUEVO'1, its quote doubled for SQL, so the panel's deletion has to cope with a
  // quote in the key. The product and its rows in costos and preciob are stored before the window
  // opens, so that it can find them.
  ASSERT_TRUE(sql_->exec("INSERT INTO productos (IdProd, NomProd, Categoria, UndComercial, Activo) VALUES ('NUEVO''1', 'NUEVO', 'HER', 1, -1)"));
  ASSERT_TRUE(sql_->exec("INSERT INTO costos (CodProducto) VALUES ('NUEVO''1')"));
  ASSERT_TRUE(sql_->exec("INSERT INTO preciob (CodProducto) VALUES ('NUEVO''1')"));
  frmMaestro* productos = zbt::test::AbrirOpcion<frmMaestro>(*Menu(), hijas, QStringLiteral("Productos"));
  ASSERT_TRUE(productos) << Textos().join(" | ").toStdString();
  zbt::test::IrARegistro(*productos, "IdProd = 'TOR-DOC'");
  EXPECT_TRUE(productos->findChild<QPushButton*>("cmdConvertirUnd")->isEnabled());
  captura("Catalogo.png");
  // The answer is tied to the factor in the question: a conversion offering anything but 12 would
  // not match.
  dialogos().answer(Answer::Yes, "se multiplicarán por 12").answer(Answer::Ok, "Proceso terminado");
  productos->findChild<QPushButton*>("cmdConvertirUnd")->click();
  // One row joins the product, its cost and its prices, so a conversion that reached only some of
  // the three tables fails here.
  EXPECT_EQ(*sql_->scalar("SELECT CONCAT_WS('|', p.UndComercial, p.UndEmpaque, CAST(c.CostoVal AS DOUBLE), CAST(b.PrecioVenta01 AS DOUBLE), "
                          "CAST(b.PrecioVenta03 AS DOUBLE)) FROM productos p JOIN costos c ON c.CodProducto = p.IdProd "
                          "JOIN preciob b ON b.CodProducto = p.IdProd WHERE p.IdProd = 'TOR-DOC'"),
            "1|120|210|400|3600");
  // The records are read again after the conversion, before another product is looked for.
  productos->Botones->Refrescar();
  zbt::test::IrARegistro(*productos, "IdProd = 'NUEVO''1'");
  dialogos().answer(Answer::Yes, "Esta seguro que desea Eliminar el Articulo seleccionado").answer(Answer::Ok, "Proceso terminado");
  productos->findChild<QPushButton*>("cmdEliminarArt")->click();
  // Counts can't be negative, so a sum of 0 means that both the product and its cost row are gone.
  EXPECT_EQ(*sql_->scalar("SELECT (SELECT COUNT(*) FROM productos WHERE IdProd = 'NUEVO''1') + "
                          "(SELECT COUNT(*) FROM costos WHERE CodProducto = 'NUEVO''1')"),
            "0");
  // A product with stock gets a notice to accept where NUEVO'1 got a question; no Yes is queued,
  // so a deletion that asked to go on would find no answer meant for it.
  zbt::test::IrARegistro(*productos, "IdProd = 'HER001'");
  dialogos().answer(Answer::Ok, "tiene Existencia");
  productos->findChild<QPushButton*>("cmdEliminarArt")->click();

  frmMaestro* terceros = zbt::test::AbrirOpcion<frmMaestro>(*Menu(), hijas, QStringLiteral("Terceros"));
  ASSERT_TRUE(terceros) << Textos().join(" | ").toStdString();
  zbt::test::IrARegistro(*terceros, "IdTercero = '79555123C'");
  captura("Terceros.png");
  // The two buttons show both outcomes for the same person: the customer role is already held and
  // just announced, while the supplier role is new and adds a row to proveedores.
  dialogos().answer(Answer::Ok, "Este tercero ya tiene rol de Cliente");
  terceros->findChild<QPushButton*>("Bt9_1_0")->click();
  dialogos().answer(Answer::Ok, "79555123C: Se ha vinculado correctamente a [proveedores]");
  terceros->findChild<QPushButton*>("Bt9_1_1")->click();
  EXPECT_EQ(*sql_->scalar("SELECT COUNT(*) FROM proveedores WHERE IdProveedor = '79555123C'"), "1");

  frmMaestro* puntos = zbt::test::AbrirOpcion<frmMaestro>(*Menu(), hijas, QStringLiteral("Puntos de Clientes"));
  ASSERT_TRUE(puntos) << Textos().join(" | ").toStdString();
  zbt::test::IrARegistro(*puntos, "IdTercero = '79555123C'");
  captura("Puntos.png");
  // The text is matched up to "Compras = " and no further, so the check does not hang on the
  // amount bought.
  dialogos().answer(Answer::Yes, "Cliente = 79555123C\nNombre = JUAN PEREZ\nTeléfono = 310 555 1234\nCompras = ");
  puntos->findChild<QPushButton*>("ChameleonBtn2")->click();

  frmMaestro* clientes = zbt::test::AbrirOpcion<frmMaestro>(*Menu(), hijas, QStringLiteral("Clientes"));
  ASSERT_TRUE(clientes) << Textos().join(" | ").toStdString();
  zbt::test::IrARegistro(*clientes, "IdTercero = '79555123C'");
  captura("Clientes.png");
  // One answer for each option, in the order they are asked. The empty Vendedor is typed on
  // purpose, to be stored as NULL, and -1 stands for yes in ManejaCartera.
  dialogos().type("3", "TipoCliente").type("", "Vendedor").type("-1", "ManejaCartera").type("45", "Plazo");
  dialogos().type("P02", "Plan").type("750000", "Cupo").answer(Answer::Yes, QString::fromUtf8("¿Acepta estos valores?"));
  clientes->findChild<QPushButton*>("OpcClientes")->click();
  // CONCAT_WS skips nulls, so without IFNULL an empty Vendedor would vanish from the text and the
  // columns after it would seem to move up: 3|-1|45|750000|P02.
  EXPECT_EQ(*sql_->scalar("SELECT CONCAT_WS('|', TipoCliente, Cartera, Plazo, CAST(Cupo AS DOUBLE), IFNULL(Vendedor, 'NULL'), CodPlan) "
                          "FROM clientes WHERE IdCliente = '79555123C'"),
            "3|-1|45|750000|NULL|P02");

  frmMaestro* cajas = zbt::test::AbrirOpcion<frmMaestro>(*Menu(), hijas, QStringLiteral("Cajas Registradoras"));
  ASSERT_TRUE(cajas) << Textos().join(" | ").toStdString();
  zbt::test::IrARegistro(*cajas, "IdCaja = 2");
  captura("Cajas.png");
  {
    // Position 1 is the second row, as the list counts from 0. The list must offer exactly two
    // resolutions, so the one chosen is also the last.
    auto lista = zbt::test::ElegirEnLista(1);
    dialogos().answer(Answer::Ok, "La resolucion se ha vinculado correctamente");
    cajas->findChild<QPushButton*>("mcbVincularRes")->click();
    EXPECT_EQ(lista.vista().filas.size(), 2);
  }
  // Both boxes are read back, which shows that linking box 2 left the resolution of box 1 in
  // place.
  EXPECT_EQ(*sql_->scalar("SELECT GROUP_CONCAT(CONCAT(cr.CodCaja, ':', r.NumeroRes) ORDER BY cr.CodCaja) FROM cajas_res cr "
                          "JOIN resoluciones r ON r.ID = cr.CodRes"),
            "1:18760000001,2:18760000002");
  // The panels above don't check their own queues, so an expected prompt that never came up in any
  // of them is caught here.
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  // Leaves no views generator installed for the tests that run after this one.
  InstalarGeneradorVistas({});
}
