/*
 * Checks the pure rules a posting relies on, with no database or session: which amount a rule's
 * field token draws from a document's totals, which side an entry takes, when a voucher counts as
 * unbalanced, and which table and key link a document to its voucher. The cases are independent
 * tables of input and expected result, so a new token, side or group needs a row here.
 */
#include "ZerbatSQL/accounting/ReglasContables.h"

#include <gtest/gtest.h>

using zbt::vb::Currency;

namespace {

Currency C(const char* t) { return Currency::fromString(QString::fromLatin1(t)); }

TEST(ReglasContables, EachFieldTokenCarriesItsAmount) {
  // Every amount set is different, and none equals the 42 passed below, so a token wired to the
  // wrong field cannot pass by chance.
  MontosDocumento m;
  m.SubTotal = C("100");
  m.StIva = C("19");
  m.StDtoFin = C("3");
  m.ReteIVA = C("4");
  m.ReteFuente = C("5");
  m.ReteICA = C("6");
  m.CREE = C("0.3");
  m.Total = C("-119.5");
  m.Utilidad = C("7");
  m.Perdida = C("8");
  const struct {
    const char* campo;
    const char* monto;
  } casos[] = {{"SUBTOTAL", "100"}, {"base", "100"},      {"Fob", "100"},    {"IVA", "19"},      {"DTOFIN", "3"},
               {"RETEIVA", "4"},    {"rteiva", "4"},      {"RETEFUENTE", "5"}, {"RTEFTE", "5"},  {"RETEICA", "6"},
               {"RTEICA", "6"},     {"CREE", "0.3"},      {"total", "-119.5"}, {"UTILIDAD", "7"}, {"PERDIDA", "8"},
               {"MULTIPLE", "42"},  {"FLETE", "0"},       {"SEGURO", "0"},   {"ARANCEL", "0"},   {"OTROSGASTOS", "0"},
               {"", "0"},           {"TOTAL ", "0"}};
  // The third argument is returned for MULTIPLE alone. Tokens ignore case but are not trimmed:
  // "total" gives -119.5, "TOTAL " gives 0.
  for (const auto& c : casos)
    EXPECT_EQ(MontoDeCampo(QString::fromLatin1(c.campo), m, C("42")), C(c.monto)) << c.campo;
}

TEST(ReglasContables, SidesAndBalance) {
  EXPECT_EQ(LadoDePartida("Debito"), Lado::Debito);
  EXPECT_EQ(LadoDePartida("CREDITO"), Lado::Credito);
  for (const char* otro : {"", "DEB", "DEBITO ", "HABER"}) EXPECT_EQ(LadoDePartida(otro), Lado::Ninguno) << otro;

  // A difference of 0.9 still balances and 0.9001 does not, in either direction. Debits of zero or
  // less count as unbalanced even when both sides agree, as 0/0 and -500/-500 show.
  const struct {
    const char *debitos, *creditos;
    bool descuadrada;
  } casos[] = {{"1000", "1000.5", false}, {"1000", "1000.9", false}, {"1000", "1000.9001", true},
               {"1000", "1001", true},    {"1001", "1000", true},     {"0", "0", true},
               {"-500", "-500", true},    {"0.0001", "0", false},     {"922337203685477", "922337203685477", false}};
  for (const auto& c : casos) EXPECT_EQ(Descuadrada(C(c.debitos), C(c.creditos)), c.descuadrada) << c.debitos << "/" << c.creditos;
}

TEST(ReglasContables, GroupsChooseTheirDocumentTable) {
  EXPECT_EQ(TablaDeGrupo("salidas")->tabla, "documentossalida");
  EXPECT_EQ(TablaDeGrupo("CUENTASCOBROV")->llave, "IdDocSal");
  EXPECT_EQ(TablaDeGrupo("ENTRADAS_IMP")->tabla, "documentosentrada");
  EXPECT_EQ(TablaDeGrupo("CONTENEDORES")->llave, "Salida");
  // An unknown group gives an empty result, so test it before dereferencing.
  EXPECT_FALSE(TablaDeGrupo("ERROR"));
  // Links compare as passed: a group in lower case links exits.
  EXPECT_EQ(SentenciaVinculo("entradas", "A-1", "D1"),
            "UPDATE documentossalida SET Transaccion = 'A-1' WHERE IdDocSal = 'D1';");
  // An empty voucher id unlinks with NULL rather than '', and quotes in ids are doubled.
  EXPECT_EQ(SentenciaVinculo("ENTRADAS", "", "D'1"),
            "UPDATE documentosentrada SET Transaccion = NULL WHERE IdDocEnt = 'D''1';");
  EXPECT_EQ(SentenciaVinculo("CONTENEDORES", "x'; DROP TABLE t; --", "C1"),
            "UPDATE contenedores SET Transaccion = 'x''; DROP TABLE t; --' WHERE Salida = 'C1';");
}

}  // namespace
