// What the documents window looks up while a document is typed, on a scratch
// company: the class of a payment form from the key typed in its field, the
// client's credit term, and the columns of the document type's row.
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "SesionEmpresa.h"
#include "ZerbatSQL/documents/ComprobanteDocumento.h"
#include "ZerbatSQL/documents/CreditoCliente.h"

namespace {

// Checks the look-ups against real tables through the connection ed_: each test sets up rows with
// Preparar, calls the functions and compares what they return or leave behind. The credit
// functions read the document's header through the callback that Cabecera builds and write their
// findings to an EstadoCredito, which the tests fill beforehand with recognizable values so that
// an untouched field shows. ComprobanteDocumento keeps the row it has read, so its calls depend on
// their order. Statements that drop a column or table come after the checks that still need it.
class CreditoYComprobante : public zbt::test::SesionEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("cyc"); }
};

TEST_F(CreditoYComprobante, LaClaveDeLaFormaDePagoEsUnEnteroAntesDeBuscarla) {
  // " 2 " and "02" are the whole number 2 and find its row. "2abc" has to be turned down before
  // the query, because MySQL compares a number with that text as 2 and would answer CREDITO. 99
  // and -2 are whole numbers without a row, and 99999999999 does not fit a 32-bit int; all end in
  // an empty class.
  const struct {
    const char* tecleado;
    const char* clase;
  } casos[] = {
      {"2", "CREDITO"},  {" 2 ", "CREDITO"}, {"1", "CONTADO"}, {"3", "MULTIPLE"}, {"02", "CREDITO"},
      // Not a whole number: no payment form, no credit, no query of a part of it.
      {"2abc", ""},      {"1.5", ""},        {"2;DROP TABLE formaspago", ""},     {"", ""},
      {"'2'", ""},       {"99", ""},         {"-2", ""},          {"99999999999", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tecleado);
    EXPECT_EQ(ClaseFormaPago(ed_, QString::fromLatin1(c.tecleado)), QString::fromLatin1(c.clase));
  }
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM formaspago"), "3");
}

TEST_F(CreditoYComprobante, ElPlazoDelClienteConSuCodigoComoLiteral) {
  Preparar({"INSERT INTO clientes (IdCliente, Plazo) VALUES ('800100200E', 30), ('O''NEIL{X}--', 45), ('SINPLAZO', NULL)"});
  const struct {
    const char* codigo;
    // Optional, to keep two outcomes apart: 0 when the query ran but gave no term (NULL, unknown
    // or empty code), nullopt when the query itself failed. The last code would match every client
    // if its quotes ended the literal, so its 0 shows that it was compared whole.
    std::optional<int> plazo;
  } casos[] = {{"800100200E", 30}, {"O'NEIL{X}--", 45}, {"SINPLAZO", 0}, {"NO EXISTE", 0}, {"", 0},
               {"X' OR '1'='1", 0}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.codigo);
    EXPECT_EQ(PlazoDeCliente(ed_, QString::fromLatin1(c.codigo)), c.plazo);
  }
  // A failed look-up is no term at all.
  Preparar({"ALTER TABLE clientes DROP COLUMN Plazo"});
  EXPECT_EQ(PlazoDeCliente(ed_, "800100200E"), std::nullopt);
}

// The header of a test document: each field's column name (looked up in any
// case) with its control's index and text.
CampoPorNombre Cabecera(const QList<std::pair<QString, CampoCabecera>>& campos) {
  // The list is captured by value because callers pass a temporary, and the returned function must
  // still hold the fields when it is called later.
  return [campos](const QString& nombre) -> std::optional<CampoCabecera> {
    for (const auto& [n, c] : campos)
      if (n.compare(nombre, Qt::CaseInsensitive) == 0) return c;
    // Stands for a header without that field, which differs from a field whose text is empty.
    return std::nullopt;
  };
}

TEST_F(CreditoYComprobante, ElClienteCambiadoLeeSuPlazoYLaFormaDePago) {
  Preparar({"INSERT INTO clientes (IdCliente, Plazo) VALUES ('800100200E', 30), ('O''NEIL{X}--', 45)"});
  const struct {
    const char* nombre;
    QString codigo;
    QList<std::pair<QString, CampoCabecera>> campos;
    // The term expected for codigo, except on credit, where the header's own client decides. In
    // "credito sin campo de cliente" the code has 30 days, but the header has no CodTercero, so 0
    // is left.
    int plazo;
    const char* clase;
    int idx;
  } casos[] = {
      {"credito", "800100200E", {{"FormaPago", {5, "2"}}, {"CODTERCERO", {3, "800100200E"}}}, 30, "CREDITO", 5},
      {"contado conserva el plazo", "O'NEIL{X}--", {{"formapago", {6, "1"}}, {"CodTercero", {3, "O'NEIL{X}--"}}}, 45, "CONTADO", 6},
      {"sin campo de forma de pago", "800100200E", {{"CodTercero", {3, "800100200E"}}}, 30, "?", -1},
      {"credito sin campo de cliente", "800100200E", {{"formapago", {5, "2"}}}, 0, "CREDITO", 5},
      {"cliente sin fila", "NO EXISTE", {{"formapago", {5, "2"}}, {"CodTercero", {3, "NO EXISTE"}}}, 0, "CREDITO", 5},
      {"clave que no es numero", "800100200E", {{"formapago", {5, "2 OR 1=1"}}, {"CodTercero", {3, "800100200E"}}}, 30, "", 5},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    // None of these values is a result for a field that gets read: a 99 left over would mean the
    // term was never set, while "?" and -1 remain only when the header has no payment form.
    EstadoCredito e{99, "?", -1};
    ClienteCambiado(ed_, Cabecera(c.campos), c.codigo, e);
    EXPECT_EQ(e.PlazoCliente, c.plazo);
    EXPECT_EQ(e.VariableFP, QString::fromUtf8(c.clase));
    EXPECT_EQ(e.IdxCampoFP, c.idx);
  }
  // A term that cannot be read is 0 whatever the payment form, and the form is not read.
  Preparar({"ALTER TABLE clientes DROP COLUMN Plazo"});
  EstadoCredito e{99, "?", -1};
  ClienteCambiado(ed_, Cabecera({{"formapago", {5, "1"}}, {"CodTercero", {3, "800100200E"}}}), "800100200E", e);
  EXPECT_EQ(e.PlazoCliente, 0);
  EXPECT_EQ(e.VariableFP, "?");
}

TEST_F(CreditoYComprobante, ElPlazoVacioRecibeElDelClienteAlEntrar) {
  Preparar({"INSERT INTO clientes (IdCliente, Plazo) VALUES ('800100200E', 30)"});
  const QList<std::pair<QString, CampoCabecera>> credito{{"formapago", {5, "2"}}, {"CodTercero", {3, "800100200E"}}};
  const struct {
    const char* nombre;
    QList<std::pair<QString, CampoCabecera>> campos;
    // Empty, blank and "0" all count as no term typed and are replaced; "15" is kept as shown,
    // although PlazoCliente still becomes the client's 30.
    QString plazoTecleado;
    const char* muestra;
    int plazo;
    const char* clase;
  } casos[] = {
      {"credito, plazo vacio", credito, "", "30", 30, "CREDITO"},
      {"credito, plazo cero", credito, "0", "30", 30, "CREDITO"},
      {"credito, plazo en blanco", credito, "   ", "30", 30, "CREDITO"},
      {"credito, plazo tecleado", credito, "15", "15", 30, "CREDITO"},
      {"contado: el ultimo plazo", {{"formapago", {5, "1"}}, {"CodTercero", {3, "800100200E"}}}, "", "7", 7, "CONTADO"},
      {"clave que no es numero: el ultimo plazo", {{"formapago", {5, "2;--"}}, {"CodTercero", {3, "800100200E"}}}, "0", "7",
       7, ""},
      {"sin forma de pago", {{"CodTercero", {3, "800100200E"}}}, "", "0", 0, "?"},
      {"credito sin cliente", {{"formapago", {5, "2"}}}, "", "0", 0, "CREDITO"},
      {"credito, cliente sin fila", {{"formapago", {5, "2"}}, {"CodTercero", {3, "X' OR '1'='1"}}}, "", "0", 0, "CREDITO"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    // The 7 plays the last known term. Cash or an unreadable key leaves it and offers it as the
    // text, credit replaces it with the client's, and a header without a payment form resets it to
    // 0.
    EstadoCredito e{7, "?", -1};
    EXPECT_EQ(PlazoAlEntrar(ed_, Cabecera(c.campos), c.plazoTecleado, e), QString::fromLatin1(c.muestra));
    EXPECT_EQ(e.PlazoCliente, c.plazo);
    EXPECT_EQ(e.VariableFP, QString::fromLatin1(c.clase));
  }
}

TEST_F(CreditoYComprobante, LasColumnasDelTipoSeLeenUnaVezYFfuenteLasRelee) {
  Preparar({"UPDATE comprobantes SET VistaContab = NULL, ManejaIVA = NULL, Modulo = NULL WHERE IdComprobante = 'FV'"});
  ComprobanteDocumento td;
  const struct {
    const char* campo;
    const char* tipo;
    // An invalid QVariant marks a name that is not a column; a NULL column gives a valid value
    // that is empty, 0 or false according to the requested type.
    QVariant esperado;
  } casos[] = {
      {"Descripcion", "Texto", QString("FACTURA DE VENTA")},
      {"VistaContab", "Texto", QString()},
      {"modulo", "numero", 0},
      {"ManejaIVA", "Logico", false},
      {"GrupoContab", "Texto", QString("SALIDAS")},
      {"NoEsColumna", "Texto", QVariant()},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.campo);
    // The spaces around FV must not keep the row from being found.
    const QVariant v = td.CampoTD(ed_, " FV ", c.campo, c.tipo);
    // Validity is compared separately because an invalid QVariant and an empty text both turn into
    // "".
    EXPECT_EQ(v.isValid(), c.esperado.isValid());
    EXPECT_EQ(v.toString(), c.esperado.toString());
  }
  // The row read first stands until fFuente reads it again.
  Preparar({"UPDATE comprobantes SET Descripcion = 'FACTURA ELECTRONICA' WHERE IdComprobante = 'FV'"});
  EXPECT_EQ(td.CampoTD(ed_, "FV", "Descripcion", "Texto").toString(), "FACTURA DE VENTA");
  EXPECT_FALSE(td.fFuente(ed_, "  "));
  EXPECT_TRUE(td.fFuente(ed_, "FV"));
  EXPECT_EQ(td.CampoTD(ed_, "FV", "Descripcion", "Texto").toString(), "FACTURA ELECTRONICA");
  // Holds even though the FV row is loaded at this point: a blank type does not fall back on it.
  EXPECT_FALSE(td.CampoTD(ed_, "", "Descripcion", "Texto").isValid()) << "a blank type reads nothing";
  EXPECT_TRUE(dialogos().prompts().isEmpty());
}

TEST_F(CreditoYComprobante, UnTipoSinFilaSeAvisaYSeVuelveALeer) {
  ComprobanteDocumento td;
  // Two rounds, because a remembered miss would give the notice only once.
  for (int vez = 0; vez < 2; ++vez) {
    dialogos().answer(zbt::ui::Answer::Ok);
    // A missing row gives a valid empty text, unlike the invalid value of an unknown column.
    EXPECT_EQ(td.CampoTD(ed_, "X'", "Descripcion", "Texto"), QVariant(QString()));
  }
  EXPECT_EQ(Textos(), QStringList(2, "El Comprobante << X' >> No está definido en la tabla Comprobantes"));
  // The type made later is found: nothing of the missing row was kept.
  Preparar({"INSERT INTO comprobantes (IdComprobante, Descripcion) VALUES ('X''', 'CON COMILLA')"});
  EXPECT_EQ(td.CampoTD(ed_, "X'", "Descripcion", "Texto").toString(), "CON COMILLA");
  dialogos().answer(zbt::ui::Answer::Ok);
  ComprobanteDocumento otro;
  EXPECT_FALSE(otro.fFuente(ed_, "ZZ"));
  Preparar({"DROP TABLE comprobantes"});
  dialogos().answer(zbt::ui::Answer::Ok);
  // A new object, since one that already held the FV row would answer without touching the dropped
  // table.
  ComprobanteDocumento sinTabla;
  EXPECT_EQ(sinTabla.CampoTD(ed_, "FV", "Descripcion", "Texto"), QVariant(QString()));
  // The value returned is the same as for a missing row, so only the message tells a failed query
  // from an undefined type.
  EXPECT_EQ(Textos().last(), "Ocurrió un error consultando la tabla Comprobantes");
}

}  // namespace
