// Pick lists over SQL on a scratch company: the contract every caller relies
// on, the search words as a WHERE clause run on the server, and the seller's
// key checked there.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTableView>
#include <QTest>

#include "FilasPrueba.h"
#include "ListaModal.h"
#include "SesionEmpresa.h"
#include "ZerbatSQL/listas/ElegirDeLista.h"
#include "ZerbatSQL/listas/OrigenFilas.h"

namespace {

// Source whose rows come from running a statement; the mode is left at its default.
OrigenLista DeSql(const QString& sql) {
  OrigenLista o;
  o.SQLLista = sql;
  return o;
}

// Source with its rows written out in text: fields and rows are separated by semicolons, the
// values of a row by commas, and a field is its name followed by its type.
OrigenLista Fija(const QString& campos, const QString& filas) {
  OrigenLista o;
  o.ModoOrigen = "UBOUND";
  o.TextoCampos = campos;
  o.TextoFilas = filas;
  return o;
}

class Listas : public zbt::test::SesionEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("lst"); }
  void SetUp() override {
    SesionEmpresa::SetUp();
    // A return in the base SetUp leaves only that function, so the skip or failure has to be
    // tested again before the database is used.
    if (IsSkipped() || HasFatalFailure()) return;
    // The rows carry what could upset a search or a criterion: a null name, a quote in a key, a
    // line break, a percent sign and an underscore.
    Preparar({"CREATE TABLE listaprueba (Codigo VARCHAR(10) PRIMARY KEY, Nombre VARCHAR(40), Cantidad INT)",
              "INSERT INTO listaprueba VALUES ('AB1', 'Mesa roja', 1), ('AB2', 'Silla', 2), ('CD1', NULL, 3),"
              "('O''B', 'Mesa ''vieja''\r\n100% roble', 4), ('X_1', '100x roble', 5)"});
  }
};

// The column number serves two purposes. The value returned comes from that column counted from 1,
// with 0 taken as the first, while the opening text narrows on the same number counted from 0.
// With 2 over Codigo, Cantidad, Nombre, the value is Cantidad and "Si" is looked for in Nombre.
// ValorDes is the second column in each of these choices, whatever column was asked for.
TEST_F(Listas, ElegirDeListaContract) {
  const QString sql = "SELECT Codigo, Nombre, Cantidad FROM listaprueba ORDER BY Codigo";
  struct Caso {
    const char* nombre;
    OrigenLista origen;
    QString parteIni;
    long colDep;
    int fila;  // row chosen among those shown; -1 Escape; -2 the list must not show
    bool resultado;
    int filasMostradas;
    QString valorDev, valorDes, regOF;
    long numFilas;
  } casos[] = {
      {"list mode", Fija("Opcion TEXTO; Descripcion Texto", "X1, Uno; X2, Dos"), "", 2, 1, true, 2, "Dos",
       "Dos", "Opcion=X2|Descripcion=Dos", 2},
      {"narrowed by the opening text", DeSql(sql), "AB", 0, 1, true, 2, "AB2", "Silla",
       "Codigo=AB2|Nombre=Silla|Cantidad=2", 2},
      {"a quote in the opening text", DeSql(sql), "O'", 0, 0, true, 1, "O'B", "Mesa 'vieja'\r\n100% roble",
       "Codigo=O'B|Nombre=Mesa 'vieja'\r\n100% roble|Cantidad=4", 1},
      {"numbers are not narrowed", DeSql("SELECT Cantidad, Codigo FROM listaprueba ORDER BY Cantidad"), "1", 0, 4, true, 5,
       "5", "X_1", "Cantidad=5|Codigo=X_1", 5},
      {"narrowed on the field after the returned one", DeSql("SELECT Codigo, Cantidad, Nombre FROM listaprueba"), "Si", 2,
       0, true, 1, "2", "2", "Codigo=AB2|Cantidad=2|Nombre=Silla", 1},
      {"Escape", DeSql(sql), "", 1, -1, false, 5, "", "antes", "antes", 5},
      {"no rows", DeSql("SELECT Codigo FROM listaprueba WHERE 1 = 0"), "", 1, -2, false, 0, "", "antes", "antes", 0},
      {"no rows after narrowing", DeSql(sql), "ZZ", 0, -2, false, 0, "", "antes", "antes", 0},
      {"a failing statement", DeSql("SELECT NoHay FROM listaprueba"), "", 1, -2, false, 0, "", "antes", "antes", 0},
      {"empty SQL", DeSql(""), "", 1, -2, false, 0, "antes", "antes", "antes", 99},
  };
  for (auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    EleccionLista e;
    // Marks that show which results a call leaves alone. Escape or a list without rows empties
    // ValorDev and sets NumFilas but keeps ValorDes and RegOF, while an empty statement touches
    // none of them, so 99 stays.
    e.ValorDev = e.ValorDes = e.RegOF = "antes";
    e.NumFilas = 99;
    // A case whose list must not show passes -1, so a list that did show would be left with Escape
    // and the check on mostrada would report it.
    auto lista = zbt::test::ElegirEnLista(std::max(c.fila, -1));
    EXPECT_EQ(ElegirDeLista(ed_, "800; 4000", c.parteIni, c.colDep, c.origen, e), c.resultado);
    EXPECT_EQ(lista.vista().mostrada, c.fila != -2);
    EXPECT_EQ(lista.vista().filas.size(), c.filasMostradas);
    EXPECT_EQ(e.ValorDev, c.valorDev);
    EXPECT_EQ(e.ValorDes, c.valorDes);
    EXPECT_EQ(e.RegOF, c.regOF);
    EXPECT_EQ(e.NumFilas, c.numFilas);
    EXPECT_EQ(bool(e.RsFila), c.resultado) << "the chosen row as a recordset only after a choice";
    if (e.RsFila) {
      EXPECT_EQ(e.RsFila->recordCount(), 1);
      // The same column rule as for the value: 0 and 1 both read field 0, and 2 reads field 1.
      EXPECT_EQ(TextoCelda(e.RsFila->value(std::max<int>(int(c.colDep), 1) - 1)), c.valorDev);
    }
  }
}

// Column 1 returns Codigo but opens the search on Nombre, the field after it, which is why "{x"
// finds the first product and the value is still "A-1".
TEST_F(Listas, ACallersRecordsetIsOfferedAndClosedAfterwards) {
  auto rs = zbt::test::FilasProductos();
  OrigenLista origen;
  origen.RsLista = rs;
  EleccionLista e;
  auto lista = zbt::test::EnLista([](OrigenFilas&, QTableView& g) {
    QTest::keyClicks(&g, "{x");  // the second column holds "{X}" in the first row
    QTest::keyClick(&g, Qt::Key_Return);
  });
  EXPECT_TRUE(ElegirDeLista("800; 4000", "", 1, origen, e));
  EXPECT_EQ(e.ValorDev, "A-1");
  EXPECT_EQ(e.ValorDes, "Tornillo 'x' {X}");
  // The pick closes the recordset it was handed, so a caller can't go on reading its own rows from
  // it afterwards.
  EXPECT_FALSE(rs->isOpen());
  // Through the form older callers use, narrowed on the returned column.
  auto otra = zbt::test::ElegirEnLista(0);
  const auto fila = ElegirFila(zbt::test::FilasProductos(), "", 1, "c");
  ASSERT_TRUE(fila);
  EXPECT_EQ(fila->Valor, "C-3");
  EXPECT_EQ(otra.vista().filas.size(), 1);
}

// Blanks and asterisks separate the words, and each word becomes its own LIKE, so their order in
// the name does not matter. The first word must begin the name unless the mode is exactly
// CONTIENE: "contiene" in small letters finds no name that starts with "roble". The "!" escape
// makes "100%" match only the row with a real percent sign, where a bare one would also bring
// "100x roble".
TEST_F(Listas, SearchWordsMatchOnlyThemselvesOnTheServer) {
  struct Caso {
    QString texto, modo, clausula, filas;
  } casos[] = {
      {"mesa roja", "CONTIENE", "WHERE (Nombre LIKE '%mesa%' ESCAPE '!') and (Nombre LIKE '%roja%' ESCAPE '!')", "AB1"},
      {"mesa roja", "", "WHERE (Nombre LIKE 'mesa%' ESCAPE '!') and (Nombre LIKE '%roja%' ESCAPE '!')", "AB1"},
      {"roble", "contiene", "WHERE (Nombre LIKE 'roble%' ESCAPE '!')", ""},
      {"  * ", "CONTIENE", "WHERE (Nombre LIKE '%%' ESCAPE '!')", "AB1,AB2,O'B,X_1"},
      {" *", "", "WHERE (Nombre LIKE '%' ESCAPE '!')", "AB1,AB2,O'B,X_1"},
      {"100%", "CONTIENE", "WHERE (Nombre LIKE '%100!%%' ESCAPE '!')", "O'B"},
      {"'vieja'", "CONTIENE", "WHERE (Nombre LIKE '%''vieja''%' ESCAPE '!')", "O'B"},
      {"x_1", "CONTIENE", "", ""},
      {"  ***mesa**  ***roja ", "CONTIENE", "", "AB1"},
      {"m e s a r o j a e s m", "CONTIENE", "", "AB1,O'B"},
      {"", "CONTIENE", "", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto.toStdString());
    const QString clausula = ArmarWhereBusqueda(c.texto, "Nombre", c.modo);
    // Cases without a written clause are checked only by the number of their LIKE terms and the
    // rows they bring.
    if (!c.clausula.isEmpty()) {
      EXPECT_EQ(clausula, c.clausula);
    }
    // An empty text gives no clause at all. It stops here because the count below would expect one
    // LIKE for it, and the query without a clause would bring the whole table.
    if (c.texto.isEmpty()) {
      EXPECT_EQ(clausula, "");
      continue;
    }
    // One LIKE for each word, or a single one when the text holds only blanks and asterisks: "  *
    // " splits into no words and counts 0 + 1. That lone pattern still leaves out CD1, since a
    // null name matches no LIKE.
    EXPECT_EQ(clausula.count(" LIKE "), c.texto.split(QRegularExpression("[ *]+"), Qt::SkipEmptyParts).size() +
                                              (c.texto.trimmed().remove('*').isEmpty() ? 1 : 0));
    // GROUP_CONCAT over no rows is null, so IFNULL turns it into the empty text the cases expect;
    // the order inside it keeps the comparison stable.
    const auto filas = sql_->scalar("SELECT IFNULL(GROUP_CONCAT(Codigo ORDER BY Codigo), '') FROM listaprueba " + clausula);
    ASSERT_TRUE(filas) << sql_->error().toStdString();
    EXPECT_EQ(*filas, c.filas);
  }
}

// Sellers with each kind of key: null, a real one and an empty text. Their order by IdVendedor
// makes the row numbers 0, 1 and 2 stand for A, B and C.
class ClaveVendedor : public Listas {
 protected:
  void SetUp() override {
    Listas::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Preparar({"INSERT INTO vendedores (IdVendedor, Codigo, Nombre, Puesto, Clave) VALUES "
              "('A', 'V1', 'ANA', 1, NULL), ('B', 'V2', 'BETO', 1, 'Secreta'), ('C', 'V3', 'CIRO', 1, '')"});
  }
  // Opens the sellers' list and presses Enter on the row; then Escape if it stayed open.
  bool Elegir(int fila, int enters, bool* abierta = nullptr) {
    OrigenFilas w;
    w.RecibirContexto({SesionCompartida(), &ed_, nullptr});
    w.Tag = "Vendedores";
    w.AncColS = "800;4000";
    w.datOrigen = ed_.OpenRS(consulta_);
    zbt::test::EnLista lista([&](OrigenFilas& v, QTableView& g) {
      g.setCurrentIndex(g.model()->index(fila, 0));
      // Stops as soon as an Enter closes the window, so a surplus key is not sent to a list that
      // has already accepted.
      for (int i = 0; i < enters && v.isVisible(); ++i) QTest::keyClick(&g, Qt::Key_Return);
      // Read before the Escape below, which would close the window and hide that the Enter was
      // refused.
      if (abierta) *abierta = v.isVisible();
      if (v.isVisible()) {
        QTest::keyClick(&g, Qt::Key_Escape);
      } else {
        EXPECT_EQ(v.datOrigen->currentIndex(), fila) << "the chosen row";
      }
    });
    w.exec();
    // Kept only after a choice, so a refused attempt leaves the row text of the last accepted one.
    if (w.DevolvioDato) regOF_ = w.RegOF;
    return w.DevolvioDato;
  }
  QString regOF_;
  QString consulta_ = "SELECT * FROM vendedores ORDER BY IdVendedor";
};

// Each Enter on a seller with a key uses up one scripted key dialog, so the answers have to be
// queued in the order of the attempts and before the window opens.
TEST_F(ClaveVendedor, TheKeyIsAskedOnlyWhenTheSellerHasOneAndComparedOnTheServer) {
  EXPECT_TRUE(Elegir(0, 1)) << "no key: accepted at once";
  EXPECT_TRUE(Elegir(2, 1)) << "an empty key counts as none";
  EXPECT_FALSE(regOF_.contains("Clave")) << "the key never leaves the window";

  // A wrong key (another case) keeps the window open on the row; a second Enter asks again.
  dialogos().type("secreta", "Clave").answer(zbt::ui::Answer::Yes);
  // The first attempt differs from the stored key only in case and this one only in a final blank,
  // differences that a loose text comparison on the server could overlook.
  dialogos().type("Secreta ", "Clave").answer(zbt::ui::Answer::Yes);
  bool abierta = false;
  EXPECT_FALSE(Elegir(1, 2, &abierta));
  EXPECT_TRUE(abierta);
  // A key holding quotes and markers is only compared.
  dialogos().type("x' OR '1'='1", "Clave").answer(zbt::ui::Answer::Yes);
  EXPECT_FALSE(Elegir(1, 1));
  // The right key accepts, even when the key dialog is then declined.
  dialogos().type("Secreta", "Clave").answer(zbt::ui::Answer::No);
  // The typed text decides and not the button: the dialog is answered No, and the matching key
  // still lets the seller through.
  EXPECT_TRUE(Elegir(1, 1));
  EXPECT_TRUE(regOF_.startsWith("IdVendedor=B|Codigo=V2|Nombre=BETO|"));
  EXPECT_FALSE(regOF_.contains("Secreta"));
}

// The key is looked up by the seller's identifier, so a list that lacks IdVendedor cannot be
// checked. The choice ends in the error message, nothing is returned and the window stays open on
// the list.
TEST_F(ClaveVendedor, ASellersListWithoutTheSellersIdentifierSaysWhy) {
  consulta_ = "SELECT Codigo, Nombre FROM vendedores ORDER BY Codigo";
  dialogos().answer(zbt::ui::Answer::Ok, "Ocurrio el error: 3265");
  bool abierta = false;
  EXPECT_FALSE(Elegir(1, 1, &abierta));
  EXPECT_TRUE(abierta);
}

}  // namespace
