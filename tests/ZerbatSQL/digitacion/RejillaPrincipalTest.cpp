// The grid view of the demo company's masters, worked as a person works it:
// the grid's own row bar under the rows and the cells clicked and typed in.
// What the grid writes keeps the record toolbar's rules: its "Eliminar" is
// the toolbar's delete of the row the grid shows current (the dependency
// control, its question, its transaction), and a row it saves is refused
// for what the toolbar's own save would refuse (a right the user lacks, a
// record another workstation deleted meanwhile).
#include "Digitacion.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "ZerbatSQL/forms/frmMaestro.h"
#include "DialogosConAccion.h"

using namespace zbt::test;
using zbt::ui::Answer;

namespace {

class RejillaPrincipal : public Digitacion {
 protected:
  QString etiqueta() const override { return QStringLiteral("rjp"); }

  // The launcher entry's window in its grid view.
  std::unique_ptr<frmMaestro> EnRejilla(const QString& item) {
    auto v = AbrirActiva<frmMaestro>(item);
    if (!v) return v;
    Pulsar(*v->Botones, ComandoBarra::CambiarVista);
    EXPECT_TRUE(v->RejillaEsp1->isVisible());
    return v;
  }

  // A click on the cell of the record's row (its key in the first column)
  // and column; false when no row shows it.
  static bool ClicEnFila(RejillaEsp& r, const QString& llave, int col = 2) {
    for (int f = 1; f < r.Celdas().Rows(); ++f) {
      if (r.Celdas().TextMatrix(f, 1) != llave) continue;
      Clic(r.Rejilla()->viewport(), r.Rejilla()->visualRect(r.Celdas().index(f - 1, col - 1)).center());
      return r.Row() == f;
    }
    return false;
  }
};

const QString kPreguntaBarra = QStringLiteral("Esta seguro que desea eliminar el Registro Altual");

// "Eliminar" on the row clicked in the grid view, with the toolbar
// browsing, pressed in the grid's own row bar or in the toolbar: an account
// with journal lines and a customer with documents are refused naming what
// depends on them, before any question, and stay; one that another
// workstation names while the question is up stays too; an account and a
// customer nobody names are deleted after the toolbar's question, the
// customer with his role. The record shown before the click (the first
// row) has nothing that depends on it.
TEST_F(RejillaPrincipal, SuEliminarEsElDeLaBarraDeRegistros) {
  const QString mes = SesionActual().MesActivo;
  Preparar({"INSERT INTO puc (Codigo, Descripcion, NaturalezaCta) VALUES ('11050599', 'CON LINEAS ''A''; --', 'DEBITO'), "
            "('11050598', 'CON LINEAS [X]', 'DEBITO'), ('11050597', 'SIN USO {X}', 'DEBITO')",
            "INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Mes, Sucursal) VALUES ('Z-1', 'NC', '991', '" +
                mes + "', 1)",
            "INSERT INTO diario (Asiento, CodTransaccion, Orden, Cuenta, Tercero, Debito) VALUES ('Z-1-1', 'Z-1', 1, '11050599', '', 10), "
            "('Z-1-2', 'Z-1', 2, '11050598', '', 10)",
            "INSERT INTO terceros (IdTercero, TipoTercero, Nombre) VALUES ('900777111E', 1, 'CON ''DOCS'''), "
            "('900777116E', 1, 'CON DOCS; --'), ('900777112E', 1, 'SIN DOCS; --'), ('900777113E', 1, 'LIBRE [X]')",
            "INSERT INTO clientes (IdCliente) VALUES ('900777111E'), ('900777116E'), ('900777112E'), ('900777113E')",
            "INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, CodTercero, Mes, Aprobado) VALUES "
            "('Z-D1', 'FV', '991', '900777111E', '" + mes + "', -1), ('Z-D3', 'CT', '993', '900777116E', '" + mes + "', 0)"});
  const std::unique_ptr<zbt::ado::ZbtADO> otro = OtroEntorno();
  const QString tercero = "SELECT (SELECT COUNT(*) FROM terceros WHERE IdTercero = '%1') + "
                          "(SELECT COUNT(*) FROM clientes WHERE IdCliente = '%1')";
  const QString cuenta = "SELECT COUNT(*) FROM puc WHERE Codigo = '%1'";
  const struct {
    const char* item;
    bool barra;  // the toolbar's own button, else the grid's
    QString id;
    QString rechazo;     // what the refusal names; "" when deleted
    QString entretanto;  // written by the other workstation while the question is up
    QString queda;
    std::string antes, despues;
  } casos[] = {
      {"06.2.25", false, "11050599", "(diario)", "", cuenta.arg("11050599"), "1", "1"},
      {"06.2.25", true, "11050598", "(diario)", "", cuenta.arg("11050598"), "1", "1"},
      {"08.2.05", false, "900777111E", "(documentossalida)", "", tercero.arg("900777111E"), "2", "2"},
      {"08.2.05", true, "900777116E", "(documentossalida)", "", tercero.arg("900777116E"), "2", "2"},
      {"08.2.05", false, "900777113E", "(documentossalida)",
       "INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, CodTercero, Mes) VALUES ('Z-D2', 'CT', '992', "
       "'900777113E', '" + mes + "')",
       tercero.arg("900777113E"), "2", "2"},
      {"06.2.25", false, "11050597", "", "", cuenta.arg("11050597"), "1", "0"},
      {"08.2.05", false, "900777112E", "", "", tercero.arg("900777112E"), "2", "0"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.id.toStdString());
    dialogos().reset();
    ASSERT_EQ(Uno(c.queda), c.antes);
    auto v = EnRejilla(c.item);
    ASSERT_TRUE(v);
    RejillaEsp& r = *v->RejillaEsp1;
    ASSERT_TRUE(ClicEnFila(r, c.id));
    DialogosConAccion conAccion;
    conAccion.durante = [&](const zbt::ui::MessageRequest& m) {
      if (!c.entretanto.isEmpty() && m.text.startsWith(kPreguntaBarra)) {
        EXPECT_TRUE(otro->ExecuteSQL(c.entretanto)) << otro->LastErrorDesc().toStdString();
      }
    };
    if (c.rechazo.isEmpty() || !c.entretanto.isEmpty()) dialogos().answer(Answer::Yes, kPreguntaBarra);
    if (!c.rechazo.isEmpty()) dialogos().answer(Answer::Ok, "Registros de la tabla " + c.rechazo + " dependen de este registro");
    if (c.barra) {
      Pulsar(*v->Botones, ComandoBarra::Eliminar);
    } else {
      ASSERT_TRUE(r.BtRej(4)->isEnabled()) << "the grid's Eliminar while the toolbar browses";
      Clic(r.BtRej(4));
    }
    EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
    EXPECT_EQ(Uno(c.queda), c.despues);
    if (!c.rechazo.isEmpty()) {
      EXPECT_EQ(dialogos().prompts().last().title.toStdString(),
                c.entretanto.isEmpty() ? "Control de Dependencias" : "El registro no se Eliminó");
    }
  }
  SinIngles();
}

// Rows typed in the grid view of Clientes: a customer another workstation
// deleted while his name was being typed is not reported saved (the
// toolbar's own words, the row stays in hand), and VENDEDOR, who may create
// customers and not change them, saves a new one and is refused the change
// of an existing one.
TEST_F(RejillaPrincipal, UnaFilaSeGuardaConLasReglasDeLaBarra) {
  Preparar({"INSERT INTO terceros (IdTercero, TipoTercero, Nombre) VALUES ('900777114E', 1, 'SE VA'), ('900777115E', 1, 'QUEDA ''A''')",
            "INSERT INTO clientes (IdCliente) VALUES ('900777114E'), ('900777115E')"});
  const std::unique_ptr<zbt::ado::ZbtADO> otro = OtroEntorno();
  const auto nombre = [&](const char* id) { return Uno(QStringLiteral("SELECT Nombre FROM terceros WHERE IdTercero = '%1'").arg(id)); };
  {
    auto v = EnRejilla("08.2.05");
    ASSERT_TRUE(v);
    RejillaEsp& r = *v->RejillaEsp1;
    Pulsar(*v->Botones, ComandoBarra::Editar);
    ASSERT_TRUE(v->Botones->EsEditado());
    ASSERT_TRUE(ClicEnFila(r, "900777114E", 3));
    const int fila = r.Row();
    Escribir("X");
    ASSERT_TRUE(otro->ExecuteSQL("DELETE FROM clientes WHERE IdCliente = '900777114E'"));
    ASSERT_TRUE(otro->ExecuteSQL("DELETE FROM terceros WHERE IdTercero = '900777114E'"));
    dialogos().answer(Answer::Ok, QString::fromUtf8("Este registro ya no existe: otro puesto lo eliminó"));
    Tecla(Qt::Key_Down);
    EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
    EXPECT_EQ(r.Row(), fila) << "the row stays in hand";
    EXPECT_EQ(nombre("900777114E"), "<ninguna>");
    Pulsar(*v->Botones, ComandoBarra::Cancelar);
  }
  Usuario(QStringLiteral("VENDEDOR"));
  dialogos().reset();
  auto v = EnRejilla("08.2.05");
  ASSERT_TRUE(v);
  RejillaEsp& r = *v->RejillaEsp1;
  Pulsar(*v->Botones, ComandoBarra::Nuevo);
  ASSERT_TRUE(v->Botones->EsNuevo()) << Textos().join(" | ").toStdString();
  ASSERT_TRUE(ClicEnFila(r, "900777115E", 3));
  const int fila = r.Row();
  Escribir("Z");
  dialogos().answer(Answer::Ok, "Usted no tiene permiso para modificar registros en este formulario.");
  Tecla(Qt::Key_Down);
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(r.Row(), fila) << "the row stays in hand";
  EXPECT_EQ(nombre("900777115E"), "QUEDA 'A'");
  Pulsar(*v->Botones, ComandoBarra::Cancelar);
  SinIngles();
}

// The empty row under the records, entered and left untouched while the
// toolbar edits: the row goes as the cursor goes back up, by a click on a
// stored row (the first, away from the row above) or by the key Up, and the
// window stays to take what is typed next into the row it arrived at, the
// only row marked as the current one.
TEST_F(RejillaPrincipal, LaFilaVaciaDejadaSinEscribirSeQuitaYLaVentanaSigue) {
  const char* const nombres = "SELECT GROUP_CONCAT(Nombre ORDER BY IdTercero SEPARATOR '|') FROM terceros WHERE IdTercero IN "
                              "('900777117E', '900777118E')";
  Preparar({"INSERT INTO terceros (IdTercero, TipoTercero, Nombre) VALUES ('900777117E', 1, 'ZZ VUELVE [X]'), "
            "('900777118E', 1, 'AA PRIMERO')",
            "INSERT INTO clientes (IdCliente) VALUES ('900777117E'), ('900777118E')"});
  const struct {
    const char* llegada;  // the row clicked, or none for the key Up (the row above)
    QString nombre;
    std::string guardado;
  } casos[] = {{"900777118E", "AA CLIC 'A'; --", "ZZ VUELVE [X]|AA CLIC 'A'; --"},
               {nullptr, "ZZ ARRIBA {X}", "ZZ ARRIBA {X}|AA PRIMERO"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre.toStdString());
    dialogos().reset();
    auto v = EnRejilla("08.2.05");
    ASSERT_TRUE(v);
    RejillaEsp& r = *v->RejillaEsp1;
    Pulsar(*v->Botones, ComandoBarra::Editar);
    ASSERT_TRUE(v->Botones->EsEditado());
    const int vacia = r.Celdas().Rows() - 1;
    ASSERT_TRUE(r.Celdas().TextMatrix(vacia, 1).isEmpty()) << "the empty row to type a new record into";
    Clic(r.Rejilla()->viewport(), r.Rejilla()->visualRect(r.Celdas().index(vacia - 1, 2)).center());
    ASSERT_EQ(r.Row(), vacia);
    if (c.llegada) ASSERT_TRUE(ClicEnFila(r, c.llegada, 3));
    else Tecla(Qt::Key_Up);
    ASSERT_EQ(r.Celdas().TextMatrix(r.Row(), 1), c.llegada ? c.llegada : "900777117E");
    EXPECT_EQ(r.Celdas().Rows() - 1, vacia - 1) << "the untouched empty row is gone";
    for (int f = 1; f < r.Celdas().Rows(); ++f)
      EXPECT_EQ(r.Celdas().TextMatrix(f, 0) == "*", f == r.Row()) << "row " << f << " shown as the current one";
    Escribir(c.nombre);
    // Left, the row is saved (the first row down, the last stored row up).
    Tecla(c.llegada ? Qt::Key_Down : Qt::Key_Up);
    EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
    EXPECT_EQ(Uno(nombres), c.guardado);
    Pulsar(*v->Botones, ComandoBarra::Cancelar);
    Preparar({"UPDATE terceros SET Nombre = IF(IdTercero = '900777117E', 'ZZ VUELVE [X]', 'AA PRIMERO') "
              "WHERE IdTercero IN ('900777117E', '900777118E')"});
  }
  SinIngles();
}

}  // namespace

// A cell of the products' grid view typed into and the record saved with
// the cursor still in it, by the toolbar's "Guardar" or by its key Ctrl+G:
// what was typed is the record's and is written. A category no category
// begins with is refused as leaving its cell refuses it: the list opens,
// the user gives it up, and nothing is written; the record stays in hand.
TEST_F(RejillaPrincipal, LoQueSeDigitaEnLaCeldaEntraEnElGuardar) {
  Preparar({"INSERT INTO productos (IdProd, NomProd, Categoria, UndComercial, IVA, Origen) "
            "VALUES ('Z''CELDA', 'ANTES', 'HER', 1, 1, 'NAL')"});
  const auto guardado = [&] {
    return Uno("SELECT CONCAT_WS('|', NomProd, Categoria) FROM productos WHERE IdProd = 'Z''CELDA'");
  };
  const struct {
    const char* como;
    int col;           // the cell typed in (2 the name, 6 the category)
    const char* texto;
    bool conTecla;     // Ctrl+G in place of the button
    bool lista;        // the category's list opens, and is given up
    std::string fila;  // name|category read back
  } kCasos[] = {
      {"the button", 2, "DESPUES 'X'; -- {X}", false, false, "DESPUES 'X'; -- {X}|HER"},
      {"Ctrl+G", 2, "CON LA TECLA [X]", true, false, "CON LA TECLA [X]|HER"},
      {"a refused category, the button", 6, "ZZ'NO", false, true, "CON LA TECLA [X]|HER"},
      {"a refused category, Ctrl+G", 6, "ZZ'NO", true, true, "CON LA TECLA [X]|HER"},
  };
  auto v = EnRejilla("01.2.05");
  ASSERT_TRUE(v);
  RejillaEsp& r = *v->RejillaEsp1;
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.como);
    Pulsar(*v->Botones, ComandoBarra::Editar);
    ASSERT_TRUE(v->Botones->EsEditado()) << Textos().join(" | ").toStdString();
    int fila = 1;
    while (fila < r.Celdas().Rows() && r.Celdas().TextMatrix(fila, 1) != QLatin1String("Z'CELDA")) ++fila;
    ASSERT_LT(fila, r.Celdas().Rows()) << "no row of the product";
    const QModelIndex celda = r.Celdas().index(fila - 1, c.col - 1);
    r.Rejilla()->scrollTo(celda);
    Clic(r.Rejilla()->viewport(), r.Rejilla()->visualRect(celda).center());
    ASSERT_EQ(r.Row(), fila);
    Escribir(QString::fromUtf8(c.texto));
    ASSERT_TRUE(r.EditorAbierto()) << "the cell is being typed in";
    auto lista = ElegirEnLista(-1);
    if (c.conTecla) Tecla(Qt::Key_G, Qt::ControlModifier);
    else Pulsar(*v->Botones, ComandoBarra::Guardar);
    EXPECT_EQ(lista.vista().mostrada, c.lista);
    EXPECT_EQ(guardado(), c.fila);
    EXPECT_EQ(v->Botones->EsEditado(), c.lista) << "the record stays in hand only when the cell refused";
    if (v->Botones->EsEditado()) Pulsar(*v->Botones, ComandoBarra::Cancelar);
  }
  SinIngles();
}
