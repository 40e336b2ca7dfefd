// The record commands of the counter-sales item dialog: moving through the
// document's item rows, new, edit, cancel, save, delete, the two button
// states, Ctrl+P and the discount limits.
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>

#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/items/ConsultaProducto.h"
#include "ZerbatSQL/items/FrmItemsCT.h"
#include "ZerbatSQL/items/ImprimirItems.h"
#include "ZerbatSQL/items/LimitesDescuento.h"
#include "ZerbatSQL/sesion/Autorizacion.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtAdoDB/ZbtFuente.h"
#include "libs/ZbtApp/cCampo.h"
#include "libs/ZbtApp/cSeccion.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/ErrorStep.h"
#include "platform/vb/Numbers.h"

using zbt::recordset::RecordsetPtr;

namespace {

// A line's cost flag; a table without the flag has posted no cost.
bool CostoAfectado(zbt::ado::ZbtADO& ed, const QString& tabla, const QString& llave, const QString& valor) {
  const QVariant v = ed.ObtenerDato(tabla, llave, valor, QStringLiteral("AfectoCosto"), QStringLiteral("'"), 0);
  return v.toString().toUpper() != QLatin1String("ERROR") && zbt::vb::CBool(v);
}

}  // namespace

QVariant FrmItemsCT::CodigoFila() const {
  if (!RsPrimary || RsPrimary->bof() || RsPrimary->eof()) return {};
  return RsPrimary->fieldIndex(u"CodProducto") >= 0 ? RsPrimary->value(u"CodProducto") : RsPrimary->value(0);
}

void FrmItemsCT::PosRS() { SetPanel(1, Posicion(RsPrimary, false)); }

void FrmItemsCT::EstadoBotones(const QString& Modo) {
  const auto estado = EstadoComun(Modo);
  if (!estado) return;
  const bool edicion = *estado;
  for (size_t i = 2; i < Campos.size(); ++i) {
    Campo* c = Campos[i];
    c->NuevoEditado = edicion;
    c->setLocked(!edicion || c->FormaGenerar.toUpper() == QLatin1String("AUTO"));
  }
  if (!edicion && FrmPadre) EsNuevoM = FrmPadre->Botones().EsNuevoM;
}

void FrmItemsCT::Mostrar(bool Limpiar) {
  if (!SecCfg) return;
  const bool defecto = Limpiar || !RsPrimary || RsPrimary->bof() || RsPrimary->eof();
  if (!defecto) txtCodigo->setText(RsPrimary->value(u"codproducto").toString());
  for (size_t i = 3; i <= Campos.size(); ++i) {
    const auto cmp = SecCfg->Campos().Item(int(i));
    if (!cmp) continue;
    if (defecto) {
      Campos[i - 1]->setTexto(cmp->ValorPred);
      continue;
    }
    const QVariant v = RsPrimary->fieldIndex(cmp->Nombre) >= 0 ? RsPrimary->value(cmp->Nombre) : QVariant();
    Campos[i - 1]->setTexto(v.isNull() ? QVariant(0) : v);
  }
}

// A closed item recordset (the connection dropped, the opener re-bound) is
// opened again from its own statement, twice at most over the dialog's life;
// beyond that, or when it cannot be opened, the error box decides.
zbt::ui::StepResult FrmItemsCT::ConPrimario(const std::function<void()>& paso) {
  return zbt::ui::runStep([&]() -> std::optional<zbt::ui::StepError> {
    if (RsPrimary && !RsPrimary->isOpen()) {
      ++ContErrores;
      RecordsetPtr nuevo = variante_.reabreFilas && ContErrores < 3 && !RsPrimary->source().isEmpty() ? ED().OpenRS(RsPrimary->source(), 1, 3, false, true) : nullptr;
      if (!nuevo)
        return zbt::ui::StepError{3704, QStringLiteral("La operación no está permitida si el objeto está cerrado."), {}};
      RsPrimary = nuevo;
    }
    try {
      paso();
    } catch (const zbt::vb::VbError& e) {
      ++ContErrores;
      return zbt::ui::StepError{e.number(), e.description(), {}};
    }
    return std::nullopt;
  });
}

std::optional<zbt::ui::StepResult> FrmItemsCT::CorrerComando(int Index, const std::function<void()>& paso) {
  if (Index == ComandoItems::Editar && RsPrimary && RsPrimary->isOpen() && (RsPrimary->bof() || RsPrimary->eof())) return std::nullopt;
  return ConPrimario(paso);
}

// One command; false when it ends without the position (a delete shows its own).
bool FrmItemsCT::Comando(int Index) {
  switch (Index) {
    case ComandoItems::Nuevo:
      if (!cmdBD[ComandoItems::Nuevo]->isEnabled()) return true;
      txtCodigo->clear();
      ItemNuevo = true;
      SecCfg->CancelarTodo();
      SecCfg->NuevoRegistro(QString());
      EmpezarLinea();
      return true;
    case ComandoItems::Editar:
      Editar();
      return true;
    case ComandoItems::Cancelar:
      if (variante_.limpiaSeccion) SecCfg->CancelarTodo();
      CancelarLinea();
      return true;
    case ComandoItems::Guardar: {
      const bool nuevo = ItemNuevo;
      if (GuardarItem()) TrasGuardar(nuevo);
      return true;
    }
    case ComandoItems::Eliminar:
      Eliminar();
      return false;
    default:
      return true;
  }
}

void FrmItemsCT::MostrarLinea(int) {
  const QVariant codigo = CodigoFila();
  Mostrar(false);
  if (codigo.isNull()) return;
  MostrarExistencias(codigo.toString());
  EstaEnLista(codigo.toString(), QString());
}

void FrmItemsCT::Editar() {
  if (!cmdBD[ComandoItems::Editar]->isEnabled()) return;
  // A line whose cost was already posted stays as it is: the twin refuses it
  // before the section is touched, the counter-sales dialog after.
  const auto costoPosteado = [this] {
    zbt::app::cCampoPtr cmp;
    if (!SecCfg->Campos().ExisteCmp(QStringLiteral("IdSalida"), cmp)) return false;
    IdSalidaActual = RsPrimary->value(u"IdSalida").toString();
    if (!FUENTE || !FUENTE->AfectaCostos() ||
        !CostoAfectado(contexto_.sesion->ED(), QStringLiteral("itemssalidas"), QStringLiteral("IdSalida"), IdSalidaActual))
      return false;
    zbt::ui::message(QStringLiteral("Este Item ya Afectó Costo. No se puede modificar en este momento"));
    return true;
  };
  if (variante_.costoAntesDeEditar && costoPosteado()) return;
  SecCfg->CancelarTodo();
  SecCfg->EditarRegistro(QStringLiteral("itemssalidas"), RsPrimary);
  if (!variante_.costoAntesDeEditar && costoPosteado()) return;
  CodigoArt = txtCodigo->text();
  ItemEditado = true;
  EstadoBotones(QStringLiteral("Edicion"));
  txtCodigo->setFocus();
}

// After a line was written: the opener's items and totals again, the rows
// taken again from it, back to browsing on the new line (the last) or on
// the edited one.
void FrmItemsCT::TrasGuardar(bool nuevo) {
  if (variante_.limpiaSeccion) SecCfg->CancelarTodo();
  const qint64 posicion = RsPrimary ? RsPrimary->absolutePosition() : -1;
  FrmPadre->Botones().Enlazar();
  FrmPadre->Botones().SubTotBD();
  RsPrimary = FrmPadre->Botones().cr2();
  EstadoBotones(QStringLiteral("Navegacion"));
  MostrarExistencias(txtCodigo->text());
  if (RsPrimary && RsPrimary->recordCount() > 0) {
    if (nuevo || posicion < 1 || posicion > RsPrimary->recordCount())
      RsPrimary->moveLast();
    else
      RsPrimary->setAbsolutePosition(posicion);
  }
  Mostrar(false);
  ItemNuevo = ItemEditado = false;
  txtCodigo->setFocus();
}

void FrmItemsCT::Eliminar() {
  if (!cmdBD[ComandoItems::Eliminar]->isEnabled() || RsPrimary->eof() || RsPrimary->bof()) {
    SetPanel(1, Posicion(RsPrimary, true));
    return;
  }
  zbt::app::cCampoPtr cmp;
  const QString tipo = TipDoc.toUpper();
  if ((tipo == QLatin1String("CO") || tipo == QLatin1String("FC")) && SecCfg->Campos().ExisteCmp(QStringLiteral("IdEntrada"), cmp) &&
      CostoAfectado(contexto_.sesion->ED(), QStringLiteral("itemsentradas"), QStringLiteral("IdEntrada"),
                    RsPrimary->value(u"IdEntrada").toString())) {
    zbt::ui::message(QStringLiteral("Este Item ya Afectó Costo. No se puede Eliminar en este momento"));
    SetPanel(1, Posicion(RsPrimary, true));
    return;
  }
  const qint64 posicion = RsPrimary->absolutePosition();
  if (!EliminarItem(RsPrimary)) return;
  const qint64 total = RsPrimary ? RsPrimary->recordCount() : 0;
  if (posicion < total)
    RsPrimary->setAbsolutePosition(posicion);
  else if (total > 0)
    RsPrimary->moveLast();
  Mostrar(false);
  SetPanel(1, Posicion(RsPrimary, true));
}

bool FrmItemsCT::EliminarItem(RecordsetPtr& Rs) {
  zbt::ui::MessageRequest pregunta{QStringLiteral("ADVERTENCIA...."), QStringLiteral("Esta seguro que desea eliminar el Item seleccionado"),
                                   zbt::ui::Buttons::YesNo, zbt::ui::Icon::Question, 1};
  if (zbt::ui::dialogs().message(pregunta) != zbt::ui::Answer::Yes) return false;
  const qint64 posicion = Rs->absolutePosition();
  const QString borrar = QStringLiteral("DELETE FROM itemssalidas WHERE IdSalida = ") + zbt::ado::ValorSQL(Rs->value(u"IdSalida").toString());
  if (EscribirEnDocumento([&] {
        long filas = 0;
        return ED().ExecuteSQL(borrar, filas) && filas > 0;
      }) != EnDocumento::Escrito)
    return false;
  FrmPadre->Botones().Enlazar();
  // The document's totals follow its lines, as after a save.
  FrmPadre->Botones().SubTotBD();
  Rs = FrmPadre->Botones().cr2();
  if (!Rs) {
    zbt::ui::message(QStringLiteral("No se Elimino el Item Seleccionado"));
    return false;
  }
  if (Rs->recordCount() < posicion) {
    if (Rs->recordCount() > 0) Rs->moveLast();
  } else if (posicion > 0) {
    Rs->setAbsolutePosition(posicion);
  }
  EstadoBotones(QStringLiteral("Navegacion"));
  Mostrar(false);
  if (Rs->recordCount() > 0) {
    const QString codigo = CodigoFila().toString();
    EstaEnLista(codigo, QString());
    MostrarExistencias(codigo);
  } else {
    lblProducto->clear();
  }
  return true;
}

// Ctrl+P: the line in hand is saved (or dropped when it has no code), the
// payment split is settled against the document's exact total, and the
// document goes back to be saved and printed. A line that could not be
// saved keeps the dialog open, so nothing is printed without it.
void FrmItemsCT::ImprimirDocumento() {
  if (ItemNuevo) cmdBD_Click(txtCodigo->text().trimmed().isEmpty() ? ComandoItems::Cancelar : ComandoItems::Guardar);
  if (ItemNuevo || ItemEditado) return;
  PagarParaImprimir(*this, ED());
}

void FrmItemsCT::LimitesDescuento() {
  zbt::basic::ZbtParametros p;
  const QString nal = DISTINGUIR_NAL_IMP ? QStringLiteral("Max. Dto. Nal") : QStringLiteral("Max. Dto.");
  const QString imp = DISTINGUIR_NAL_IMP ? QStringLiteral("Max. Dto. Imp") : nal;
  // The dialog shows a "PERCENT" value as a percentage and hands it back as a fraction.
  const auto valor = [](const zbt::vb::Decimal& d) { return QVariant(d.toDouble()); };
  p.Add(nal, QStringLiteral("Numero"), QStringLiteral("PERCENT"), valor(MaxDN), {}, valor(MaxDN), false);
  if (DISTINGUIR_NAL_IMP) p.Add(imp, QStringLiteral("Numero"), QStringLiteral("PERCENT"), valor(MaxDI), {}, valor(MaxDI), false);
  if (AutorizarProcedimiento(*contexto_.sesion, QStringLiteral("03_001"), 5, {}, {}, QStringLiteral("Cotizaciones"), QStringLiteral("BD"),
                             &p) == 0) {
    zbt::ui::message(QStringLiteral("No tiene privilegios suficientes"));
    return;
  }
  if (DISTINGUIR_NAL_IMP) AplicaDtoTipoCliente = false;
  LimitesItems l{MaxDN, MaxDI};
  const QStringList avisos =
      AplicarLimites(l, FraccionExacta(p.Item(nal).Valor()), FraccionExacta(p.Item(imp).Valor()));
  for (const QString& aviso : avisos) zbt::ui::message(aviso);
  MaxDN = l.MaxDN;
  MaxDI = l.MaxDI;
}
