#include "ZerbatSQL/documents/CreditoCliente.h"

#include "libs/ZbtAdoDB/ZbtADO.h"

namespace {

bool EsFallo(const QVariant& v) { return v.toString().toUpper() == QLatin1String("ERROR"); }

}  // namespace

QString ClaseFormaPago(zbt::ado::ZbtADO& ed, const QString& ClaveTecleada) {
  bool entero = false;
  const int clave = ClaveTecleada.trimmed().toInt(&entero);
  if (!entero) return {};
  const QVariant clase = ed.ObtenerDato(QStringLiteral("formaspago"), QStringLiteral("IdFormaPago"), QString::number(clave),
                                        QStringLiteral("VariableFP"), QString(), QString());
  return EsFallo(clase) ? QString() : clase.toString().toUpper();
}

std::optional<int> PlazoDeCliente(zbt::ado::ZbtADO& ed, const QString& CodTercero) {
  const QVariant plazo = ed.ObtenerDato(QStringLiteral("clientes"), QStringLiteral("IdCliente"), CodTercero,
                                        QStringLiteral("Plazo"), QStringLiteral("'"), 0);
  if (EsFallo(plazo)) return std::nullopt;
  // The column is a whole number; a value that reads as none counts as no term.
  bool ok = false;
  const int dias = plazo.toString().trimmed().toInt(&ok);
  return ok ? dias : 0;
}
