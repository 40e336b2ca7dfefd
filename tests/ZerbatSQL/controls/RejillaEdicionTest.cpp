// The grid worked as a user works it, on a window of its own over a scratch
// company: the characters each column type takes, the function keys, the
// look-ups when the cursor leaves or enters a cell, the row stored when the
// cursor leaves it (and kept when the host refuses it or the server does),
// and the delete of one record.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>

#include "Pulsar.h"
#include "RejillaAnfitrion.h"
#include "ZerbatSQL/accounting/RegistroContabilidad.h"
#include "ZerbatSQL/contexto/OperadoresFiltro.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/data/ReparacionesEsquema.h"
#include "ZerbatSQL/shell/VentanaProvisional.h"
#include "platform/ui/WindowFactory.h"
#include "tests/ZerbatSQL/controls/AbridorNuevoContado.h"

using zbt::test::ElegirEnLista;
using zbt::ui::Answer;

namespace {

class RejillaEdicion : public zbt::test::RejillaAnfitrion {};

TEST_F(RejillaEdicion, TypedCharactersFollowTheColumnType) {
  Abrir();
  struct Caso {
    bool edicion;
    int col;
    const char* tecleado;
    const char* celda;
  };
  const Caso casos[] = {
      {false, 2, "zz", "uno"},                   // not in edit mode nothing is typed
      {true, 2, "a'; --{X}[X]", "a'; --{X}[X]"},  // a text column takes every character
      {true, 3, "7a,.-x", "7,.-"},               // a number column digits, marks and the sign
      {true, 8, "x'9\"", "x'9\""},               // long text
      {true, 9, "abc", ""},                      // nothing can be typed into an automatic column
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tecleado);
    rej_->ModoBt(c.edicion);
    Ir(1, c.col);
    Teclear(QString::fromLatin1(c.tecleado));
    Confirmar();
    EXPECT_EQ(Celda(1, c.col), QString::fromLatin1(c.celda));
  }
  // The number cell holds no number: leaving its row is refused by the
  // column and what it holds, never written as the column's default.
  const QString guardada = Fila("A");
  dialogos().answer(Answer::Ok, "El campo Cantidad no admite << 7,.- >>, que no es un número");
  Ir(2, 2);
  EXPECT_FALSE(dialogos().pending());
  EXPECT_EQ(Fila("A"), guardada);
  Ir(1, 3);
  Teclear("7");
  Confirmar();
  // Typing into the last row leaves exactly one empty row below it.
  const int filas = rej_->Celdas().Rows();
  Ir(filas - 1, 2);
  Teclear("n");
  EXPECT_EQ(rej_->Celdas().Rows(), filas + 1);
  Teclear("ue");
  Confirmar();
  EXPECT_EQ(rej_->Celdas().Rows(), filas + 1);
  EXPECT_TRUE(rej_->FilaModificada());
  EXPECT_TRUE(rej_->EsNuevo());
}

// Editing started again and again keeps one empty row to type a new record
// into; a value typed and then "Cancelar" pressed leaves the screen, which
// shows the row as stored again.
TEST_F(RejillaEdicion, CancelarMuestraLoGuardadoYEditarNoAgregaFilas) {
  Abrir();
  const int filas = rej_->Celdas().Rows();
  for (bool edicion : {false, true, false, true}) rej_->ModoBt(edicion);
  EXPECT_EQ(rej_->Celdas().Rows(), filas) << "no empty row added at each edit";
  const QString guardada = Fila("A");
  ASSERT_TRUE(zbt::test::Pulsar(rej_->BtRej(1)));
  Ir(1, 2);
  Teclear("cambiado");
  Confirmar();
  ASSERT_EQ(Celda(1, 2), "cambiado");
  ASSERT_TRUE(zbt::test::Pulsar(rej_->BtRej(2)));
  EXPECT_EQ(Celda(1, 2), "uno") << "the screen shows what is stored";
  EXPECT_EQ(Fila("A"), guardada);
}

TEST_F(RejillaEdicion, FunctionKeysActOnlyWhileRowsMayBeChangedButTheFilterPanelAlways) {
  Abrir();
  rej_->ModoBt(false);
  const int filas = rej_->Celdas().Rows();
  Ir(1, 3);
  for (Qt::Key k : {Qt::Key_F3, Qt::Key_F4, Qt::Key_F7, Qt::Key_F9, Qt::Key_F11}) Tecla(k);
  EXPECT_EQ(rej_->Celdas().Rows(), filas);
  EXPECT_FALSE(rej_->FilaModificada());
  Tecla(Qt::Key_F8);
  EXPECT_TRUE(rej_->FraFiltroEsp()->isVisible());
  EXPECT_EQ(rej_->CmdFiltros()->toolTip(), "Ocultar Filtros");
  Tecla(Qt::Key_F8);
  EXPECT_FALSE(rej_->FraFiltroEsp()->isVisible());

  rej_->ModoBt(true);
  const int conEntrada = rej_->Celdas().Rows();
  Tecla(Qt::Key_F7);
  EXPECT_EQ(rej_->Celdas().Rows(), conEntrada + 1);

  // F9: the keypad on the cell's number; its result goes into the cell.
  zbt::ui::registerWindow(QStringLiteral("frmCalculadora"), [](QWidget* p) { return new CalculadoraProvisional(p); });
  dialogos().type(QStringLiteral("12,5"));
  Tecla(Qt::Key_F9);
  EXPECT_EQ(Celda(1, 3), "12.5");
  EXPECT_EQ(dialogos().prompts().last().defaultValue, "1");
  EXPECT_TRUE(rej_->FilaModificada());

  // F3: a new record in the column's source form; its key goes into the cell.
  QString forma;
  RejillaEsp::InstalarAbridorNuevoRegistro([&](const QString& f, const QString&, QString& d) {
    forma = f;
    d = QStringLiteral("N'1");
    return true;
  });
  Ir(2, 1);
  Tecla(Qt::Key_F3);
  RejillaEsp::InstalarAbridorNuevoRegistro({});
  EXPECT_EQ(forma, "RA9");
  EXPECT_EQ(Celda(2, 1), "N'1");

  // F11: the column's pick list, opened on the cell's text.
  Ir(2, 6);
  {
    auto lista = ElegirEnLista(0);
    Tecla(Qt::Key_F11);
    EXPECT_TRUE(lista.vista().mostrada);
  }
  EXPECT_EQ(Celda(2, 6), "O'B");
}

// The keys that write into a cell leave one nothing may be typed into as
// typing does: F9 opens no keypad and F3 no new record on an automatic
// column, and the row stays unchanged.
TEST_F(RejillaEdicion, KeypadAndNewRecordLeaveACellThatIsNotTypeableAlone) {
  Abrir();
  zbt::ui::registerWindow(QStringLiteral("frmCalculadora"), [](QWidget* p) { return new CalculadoraProvisional(p); });
  zbt::test::AbridorNuevoContado nuevos(QStringLiteral("N'1"));
  Ir(1, 9);
  const QString antes = Celda(1, 9);
  Teclear("-5");
  Confirmar();
  Tecla(Qt::Key_F9);
  Tecla(Qt::Key_F3);
  EXPECT_EQ(Celda(1, 9), antes);
  EXPECT_EQ(nuevos.abiertos(), 0) << "no record is made for a cell it cannot go into";
  EXPECT_TRUE(dialogos().prompts().isEmpty()) << "no keypad";
  EXPECT_FALSE(rej_->FilaModificada());
}

TEST_F(RejillaEdicion, BalanceKeyWritesTheDifferenceOfTheTotals) {
  consulta_ = QStringLiteral("SELECT 'x' AS Cuenta, 0 AS Debito, 0 AS Credito");
  rs_ = ed_.OpenRS(consulta_);
  ASSERT_TRUE(rs_);
  rej_->EsPrincipal = true;
  rej_->Cargar(rs_);
  rej_->ModoBt(true);
  host_.show();
  Ir(1, 2);
  rej_->DEBITOS = zbt::vb::Currency::fromDouble(100);
  rej_->CREDITOS = zbt::vb::Currency::fromDouble(250);
  Tecla(Qt::Key_F4);
  Ir(1, 3);
  Tecla(Qt::Key_F4);
  EXPECT_EQ(Celda(1, 2), "150");
  EXPECT_EQ(Celda(1, 3), "-150");
  EXPECT_TRUE(rej_->FilaModificada());
}

TEST_F(RejillaEdicion, LeavingAPickListCellChecksItsValueAndEnteringADescriptionLooksItUp) {
  Abrir();
  // In the list (also with a quote in it): the cursor moves on and the next
  // column describes the value.
  struct Caso {
    const char* tecleado;
    const char* descripcion;
  };
  for (const Caso& c : {Caso{"V1", "Ana"}, Caso{"O'B", "O'Brien; -- {X}"}}) {
    Ir(1, 6);
    Teclear(QString::fromLatin1(c.tecleado));
    Ir(1, 7);
    EXPECT_EQ(rej_->Col(), 7);
    EXPECT_EQ(Celda(1, 7), QString::fromUtf8(c.descripcion));
  }
  // Entering the description from the right describes nothing.
  rej_->Celdas().setTextMatrix(1, 7, QString());
  Ir(1, 8);
  Ir(1, 7);
  EXPECT_EQ(Celda(1, 7), "");

  // A seller's "*" is cleared and the list opens; the cursor stays on the
  // cell that now holds the pick.
  Ir(1, 6);
  Teclear("*");
  {
    auto lista = ElegirEnLista(1);
    Ir(1, 7);
    EXPECT_TRUE(lista.vista().mostrada);
  }
  EXPECT_EQ(rej_->Col(), 6);
  EXPECT_EQ(Celda(1, 6), "V1");
  // An empty seller moves on.
  rej_->Celdas().setTextMatrix(1, 6, QString());
  Ir(1, 7);
  EXPECT_EQ(rej_->Col(), 7);
}

TEST_F(RejillaEdicion, AnyOtherPickListColumnAsksWhetherToLookInTheList) {
  defs_[5].nombre = "Vend";
  Abrir();
  Ir(1, 6);
  Teclear("x' OR '1'='1");
  dialogos().answer(Answer::No, QStringLiteral("Desea buscar en una lista?"));
  Ir(1, 7);
  EXPECT_EQ(rej_->Col(), 7) << "No keeps the value";
  Ir(1, 6);
  dialogos().answer(Answer::Yes, QStringLiteral("Desea buscar en una lista?"));
  rej_->Celdas().setTextMatrix(1, 6, QStringLiteral("O"));
  {
    auto lista = ElegirEnLista(0);
    Ir(1, 7);
    EXPECT_EQ(lista.vista().filas.size(), 1) << "the list opens on the typed beginning";
  }
  EXPECT_EQ(rej_->Col(), 6);
  EXPECT_EQ(Celda(1, 6), "O'B");
  EXPECT_EQ(dialogos().prompts().first().title, "Busqueda");
}

TEST_F(RejillaEdicion, LeavingARowStoresItByTheKeyItHadWhenEntered) {
  Abrir();
  int modificados = 0;
  QObject::connect(rej_, &RejillaEsp::ItemsModificados, [&] { ++modificados; });
  const QString nota = QStringLiteral("línea 1\nlínea 2; -- {X} [X]");

  // A new row: INSERT.
  const int nueva = rej_->Celdas().Rows() - 1;
  Ir(nueva, 1);
  Teclear("C'3");
  Confirmar();
  Ir(nueva, 2);
  Teclear("tres; --");
  Confirmar();
  Ir(nueva, 3);
  Teclear("12,5");
  Confirmar();
  rej_->Celdas().setTextMatrix(nueva, 8, nota);
  Ir(nueva, 5);
  Teclear("31/12/9999");
  Confirmar();
  Ir(1, 1);
  EXPECT_EQ(Fila("C'3"), "C'3|tres; --|12.50|0|9999-12-31|<null>|" + nota);
  EXPECT_EQ(modificados, 1);
  EXPECT_FALSE(rej_->FilaModificada());

  // A stored row: UPDATE, the others untouched.
  Ir(1, 2);
  Teclear("uno'x");
  Confirmar();
  Ir(2, 2);
  EXPECT_EQ(Fila("A"), "A|uno'x|1.00|0|2024-03-15|V1|<null>");
  EXPECT_EQ(Fila("B'1"), "B'1|dos|2.00|-1|<null>|<null>|<null>");

  // The key cell changed: the row entered is the row updated. A key another
  // workstation took meanwhile is refused, and its row stays as it wrote it.
  auto otro = OtroEntorno();
  ASSERT_TRUE(otro->ExecuteSQL(QStringLiteral("INSERT INTO rej_art (Codigo, Nombre) VALUES ('Y', 'de otro')")));
  Ir(2, 1);
  Teclear("Y");
  Confirmar();
  Ir(2, 2);
  dialogos().choose(0, QStringLiteral("Entrada duplicada"));
  Ir(1, 2);
  EXPECT_EQ(rej_->Row(), 2);
  EXPECT_EQ(Fila("Y"), "Y|de otro|<null>|<null>|<null>|<null>|<null>");
  Preparar({"DELETE FROM rej_art WHERE Codigo = 'Y'"});
  Ir(2, 1);
  Teclear("Z");
  Confirmar();
  Ir(2, 2);
  Ir(1, 2);
  EXPECT_EQ(Fila("B'1"), "<none>");
  EXPECT_EQ(Fila("Z"), "Z|dos|2.00|-1|<null>|<null>|<null>");
  EXPECT_EQ(Fila("A"), "A|uno'x|1.00|0|2024-03-15|V1|<null>");
  EXPECT_EQ(Cuenta(), "3");

  // The grid's connection lost before the row is left: once the user has it
  // opened again the row is stored there.
  ASSERT_TRUE(sql_->exec("KILL " + ed_.ConectionID()));
  Ir(1, 2);
  Teclear("tras el corte");
  Confirmar();
  dialogos().answer(Answer::Yes, zbt::ado::ZbtADO::PreguntaReconectar());
  Ir(2, 2);
  EXPECT_EQ(rej_->Row(), 2);
  EXPECT_EQ(Fila("A"), "A|tras el corte|1.00|0|2024-03-15|V1|<null>");
}

// A cell takes no more than its column holds, typed or pasted, counted in
// characters (ñ is one); a longer text put in a cell another way is refused
// by the column's title before anything is written, the cursor on its cell.
TEST_F(RejillaEdicion, CellsTakeAtMostTheirColumnsRoom) {
  Abrir();
  const QString nombre = (QStringLiteral("ñá {X} [X]; -- 'q' \"d\" ") + QString(200, QLatin1Char('n'))).left(201);
  const int nueva = rej_->Celdas().Rows() - 1;
  Ir(nueva, 1);
  Teclear(QString(21, QLatin1Char('k')));
  Confirmar();
  EXPECT_EQ(Celda(nueva, 1), QString(20, QLatin1Char('k')));
  Ir(nueva, 2);
  Teclear("x");
  QGuiApplication::clipboard()->setText(nombre);
  ASSERT_TRUE(rej_->EditorAbierto());
  QTest::keyClick(rej_->EditorAbierto(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(rej_->EditorAbierto(), Qt::Key_V, Qt::ControlModifier);
  Confirmar();
  EXPECT_EQ(Celda(nueva, 2), nombre.left(200));
  Ir(1, 1);
  EXPECT_EQ(Fila(QString(20, QLatin1Char('k'))),
            QString(20, QLatin1Char('k')) + "|" + nombre.left(200) + "|<null>|0|<null>|<null>|<null>");

  Ir(1, 2);
  Teclear("y");
  Confirmar();
  rej_->Celdas().setTextMatrix(1, 2, nombre);
  dialogos().answer(Answer::Ok, QStringLiteral("El campo Nombre admite como máximo 200 caracteres"));
  Ir(2, 2);
  EXPECT_EQ(rej_->Row(), 1);
  EXPECT_EQ(rej_->Col(), 2);
  EXPECT_EQ(Fila("A"), "A|uno|1.00|0|2024-03-15|V1|<null>");
}

TEST_F(RejillaEdicion, ARefusedOrFailedRowKeepsTheCursorAndItsText) {
  Abrir();
  bool vetar = true;
  QObject::connect(rej_, &RejillaEsp::ValidarReg, [&](ArgsValidarReg& a) {
    EXPECT_EQ(a.Tabla, "rej_art");
    EXPECT_EQ(a.OldRow, 1);
    a.Ok = !vetar;
  });
  Ir(1, 2);
  Teclear("vetado");
  Confirmar();
  Ir(2, 2);
  EXPECT_EQ(rej_->Row(), 1);
  EXPECT_EQ(Fila("A"), "A|uno|1.00|0|2024-03-15|V1|<null>");
  EXPECT_TRUE(rej_->FilaModificada());

  // The server refuses the key of another row: told with the statement behind the logo.
  vetar = false;
  Ir(1, 1);
  Teclear("B'1");
  Confirmar();
  dialogos().choose(0, QStringLiteral("Para ver la sentencia que provoco el error haga click en el Logo"));
  Ir(2, 2);
  EXPECT_EQ(rej_->Row(), 1);
  EXPECT_EQ(dialogos().prompts().last().title, "Error guardando datos...");
  EXPECT_TRUE(dialogos().prompts().last().sql.startsWith("UPDATE rej_art SET"));

  // A date that is no date is told and the row stays.
  Ir(1, 1);
  Teclear("A");
  Confirmar();
  Ir(1, 5);
  Teclear("32/13/2024");
  Confirmar();
  dialogos().answer(Answer::Ok, QStringLiteral("no es una fecha"));
  Ir(2, 2);
  EXPECT_EQ(rej_->Row(), 1);
  EXPECT_EQ(dialogos().prompts().last().title, "El Registro no se guardó");

  Ir(1, 5);
  Teclear("01/02/2025");
  Confirmar();
  Ir(2, 2);
  EXPECT_EQ(rej_->Row(), 2);
  EXPECT_EQ(Fila("A"), "A|vetado|1.00|0|2025-02-01|V1|<null>");
}

TEST_F(RejillaEdicion, ASectionWithoutStoredFieldsKeepsTheRowAndSaysSo) {
  for (auto& d : defs_) d.campo = "";
  Abrir();
  Ir(1, 2);
  Teclear("nada");
  Confirmar();
  dialogos().answer(Answer::Ok, QStringLiteral("La sección no tiene campos definidos para guardar la fila"));
  Ir(2, 2);
  EXPECT_EQ(rej_->Row(), 1);
  EXPECT_TRUE(rej_->FilaModificada());
  EXPECT_EQ(dialogos().prompts().last().title, "El Registro no se guardó");
  EXPECT_EQ(Fila("A"), "A|uno|1.00|0|2024-03-15|V1|<null>");
}

// An amount recovered from a pick goes only to the side of the voucher
// type's nature, the opposite of the counterpart its row of comprobantes
// names; a type that names none, or has no row, takes it on neither side. A
// company made before the column existed gets it from the login's repair.
TEST_F(RejillaEdicion, RecoveredAmountsGoOnlyToTheSideOfTheVoucherTypesNature) {
  // The accounting area tells the grid which side a voucher type names.
  RegistrarComportamientosContabilidad();
  Preparar({"ALTER TABLE comprobantes DROP COLUMN Contrapartida"});
  EXPECT_EQ(RepararEsquema(ed_), QStringList{QStringLiteral("comprobantes.Contrapartida")});
  Preparar({"INSERT INTO comprobantes (IdComprobante, Descripcion, Contrapartida) VALUES "
            "('C1', 'Egreso', 'CREDITO'), ('C2', 'Ingreso ''caja''', 'debito'), ('C3', 'Nota', NULL)"});
  defs_ = {
      {0, "Codigo", "TEXTO", "Codigo", "", "", "LLAVE"},
      {1, "Vendedor", "TEXTO", "Vendedor", "ESCOGER", "SELECT Codigo, Nombre, 300 AS Valor FROM rej_vend"},
      {2, "Debito", "NUMERO", "", "RECUPERAR", "Vendedor-Valor"},
      {3, "Credito", "NUMERO", "", "RECUPERAR", "Vendedor-Valor"},
  };
  consulta_ = QStringLiteral("SELECT Codigo, Vendedor, 0 AS Debito, 0 AS Credito FROM rej_art ORDER BY Codigo");
  const struct {
    const char* td;
    const char* naturaleza;
    const char* debito;
    const char* credito;
  } casos[] = {
      {"C1", "DEBITO", "300", "0"}, {"C2", "CREDITO", "0", "300"}, {"C3", "", "0", "0"},
      {"ZZ", "", "0", "0"},         {"", "", "0", "0"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.td);
    rej_->TD = QString::fromLatin1(c.td);
    Abrir();
    EXPECT_EQ(rej_->NaturalezaTD, QString::fromLatin1(c.naturaleza));
    Ir(1, 2);
    Teclear("*");
    {
      auto lista = ElegirEnLista(1);
      Ir(1, 3);
      ASSERT_TRUE(lista.vista().mostrada);
    }
    Ir(1, 3);
    Ir(1, 4);
    EXPECT_EQ(Celda(1, 3), QString::fromLatin1(c.debito));
    EXPECT_EQ(Celda(1, 4), QString::fromLatin1(c.credito));
    rej_->ModoBt(false);
  }
}

TEST_F(RejillaEdicion, DeleteAsksAndRemovesOnlyTheRowOfItsKey) {
  // Text keys that the server would take as one number if they were unquoted.
  Preparar({"INSERT INTO rej_art (Codigo, Nombre) VALUES ('01', 'a'), ('1', 'b'), ('1.0', 'c')"});
  Abrir(false);
  ASSERT_EQ(Celda(1, 1), "01");
  Ir(1, 1);
  dialogos().answer(Answer::No, QStringLiteral("Clausula de Eliminacion Codigo = '01';"));
  rej_->BtRej_Click(4);
  EXPECT_EQ(Cuenta(), "5");
  dialogos().answer(Answer::Yes, QStringLiteral("Esta seguro que desea borrar el Item # 1\rClausula de Eliminacion Codigo = '01';"));
  rej_->BtRej_Click(4);
  EXPECT_EQ(dialogos().prompts().last().title, "Advertencia...");
  EXPECT_EQ(Cuenta(), "4");
  EXPECT_EQ(Fila("1"), "1|b|<null>|<null>|<null>|<null>|<null>");
  EXPECT_EQ(Fila("1.0"), "1.0|c|<null>|<null>|<null>|<null>|<null>");
  EXPECT_EQ(Celda(1, 1), "1") << "the grid reloads";

  // The last record, whose key holds a quote; another workstation still sees the rest.
  Ir(4, 1);
  dialogos().answer(Answer::Yes, QStringLiteral("Codigo = 'B''1';"));
  rej_->BtRej_Click(4);
  auto otro = OtroEntorno();
  EXPECT_EQ(otro->Formula(QStringLiteral("(SELECT GROUP_CONCAT(Codigo ORDER BY Codigo) FROM rej_art)")).toString(), "1,1.0,A");
  EXPECT_EQ(rej_->Row(), 3) << "the new last record";
}

}  // namespace

namespace {

// The grid drawn while a cell is edited, and beside it with its filter panel
// open; ZBT_REJILLA_PNG=/tmp/rejilla.png keeps the picture to look at.
TEST_F(RejillaEdicion, DrawsTheGridInEditToLookAt) {
  const QString pedida = QString::fromLocal8Bit(qgetenv("ZBT_REJILLA_PNG"));
  const QString ruta = pedida.isEmpty() ? carpeta_.filePath(QStringLiteral("rejilla.png")) : pedida;
  CargarOperadoresFiltro();
  Abrir();
  Ir(1, 6);
  Ir(1, 7);
  Ir(2, 2);
  Teclear("dos'; --");
  QCoreApplication::processEvents();
  const QImage edicion = host_.grab().toImage();
  Confirmar();
  Ir(2, 3);
  rej_->cmdFiltros_Click();
  QCoreApplication::processEvents();
  const QImage filtro = host_.grab().toImage();
  QImage hoja(edicion.width() + filtro.width() + 10, std::max(edicion.height(), filtro.height()), QImage::Format_RGB32);
  hoja.fill(Qt::white);
  QPainter p(&hoja);
  p.drawImage(0, 0, edicion);
  p.drawImage(edicion.width() + 10, 0, filtro);
  p.end();
  EXPECT_TRUE(rej_->FraFiltroEsp()->isVisible());
  EXPECT_FALSE(edicion.isNull());
  EXPECT_TRUE(hoja.save(ruta));
}

}  // namespace
