// The order and import dialogs' record commands, their button states, the
// save of a line and its deletion. Each line is one statement on the
// documents window's data environment, outside any transaction of its own.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/items/FrmItemsPedidos.h"
#include "ZerbatSQL/items/NumerosItems.h"
#include "ZerbatSQL/items/ValoresLinea.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtApp/MensajesApp.h"
#include "libs/ZbtApp/cSeccion.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/ErrorStep.h"
#include "platform/vb/VbError.h"

using zbt::recordset::RecordsetPtr;

namespace {

const QString kNoGuardo = QStringLiteral("Ocurrió un error el Registro no se guardo");

}  // namespace

void FrmItemsPedidos::PosRS() { SetPanel(1, Posicion(RsPrimary, false)); }

void FrmItemsPedidos::EstadoBotones(const QString& Modo) {
  const auto edicion = EstadoComun(Modo);
  if (!edicion) return;
  if (!*edicion && FrmPadre) EsNuevoM = FrmPadre->Botones().EsNuevoM;
  cmdBD[ComandoItems::Salir]->setDefault(false);
  for (QLineEdit* caja : txtCampo) caja->setReadOnly(!*edicion || caja == txtCampo[8]);
}

// One command; false when it ends early, without refreshing the position.
bool FrmItemsPedidos::Comando(int Index) {
  switch (Index) {
    case ComandoItems::Nuevo:
      if (!Permitido(ComandoItems::Nuevo)) return true;
      EnNuevo = true;
      EmpezarLinea();
      return true;
    case ComandoItems::Editar:
      if (!Permitido(ComandoItems::Editar)) return true;
      CodigoArt = txtCodigo->text();
      codigoValido_ = CodigoArt;
      EnEdicion = true;
      EstadoBotones(QStringLiteral("Edicion"));
      txtCodigo->setFocus();
      return true;
    case ComandoItems::Cancelar:
      CancelarLinea();
      return true;
    case ComandoItems::Guardar: {
      const bool nuevo = EnNuevo;
      const QString llave = nuevo ? QString() : Columna(variante_.llave).toString();
      if (!GuardarItem()) return false;
      TrasGuardar(nuevo, llave);
      return true;
    }
    case ComandoItems::Eliminar:
      return !Permitido(ComandoItems::Eliminar) || Eliminar();
    default:
      return true;
  }
}

void FrmItemsPedidos::MostrarLinea(int Index) {
  if (CodigoFila().isEmpty() && (Index == ComandoItems::Anterior || Index == ComandoItems::Ultimo)) return;
  Mostrar(false);
  EstaEnLista(CodigoFila(), QString());
}

// The window binds its lines again; a new line is the last, an edited one
// is found again by its key (a position does not outlive the re-read).
void FrmItemsPedidos::TrasGuardar(bool nuevo, const QString& llave) {
  FrmPadre->Botones().Enlazar();
  FrmPadre->Botones().SubTotBD();
  RsPrimary = FrmPadre->Botones().cr2();
  EstadoBotones(QStringLiteral("Navegacion"));
  if (RsPrimary && RsPrimary->recordCount() > 0) {
    RsPrimary->moveLast();
    if (!nuevo) {
      RsPrimary->moveFirst();
      const QString criterio = variante_.llave + QStringLiteral(" = '") + QString(llave).replace(u'\'', QStringLiteral("''")) + u'\'';
      if (!RsPrimary->find(criterio) || RsPrimary->eof()) RsPrimary->moveLast();
    }
  }
  if (nuevo) TrasNuevo();
  EnNuevo = EnEdicion = false;
  txtCodigo->setFocus();
}

// The statement of the line: the code as a literal, every number as typed
// with either decimal mark, the counter drawn for a new line.
QString FrmItemsPedidos::Sentencia(const std::vector<std::pair<QString, QString>>& valores, long n, const QString& llave) const {
  QStringList columnas{QStringLiteral("CodProducto")}, datos{zbt::ado::ValorSQL(txtCodigo->text())};
  for (const auto& [columna, valor] : valores) columnas << columna, datos << valor;
  if (EnNuevo) {
    const QString documento = Llave.toString();
    columnas << QStringLiteral("Orden") << QStringLiteral("DocRelacionado") << variante_.llave;
    datos << QString::number(n) << zbt::ado::ValorSQL(documento) << zbt::ado::ValorSQL(documento + u'-' + QString::number(n));
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(variante_.tabla, columnas.join(QStringLiteral(", ")), datos.join(QStringLiteral(", ")));
  }
  QStringList pares;
  for (qsizetype i = 0; i < columnas.size(); ++i) pares << columnas[i] + QStringLiteral(" = ") + datos[i];
  return QStringLiteral("UPDATE %1 SET %2 WHERE %3 = %4").arg(variante_.tabla, pares.join(QStringLiteral(", ")), variante_.llave, zbt::ado::ValorSQL(llave));
}

bool FrmItemsPedidos::GuardarItem() {
  if (!EnNuevo && !EnEdicion) return false;
  std::vector<std::pair<QString, QString>> valores;
  for (const CajaItems& c : variante_.cajas) {
    if (c.escrita.isEmpty()) continue;
    // An edited line keeps the columns its rows do not show: a box that
    // never showed the stored value must not overwrite it.
    if (!EnNuevo && !c.columna.isEmpty() && RsPrimary && RsPrimary->fieldIndex(c.columna) < 0) continue;
    const QString texto = txtCampo[size_t(c.indice)]->text().trimmed();
    // A box that holds no number writes nothing: told, left as typed.
    if (!NumeroExacto(texto)) {
      zbt::ui::message(kNoGuardo + QStringLiteral("\r\nEl valor de \"") + c.etiqueta + QStringLiteral("\" no es un número"));
      return false;
    }
    // Every box under the line's rules, held to its column on every digit
    // typed (the server would round or cut what it does not keep; the
    // digits are written as typed): told by its caption, left as typed,
    // with the cursor.
    const QString rechazo = RechazoEnLinea(variante_.tabla, c.escrita, texto, c.etiqueta, false);
    if (!rechazo.isEmpty()) {
      zbt::ui::message(rechazo, zbt::ui::Buttons::Ok, zbt::ui::Icon::Exclamation, zbt::app::mensajes::kTituloValorIlegible);
      txtCampo[size_t(c.indice)]->setFocus();
      return false;
    }
    valores.emplace_back(c.escrita, zbt::ado::NumeroSQL(NormalizarNumero(texto, QStringLiteral("."))));
  }
  // The line priced as it is stored: its product's VAT rate where the
  // document's type carries VAT, not only once the header is saved again.
  const bool entrada = variante_.tabla.compare(QLatin1String("itemsentradas"), Qt::CaseInsensitive) == 0;
  valores.emplace_back(QStringLiteral("IVA"),
                       IvaDelProductoSQL(txtCodigo->text(), LineasConIva(ED(), TipDoc, contexto_.sesion.get(), entrada)));
  const QString llave = EnNuevo ? QString() : Columna(variante_.llave).toString();
  if (!EnNuevo && llave.isEmpty()) return false;
  const long n = EnNuevo ? ED().TablaConsec(variante_.tabla) : 0;
  if (EnNuevo && n <= 0) {
    zbt::ui::message(kNoGuardo + QStringLiteral("\r\n") + ED().LastErrorDesc());
    return false;
  }
  UltimoSQL = Sentencia(valores, n, llave);
  if (Programa().EnDepuracion) zbt::ui::dialogs().showText(UltimoSQL, QStringLiteral("ZerbatSQL"));
  const EnDocumento escrito = EscribirEnDocumento([&] { return ED().ExecuteSQL(UltimoSQL); });
  if (escrito != EnDocumento::Escrito) {
    // The line is not there: told, and left on the screen as typed.
    if (escrito == EnDocumento::Fallido) zbt::ui::message(kNoGuardo + QStringLiteral("\r\n") + ED().LastErrorDesc());
    return false;
  }
  EnNuevo = EnEdicion = false;
  return true;
}

bool FrmItemsPedidos::Eliminar() {
  if (RsPrimary->bof() || RsPrimary->eof()) return true;
  return EliminarItem(RsPrimary);
}

bool FrmItemsPedidos::EliminarItem(RecordsetPtr& Rs) {
  try {
    if (zbt::ui::message(QStringLiteral("Esta seguro que desea eliminar el Item seleccionado"), zbt::ui::Buttons::YesNo,
                         zbt::ui::Icon::Question, QStringLiteral("ADVERTENCIA....")) != zbt::ui::Answer::Yes)
      return false;
    const qint64 posicion = Rs->absolutePosition();
    const QString llave = Rs->value(variante_.llave).toString();
    const QString borrar = QStringLiteral("DELETE FROM %1 WHERE %2 = %3").arg(variante_.tabla, variante_.llave, zbt::ado::ValorSQL(llave));
    if (EscribirEnDocumento([&] { return ED().ExecuteSQL(borrar); }) != EnDocumento::Escrito) return false;
    FrmPadre->Botones().Enlazar();
    FrmPadre->Botones().SubTotBD();
    Rs = FrmPadre->Botones().cr2();
    if (Rs) Reubicar(*Rs, posicion);
    EstadoBotones(QStringLiteral("Navegacion"));
    Mostrar(false);
    if (Rs && Rs->recordCount() > 0) EstaEnLista(CodigoFila(), QString());
    return true;
  } catch (const std::exception&) {
    zbt::ui::message(QStringLiteral("No se Elimino el Item Seleccionado"));
    return false;
  }
}
