/*
 * Asks how a payment is divided and stores the answer. The allowed means become fields of a
 * parameter dialog, already filled with the amounts kept for the document. The dialog is shown
 * again until the sum matches the document's value or the user cancels. The rows are then written
 * in one transaction.
 */
#include "ZerbatSQL/accounting/MediosPago.h"

#include <vector>

#include "ZerbatSQL/accounting/ValoresContables.h"
#include "ZerbatSQL/views/dlgParametros.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/recordset/RowRange.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Format.h"
#include "platform/vb/VbError.h"

using zbt::vb::Currency;
using namespace contab;

namespace {

struct Medio {
  // The dialog's fields are found by nombre, while the id goes into the row and its key.
  QString nombre;
  QString id;  // IdFormaPago
};

void Aviso(const QString& texto) { zbt::ui::dialogs().message({QString(), texto}); }

// What the user typed for a means: a number with "." as decimal point, or
// nothing (0).
Currency Importe(const QVariant& valor) {
  const QString texto = valor.toString().trimmed();
  if (texto.isEmpty()) return Currency();
  // Text that is no number counts as 0 and does not end the capture; the sum then normally falls
  // short and the user is told.
  try {
    return Currency::fromString(texto);
  } catch (const zbt::vb::VbError&) {
    return Currency();
  }
}

QString EnMoneda(Currency c) { return zbt::vb::Format(QVariant::fromValue(c), QStringLiteral("Currency")); }

}  // namespace

bool CapturarMediosPago(zbt::ado::ZbtADO& ed, const QString& IdDoc, Currency Valor, const QString& FormaPago) {
  if (FormaPago.toUpper() != QLatin1String("MULTIPLE")) return true;
  // The document's rows are filtered inside the subquery, so a means without one still appears,
  // with 0. MULTIPLE itself is excluded, as it cannot be part of its own split.
  const auto rs = ed.OpenRS(
      QStringLiteral("SELECT f.*, IF(d.Id IS NULL, '', d.Id)ID, IF(d.Valor IS NULL, 0, d.Valor) Valor ") + kCrLf +
      QStringLiteral("FROM formaspago f LEFT JOIN (SELECT * FROM documentossal_fp WHERE IdDoc = ") + V(IdDoc) +
      QStringLiteral(") d ON f.IdFormaPago = d.FormaPago") + kCrLf +
      QStringLiteral("WHERE f.FormaPago != 'MULTIPLE' AND PermitirEn LIKE '%ventas%' ORDER BY f.IdFormaPago;"));
  if (!rs) {
    Aviso(QStringLiteral("Ocurrio un Error abriendo Formas de Pago"));
    return false;
  }
  zbt::basic::ZbtParametros parametros;
  std::vector<Medio> medios;
  for (auto& fila : zbt::recordset::eachRow(*rs)) {
    medios.push_back({fila.value(u"FormaPago").toString(), fila.value(u"IdFormaPago").toString()});
    // The kept amount as its exact text: a large amount never shows as "1e+05".
    parametros.Add(medios.back().nombre, QStringLiteral("Numero"), QStringLiteral("Currency"),
                   zbt::vb::CCur(fila.value(u"Valor")).toString());
  }
  dlgParametros dlg;
  dlg.Parametros = &parametros;
  dlg.CargarCamposOk = false;
  for (;;) {
    dlg.Show();
    if (!dlg.Ok) return true;
    // Rebuilt on each round in the order of medios, because the writing below pairs the two by
    // index.
    std::vector<Currency> importes;
    Currency suma;
    for (const Medio& m : medios) {
      importes.push_back(Importe(parametros.Item(m.nombre).Valor()));
      suma = suma + importes.back();
    }
    // The match is exact, with no tolerance for a rounding difference.
    if (suma == Valor) {
      const bool guardado = zbt::ado::GuardarTodoOnada(ed, [&] {
        for (size_t i = 0; i < medios.size(); ++i) {
          // The key joins document and means, so A1 paid by means 3 is row A1-3. Saving again
          // replaces that row, and an amount of 0 deletes it.
          const QString id = V(IdDoc + u'-' + medios[i].id);
          const QString sql =
              importes[i] == Currency()
                  ? QStringLiteral("DELETE FROM documentossal_fp WHERE ID = ") + id
                  : QStringLiteral("REPLACE INTO documentossal_fp (ID, IdDoc, formaPago, Valor) VALUES (") + id +
                        QStringLiteral(", ") + V(IdDoc) + QStringLiteral(", ") + medios[i].id + QStringLiteral(", ") +
                        Monto(importes[i]) + u')';
          if (!ed.ExecuteSQL(sql)) return false;
        }
        return true;
      });
      if (!guardado)
        Aviso(QStringLiteral("No se guardaron los medios de pago del documento: ") + ed.LastErrorDesc());
      return guardado;
    }
    // The smaller is taken from the larger, so the difference is shown positive: a value of 100
    // against a sum of 80 reads as 20 missing.
    const Currency diferencia = Valor > suma ? Valor - suma : suma - Valor;
    Aviso(QStringLiteral("El valor de este documento es: ") + EnMoneda(Valor) + kCrLf +
          QStringLiteral("La Sumatoria de los Medios de pago es: ") + EnMoneda(suma) + kCrLf + kCrLf +
          (Valor > suma ? QStringLiteral("Faltan: ") : QStringLiteral("Sobran: ")) + EnMoneda(diferencia));
  }
}
