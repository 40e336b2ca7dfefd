// Filling company data and data-row values into header and footer texts.
#include <QDate>

#include <optional>

#include "ZbtReportes/modelo/Ajustes.h"
#include "ZbtReportes/modelo/Conversion.h"
#include "ZbtReportes/modelo/Lineas.h"
#include "ZbtReportes/modelo/mDeclaraciones.h"

namespace zbt::report {
namespace {

const QString kFormatoFecha = QStringLiteral("dd/mmm/yyyy");

// Markers in the order they are replaced: "@FECHAPRG" before "@FECHA",
// which is a prefix of it. An empty field name stands for a date.
struct Marcador {
  const char* marcador;
  const char* campo;
};
constexpr Marcador kMarcadores[] = {
    {"@NIT", "Nit"},
    {"@EMPRESA", "Empresa"},
    {"@ESTABLECIMIENTO", "Establecimiento"},
    {"@REPLEGAL", "RepLegal"},
    {"@REGIMEN", "Regimen"},
    {"@DIRECCION", "Direccion"},
    {"@CIUDAD", "Ciudad"},
    {"@PAIS", "Pais"},
    {"@FECHAPRG", ""},
    {"@FECHA", ""},
    {"@TELEFONO1", "Tel1"},
    {"@TELEFONO2", "Tel2"},
    {"@FAX", "Fax"},
    {"@EMAIL", "Email"},
};

// The number of company records, or -1 when the recordset cannot tell.
int cantidadRegistros(const Registros& rs) {
  try {
    return rs.RecordCount();
  } catch (...) {
    return -1;
  }
}

// A recordset off its records goes to the session's company, when it has it.
void situarEnEmpresa(Registros& rs, int cantidad) {
  try {
    if (!rs.bof() && !rs.eof()) return;
    const int posicion = ajustes().IndexEmpresa + 1;
    if (cantidad >= posicion) rs.moverA(posicion);
  } catch (...) {
  }
}

// The value that replaces a marker; nothing when it cannot be read or is Null.
std::optional<QString> valorMarcador(const Registros& rs, const Marcador& m) {
  const QString marcador = QLatin1String(m.marcador);
  if (marcador == QLatin1String("@FECHAPRG")) return conv::formatoFecha(ajustes().FechaSesion, kFormatoFecha);
  if (marcador == QLatin1String("@FECHA")) return conv::formatoFecha(QDate::currentDate(), kFormatoFecha);
  try {
    const QVariant valor = rs.valor(QLatin1String(m.campo));
    if (valor.isNull()) return std::nullopt;
    return conv::textoDeValor(valor);
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace

QString SustituirDatosEmpresa(const QString& texto) {
  const std::shared_ptr<Registros> rs = ajustes().RsVariablesPrg;
  if (lineas::recortar(texto).size() < 3 || !rs) return texto;
  const int cantidad = cantidadRegistros(*rs);
  if (cantidad == 0) return texto;
  situarEnEmpresa(*rs, cantidad);

  QString resultado = texto;
  resultado.remove(QLatin1Char('|'));
  for (const Marcador& m : kMarcadores) {
    const QString marcador = QLatin1String(m.marcador);
    if (!resultado.contains(marcador, Qt::CaseInsensitive)) continue;
    if (const auto valor = valorMarcador(*rs, m)) resultado.replace(marcador, *valor, Qt::CaseInsensitive);
  }
  return resultado;
}

QString SustituirCamposTexto(const QString& texto, const Registros* registros) {
  QString resultado = texto;
  if (registros && registros->RecordCount() > 0 && resultado.contains(QLatin1Char('{'))) {
    for (int i = 0; i < registros->cantidadCampos(); ++i) {
      const QVariant valor = registros->valor(i);
      if (valor.isNull()) continue;
      const QString marcador = QLatin1Char('{') + registros->nombreCampo(i) + QLatin1Char('}');
      resultado.replace(marcador, conv::textoDeValor(valor), Qt::CaseSensitive);
    }
  }
  return lineas::recortar(resultado);
}

}  // namespace zbt::report
