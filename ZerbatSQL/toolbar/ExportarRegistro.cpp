// The shown record as a script of statements that re-creates it in another
// database of the same structure: REPLACE INTO for the master row and each
// of its detail rows (in the order of their first column), or INSERT INTO
// for the master row alone. Lines end in a carriage return.
//
// Values are written so that any client loads them back as they are: dates
// as 'YYYY-MM-DD HH:MM:SS', flags as -1/0, decimals with every digit, texts
// quoted with their quotes doubled; a text holding a backslash is written as
// its bytes, which reads the same whether or not the loading session treats
// the backslash as an escape.
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/PasoBotones.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

using zbt::recordset::RecordsetPtr;

namespace {

const QString kCR = QStringLiteral("\r");

QString ValorScript(const QVariant& v) {
  if (v.metaType().id() == QMetaType::QString && v.toString().contains(QLatin1Char('\\')))
    return QStringLiteral("_utf8mb4 ") + zbt::ado::LiteralBinario(v.toString().toUtf8());
  return zbt::ado::Literal(v);
}

// The column part and the value part of one row's statement.
std::pair<QString, QString> Sentencia(const RecordsetPtr& rs, const QString& clave, const QString& tabla) {
  QStringList nombres, valores;
  for (size_t i = 0; i < rs->fields().size(); ++i) {
    nombres << zbt::ado::NombreSQL(rs->fields()[i].name, zbt::ado::PuntoEnNombre::ParteDelNombre);
    valores << ValorScript(rs->value(int(i)));
  }
  return {clave + tabla + QStringLiteral(" (") + nombres.join(QStringLiteral(", ")) + QStringLiteral(")"),
          QStringLiteral(" VALUES (") + valores.join(QStringLiteral(", ")) + QStringLiteral("); ")};
}

}  // namespace

QString BotonesStandard::ExportarSQL(const QString& Comando) {
  if (!FrmCfg || !connect_) return QString();
  const bool insertar = Comando == QLatin1String("INSERT");
  const QString sep = FrmCfg->SeccionM().SepLlave;
  const QString llave = LiteralLlave(IdRS, sep);
  const QString tablaM = FrmCfg->SeccionM().TablaPri;
  const QString tablaD = FrmCfg->SeccionD().TablaPri;
  // A form without a detail section names its key only as the master's own.
  const QString clave = CampoPri.isEmpty() ? LLavePri : CampoPri;
  RecordsetPtr maestro;
  PasoSilencioso([&] {
    maestro = connect_->OpenRS(QStringLiteral("SELECT * FROM ") + tablaM.toLower() + QStringLiteral(" WHERE ") + clave +
                               QStringLiteral(" = ") + llave, 2, 2);
  });
  if (!maestro || maestro->recordCount() < 1) return QString();
  maestro->moveFirst();
  QString script;
  if (insertar) {
    const auto [columnas, valores] = Sentencia(maestro, QStringLiteral("INSERT INTO "), tablaM);
    script = columnas + QStringLiteral(" ") + valores;
  } else {
    const auto [columnas, valores] = Sentencia(maestro, QStringLiteral("REPLACE INTO "), tablaM);
    script = columnas + QStringLiteral(" ") + kCR + valores;
    RecordsetPtr detalle;
    if (!tablaD.isEmpty() && !CampoSec.isEmpty())
      detalle = connect_->OpenRS(QStringLiteral("SELECT * FROM ") + tablaD.toLower() + QStringLiteral(" WHERE ") +
                                     CampoSec + QStringLiteral(" = ") + llave,
                                 2, 3);
    if (detalle && detalle->recordCount() >= 1) {
      PasoSilencioso([&] { detalle->setSort(detalle->fields()[0].name + QStringLiteral(" ASC")); });
      for (detalle->moveFirst(); !detalle->eof(); detalle->moveNext()) {
        const auto [c, v] = Sentencia(detalle, QStringLiteral("REPLACE INTO "), tablaD);
        script += kCR + kCR + c + kCR + v;
      }
    }
  }
  return script;
}
