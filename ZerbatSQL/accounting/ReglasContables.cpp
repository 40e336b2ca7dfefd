/*
 * Turns the texts of posting rules and groups into typed choices: an amount, a side, a table, and
 * finally the SQL that links a document to its voucher. The functions keep no state besides a
 * constant lookup table, so they can be called in any order. Most texts are compared in upper
 * case, but the link table's group is compared as it comes.
 */
#include "ZerbatSQL/accounting/ReglasContables.h"

#include <QHash>

#include "libs/ZbtAdoDB/Comillas.h"

using zbt::vb::Currency;

namespace {

using Campo = Currency MontosDocumento::*;

const QHash<QString, Campo>& CamposDocumento() {
  // Maps tokens to members, not to values, so one table serves whichever document is being posted.
  // Several tokens are aliases: SUBTOTAL, BASE and FOB all read SubTotal, and RETEFUENTE and
  // RTEFTE both read ReteFuente. A new token must be added in upper case or it will not be found.
  static const QHash<QString, Campo> tabla{
      {QStringLiteral("SUBTOTAL"), &MontosDocumento::SubTotal}, {QStringLiteral("BASE"), &MontosDocumento::SubTotal},
      {QStringLiteral("FOB"), &MontosDocumento::SubTotal},      {QStringLiteral("IVA"), &MontosDocumento::StIva},
      {QStringLiteral("DTOFIN"), &MontosDocumento::StDtoFin},   {QStringLiteral("RETEIVA"), &MontosDocumento::ReteIVA},
      {QStringLiteral("RTEIVA"), &MontosDocumento::ReteIVA},    {QStringLiteral("RETEFUENTE"), &MontosDocumento::ReteFuente},
      {QStringLiteral("RTEFTE"), &MontosDocumento::ReteFuente}, {QStringLiteral("RETEICA"), &MontosDocumento::ReteICA},
      {QStringLiteral("RTEICA"), &MontosDocumento::ReteICA},    {QStringLiteral("CREE"), &MontosDocumento::CREE},
      {QStringLiteral("TOTAL"), &MontosDocumento::Total},       {QStringLiteral("UTILIDAD"), &MontosDocumento::Utilidad},
      {QStringLiteral("PERDIDA"), &MontosDocumento::Perdida},
  };
  return tabla;
}

}  // namespace

Currency MontoDeCampo(const QString& campo, const MontosDocumento& m, Currency valorRegla) {
  const QString token = campo.toUpper();
  // MULTIPLE is tested before the table because its amount comes from the rule row and not from
  // the document.
  if (token == QLatin1String("MULTIPLE")) return valorRegla;
  const auto it = CamposDocumento().constFind(token);
  return it == CamposDocumento().constEnd() ? Currency() : m.*(it.value());
}

Lado LadoDePartida(const QString& partida) {
  const QString p = partida.toUpper();
  if (p == QLatin1String("DEBITO")) return Lado::Debito;
  if (p == QLatin1String("CREDITO")) return Lado::Credito;
  return Lado::Ninguno;
}

bool Descuadrada(Currency debitos, Currency creditos) {
  const Currency diferencia = debitos - creditos;
  // Currency holds four decimals, so raw 9000 is 0.9. Debits of 100.90 against credits of 100.00
  // still balance, while 100.9001 is refused. The difference is tested with both signs, and the
  // last test refuses a voucher of 0 against 0, which would otherwise pass.
  const Currency tolerancia = Currency::fromRaw(9000);
  return diferencia > tolerancia || -diferencia > tolerancia || debitos <= Currency();
}

std::optional<TablaGrupo> TablaDeGrupo(const QString& grupo) {
  const QString g = grupo.toUpper();
  if (g == QLatin1String("ENTRADAS") || g == QLatin1String("CUENTASCOBROC") || g == QLatin1String("ENTRADAS_IMP"))
    return TablaGrupo{QStringLiteral("documentosentrada"), QStringLiteral("IdDocEnt")};
  if (g == QLatin1String("SALIDAS") || g == QLatin1String("CUENTASCOBROV"))
    return TablaGrupo{QStringLiteral("documentossalida"), QStringLiteral("IdDocSal")};
  if (g == QLatin1String("CONTENEDORES")) return TablaGrupo{QStringLiteral("contenedores"), QStringLiteral("Salida")};
  // No value lets the caller distinguish an unknown group, whereas TablaVinculo answers with the
  // exits table for the same text.
  return std::nullopt;
}

TablaGrupo TablaVinculo(const QString& grupo) {
  // Compared as passed: callers hand the groups in upper case.
  if (grupo == QLatin1String("ENTRADAS") || grupo == QLatin1String("ENTRADAS_IMP") ||
      grupo == QLatin1String("CUENTASCOBROC"))
    return {QStringLiteral("documentosentrada"), QStringLiteral("IdDocEnt")};
  if (grupo == QLatin1String("CONTENEDORES")) return {QStringLiteral("contenedores"), QStringLiteral("Salida")};
  return {QStringLiteral("documentossalida"), QStringLiteral("IdDocSal")};
}

QString SentenciaVinculo(const QString& grupo, const QString& idTransaccion, const QString& idDoc) {
  const TablaGrupo t = TablaVinculo(grupo);
  // NULL must stand without quotes to clear the column; a quoted one would be stored as text.
  const QString valor = idTransaccion.isEmpty() ? QStringLiteral("NULL") : zbt::ado::ValorSQL(idTransaccion);
  // The four values go in through a single arg call, so a "%1" inside an id is not taken for a
  // placeholder. Unlinking a container gives UPDATE contenedores SET Transaccion = NULL WHERE
  // Salida = the id.
  return QStringLiteral("UPDATE %1 SET Transaccion = %2 WHERE %3 = %4;")
      .arg(t.tabla, valor, t.llave, zbt::ado::ValorSQL(idDoc));
}
