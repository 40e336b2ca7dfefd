// Two workstations on one sale ticket, each with its own documents window on
// its own connection: the one deletes or approves the ticket while the
// other has it in edit, with or without its item dialog open. Nothing the
// second one saves afterwards lands anywhere (not in the ticket, not in the
// ticket its window would fall on), an approved ticket keeps its lines and
// header as approved, and the second one is told why; also when the first
// one's change is committed while the second one's write waits for the
// ticket's row. Prompts are answered by the scripted dialogs; the database
// is read back with the test's own SQL.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "TiqueteItems.h"
#include "VentanaModal.h"
#include "ZerbatSQL/accounting/ScriptAprobacion.h"
#include "ZerbatSQL/accounting/dlgAP.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"
#include "libs/ZbtAdoDB/Conexion.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "tests/ZerbatSQL/FilaRetenida.h"

using zbt::test::Pulsar;
using zbt::ui::Answer;

namespace {

const QString kEliminado = QStringLiteral("Este documento ya no existe: otro puesto lo eliminó mientras se digitaban sus líneas");
const QString kAprobado = QStringLiteral("Este documento ya fué APROBADO y no se puede modificar");
const QString kCabeceraEliminada = QStringLiteral("Este registro ya no existe: otro puesto lo eliminó mientras usted lo editaba");
const QString kCabeceraAprobada = QStringLiteral("Este Documento Ya Fue APROBADO no se puede Modoficar");
// B's edit began before the pre-approval: B is told to end it and edit again.
const QString kPreAprobado = QStringLiteral(
    "Este Documento fue PREAPROBADO mientras se editaba: esta edición ya no cambia sus ítems. Cierre los ítems, Cancele la "
    "edición y vuelva a Editarlo, lo que revierte primero su PreAprobación.");

class DosPuestos : public zbt::test::TiqueteItems {
 protected:
  QString etiqueta() const override { return QStringLiteral("idp"); }

  void SetUp() override {
    TiqueteItems::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Ticket 01-9 with one line, and ticket 01-8 before it: the one the
    // window falls on when 01-9 is no longer among its records.
    Preparar({"INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, CodTercero, FormaPago, Mes, Puesto, Nota) VALUES "
              "('01-8', 'TV', '8', '900100', 1, '" + SesionActual().MesActivo + "', 0, 'ocho')",
              "UPDATE documentossalida SET Nota = 'nueve' WHERE IdDocSal = '01-9'",
              "INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, CodProducto, Cant, ValorUnit, DtoDir) VALUES "
              "('01-8-1', '01-8', 1, 'TAL-5', 1, 100, 0), ('01-9-1', '01-9', 1, 'TAL-5', 2, 100, 0)"});
    otro_ = OtroEntorno();
  }
  void TearDown() override {
    a_.reset();
    otro_.reset();
    TiqueteItems::TearDown();
  }

  // The other workstation's window, on its last ticket (01-9).
  void AbrirPuestoA() {
    a_ = VentanaDocumentos(QStringLiteral("P0315"), {}, *otro_);
    ASSERT_TRUE(a_);
    Pulsar(a_->Botones->cmdBD(ComandoBarra::Ultimo));
    ASSERT_EQ(a_->Botones->IdRS.toString(), "01-9");
  }
  // Its delete of the ticket, confirmed. Its window stands beside this one's
  // (the item dialog is modal only to this workstation's window).
  void AElimina() {
    frmDocumentosES& a = *a_;
    dialogos().answer(Answer::Yes, "Esta seguro que desea eliminar el Registro Altual y Todos Los Registros Relacionados");
    a.Botones->cmdBD_Click(ComandoBarra::Eliminar);
    ASSERT_EQ(Estado("01-9"), "<ninguna>") << Textos().join(" | ").toStdString();
  }
  // Its approval of the ticket, with Ctrl+F5 and the approval dialog's button.
  void AAprueba() {
    frmDocumentosES& a = *a_;
    zbt::test::AlMostrarse<dlgAP> opciones([](dlgAP& d) {
      QTest::mouseClick(d.cmdAprobar(), Qt::LeftButton);
      QTest::mouseClick(d.Boton(0), Qt::LeftButton);
    });
    dialogos().answer(Answer::Ok, "Se ha Aprobado correctamente el Documento 01-9");
    QTest::keyClick(&a, Qt::Key_F5, Qt::ControlModifier);
    ASSERT_TRUE(opciones.mostrada());
    ASSERT_EQ(Estado("01-9"), "nueve|-1") << Textos().join(" | ").toStdString();
  }

  // B's new line saved and, the line cancelled, B's delete of the line the
  // dialog stands on: both refused with that message, nothing written.
  void NuevaLineaYBorradoRechazados(FrmItemsCT& d, const QString& aviso) {
    NuevaLinea(d, "TAL-5");
    Digitar(d, "1", "100");
    dialogos().answer(Answer::Ok, aviso);
    Pulsar(d.cmdBD[ComandoItems::Guardar]);
    EXPECT_TRUE(d.ItemNuevo) << "the line stays in hand";
    Pulsar(d.cmdBD[ComandoItems::Cancelar]);
    dialogos().answer(Answer::Ok, aviso);
    Pulsar(d.cmdBD[ComandoItems::Eliminar]);
    EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  }

  // A ticket's note and approval mark, "<ninguna>" when it is gone.
  QString Estado(const QString& id) {
    return sql_->scalar("SELECT CONCAT_WS('|', Nota, IFNULL(Aprobado, 0)) FROM documentossalida WHERE IdDocSal = '" + id + "'")
        .value_or("<ninguna>");
  }
  // Every line of every ticket.
  QString TodasLasLineas() {
    return sql_->rows("SELECT CONCAT_WS(' ', IdSalida, DocRelacionado, CodProducto, CAST(Cant AS DOUBLE)) FROM itemssalidas "
                      "ORDER BY IdSalida")
        .join(" | ");
  }
  // The header's note typed in the window.
  static void TeclearNota(frmDocumentosES& v, const QString& nota) {
    for (int i = 0; i < v.Campos().Count(); ++i)
      if (v.campo(i).NombreCampo == QLatin1String("Nota")) return zbt::test::Teclear(v.campo(i).txtCampo(), nota);
    ADD_FAILURE() << "no field Nota";
  }

  std::unique_ptr<zbt::ado::ZbtADO> otro_;
  std::unique_ptr<frmDocumentosES> a_;
};

// A deletes the ticket B has in edit. B's header save writes nothing and
// stays on the ticket, in edit, told why; "Items" then opens no dialog; no
// line lands in the ticket before it, whose record the window would fall
// on. With the dialog already open, B's new line and B's delete of a line
// are refused alike.
TEST_F(DosPuestos, UnTiqueteEliminadoEnOtroPuestoNoRecibeNada) {
  auto b = Abrir();
  ASSERT_TRUE(b);
  ASSERT_EQ(b->Botones->IdRS.toString(), "01-9");
  const QString lineas = "01-8-1 01-8 TAL-5 1";
  AbrirPuestoA();
  AElimina();
  ASSERT_EQ(TodasLasLineas().toStdString(), lineas.toStdString());

  TeclearNota(*b, "cambiada 'en B'");
  dialogos().answer(Answer::Ok, kCabeceraEliminada);
  Pulsar(b->Botones->cmdBD(ComandoBarra::Guardar));
  EXPECT_TRUE(b->Botones->EsEditado());
  EXPECT_EQ(b->Botones->IdRS.toString(), "01-9") << "still on the ticket it was editing";
  dialogos().answer(Answer::Ok, kCabeceraEliminada).answer(Answer::Ok, "No se pudo guardar");
  {
    bool abierto = false;
    zbt::test::AlMostrarse<FrmItemsCT> dialogo([&](FrmItemsCT& d) {
      abierto = true;
      d.cmdBD_Click(ComandoItems::Salir);
    });
    Pulsar(b->CmdItems);
    EXPECT_FALSE(abierto) << "no item dialog over a ticket that is gone";
  }
  EXPECT_EQ(Estado("01-8"), "ocho|0");
  EXPECT_EQ(Estado("01-9"), "<ninguna>");
  EXPECT_EQ(TodasLasLineas().toStdString(), lineas.toStdString());
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  zbt::test::CancelarDocumento(*b);

  // The dialog open before the delete.
  Preparar({"INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, CodTercero, FormaPago, Mes, Puesto, Nota) VALUES "
            "('01-9', 'TV', '9', '900100', 1, '" + SesionActual().MesActivo + "', 0, 'nueve')",
            "INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, CodProducto, Cant, ValorUnit, DtoDir) VALUES "
            "('01-9-1', '01-9', 1, 'TAL-5', 2, 100, 0)"});
  b = Abrir();
  ASSERT_TRUE(b);
  AbrirPuestoA();
  Items(*b, [&](FrmItemsCT& d) {
    AElimina();
    NuevaLineaYBorradoRechazados(d, kEliminado);
  });
  EXPECT_EQ(TodasLasLineas().toStdString(), lineas.toStdString());
  EXPECT_EQ(Estado("01-8"), "ocho|0");
}

// A approves the ticket while B's item dialog is open: B's new line, B's
// delete of a line and, the dialog closed, B's header save are each refused
// with the approval's message, and the ticket stays as it was approved.
TEST_F(DosPuestos, UnTiqueteAprobadoEnOtroPuestoSeQuedaComoSeAprobo) {
  auto b = Abrir();
  ASSERT_TRUE(b);
  const QString lineas = TodasLasLineas();
  AbrirPuestoA();
  Items(*b, [&](FrmItemsCT& d) {
    AAprueba();
    NuevaLineaYBorradoRechazados(d, kAprobado);
  });
  TeclearNota(*b, "cambiada 'en B'");
  dialogos().answer(Answer::Ok, kCabeceraAprobada);
  Pulsar(b->Botones->cmdBD(ComandoBarra::Guardar));
  EXPECT_TRUE(b->Botones->EsEditado());
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(Estado("01-9"), "nueve|-1");
  EXPECT_EQ(TodasLasLineas().toStdString(), lineas.toStdString());
  zbt::test::CancelarDocumento(*b);
}

// A pre-approves every day of the month while B's item dialog is open on
// the ticket: B's new line, and B's delete of a line, are refused as the
// toolbar's edit would not take them (it reverts the pre-approval first),
// so the pre-approved stock figures still count exactly the lines there are.
// B's edit began before the pre-approval, so B is told to cancel it and
// edit again; doing so reverts the pre-approval.
TEST_F(DosPuestos, UnaLineaNoEntraSinVerseEnUnTiquetePreAprobado) {
  auto b = Abrir();
  ASSERT_TRUE(b);
  const QString lineas = TodasLasLineas();
  // The month's pre-approved outputs of TAL-5 at the ticket's point, and
  // what the pre-approved tickets' lines give.
  const auto figuras = [&] {
    return sql_->scalar("SELECT CONCAT(IFNULL((SELECT CAST(SalPAP AS DOUBLE) FROM existencias WHERE Puesto = 0 AND CodProducto = "
                        "'TAL-5' AND Mes = '" + SesionActual().MesActivo + "'), 0), ' = ', (SELECT IFNULL(CAST(SUM(IF(c.ManejaKardex, "
                        "i.Cant, 0)) AS DOUBLE), 0) FROM itemssalidas i JOIN documentossalida s ON s.IdDocSal = i.DocRelacionado JOIN "
                        "comprobantes c ON c.IdComprobante = s.TipoDocumento WHERE s.PreAprobado AND i.CodProducto = 'TAL-5'))")
        .value_or("<null>");
  };
  Items(*b, [&](FrmItemsCT& d) {
    dialogos().type("-1", "TodoElMes").answer(Answer::Yes, "¿Acepta estos valores?");
    ASSERT_TRUE(CorrerScriptAprobacion(SesionActual(), *otro_, QStringLiteral("AprobarDia"),
                                       {QStringLiteral("ACCION = PAP"), QStringLiteral("SW = -1")}))
        << otro_->LastErrorDesc().toStdString();
    ASSERT_EQ(sql_->scalar("SELECT PreAprobado FROM documentossalida WHERE IdDocSal = '01-9'"), "-1");
    NuevaLineaYBorradoRechazados(d, kPreAprobado);
  });
  EXPECT_EQ(TodasLasLineas().toStdString(), lineas.toStdString());
  const QString f = figuras();
  EXPECT_EQ(f.section(" = ", 0, 0), f.section(" = ", 1, 1)) << f.toStdString();
  EXPECT_EQ(sql_->scalar("SELECT CONCAT(PreAprobado, '/', Aprobado) FROM documentossalida WHERE IdDocSal = '01-9'"), "-1/0");
  // What B was told to do: the edit cancelled and begun again reverts the
  // pre-approval first, and the day's figures no longer count the ticket.
  zbt::test::CancelarDocumento(*b);
  dialogos().answer(Answer::Ok, "Se ha Revertido PreAprobado correctamente en este Documento 01-9");
  Pulsar(b->Botones->cmdBD(ComandoBarra::Editar));
  EXPECT_TRUE(b->Botones->EsEditado());
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(sql_->scalar("SELECT CONCAT(PreAprobado, '/', Aprobado) FROM documentossalida WHERE IdDocSal = '01-9'"), "0/0");
  const QString g = figuras();
  EXPECT_EQ(g.section(" = ", 0, 0), g.section(" = ", 1, 1)) << g.toStdString();
  zbt::test::CancelarDocumento(*b);
}

// The race closed: the other workstation's approval, or its delete, is
// still running (its rows taken, not committed) when B writes. B's write
// waits for the ticket's row, sees what was committed, and writes nothing.
TEST_F(DosPuestos, LaEscrituraEsperaLaAprobacionOElBorradoDelOtroPuesto) {
  const unsigned long conexionB = ed_.CN()->IdServidor();
  const struct {
    const char* caso;
    QStringList cambio;
    QString aviso, estado;
  } casos[] = {
      {"approved", {"UPDATE documentossalida SET Aprobado = -1 WHERE IdDocSal = '01-9'"}, kAprobado, "nueve|-1"},
      {"deleted",
       {"DELETE FROM itemssalidas WHERE DocRelacionado = '01-9'", "DELETE FROM documentossalida WHERE IdDocSal = '01-9'"},
       kEliminado,
       "<ninguna>"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Preparar({"DELETE FROM itemssalidas WHERE DocRelacionado = '01-9'",
              "REPLACE INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, CodTercero, FormaPago, Mes, Puesto, Nota, Aprobado) "
              "VALUES ('01-9', 'TV', '9', '900100', 1, '" + SesionActual().MesActivo + "', 0, 'nueve', 0)"});
    const QString antes = sql_->rows("SELECT IdSalida FROM itemssalidas WHERE DocRelacionado <> '01-9'").join(",");
    auto b = Abrir();
    ASSERT_TRUE(b);
    std::optional<QString> espera;
    Items(*b, [&](FrmItemsCT& d) {
      NuevaLinea(d, "TAL-5");
      Digitar(d, "1", "100");
      dialogos().answer(Answer::Ok, c.aviso);
      espera = zbt::test::MientrasOtroPuestoRetiene(*sql_, *server_, conexionB, c.cambio,
                                                    [&] { Pulsar(d.cmdBD[ComandoItems::Guardar]); });
      EXPECT_TRUE(d.ItemNuevo);
      EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
    });
    ASSERT_TRUE(espera) << "B's write never waited for the row the other workstation held";
    EXPECT_TRUE(espera->contains("documentossalida")) << espera->toStdString();
    EXPECT_EQ(Estado("01-9"), c.estado);
    EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM itemssalidas WHERE DocRelacionado = '01-9'"), "0");
    EXPECT_EQ(sql_->rows("SELECT IdSalida FROM itemssalidas WHERE DocRelacionado <> '01-9'").join(","), antes);
    zbt::test::CancelarDocumento(*b);
  }
}

}  // namespace
