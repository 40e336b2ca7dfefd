// Step 3508 of the 3.5 upgrade: `IdTransaccion` becomes the key of the
// transactions, the pair type and number becomes unique (transactions that
// share a pair are renumbered "-R1", "-R2"... in the order of their
// identifiers) and the journal lines are tied to their transaction.
//
// What would make the step stop halfway is looked for before anything
// changes: journal lines of no transaction (the journal's key could not be
// made) and renumbered values that would not fit `NumeroComp` or would fall
// on a pair already used (the unique index could not be made; the lax mode
// would even cut them silently). The renumbering is one statement; the keys
// of the transactions are one definition, so the table is rebuilt once.
#include "ZerbatSQL/scripts/PasoActualizacion.h"
#include "ZerbatSQL/scripts/Tabla.h"
#include "ZerbatSQL/scripts/ZbtUpdateBD.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/vb/Strings.h"

namespace {

using zbt::vb::kCrLf;

// The pairs held by more than one transaction, with the new number of each.
const QString kRenumeradas = QStringLiteral(
    "SELECT t.IdTransaccion, t.TipoComprobante, CONCAT(t.NumeroComp, '-R', ROW_NUMBER() OVER (PARTITION BY "
    "t.TipoComprobante, t.NumeroComp ORDER BY t.IdTransaccion)) AS Nuevo FROM transacciones t JOIN (SELECT "
    "TipoComprobante, NumeroComp FROM transacciones GROUP BY TipoComprobante, NumeroComp HAVING COUNT(*) > 1) d "
    "ON d.TipoComprobante = t.TipoComprobante AND d.NumeroComp = t.NumeroComp");

QString AvisoDuplicadas() {
  return QStringLiteral("Hay claves duplicadas en la tabla [transacciones], pero no fué posible arreglarlas. ") + kCrLf +
         QStringLiteral("Es muy inportante que notifique de este error a ") + CorreoSoporte();
}

bool LlaveDiario(const Tabla& diario) {
  return TieneLlaveForanea(diario, QStringLiteral("Diario_Transac_fky"), QStringLiteral("transacciones"),
                           QStringLiteral("CASCADE"));
}

// The indexes other than the primary key that hold IdTransaccion.
QStringList IndicesConId(const Tabla& t) {
  QStringList nombres;
  for (const IndicePtr& i : *t.Indices()) {
    if (i->NameIndex.compare(QLatin1String("PrimaryKey"), Qt::CaseInsensitive) == 0) continue;
    for (const QString& c : i->CamposIdx())
      if (c.compare(QLatin1String("IdTransaccion"), Qt::CaseInsensitive) == 0) {
        nombres << i->NameIndex;
        break;
      }
  }
  return nombres;
}

}  // namespace

bool Actualizacion3508Programa(ZbtUpdateBD& u) {
  PasoActualizacion p(u, 3508);
  const TablaPtr t = p.Leer(QStringLiteral("transacciones"));
  if (!t) return p.Fallar();
  const TablaPtr diario = p.Leer(QStringLiteral("diario"));
  if (!diario) return p.Fallar(QStringLiteral("Ocurrió un error mientras intentaba aceder a la tabla [diario]"));

  const bool primaria = ColumnasPrimaria(*t).compare(QLatin1String("IdTransaccion"), Qt::CaseInsensitive) == 0;
  const QStringList sobrantes = IndicesConId(*t);
  const bool tipoNumero = TieneIndice(*t, QStringLiteral("TipoNumero"));
  const bool llave = LlaveDiario(*diario);
  if (primaria && sobrantes.isEmpty() && tipoNumero && llave) return true;

  if (!llave) {
    const long long huerfanas = p.Numero(QStringLiteral(
        "(SELECT COUNT(*) FROM diario d WHERE NOT EXISTS (SELECT 1 FROM transacciones t WHERE t.IdTransaccion = d.CodTransaccion))"));
    if (huerfanas != 0)
      return p.Fallar(QStringLiteral("No existe una [Regla de integridad] entre la tabla [diario] y la tabla [transacciones]. ") +
                      kCrLf +
                      (huerfanas < 0 ? QStringLiteral("No fue posible consultar las líneas del diario sin transacción.")
                                     : QStringLiteral("Hay %1 líneas del diario sin transacción: corríjalas antes de actualizar.")
                                           .arg(huerfanas)) +
                      kCrLf + QStringLiteral("Consulte a ") + CorreoSoporte());
  }
  if (!tipoNumero) {
    const long long largo = p.Numero(QStringLiteral(
        "(SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND "
        "TABLE_NAME = 'transacciones' AND COLUMN_NAME = 'NumeroComp')"));
    const long long malas = largo <= 0 ? -1
                                       : p.Numero(QStringLiteral("(SELECT COUNT(*) FROM (%1) r WHERE CHAR_LENGTH(r.Nuevo) > %2 OR "
                                                                 "EXISTS (SELECT 1 FROM transacciones o WHERE o.TipoComprobante "
                                                                 "= r.TipoComprobante AND o.NumeroComp = r.Nuevo))")
                                                      .arg(kRenumeradas)
                                                      .arg(largo));
    if (malas != 0) return p.Fallar(AvisoDuplicadas());
  }

  // The journal's keys to the transactions go before their key changes,
  // and a key of another name or rules is made again as it must be.
  const bool cambiaPrimaria = !primaria || !sobrantes.isEmpty();
  QStringList previa;
  for (const ConstrainPtr& c : *diario->Constrains())
    if (c->ReferenceTable.compare(QLatin1String("transacciones"), Qt::CaseInsensitive) == 0 && (cambiaPrimaria || !llave))
      previa << QStringLiteral("DROP FOREIGN KEY `%1`").arg(c->Key);
  if (!previa.isEmpty() && !p.Ejecutar(QStringLiteral("ALTER TABLE diario ") + previa.join(QStringLiteral(", "))))
    return p.Fallar();

  if (!tipoNumero &&
      !p.Unidad([&] {
        return p.Ejecutar(QStringLiteral("UPDATE transacciones t JOIN (%1) r ON r.IdTransaccion = t.IdTransaccion SET "
                                         "t.NumeroComp = r.Nuevo")
                              .arg(kRenumeradas));
      }))
    return p.Fallar(AvisoDuplicadas());

  QStringList cambios;
  for (const QString& i : sobrantes) cambios << QStringLiteral("DROP INDEX `%1`").arg(i);
  if (!primaria && !ColumnasPrimaria(*t).isEmpty()) cambios << QStringLiteral("DROP PRIMARY KEY");
  if (!primaria) cambios << QStringLiteral("ADD PRIMARY KEY (`IdTransaccion`)");
  if (!tipoNumero) cambios << QStringLiteral("ADD UNIQUE KEY `TipoNumero` (`TipoComprobante`,`NumeroComp`)");
  if (!cambios.isEmpty() && !p.Ejecutar(QStringLiteral("ALTER TABLE transacciones ") + cambios.join(QStringLiteral(", "))))
    return p.Fallar();

  if ((cambiaPrimaria || !llave) &&
      !p.Ejecutar(QStringLiteral("ALTER TABLE diario ADD CONSTRAINT `Diario_Transac_fky` FOREIGN KEY (`CodTransaccion`) "
                                 "REFERENCES `transacciones` (`IdTransaccion`) ON UPDATE CASCADE")))
    return p.Fallar();
  return true;
}
