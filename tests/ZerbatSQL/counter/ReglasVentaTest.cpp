// The counter order window's rules that need no window: where the default
// price list comes from, which stored document may be resumed, and which
// product a dropped photo file names.
#include <gtest/gtest.h>

#include "ZerbatSQL/counter/AperturaVenta.h"
#include "ZerbatSQL/counter/ExistenciasVenta.h"
#include "platform/vb/VbError.h"

namespace {

// The module's value wins over the parameters' one, as 3 over 4 shows. Lists 1 to 5 are accepted:
// 5 stays 5, while 6, 7 and -1 fall back to list 1 with the invalid-list notice. Two zeros also
// end in list 1, but silently.
TEST(ReglasVenta, LaListaPredeterminadaSeBuscaEnOrdenYSeValida) {
  const QString enEntorno = QStringLiteral("El parámetro << ListaPred >> debe definirse por variables de Entorno");
  const QString invalida = QStringLiteral("La << Lista de Precios >> predeterminada no es válida");
  const struct {
    const char* actual;
    bool depuracion;
    const char* modulo;
    const char* parametros;
    const char* lista;
    // Compared whole, so an empty list demands no notice at all. Parameters 2 expect the
    // environment notice; parameters 6 expect only the invalid-list one.
    QStringList avisos;
  } casos[] = {
      {"0", false, "3", "4", "3", {}},
      {"0", false, "0", "2", "2", {enEntorno}},
      {"0", false, "0", "0", "1", {}},
      {"0", false, "7", "0", "1", {invalida}},
      {"0", false, "-1", "0", "1", {invalida}},
      {"0", false, "5", "0", "5", {}},
      {"0", false, "6", "0", "1", {invalida}},
      {"0", false, "0", "6", "1", {invalida}},
      {"4", false, "2", "3", "4", {}},   // a list in force is kept
      {"4", true, "2", "3", "2", {}},    // debug mode reads the setting again
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.modulo) + " / " + c.parametros);
    const auto r = ResolverListaPred(QString::fromLatin1(c.actual), c.depuracion, [&] { return QString::fromLatin1(c.modulo); },
                                     [&] { return QString::fromLatin1(c.parametros); });
    EXPECT_EQ(r.Lista, c.lista);
    EXPECT_EQ(r.Avisos, c.avisos);
  }
  EXPECT_THROW(ResolverListaPred("0", false, [] { return QStringLiteral("tres"); }, [] { return QStringLiteral("0"); }),
               zbt::vb::VbError)
      << "a word is no list: the opening's error prompt reports it";
}

// An id comes back only when type, editing mode and a non-blank id all hold. Quotes, braces and
// brackets in it return untouched, because quoting belongs to ConsultaReanudar.
TEST(ReglasVenta, SoloSeReanudaUnDocumentoDelTipoEnEdicionConIdentificador) {
  const struct {
    QString texto;
    const char* id;
  } casos[] = {
      {TextoReanudar("CT", "01-000123"), "01-000123"},
      {TextoReanudar("FV", "01-000123"), ""},
      {TextoReanudar("CT", ""), ""},
      {TextoReanudar("CT", "   "), ""},
      {QStringLiteral("[GENERAL]\r\nTIPODOC = CT\r\nMODO = CONSULTA\r\nIDDOC = 9\r\n[FINSECCION]"), ""},
      {QString(), ""},
      {TextoReanudar("CT", "X' OR '1'='1 -- {X} [X];"), "X' OR '1'='1 -- {X} [X];"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto.toStdString());
    EXPECT_EQ(DocumentoAReanudar(c.texto, "CT"), c.id);
  }
  // The uneven spaces around EDICION and IDDOC are part of the expected text, and the first case
  // above proves the reader copes with them.
  EXPECT_EQ(TextoReanudar("CT", "7"), "[GENERAL]\r\nTIPODOC = CT\r\nMODO = EDICION \r\n IDDOC = 7\r\n[FINSECCION]");
  // Single quotes are doubled in the seller and the id. The date condition sits inside an SQL
  // comment, so it filters nothing, and the value loses its asterisks so that it cannot close that
  // comment early.
  const QString sql = ConsultaReanudar("CT", "V'1", "2026/03/01*/ DROP TABLE x; /*", "X' OR '1'='1");
  EXPECT_TRUE(sql.contains("Vendedor = 'V''1'"));
  EXPECT_TRUE(sql.contains("IdDocSal = 'X'' OR ''1''=''1'"));
  EXPECT_TRUE(sql.contains("/*AND Fecha = '2026/03/01/ DROP TABLE x; /'*/")) << "the date never leaves its comment";
}

// The cases fix the limits of the cut: at least four characters before the last hyphen and at most
// three after it. ABCD-1 gives ABCD, but ABC-1 and ABCDE-1234 stay whole.
TEST(ReglasVenta, ElCodigoDeUnArchivoSoltadoTerminaEnSuUltimoGuion) {
  const struct {
    const char* nombre;
    const char* codigo;
  } casos[] = {{"ABCD-1", "ABCD"},    {"PRODUCTO-12", "PRODUCTO"}, {"ABC-1", "ABC-1"}, {"AB-1", "AB-1"},
               {"X-45678", "X-45678"}, {"SINGUION", "SINGUION"},   {"A-B-C-D-1", "A-B-C-D"}, {"ABCDE-123", "ABCDE"},
               {"ABCDE-1234", "ABCDE-1234"}, {"", ""}};
  for (const auto& c : casos) EXPECT_EQ(CodigoDeArchivo(c.nombre), c.codigo) << c.nombre;
}

}  // namespace
