// The quotation number box of the counter frame: while it has the focus the
// window's own keys are off; Enter finds the quotation typed, a function key
// makes the sale from it (F4 by the parameter TDTQ, Ctrl+Alt+F4 a ticket,
// F10 a ticket, F11 an invoice, F12 an exit order), F5 and F6 preview and
// print the sale made from it, repairing marks that disagree.
#include <QKeyEvent>
#include <QLineEdit>

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/documents/VentaCotizacion.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/VbKeys.h"

using zbt::recordset::RecordsetPtr;
using zbt::ui::Answer;

namespace {

constexpr int kEnter = 13;
constexpr int kShift = 1, kCtrl = 2, kAlt = 4;

// The keys that make a sale, with the type each asks for ("" lets TDTQ decide).
const std::pair<int, const char*> kTeclasVenta[] = {
    {Qt::Key_F4, ""}, {Qt::Key_F10, "TV"}, {Qt::Key_F11, "FV"}, {Qt::Key_F12, "OS"}};

int ShiftVB(Qt::KeyboardModifiers m) {
  return (m & Qt::ShiftModifier ? kShift : 0) | (m & Qt::ControlModifier ? kCtrl : 0) | (m & Qt::AltModifier ? kAlt : 0);
}

bool EsTeclaDelCampo(int tecla) {
  for (const auto& [t, tipo] : kTeclasVenta)
    if (t == tecla) return true;
  return tecla == Qt::Key_F5 || tecla == Qt::Key_F6 || tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
}

// The report of the sale by its type, for the company's type.
QString BaseReporte(const QString& tipoVenta, int tipoEmpresa) {
  const QString t = tipoVenta.toUpper();
  const QString base = t == QLatin1String("TV")   ? QStringLiteral("03TiqueteVenta")
                       : t == QLatin1String("FV") ? QStringLiteral("03FacturaVenta")
                                                  : QStringLiteral("01OrdenSalida");
  return base + QString::number(tipoEmpresa);
}

}  // namespace

bool frmDocumentosES::txtNumeroCT_Filtro(QEvent* evento) {
  switch (evento->type()) {
    case QEvent::FocusIn: KeyPreview = false; return false;
    case QEvent::FocusOut: KeyPreview = true; return false;
    case QEvent::ShortcutOverride: {
      // The box's keys reach the box, never a shortcut of the window.
      auto* k = static_cast<QKeyEvent*>(evento);
      if (!EsTeclaDelCampo(k->key()) && !GenerandoVenta) return false;
      evento->accept();
      return true;
    }
    case QEvent::KeyPress: {
      auto* k = static_cast<QKeyEvent*>(evento);
      if (GenerandoVenta) {
        zbt::ui::message(QStringLiteral("En este momento esta Generando una venta"));
        return true;
      }
      if (!EsTeclaDelCampo(k->key())) return false;
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
        txtNumeroCT_KeyPress(kEnter);
      else
        txtNumeroCT_KeyDown(zbt::ui::vbKeyCode(k->key()), ShiftVB(k->modifiers()));
      return true;
    }
    default: return false;
  }
}

void frmDocumentosES::txtNumeroCT_KeyPress(int KeyAscii) {
  if (KeyAscii == kEnter) PasoConAviso(TituloErrorVentana(), [this] { BuscarCotizacion(); });
}

void frmDocumentosES::txtNumeroCT_KeyDown(int KeyCode, int Shift) {
  if (GenerandoVenta) {
    zbt::ui::message(QStringLiteral("En este momento esta Generando una venta"));
    return;
  }
  const int tecla = zbt::ui::qtKeyOf(KeyCode);
  if (tecla == Qt::Key_F5 || tecla == Qt::Key_F6) {
    PasoConAviso(TituloErrorVentana(), [&] { ImprimirGenerada(tecla == Qt::Key_F5 ? 0 : 1); });
    return;
  }
  for (const auto& [t, tipoTecla] : kTeclasVenta) {
    if (t != tecla) continue;
    if (BuscandoCT) {
      MensajeEstado(QStringLiteral("Esta Buscando... Intente de nuevo"), 1);
      return;
    }
    QString tipo = QString::fromLatin1(tipoTecla);
    if (tecla == Qt::Key_F4 && (Shift & (kCtrl | kAlt | kShift)) == (kCtrl | kAlt)) tipo = QStringLiteral("TV");
    GenerandoVenta = true;
    const bool generada = GenerarDocumentoSiguiente(tipo);
    GenerandoVenta = false;
    if (generada && zbt::ui::message(QStringLiteral("Se ha generado una nueva Factura\r\n¿Desea imprimirla?"),
                                     zbt::ui::Buttons::YesNo, zbt::ui::Icon::Question,
                                     QStringLiteral("Imprimir Factura")) == Answer::Yes)
      PasoConAviso(TituloErrorVentana(), [this] { ImprimirGenerada(1); });
    return;
  }
}

// The quotation of the number typed becomes the toolbar's data set (none
// when the number matches no quotation).
void frmDocumentosES::BuscarCotizacion() {
  const QString numero = txtNumeroCT->text().trimmed();
  if (numero.isEmpty()) return;
  BuscandoCT = true;
  const Sesion& s = *contexto_.sesion;
  ZbtVistas& vistas = VistasApp(*contexto_.sesion);
  ZbtVistaPtr v = vistas.IdSql(*ed_, s.CodTipoEmpresa == 2 ? QStringLiteral("03CotizacionesConteLlave")
                                                           : QStringLiteral("03CotizacionesLlave"),
                               QStringLiteral("VISTA"));
  if (v)
    if (auto* llave = v->ObtenerParametro(QStringLiteral("Llave"))) {
      llave->setValor(QStringLiteral("%"));
      llave->Ok = true;
    }
  QString sql;
  if (v && vistas.GenerarSQL(*ed_, v) && !v->StrSQL.isEmpty())
    sql = QStringLiteral("SELECT * FROM \r\n(") + v->StrSQL + QStringLiteral(")z \r\nWHERE NumeroDoc = ") +
          zbt::ado::ValorSQL(numero);
  const RecordsetPtr rs = sql.isEmpty() ? nullptr : ed_->OpenRS(sql, 1, 3, false, true);
  Botones->setConjuntoDatos(rs);
  if (rs) Botones->Mostrar();
  BuscandoCT = false;
}

// F5 and F6: the sale made from the quotation on screen, previewed or
// printed; marks that disagree repaired under permission.
void frmDocumentosES::ImprimirGenerada(long Destino) {
  const RecordsetPtr actual = Botones->ConjuntoDatos();
  if (!actual || actual->recordCount() == 0 || actual->eof() || actual->bof()) {
    zbt::ui::message(QStringLiteral("No hay un Registro Activo. intente buscando de nuevo"));
    return;
  }
  const QString id = Botones->IdRS.toString();
  const RecordsetPtr r = ed_->OpenRS(
      QStringLiteral("SELECT ct.IdDocSal IdCT, ct.NumeroDoc NumCT, IF(ISNULL(ct.Sincronizado), 0, ct.Sincronizado) Generada, "
                     "IF(ISNULL(os.IdDocSal), '',os.IdDocSal) IdDocSal , os.TipoDocumento, os.NumeroDoc, "
                     "       ct.Contenedor, ct.NumeroRef "
                     "FROM documentossalida ct LEFT JOIN documentossalida os ON ct.IdDocOS = os.IdDocSal WHERE "
                     "ct.TipoDocumento = 'CT' AND ct.IdDocSal = ") +
          zbt::ado::ValorSQL(id),
      2, 2);
  if (!r) {
    zbt::ui::message(QStringLiteral("Ocurrio un Error abriendo el DataSet Principal"));
    return;
  }
  if (r->recordCount() == 0) {
    zbt::ui::message(QStringLiteral("Este documento ha sufrido cambios o ha sido eliminado por otro usurario"));
    return;
  }
  r->moveFirst();
  const bool generada = r->value(u"Generada").toLongLong() != 0;
  const bool conVenta = !r->value(u"IdDocSal").toString().isEmpty();
  if (generada && conVenta) {
    Botones->VerImprimir(Destino, r, nullptr,
                         BaseReporte(r->value(u"TipoDocumento").toString(), contexto_.sesion->CodTipoEmpresa));
    r->close();
  } else if (generada) {
    if (RepararMarcas(4, QStringLiteral("¿Deséa desmarcarlo para generarlo nuevamente?"), QStringLiteral("IdDocOS = ''"), id).value_or(0) >= 1)
      zbt::ui::message(QStringLiteral("Ahora puede Generarla nuevamente"));
  } else if (conVenta) {
    if (RepararMarcas(4, QStringLiteral("¿Deséa marcarlo como Generado para poder Imprimirla?"),
                      QStringLiteral("Sincronizado = -1"), id).value_or(0) >= 1)
      zbt::ui::message(QStringLiteral("Ahora puede imprimirla"));
  } else {
    zbt::ui::message(QStringLiteral("Este Documento no ha sido Generado"));
  }
}
