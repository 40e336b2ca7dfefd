// The subtotal block that closes a group of a section: one entry per item
// (a field's running subtotal or a formula), laid out on one row or as a
// list, between the section's rules. Each value printed is added to the field
// at the same position of the enclosing section, so outer groups total their
// inner groups, and the section's running subtotals start again from 0.
#include <cmath>

#include "ZbtReportes/modelo/cReporte.h"
#include "ZbtReportes/salida/cDocumento.h"
#include "ZerbatSQL/reports/ZbtImpresora.h"
#include "platform/printing/Surface.h"
#include "platform/ui/DialogService.h"

using zbt::report::cCampo;
using zbt::report::cSeccion;

namespace {
constexpr double kEspacioFinal = 113.4;  // below the block; also the room a label keeps from its value
constexpr double kFactorMargen = 1.1;    // the group title's box ends this far left of the first value
const QString kMarcador = QStringLiteral("{MARCADOR}");

// The label printed before a value in the list layout, by the report's label mode.
QString Etiqueta(int modo, const QString& titulo) {
  switch (modo) {
    case 1: return titulo + QStringLiteral(": ");
    case 2: return titulo + QStringLiteral(" ");
    case 3: return titulo.trimmed() + (titulo.trimmed().isEmpty() ? QStringLiteral(" ") : QStringLiteral(": "));
    default: return {};
  }
}

// The field a subtotal item shows, when its position names one of the section's.
std::shared_ptr<cCampo> CampoDe(cSeccion& S, int posicion) {
  return posicion >= 1 && posicion <= S.Campos()->Count() ? S.Campos()->Item(posicion) : nullptr;
}
}  // namespace

void ZbtImpresora::mImprimirST(int NS) {
  const auto seccion = Rpt->Secciones()->Item(NS);
  if (!seccion || seccion->SubTotales()->Count() == 0) return;
  cSeccion& S = *seccion;
  AsegurarEspacio(NS, false, QStringLiteral("SUBTOTAL"));
  yAct += PasoLinea;
  if (S.StPosX > 0) xAct = S.StPosX;
  if (S.StPosY > 0) yAct = S.StPosY;
  const double yIni = yAct;
  if (S.Bordes >= 2 && S.Bordes <= 5) ImprimirLineaBorde(S.Ancho, NS, 1, 1, 1, true);

  const int modoEtiqueta = Seccion(1).Etiquetas;
  const int items = S.SubTotales()->Count();
  const bool desdeFormula = Rpt->Version.compare(QLatin1String("3.5")) >= 0;
  for (int i = 1; i <= items; ++i) {
    cCampo& T = *S.SubTotales()->Item(i);
    const auto campo = CampoDe(S, T.IndexC);
    double V = 0;
    if (campo) {
      V = campo->VrSubTot;
    } else {
      QString formula = desdeFormula ? T.Formula : T.SubTot;
      bool errores = false;
      QString expresion = FormulaRV(formula, NS, errores);
      V = CalcFormula(expresion).toDouble();
    }
    int tam = 10;
    const QString formato = T.Formato.trimmed().toUpper();
    const QString texto = DarFormato(V, formato, tam).toString();
    T.VrSubTot = V;
    AnchoTexto = std::lround(obj().textWidth(texto));
    const long W = static_cast<long>(std::floor(T.Ancho));
    const QString L = Etiqueta(modoEtiqueta, T.Titulo);

    if (S.StEstilo == 0) {
      if (!S.StOculto) {
        const QString titulo = T.Titulo.trimmed();
        if (i == 1 && !titulo.isEmpty()) {
          const int exterior = NS > 1 ? NS - 1 : CantidadSecciones();
          const QString grupo = Seccion(exterior).ValorCG.trimmed();
          ImprimirParrafo(Rpt->MargenIzq, yAct + PasoLinea, QString(titulo).replace(kMarcador, grupo, Qt::CaseInsensitive),
                          1, T.PosX - kFactorMargen * Rpt->MargenIzq, 1, 0, T.Font, T.Size);
        }
        if (W > 0) ImprimirParrafo(T.PosX, yAct + PasoLinea, texto, 1, T.Ancho, 1, 0, T.Font, T.Size);
      }
      if (T.IndexC > S.Campos()->Count() && ContErrores < 3) {
        Mensaje(QStringLiteral("Este Reporte tiene un error en la Configuracion de Subtotales"));
        ++ContErrores;
      }
      if (campo) campo->VrSubTot = 0;
    } else if (S.StEstilo == 1 && !S.StOculto) {
      yAct = T.Posy != 0 ? yIni + T.Posy : yAct + PasoLinea;
      const double P = T.PosX != 0 ? xAct + T.PosX : xAct;
      if (xAct < 0) xAct = S.PosicionX;
      if (L.size() > 1) {
        const double TW = obj().textWidth(L);
        ImprimirParrafo(P - TW - kEspacioFinal, yAct, L, 0, TW + kEspacioFinal, 1, 0,
                        T.Font.isEmpty() ? QStringLiteral("F1") : T.Font, T.Size);
      }
      if (W > 0) {
        const int lineas = formato == QLatin1String("LETRAS") ? items : 1;
        ImprimirParrafo(P, yAct, texto, static_cast<int>(T.Alin), T.Ancho, lineas, 0, T.Font, T.Size);
      }
      yAct = Doc->CurrentY();
    }
    if (NS > 1)
      if (const auto exterior = CampoDe(Seccion(NS - 1), T.IndexC)) exterior->VrSubTot += V;
  }
  for (const auto& T : *S.SubTotales())
    if (const auto campo = CampoDe(S, T->IndexC)) campo->VrSubTot = 0;

  if (S.StOculto) return;
  if (S.StEstilo == 0) yAct += AltoLinea + PasoLinea;
  ImprimirLineaBorde(S.Ancho, NS, 1, 7, 1, true);
  yAct += AltoLinea + kEspacioFinal;
}
