/*
 * Reads single values from tables, finds fields by name and turns ADO type codes into the words
 * used by reports and filters. AbrirConsulta builds and runs its own query on the connection it is
 * given, while the field helpers work on a recordset already open. The two type-word functions
 * share one table, so a type added there changes both.
 */
#include "ZerbatSQL/data/AyudasRecordset.h"

#include "libs/ZbtAdoDB/Comillas.h"
#include "platform/recordset/AdoTypes.h"
#include "platform/ui/DialogService.h"

#include <array>
#include <vector>

namespace {

struct PalabrasTipo {
  std::vector<int> tipos;
  const char* reporte;
  const char* filtro;
};

// By ADO type code; any type not listed is text.
const std::array<PalabrasTipo, 5> kPalabras{{
    {{0, 2, 3, 4, 5, 6, 14, 16, 17, 18, 19, 20, 21, 131}, "Numero", "NUMERO"},
    {{7, 133}, "Fecha", "FECHA"},
    {{11}, "Logico", "LOGICO"},
    {{134}, "Hora", "HORA"},
    {{135}, "Fecha/Hora", "FECHA/HORA"},
}};

// Returns a pointer into the constant table, or nullptr, which the callers take as text.
const PalabrasTipo* Palabras(int tipo) {
  for (const auto& p : kPalabras)
    for (int t : p.tipos)
      if (t == tipo) return &p;
  return nullptr;
}

}  // namespace

QString AbrirConsulta(const QString& Tabla, const QString& CampoLlave, const QString& ValorLlave,
                      const QString& CampoRet, const QString& /*Separador*/, const QVariant& ValorDefecto,
                      zbt::ado::ZbtADO& ED) {
  // Only the key value is quoted; the table and field names go in as written, the table in lower
  // case. Asking for ListaPred gives SELECT Valor FROM parametros WHERE variable = 'ListaPred';
  // and if several rows match, the first one counts.
  const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4;")
                          .arg(CampoRet, Tabla.toLower(), CampoLlave, zbt::ado::ValorSQL(ValorLlave));
  const auto rs = ED.OpenRS(sql, 1, 3, false, true);
  if (!rs) {
    zbt::ui::message(QString::fromUtf8(kMensajeSinConexion), zbt::ui::Buttons::Ok);
    return {};
  }
  try {
    if (rs->eof()) return ValorDefecto.toString();
    const QVariant v = rs->value(0);
    const int tipo = rs->fields()[0].type;
    rs->close();
    if (!v.isValid()) return tipo == zbt::recordset::adBoolean ? QStringLiteral("0") : QString();
    return v.toString();
  } catch (const std::exception&) {
    // A failure while reading the row gives the word "Error" as if it were a value, so callers
    // that care must test for it.
    return QStringLiteral("Error");
  }
}

QString DuplicarComillas(const QString& texto) { return zbt::ado::DoblarComillas(texto); }

short IndiceCampoRs(const zbt::recordset::RecordsetPtr& Rs, const QString& NombreCampo) {
  // A missing or closed recordset gives the same -1 as an unknown field.
  if (!Rs || !Rs->isOpen()) return -1;
  const QString buscado = NombreCampo.trimmed();
  const auto& campos = Rs->fields();
  for (int i = 0; i < campos.size(); ++i)
    if (campos[i].name.compare(buscado, Qt::CaseInsensitive) == 0) return static_cast<short>(i);
  return -1;
}

short IndiceCampoTipo(const zbt::recordset::RecordsetPtr& Rs, const QString& NombreCampo, QString& Delimitador) {
  const short i = IndiceCampoRs(Rs, NombreCampo);
  // Delimitador keeps whatever the caller had in it when the field is not found.
  if (i < 0) return -1;
  const int tipo = Rs->fields()[i].type;
  Delimitador = (tipo == 10 || tipo == zbt::recordset::adVarChar) ? QStringLiteral("'") : QString();
  return i;
}

QString TipoCampoReporte(int tipoADO) {
  const auto* p = Palabras(tipoADO);
  // Type 133 gives "Fecha", and adVarChar, not being in the table, gives "TextoSL".
  return QString::fromLatin1(p ? p->reporte : "TextoSL");
}

QString TipoCampoFiltro(int tipoADO) {
  const auto* p = Palabras(tipoADO);
  return QString::fromLatin1(p ? p->filtro : "TEXTO");
}
