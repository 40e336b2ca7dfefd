// The documents window's answers that let a record start or change, on a
// scratch company: the cash box of a numbered document, the seller of a new
// sale picked from the workstation's sellers, and a quotation already turned
// into a sale.
#include <gtest/gtest.h>

#include "ListaModal.h"
#include "QtPrinters.h"
#include "SesionEmpresa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/documents/FamiliasDocumentos.h"
#include "ZerbatSQL/documents/GanchosDocumento.h"
#include "ZerbatSQL/documents/OpcionesVentas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

namespace {

// Compared whole against the recorded dialog texts, so the line break, the spaces around it and
// the trailing space all count.
const QString kSinCaja = QStringLiteral(
    "Usted no tiene una Caja Asignada en este Puesto, \r\n por lo cual no se le permite Elaborar Documentos que tengan "
    "Interface Contable ");

class GanchosDocumento : public zbt::test::SesionEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("gdo"); }
};

// A refusal still writes the box: with numbering resolutions the box given is copied to the active
// one even when it is -1, and only -1 stops the document. Box 0 is accepted like box 3. Without
// resolutions -1 is no obstacle and the active box is left alone.
TEST_F(GanchosDocumento, UnDocumentoConResolucionesPideLaCajaDelPuesto) {
  const struct {
    bool resoluciones;
    std::int16_t caja;
    bool sigue;
    std::int16_t activa;
  } casos[] = {{false, -1, true, 9}, {true, 3, true, 3}, {true, 0, true, 0}, {true, -1, false, -1}};
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.resoluciones << "/" << c.caja);
    dialogos().reset();
    if (!c.sigue) dialogos().answer(zbt::ui::Answer::Ok);
    // 9 is no row's box, so finding it afterwards proves the call did not write the variable, as
    // in the first row.
    std::int16_t activa = 9;
    EXPECT_EQ(CajaParaNuevoDocumento(c.resoluciones, c.caja, activa), c.sigue);
    EXPECT_EQ(activa, c.activa);
    EXPECT_EQ(Textos(), c.sigue ? QStringList() : QStringList{kSinCaja});
  }
}

// The list opens only when SolicitarVendedor is set, ClientesVendedores is not, and the family is
// one of the sales tried here; with both options set the client's seller wins and nothing is
// asked. Closing the list without a choice stops the new document and keeps the seller it had.
TEST_F(GanchosDocumento, ElVendedorDeUnaVentaNuevaSegunLasOpciones) {
  SesionActual().PuestoActivo = 1;
  // The two sellers share MultiPuesto and Activo and differ in Puesto, so with workstation 1
  // active only the first may be listed. Its key, V'1{X}, differs from its Codigo, V1, which shows
  // that the key is what comes back.
  Preparar({"INSERT INTO vendedores (IdVendedor, Codigo, Nombre, Puesto, MultiPuesto, Activo) VALUES "
            "('V''1{X}', 'V1', 'ANA; --', 1, 0, -1), ('V2', 'V2', 'BETO', 2, 0, -1)"});
  OpcionesVentas ninguna, porCliente, pedir, ambas;
  porCliente.ClientesVendedores = true;
  pedir.SolicitarVendedor = true;
  ambas.ClientesVendedores = ambas.SolicitarVendedor = true;
  const struct {
    const char* nombre;
    Familia familia;
    const OpcionesVentas& opciones;
    int fila;  // the pick list's row chosen, -1 closed without one; -2 no list expected
    bool sigue;
    const char* vendedor;
  } casos[] = {
      {"factura, pedir, elige", Familia::FacturasVenta, pedir, 0, true, "V'1{X}"},
      {"cotizacion, pedir, sin elegir", Familia::Cotizaciones, pedir, -1, false, "antes"},
      {"orden de salida, vendedor del cliente", Familia::OrdenesSalida, ambas, -2, true, "antes"},
      {"tiquete, vendedor del cliente", Familia::TiquetesVenta, porCliente, -2, true, "antes"},
      {"factura, sin opciones", Familia::FacturasVenta, ninguna, -2, true, "antes"},
      {"otra salida, pedir", Familia::OtrasSalidas, pedir, -2, true, "antes"},
      {"documento sin familia, pedir", Familia::Ninguna, pedir, -2, true, "antes"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Set up before the call under test, which is what opens the list; its view is read afterwards
    // to tell whether it was shown and with how many rows.
    auto lista = zbt::test::ElegirEnLista(c.fila);
    QString vendedor = QStringLiteral("antes");
    EXPECT_EQ(VendedorParaNuevoDocumento(ed_, SesionActual(), c.familia, c.opciones, vendedor), c.sigue);
    EXPECT_EQ(vendedor, QString::fromLatin1(c.vendedor));
    EXPECT_EQ(lista.vista().mostrada, c.fila != -2);
    if (lista.vista().mostrada) {
      EXPECT_EQ(lista.vista().filas.size(), 1) << "only the workstation's sellers";
    }
  }
}

// Sincronizado decides, not IdDocOS: D2 names a document but its mark is 0, so it stays editable,
// while D3 (-1) and D4 (1) are both refused. D4's NULL document leaves the notice ending at "No.".
TEST_F(GanchosDocumento, UnaCotizacionYaGeneradaNoSeEdita) {
  Preparar({"INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, Sincronizado, IdDocOS) VALUES "
            "('D1', 'CT', '1', NULL, ''), ('D2', 'CT', '2', 0, 'X'), ('D3', 'CT', '3', -1, 'FV''7 {X};--'), "
            "('D4', 'CT', '4', 1, NULL)"});
  auto rs = ed_.OpenRS(QStringLiteral("SELECT IdDocSal, Sincronizado, IdDocOS FROM documentossalida ORDER BY IdDocSal"));
  ASSERT_TRUE(rs) << ed_.LastErrorDesc().toStdString();
  const struct {
    const char* id;
    bool editable;
    const char* aviso;
  } casos[] = {{"D1", true, nullptr},
               {"D2", true, nullptr},
               {"D3", false, "Esta cotizacion ya fue generada. Es el Documento No.FV'7 {X};--"},
               {"D4", false, "Esta cotizacion ya fue generada. Es el Documento No."}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.id);
    // The rows are read in step with the table of cases, which relies on the ORDER BY; a mismatch
    // stops the test here.
    ASSERT_EQ(rs->value(QStringLiteral("IdDocSal")).toString(), c.id);
    dialogos().reset();
    if (c.aviso) dialogos().answer(zbt::ui::Answer::Ok);
    EXPECT_EQ(PuedeEditarDocumento(rs), c.editable);
    EXPECT_EQ(Textos(), c.aviso ? QStringList{QString::fromUtf8(c.aviso)} : QStringList());
    if (c.aviso) {
      EXPECT_EQ(dialogos().prompts().last().title, "Advertencia");
    }
    // After the fourth row this leaves the recordset past its end, the state the first check below
    // the loop needs.
    rs->moveNext();
  }
  // No current record, or no mark to read: editing goes on.
  EXPECT_TRUE(PuedeEditarDocumento(rs));
  EXPECT_TRUE(PuedeEditarDocumento(ed_.OpenRS(QStringLiteral("SELECT IdDocSal FROM documentossalida"))));
  EXPECT_TRUE(PuedeEditarDocumento(nullptr));
}

}  // namespace
