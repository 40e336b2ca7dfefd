// Whether a transfer may rewrite the items of an existing entry document: an
// approved document, an approved receivable of its posting, or a receivable
// (and payments crossed against it) the user does not choose to ignore keep
// it as it is. A check that cannot be made refuses too, with its reason,
// so a failed query never lets a document be reprocessed unseen.
#include "ZerbatSQL/containers/SentenciasContenedor.h"
#include "ZerbatSQL/containers/cContenedor.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DebugMode.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/Strings.h"

using zbt::ado::ValorSQL;
using zbt::ui::Answer;
using zbt::ui::Buttons;
using zbt::ui::Icon;

namespace {

using zbt::vb::kCrLf;
const QString kIgnorar = QStringLiteral("¿Desea Ignorar esta Restriccion?");
// Used twice: in the question's text and, when the user declines, in the reason handed back.
const QString kMovimientos = QStringLiteral(
    "Ademas esta Cuenta de Cobro ya ha tenido Movimientos, Si continua tendra que corregir estos Abonos manualmente");

// Any answer other than Yes counts as not ignoring, which keeps the document as it is.
bool Ignorar(const QString& texto) {
  return zbt::ui::message(texto, Buttons::YesNo, Icon::None, QStringLiteral("Buscando Dependencias")) == Answer::Yes;
}

}  // namespace

// Collects the obstacles instead of stopping at the first: each check that refuses adds an entry
// to razones and sets puede to false, so the two stay in step. An approved document whose
// receivable the user also declines to ignore returns false with both reasons. The only early
// exits are a failed first query and a document that was not found.
bool cContenedor::RevisarDependencias(const QString& TipoDoc, const QString& IdDocEnt, QString& Dependencias) {
  QStringList razones;
  bool puede = true;
  const auto doc = ED->OpenRS(SentenciasContenedor::ResumenEntrada(ValorSQL(IdDocEnt)), 1, 3);
  if (!doc) {
    Dependencias = QStringLiteral("No se pudo obtenere informacion de Dependencias. Consulte a Soporte Tecnico Ln 820");
    return false;
  }
  // No entry document means nothing to protect; Dependencias is cleared because the caller's
  // string may hold an earlier text.
  if (doc->recordCount() == 0) {
    Dependencias.clear();
    return true;
  }
  const QString documento =
      doc->value(QStringLiteral("TipoDocumento")).toString() + QStringLiteral(": ") + doc->value(QStringLiteral("NumeroDoc")).toString();
  // The user is not asked about an approved document, yet the receivable is still examined so that
  // the caller gets its reasons too.
  if (zbt::vb::isFlagSet(doc->value(QStringLiteral("Aprobado")))) {
    razones << QStringLiteral("El documento ") + documento +
                   QStringLiteral(" Ya esta Aprobado Si desea Reprocesarlo primero tendra que Desaprobarlo");
    puede = false;
  }

  const QString transaccion = doc->value(QStringLiteral("Transaccion")).toString();
  // The type comes from the caller, in any letter case, not from the document read above. Other
  // types, and a TR without a Transaccion, skip the receivable and depend on the approval alone.
  if (TipoDoc.toUpper() == QLatin1String("TR") && !transaccion.isEmpty()) {
    const auto cxc = ED->OpenRS(SentenciasContenedor::CuentaCobro(ValorSQL(transaccion)), 1, 3);
    if (!cxc) {
      razones << QStringLiteral("No se pudo obtener informacion de la Cuenta de Cobro del documento ") + documento +
                     QStringLiteral(". Consulte a Soporte Tecnico");
      puede = false;
    } else if (cxc->recordCount() > 0) {
      const QString numero = cxc->value(QStringLiteral("NumeroComp")).toString();
      const QString valor = zbt::vb::Format(cxc->value(QStringLiteral("Debito")).toDouble(), QStringLiteral("Currency"));
      const QString nombre = cxc->value(QStringLiteral("Nombre")).toString();
      // An approved receivable refuses without asking; only an unapproved one is put to the user.
      if (zbt::vb::isFlagSet(cxc->value(QStringLiteral("Aprobado")))) {
        razones << QStringLiteral("La ") + cxc->value(QStringLiteral("TipoComprobante")).toString() + QStringLiteral(": ") +
                       numero + QStringLiteral(" Ya esta Aprobada. Es Necesario Desaprobarla para Poder Reprocesar este Documento");
        puede = false;
      } else if (!Ignorar(QStringLiteral("Ya existe la Cuenta de Cobro No. ") + numero + QStringLiteral(" Por Valor de ") +
                          valor + QStringLiteral(" a nombre de ") + nombre + kCrLf + kIgnorar)) {
        razones << QStringLiteral("Ya existe una Cuenta de Cobro Por Valor de ") + valor + QStringLiteral(" a nombre de ") +
                       nombre;
        puede = false;
      }

      // A line without Asiento looks for payments crossed against an empty text.
      const QString asiento = cxc->value(QStringLiteral("Asiento")).toString();
      // Payments are looked up whatever the receivable check decided, so the second question can
      // appear even after a refusal, and a Yes to it does not lift that refusal.
      const auto mov = ED->OpenRS(
          SentenciasContenedor::MovimientosCuentaCobro(ValorSQL(asiento.isNull() ? QStringLiteral("") : asiento)), 1, 3);
      if (!mov) {
        if (zbt::ui::debugMode()) zbt::ui::message(QStringLiteral("Error de programacion Ln 859"));
        razones << QStringLiteral("No se pudo obtener informacion de los Movimientos de la Cuenta de Cobro No. ") + numero +
                       QStringLiteral(". Consulte a Soporte Tecnico");
        puede = false;
      } else if (mov->recordCount() > 0) {
        const QString movimientos = mov->value(QStringLiteral("Mov")).toString();
        if (!Ignorar(kMovimientos + kCrLf + movimientos + kCrLf + kIgnorar)) {
          razones << kMovimientos + kCrLf + movimientos;
          puede = false;
        }
      }
    }
  }
  // With no reasons the join gives an empty text, which goes together with true.
  Dependencias = razones.join(kCrLf);
  return puede;
}
