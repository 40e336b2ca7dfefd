// Label sheets: a grid of labels of one size, so many across, filled left to
// right and top to bottom. A record prints one label, or as many as its
// quantity column says; printing may start at any position of the first
// sheet, the positions before it being passed over empty, so a sheet whose
// first labels were already used can be fed again.
#include <cmath>

#include "ZbtReportes/modelo/ErrorReporte.h"
#include "ZbtReportes/modelo/cReporte.h"
#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/reports/ZbtImpresora.h"
#include "platform/printing/Surface.h"
#include "platform/vb/Currency.h"
#include "platform/vb/Numbers.h"

using zbt::report::AlinType;
using zbt::report::cCampo;
using zbt::report::cSeccion;

namespace {
constexpr double kSangria = 56.7;  // a label's text keeps one millimetre from its box
}  // namespace

void ZbtImpresora::ConfigFuente(const QString& mFont, double Tamano) {
  zbt::printing::Surface& s = obj();
  const auto fuentes = Rpt->Fuentes();
  // Every font with that key counts, so a repeated key leaves the last one.
  for (int i = 1; i <= fuentes->Count(); ++i) {
    const auto& f = fuentes->Item(i);
    if (f->ID.compare(mFont, Qt::CaseInsensitive) != 0) continue;
    s.setFontName(f->Nombre);
    s.setFontSize(Tamano);
    const int estilo = static_cast<int>(f->Estilo());
    s.setFontBold(estilo == 1 || estilo == 3);
    s.setFontItalic(estilo == 2 || estilo == 3);
  }
}

void ZbtImpresora::ImprimirStiquers(int NS, quint8& PosIni) {
  cSeccion& S1 = Seccion(1);
  cSeccion& Sn = Seccion(NS);
  // A definition that gives no columns prints one label per row.
  const int columnas = std::max<int>(1, S1.Columnas);
  if (S1.Filas < FilaEtiqueta) FilaEtiqueta = 1;
  if (PosIni == 0) PosIni = 1;
  const bool porNombre = Rpt->Version.compare(QLatin1String("3.5")) >= 0;
  const auto valor = [&](const cCampo& F) { return porNombre ? rsDatos->value(F.Nombre) : rsDatos->value(F.IndexC); };

  const auto posicion = [&](bool imprimir) {
    ++ContEtiquetas;
    if (++ColEtiqueta > columnas) ColEtiqueta = 1;
    ForzarSalto = false;
    AsegurarEspacio(1, ForzarSalto, {});
    xAct = static_cast<float>(Rpt->MargenIzq + (ColEtiqueta - 1) * S1.AnchoG + (ColEtiqueta - 1) * S1.EspCols);
    if (imprimir) {
      int i = 0;
      for (const auto& campo : *S1.Campos()) {
        ++i;
        const cCampo& F = *campo;
        const QVariant v = valor(F);
        QString texto = v.isValid() && !v.isNull() ? v.toString() : QString();
        ConfigFuente(F.Font, F.Size);
        const QString formato = F.Formato.toUpper();
        if (formato == QLatin1String("LETRAS")) {
          texto = NumeroEnLetras(zbt::vb::Currency::fromVariant(v).toDouble());
        } else if (!formato.isEmpty()) {
          int tam = 10;
          texto = DarFormato(texto, F.Formato, tam).toString();
        }
        AnchoTexto = std::lround(obj().textWidth(texto));
        double x = Rpt->MargenIzq + xAct;
        if (F.Alin == AlinType::Izq) {
          x += kSangria;
        } else if (F.Alin == AlinType::Der && F.Ancho > AnchoTexto) {
          x += (F.Ancho - AnchoTexto) - kSangria;
        } else if (F.Alin == AlinType::Cen && F.Ancho > AnchoTexto) {
          x += (F.Ancho - AnchoTexto) / 2;
        }
        const auto enSeccion = NS == 1 ? campo : Sn.Campos()->Item(i);
        if (!enSeccion) throw zbt::report::ErrorReporte(zbt::report::CodigoError::SubindiceFueraDeIntervalo);
        ImprimirParrafo(x, F.Posy + yAct, texto, 0, 0, Sn.MaxLineas, 0, enSeccion->Font, enSeccion->Size);
      }
    }
    if (ColEtiqueta == columnas) {
      yAct = S1.AltoG + yAct + S1.EspRows;
      ForzarSalto = FilaEtiqueta == S1.Filas;
      FilaEtiqueta = ForzarSalto ? 1 : FilaEtiqueta + 1;
    }
  };

  // The positions before the start are consumed once, before the first
  // record's labels, whatever that record's quantity.
  if (!InicioEtiquetas) {
    InicioEtiquetas = true;
    while (ContEtiquetas + 1 < PosIni) posicion(false);
  }
  int n = 1;
  if (IdxCantidad > 0) {
    const QVariant cantidad = rsDatos->value(static_cast<int>(IdxCantidad));
    if (!zbt::vb::IsNumeric(cantidad)) {
      Mensaje(QStringLiteral("El indicador de Cantidad debe ser un Valor Numérico"));
      return;
    }
    n = zbt::vb::CInt(cantidad);
  }
  if (n < 1 && rsDatos->absolutePosition() == 1) {
    Mensaje(QStringLiteral("El primer registro no tiene etiquetas para imprimir (Cantidad: %1)").arg(n));
    return;
  }
  for (int k = 0; k < n; ++k) posicion(true);
}
