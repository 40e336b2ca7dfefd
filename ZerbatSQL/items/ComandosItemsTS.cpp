// The transfer dialog's record commands, its button states, the save of a
// line and its deletion. Each line is one statement on the documents
// window's data environment, outside any transaction of its own.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <tuple>

#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/items/FrmItemsTS.h"
#include "ZerbatSQL/items/NumerosItems.h"
#include "ZerbatSQL/items/ValoresLinea.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtApp/MensajesApp.h"
#include "libs/ZbtApp/cSeccion.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/ErrorStep.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/VbError.h"

using zbt::recordset::RecordsetPtr;
using zbt::vb::Currency;

void FrmItemsTS::PosRS() { SetPanel(1, Posicion(RsPrimary, false)); }

void FrmItemsTS::EstadoBotones(const QString& Modo) {
  const auto edicion = EstadoComun(Modo);
  if (!edicion) return;
  cmdBD[ComandoItems::Guardar]->setDefault(*edicion);
  for (QLineEdit* caja : txtCampo) caja->setReadOnly(!*edicion);
}

// One command; false when it ends early, without refreshing the position.
bool FrmItemsTS::Comando(int Index) {
  switch (Index) {
    case ComandoItems::Nuevo:
      ItemNuevo = true;
      EmpezarLinea();
      return true;
    case ComandoItems::Editar:
      ItemEditado = true;
      EstadoBotones(QStringLiteral("Edicion"));
      codigoValido_ = txtCodigo->text();
      txtCodigo->setFocus();
      return true;
    case ComandoItems::Cancelar:
      CancelarLinea();
      return true;
    case ComandoItems::Guardar: {
      const bool nuevo = ItemNuevo;
      if (!GuardarItem()) return false;
      TrasGuardar(nuevo);
      return true;
    }
    case ComandoItems::Eliminar:
      return Eliminar();
    default:
      return true;
  }
}

void FrmItemsTS::MostrarLinea(int) {
  Mostrar(false);
  const QString codigo = CodigoFila();
  if (codigo.isEmpty()) return;
  MostrarExistencias(codigo);
  EstaEnLista(codigo, QString());
}

void FrmItemsTS::TrasGuardar(bool nuevo) {
  const qint64 posicion = RsPrimary ? RsPrimary->absolutePosition() : -1;
  FrmPadre->Botones().Enlazar();
  RsPrimary = FrmPadre->Botones().cr2();
  EstadoBotones(QStringLiteral("Navegacion"));
  if (FrmPadre->Botones().SubTotBD()) MostrarExistencias(txtCodigo->text());
  if (RsPrimary && RsPrimary->recordCount() > 0) {
    if (nuevo || posicion < 1 || posicion > RsPrimary->recordCount())
      RsPrimary->moveLast();
    else
      RsPrimary->setAbsolutePosition(posicion);
  }
  ItemNuevo = ItemEditado = false;
  Mostrar(false);
  txtCodigo->setFocus();
}

// The quantity above zero and within the point's stock (an edited line's
// own quantity counts as available); beyond it, a point that allows
// negative stock asks.
bool FrmItemsTS::RevisarCantidad(Currency cantidad) {
  if (cantidad <= Currency()) {
    zbt::ui::message(QStringLiteral("La cantidad debe ser mayor que <<  0  >>"), zbt::ui::Buttons::Ok, zbt::ui::Icon::Information);
    return false;
  }
  const QVariant perExNe = EDSesion().ObtenerDato(QStringLiteral("puestos"), QStringLiteral("IdPuesto"),
                                                  QString::number(contexto_.sesion->PuestoActivo), QStringLiteral("PerExNe"),
                                                  QStringLiteral("'"), 0);
  Currency disponible = Currency::fromDouble(ExisLoc);
  if (ItemEditado && RsPrimary && !RsPrimary->bof() && !RsPrimary->eof())
    disponible = disponible + Currency::fromVariant(RsPrimary->value(u"Cant"));
  if (disponible >= cantidad) return true;
  if (zbt::vb::CBool(perExNe))
    return zbt::ui::message(QStringLiteral("No hay existencia suficiente de este articulo, ¿Desea trasladarlo de todas maneras?"),
                            zbt::ui::Buttons::YesNo, zbt::ui::Icon::Question, QStringLiteral("Advertencia...")) == zbt::ui::Answer::Yes;
  zbt::ui::message(QStringLiteral("No hay existencia suficiente para este articulo"), zbt::ui::Buttons::Ok, zbt::ui::Icon::Information,
                   QStringLiteral("La existencia Local no alcanza"));
  return false;
}

QString FrmItemsTS::Sentencia(const QString& cantidad, const QString& valor, long consecutivo) const {
  const QString codigo = zbt::ado::ValorSQL(txtCodigo->text());
  // A sale writes the line's VAT rate too; a transfer carries none.
  const QString iva = zbt::ado::NumeroSQL(IvaLinea.toString());
  if (ItemNuevo) {
    const QString llave = Llave.toString();
    return QStringLiteral("INSERT INTO itemssalidas (CodProducto, Cant, ValorUnit, DocRelacionado, DesSinExis, Orden, IdSalida%7) VALUES ( %1, %2, "
                          "%3, %4, 0, %5, %6%8)")
        .arg(codigo, cantidad, valor, zbt::ado::ValorSQL(llave), QString::number(consecutivo),
             zbt::ado::ValorSQL(llave + QLatin1Char('-') + QString::number(consecutivo)),
             variante_.venta ? QStringLiteral(", IVA") : QString(), variante_.venta ? QStringLiteral(", ") + iva : QString());
  }
  return QStringLiteral("UPDATE itemssalidas SET CodProducto = %1, Cant = %2, ValorUnit = %3%5 WHERE IdSalida = %4")
      .arg(codigo, cantidad, valor, zbt::ado::ValorSQL(RsPrimary->value(u"IdSalida").toString()),
           variante_.venta ? QStringLiteral(", IVA = ") + iva : QString());
}

bool FrmItemsTS::GuardarItem() {
  if (!ItemNuevo && !ItemEditado) return false;
  try {
    ValorizarPrecio();
    // Each box under the line's rules on every digit typed (a number, within
    // its column and an amount: Cant keeps fewer digits than an amount), named
    // by its caption and keeping what was typed; a negative unit value keeps
    // this dialog's own word, its box put to 0.
    for (const auto& [i, columna] : {std::pair{1, "Cant"}, std::pair{2, "ValorUnit"}}) {
      const QString texto = txtCampo[i]->text();
      if (texto.trimmed().isEmpty()) continue;
      if (const auto v = NumeroTecleado(texto); i == 2 && v && *v < Currency()) {
        zbt::ui::message(QStringLiteral("El precio mínimo es: ") + zbt::vb::Format(0, QStringLiteral("Currency")));
        txtCampo[2]->setText(QStringLiteral("0"));
        txtCampo[2]->setFocus();
        return false;
      }
      const QString rechazo = RechazoEnLinea(QStringLiteral("itemssalidas"), QString::fromLatin1(columna), texto, TituloCaja(i));
      if (rechazo.isEmpty()) continue;
      zbt::ui::message(rechazo, zbt::ui::Buttons::Ok, zbt::ui::Icon::Exclamation, zbt::app::mensajes::kTituloValorIlegible);
      txtCampo[i]->setFocus();
      return false;
    }
    const auto cantidad = NumeroTecleado(txtCampo[1]->text());
    const auto valor = NumeroTecleado(txtCampo[2]->text());
    // Said, where the line's own rule said nothing: the save did nothing.
    if (!cantidad || !valor) {
      zbt::ui::message(QStringLiteral("La cantidad y el valor unitario deben ser números"), zbt::ui::Buttons::Ok, zbt::ui::Icon::Information);
      return false;
    }
    if (!RevisarCantidad(*cantidad)) {
      txtCampo[1]->setFocus();
      return false;
    }
    if (ItemEditado && !ItemNuevo && (!RsPrimary || RsPrimary->bof() || RsPrimary->eof())) return false;
    // Drawn for an edit too, as the line numbers always were.
    const long n = ED().TablaConsec(QStringLiteral("itemssalidas"));
    UltimoSQL = Sentencia(zbt::ado::NumeroSQL(cantidad->toString()), zbt::ado::NumeroSQL(valor->toString()), n);
    if (Programa().EnDepuracion) zbt::ui::dialogs().showText(UltimoSQL, QStringLiteral("ZerbatSQL"));
    const EnDocumento escrito = EscribirEnDocumento([&] { return ED().ExecuteSQL(UltimoSQL); });
    if (escrito != EnDocumento::Escrito) {
      // The line is not there: told, and left on the screen as typed.
      if (escrito == EnDocumento::Fallido)
        zbt::ui::message(QStringLiteral("Ocurrio un error. El registro no se guardó\r\n") + ED().LastErrorDesc());
      return false;
    }
  } catch (const std::exception&) {
    return false;
  }
  ItemNuevo = ItemEditado = false;
  return true;
}

bool FrmItemsTS::Eliminar() {
  if (RsPrimary->bof() || RsPrimary->eof()) return true;
  const qint64 posicion = RsPrimary->absolutePosition();
  if (!EliminarItem(RsPrimary)) return false;
  if (RsPrimary) Reubicar(*RsPrimary, posicion);
  return true;
}

bool FrmItemsTS::EliminarItem(RecordsetPtr& Rs) {
  try {
    if (zbt::ui::message(QStringLiteral("Esta seguro que desea eliminar el Item seleccionado"), zbt::ui::Buttons::YesNo,
                         zbt::ui::Icon::Question, QStringLiteral("ADVERTENCIA....")) != zbt::ui::Answer::Yes)
      return false;
    const qint64 posicion = Rs->absolutePosition();
    const QString borrar = QStringLiteral("DELETE FROM itemssalidas WHERE IdSalida = ") + zbt::ado::ValorSQL(Rs->value(u"IdSalida").toString());
    if (EscribirEnDocumento([&] { return ED().ExecuteSQL(borrar); }) != EnDocumento::Escrito) return false;
    FrmPadre->Botones().Enlazar();
    // The documents window's totals follow the line gone, as after a save.
    FrmPadre->Botones().SubTotBD();
    Rs = FrmPadre->Botones().cr2();
    if (Rs) Reubicar(*Rs, posicion);
    EstadoBotones(QStringLiteral("Navegacion"));
    Mostrar(false);
    if (!Rs || Rs->recordCount() == 0) return true;
    const QString codigo = CodigoFila();
    EstaEnLista(codigo, QString());
    MostrarExistencias(codigo);
    return true;
  } catch (const std::exception&) {
    zbt::ui::message(QStringLiteral("No se Elimino el Item Seleccionado"));
    return false;
  }
}
