// The subtotal boxes: one box per subtotal definition row, laid out in a
// column under the host's first box, filled from the form's subtotal query
// for the shown record or from the totals the editable grids keep (code 125
// is the second subtotal over the first).
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/controls/RejillaBarra.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"
#include "ZerbatSQL/toolbar/PasoBotones.h"
#include "libs/ZbtAdoBasic/ZbtAdoBL.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Numbers.h"

namespace {

constexpr int kRazon = 125;

using zbt::vb::isNullOrEmpty;

}  // namespace

// The toolbar's placeholders of a query: each written between bars with the
// quotes it needs around it (|'IDRS'|). Values go in with their quotes
// doubled, so a key holding a quote stays one value.
QString BotonesStandard::ConvertSQL(const QString& TxtSQ, const QString&) {
  if (!rs1_ || rs1_->recordCount() <= 0) return QString();
  const QStringList segmentos = TxtSQ.split(QLatin1Char('|'));
  QString r = segmentos.first();
  const Sesion* s = contexto_.sesion.get();
  auto valor = [&](const QString& clave, QString& v) {
    if (clave == QLatin1String("IDFORM")) v = Formulario;
    else if (clave == QLatin1String("SQLFORM")) v = NomSQL;
    else if (clave == QLatin1String("IDRS")) v = IdRS.toString().isEmpty() ? QStringLiteral("-2") : IdRS.toString();
    else if (clave == QLatin1String("IDCONTE")) v = rs1_->value(QStringLiteral("Contenedor")).toString();
    else if (clave == QLatin1String("IDSUBFORM")) v = IdSubForm;
    else if (clave == QLatin1String("SQLSUBFORM")) v = SqlSubForm;
    else if (clave == QLatin1String("CENCOS")) v = QString::number(s ? s->CentroCostosActivo : 0);
    else if (clave == QLatin1String("SUCURSAL")) v = QString::number(s ? s->SucursalActiva : 0);
    else return false;
    v = zbt::ado::DoblarComillas(v);
    return true;
  };
  for (int i = 1; i < segmentos.size(); ++i) {
    // An empty segment has no pieces, not one empty piece.
    if (segmentos[i].isEmpty()) continue;
    for (const QString& pieza : segmentos[i].split(QLatin1Char('\''))) {
      QString v;
      PasoSilencioso([&] {
        if (!valor(pieza.trimmed().toUpper(), v)) v = pieza.trimmed().isEmpty() ? QStringLiteral("'") : pieza;
      });
      r += v;
    }
  }
  return r;
}

bool BotonesStandard::SubTotBD() {
  if (esNuevo_ || !FrmCfg || !FrmCfg->TieneST) return false;
  double primero = 0, segundo = 0;
  const bool conConsulta = !consultaSubtotales_.isEmpty();
  if (conConsulta) {
    const QString sql = ConvertSQL(consultaSubtotales_, QString());
    if (sql.isEmpty() || !ed_) return false;
    long filas = 0;
    rsSubtotales_ = ed_->ExecuteRS(sql, filas);
    if (!rsSubtotales_) {
      zbt::ui::message(QStringLiteral("Ocurrio el error %1: %2").arg(ed_->LastErrorNumber()).arg(ed_->LastErrorDesc()));
      return false;
    }
  }
  const auto& filas = FrmCfg->ClnRsST;
  if (filas.isEmpty()) return false;
  if (!tieneCampoSubT_ || !campoSubT_) return true;
  MatrizCampos& cajas = *campoSubT_;
  for (int n = 1; n <= filas.size(); ++n) {
    const auto& def = filas[n - 1];
    const int i = n - 1;
    auto paso = [&](const std::function<void()>& f) {
      if (conConsulta) PasoSilencioso(f);
      else f();
    };
    paso([&] {
      if (cajas.Count() < n) {
        cajas.Cargar(i);
        cajas.setTop(i, cajas.Top(i - 1) + cajas.Height(i - 1));
        cajas.setLeft(i, cajas.Left(i - 1));
      }
    });
    paso([&] {
      if (n > 1) cajas.setLeft(i, cajas.Left(i - 1));
    });
    paso([&] {
      Campo& c = cajas(i);
      c.setVisible(true);
      c.setTipoDatos(QStringLiteral("NUMERO"));
      c.setAnchoTit(def.AnchoTitST);
      c.setAnchoTxt(def.AnchoST);
      c.setEstilo(QStringLiteral("SubTotal"));
      c.Formato = def.FormatoST;
      c.setFormatoCampo(c.Formato);
      c.setTitulo(QStringLiteral("SubTotal") + QString::number(n - 1));
      if (!def.EtiquetaST.isEmpty()) c.setTitulo(def.EtiquetaST);
    });
    double v = 0;
    paso([&] {
      if (conConsulta) {
        if (rsSubtotales_->recordCount() > 0 && n < int(rsSubtotales_->fields().size())) {
          rsSubtotales_->moveFirst();
          const QVariant x = rsSubtotales_->value(n);
          if (!isNullOrEmpty(x)) v = x.toDouble();
        }
      } else if (def.OperacionST == kRazon) {
        v = segundo / (primero == 0 ? 1 : primero);
      } else {
        RejillaBarra* r = tieneRejillaEspecial02_ && rejillaEspecial02_ ? rejillaEspecial02_
                          : tieneRejillaEspecial01_                     ? rejillaEspecial01_
                                                                        : nullptr;
        if (!r) return;
        v = r->SubTotal(def.OperacionST, def.IndexC).toDouble();
        if (n == 1) primero = v;
        if (n == 2) segundo = v;
      }
    });
    paso([&] { cajas(i).setTexto(v); });
  }
  return true;
}
