/*
 * Small commands that act on a toolbar's current record, on its field boxes or on the control that
 * has the focus. The functions keep nothing between calls: state such as the current record and
 * the new and edited marks is read from the BotonesStandard passed in. GuardarCabecera and
 * CierreSinPendientes meet in those marks, since a header saved by the first still counts as
 * edited for the second.
 */
#include "ZerbatSQL/forms/ComandosVentanaDatos.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <algorithm>

#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/shell/VentanaProvisional.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"
#include "platform/ui/Twips.h"
#include "libs/ZbtApp/cFormulario.h"
#include "platform/ui/DialogService.h"

Qt::KeyboardModifiers Modificadores(const QKeyEvent* k) {
  return k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

bool EsEscape(const QKeyEvent* k) { return k->key() == Qt::Key_Escape && Modificadores(k) == Qt::NoModifier; }

void EnviarTab(QWidget* desde) {
  QWidget* destino = desde ? desde : QApplication::focusWidget();
  if (!destino) return;
  // The event can live on the stack because sendEvent delivers it before returning. Only the press
  // is sent, with no matching release.
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  QApplication::sendEvent(destino, &tab);
}

void EnterConBusqueda(Campo& c) {
  c.Describir(QStringLiteral("="));
  // Describir has to run first, as EstaEnLista is asked about the value it has just looked up.
  if (!c.EstaEnLista() && c.Forzarlista)
    c.cmdBuscar_Click();
  else
    EnviarTab();
}

void MostrarOrigenDefinicion(const zbt::app::cFormulario& f, int CodTipoEmpresa) {
  // With CodForm "ABC" and company type 2 the code reads "ABC-2" when DistinguirTE is set, and
  // "ABC" otherwise.
  const QString codigo = f.CodForm + (f.DistinguirTE ? QLatin1Char('-') + QString::number(CodTipoEmpresa) : QString());
  zbt::ui::message(QStringLiteral("Este formulario [") + codigo + QStringLiteral("] esta definido en ") +
                   (f.Origen == 1 ? QStringLiteral("la Base de Datos") : QStringLiteral("el Archivo de Recursos")));
}

void AbrirAprobacion(QWidget* padre, const ContextoVentana& contexto, BotonesStandard& b) {
  const auto rs = b.ConjuntoDatos();
  // FrmCfg is tested here because its master section is dereferenced on the next line.
  if (!rs || rs->recordCount() <= 0 || rs->eof() || rs->bof() || !b.FrmCfg) return;
  const auto& m = b.FrmCfg->SeccionM();
  QWidget* w = CrearVentana(QStringLiteral("dlgAP"), {contexto.sesion, b.EntornoDatos(), contexto.anfitrion}, padre);
  auto* dialogo = qobject_cast<QDialog*>(w);
  if (!dialogo) {
    delete w;
    VentanaProvisional(QStringLiteral("dlgAP"), padre).exec();
    return;
  }
  // The dialog gets its record through dynamic properties, which must be set before exec because
  // that call blocks until it closes.
  dialogo->setProperty("TablaPrincipal", m.TablaPri);
  dialogo->setProperty("CampoLlave", m.LlaveUnica);
  dialogo->setProperty("VrCampoLlave", b.IdRS);
  dialogo->exec();
  delete dialogo;
}

void BuscarDatoCampos(MatrizCampos& campos, const QString& Variable, QString& Valor, bool& Ok) {
  for (int i = 0; i < campos.Count(); ++i) {
    Campo& c = campos(i);
    if (c.NombreCampo.toUpper() != Variable.toUpper()) continue;
    const QString texto = c.Texto().toString();
    // Valor is left untouched here, so the caller must look at Ok before using it.
    if (texto.isEmpty() && Variable.toUpper() == QLatin1String("TIPOCOMPROBANTE")) {
      Ok = false;
      return;
    }
    Valor = texto;
    Ok = true;
    return;
  }
  // Reached only when no field has the name, so a field called CLIENTE wins over this fixed value.
  if (Variable == QLatin1String("CLIENTE")) {
    Valor = QStringLiteral("CV");
    Ok = true;
    return;
  }
  zbt::ui::message(QStringLiteral("No se ha definido la variable: ") + Variable);
  Ok = false;
}

bool GuardarCabecera(BotonesStandard& b) {
  if (!b.Guardar()) return false;
  b.Editar();
  b.setEsEditado(true);
  return true;
}

std::unique_ptr<MatrizCampos> CajasSubTotal(QWidget* fraST, const QRect& lugarTwips) {
  auto* st = new Campo(fraST);
  st->setGeometry(zbt::ui::twipsRect(lugarTwips.x(), lugarTwips.y(), lugarTwips.width(), lugarTwips.height()));
  // Defaults go in before the widths, style and title, so that these have the last word.
  st->AplicarPredeterminados();
  st->setAnchoTit(1400);
  st->setAnchoTxt(2500);
  st->setEstilo(QStringLiteral("SubTotal"));
  st->setTitulo(QStringLiteral("SubTotal"));
  return std::make_unique<MatrizCampos>(st);
}

int DisponerCajasSubTotal(MatrizCampos& cajas, int izquierdaTwips) {
  int ancho = 0;
  for (int i = 0; i < cajas.Count(); ++i) {
    Campo& c = cajas(i);
    // Twips are summed before converting: 1400 of title, 2500 of text and 200 extra make 4100.
    c.resize(zbt::ui::twipsToPixels(c.AnchoTit() + c.AnchoTxt() + 200), c.height());
    cajas.setLeft(i, izquierdaTwips);
    ancho = std::max(ancho, c.width());
  }
  return ancho;
}

bool CierreSinPendientes(QWidget& ventana, BotonesStandard& b) {
  if (!b.EsNuevo() && !b.EsEditado()) return true;
  zbt::ui::message(QStringLiteral("Hay cambios sin guardar"));
  ventana.show();
  ventana.raise();
  ventana.activateWindow();
  return false;
}
