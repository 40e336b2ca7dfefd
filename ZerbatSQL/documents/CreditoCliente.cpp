#include "ZerbatSQL/documents/CreditoCliente.h"

#include "libs/ZbtAdoDB/ZbtADO.h"

namespace {

bool EsFallo(const QVariant& v) { return v.toString().toUpper() == QLatin1String("ERROR"); }

const QString kFormaPago = QStringLiteral("formapago");
const QString kCodTercero = QStringLiteral("CodTercero");
const QString kCredito = QStringLiteral("CREDITO");

// The term of the client named in the header's client field; 0 without one
// or when it cannot be read.
int PlazoDelCampoCliente(zbt::ado::ZbtADO& ed, const CampoPorNombre& campo) {
  const auto cliente = campo(kCodTercero);
  return cliente ? PlazoDeCliente(ed, cliente->texto).value_or(0) : 0;
}

// The payment form's class from its header field; false when the
// definition has no such field.
bool LeerFormaPago(zbt::ado::ZbtADO& ed, const CampoPorNombre& campo, EstadoCredito& estado) {
  const auto formaPago = campo(kFormaPago);
  if (!formaPago) return false;
  estado.IdxCampoFP = formaPago->indice;
  estado.VariableFP = ClaseFormaPago(ed, formaPago->texto);
  return true;
}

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

void ClienteCambiado(zbt::ado::ZbtADO& ed, const CampoPorNombre& campo, const QString& Codigo, EstadoCredito& estado) {
  const std::optional<int> plazo = PlazoDeCliente(ed, Codigo);
  estado.PlazoCliente = plazo.value_or(0);
  if (!plazo || !LeerFormaPago(ed, campo, estado) || estado.VariableFP != kCredito) return;
  // Only a credit form keeps the client's term, and only for a definition
  // that has a client field whose client can be read.
  const auto cliente = campo(kCodTercero);
  if (!cliente || !PlazoDeCliente(ed, cliente->texto)) estado.PlazoCliente = 0;
}

QString PlazoAlEntrar(zbt::ado::ZbtADO& ed, const CampoPorNombre& campo, const QString& TextoPlazo, EstadoCredito& estado) {
  if (!LeerFormaPago(ed, campo, estado)) estado.PlazoCliente = 0;
  else if (estado.VariableFP == kCredito) estado.PlazoCliente = PlazoDelCampoCliente(ed, campo);
  const QString texto = TextoPlazo.trimmed();
  return texto.isEmpty() || texto == QLatin1String("0") ? QString::number(estado.PlazoCliente) : TextoPlazo;
}
