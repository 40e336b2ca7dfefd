// The small commands of the option panels that act on the document shown or
// on the data around it: the exclusion of a sales ticket (panel 6), the
// minimum descriptions of an entry's products (panel 2) and the scratch
// stock of every product (panel 8). The re-liquidation and the seller
// change of panel 5 are in ReliquidarDocumento.cpp. Every statement runs on
// the toolbar's data environment, every outside value through the literal
// module; without a current record nothing is done.
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/forms/ComandosVentanaDatos.h"
#include "ZerbatSQL/sesion/Autorizacion.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ErroresADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "platform/ui/CursorEspera.h"
#include "platform/ui/DialogService.h"

namespace {

using zbt::ui::Buttons;
using zbt::ui::Icon;

QString Lineas(const QStringList& l) { return l.join(QStringLiteral("\r\n")); }

// What each answer of the ticket's choice does: the permission it needs, the
// word the permission dialog shows and the flag it writes.
struct Exclusion {
  const char* codigo;
  const char* mensaje;
  int excluir;
};
const Exclusion kExclusiones[] = {{"01_101", "ExcluirDocumento", -1}, {"01_102", "IncluirDocumento", 0}};

void AvisarErrorInesperado(const zbt::ado::ZbtADO& ed, const QString& antes = QString()) {
  zbt::ui::message(antes + QStringLiteral("Ocurrio el error ") + QString::number(ed.LastErrorNumber()) +
                       QStringLiteral(": ") + ed.LastErrorDesc(),
                   Buttons::Ok, Icon::Information, QStringLiteral("Error inesperado"));
}

}  // namespace

bool frmDocumentosES::HayFilaActual() const {
  const auto rs = Botones ? Botones->ConjuntoDatos() : nullptr;
  return rs && rs->isOpen() && rs->recordCount() > 0 && !rs->eof() && !rs->bof() && Botones->EntornoDatos();
}

// "Opciones...": the sales ticket shown is left out of (or taken back into)
// what counts tickets, with the permission of each way.
void frmDocumentosES::cmdOpcionesDES_Click() {
  if (!HayFilaActual() || !contexto_.sesion) return;
  const int respuesta =
      MsgBoxPersonal(QStringLiteral("¡Que desea hacer?"), QStringLiteral("Elija una opción"),
                     QStringLiteral("Excluir este documento; Incluir este documento; Ver Lista de Excluidos; Cancelar"), 1, 3);
  if (respuesta == 2) {
    zbt::ui::message(QStringLiteral("Opcion en desarrolo"));
    return;
  }
  if (respuesta != 0 && respuesta != 1) return;
  const Exclusion& e = kExclusiones[respuesta];
  if (!AutorizarProcedimiento(*contexto_.sesion, QLatin1String(e.codigo), 5, {}, {}, QLatin1String(e.mensaje))) return;
  zbt::ado::ZbtADO& ed = *Botones->EntornoDatos();
  const QString id = Botones->ConjuntoDatos()->value(u"IdDocSal").toString();
  long filas = 0;
  if (!ed.ExecuteSQL(QStringLiteral("UPDATE documentossalida SET Excluir = %1 WHERE IdDocSal = ").arg(e.excluir) +
                         zbt::ado::ValorSQL(id),
                     filas)) {
    AvisarErrorInesperado(ed, QStringLiteral("El documento no se actualizó.\r\n"));
    return;
  }
  const QString s = filas > 1 ? QStringLiteral("s") : QString();
  zbt::ui::message(QStringLiteral(" < ") + QString::number(filas) + QStringLiteral(" > Registro") + s +
                   QStringLiteral(" actualizado") + s);
}

// "Descripciones Mínimas": the catalogue of products restricted to the
// entry's items, one row per item in their order, in a window of its own.
// The definition is read anew and dropped once the window holds it: its
// title and statement carry this entry and must not reach the next opening.
void frmDocumentosES::cmdNomF_Click() {
  if (!HayFilaActual() || !contexto_.aplicacion) return;
  QString formPrg;
  const zbt::app::cFormularioPtr f = contexto_.aplicacion->DefinicionNueva(QStringLiteral("C0705"), &formPrg);
  if (!f) {
    zbt::ui::message(QStringLiteral("No se cargo el Formulario"));
    return;
  }
  const QString titulo = QStringLiteral("Detalles de Preinspección");
  f->ModoApertura = 4;
  f->Titulo = titulo;
  auto& m = f->SeccionM();
  m.Titulo = titulo;
  m.SqlForm = Lineas({QStringLiteral("SELECT 05_catalogo.*, itemsentradas.CodProducto, itemsentradas.DocRelacionado "),
                      QStringLiteral("FROM 05_catalogo INNER JOIN itemsentradas "),
                      QStringLiteral("ON 05_catalogo.IdProd = itemsentradas.CodProducto WHERE DocRelacionado = ") +
                          zbt::ado::ValorSQL(Botones->ConjuntoDatos()->value(u"IdDocEnt").toString()) +
                          QStringLiteral(" ORDER BY itemsentradas.Orden ;")});
  AbrirVentanaDeSesion(contexto_, Botones->EntornoDatos(), formPrg.isEmpty() ? f->FormPrg : formPrg, f);
}

// "Actualizar existencias...": every product's scratch stock from the view
// of the stock over every workstation. A database whose products lack the
// column gets it once, and the update runs again.
void frmDocumentosES::CmdActualizarExist_Click() {
  if (!HayFilaActual() || !contexto_.sesion) return;
  zbt::ado::ZbtADO& ed = *Botones->EntornoDatos();
  zbt::ui::CursorEspera espera;
  auto& vistas = VistasApp(*contexto_.sesion);
  auto vista = vistas.IdSql(ed, QStringLiteral("01ExistGlbTMP"), QStringLiteral("VISTA"));
  if (!vista || !vistas.GenerarSQL(ed, vista)) {
    zbt::ui::message(QStringLiteral("Ocurrio un error generando la Vista <<01ExistGlbTMP>>"));
    return;
  }
  const QString sql = Lineas({QStringLiteral("UPDATE productos p, "), QStringLiteral("( "), vista->StrSQL,
                              QStringLiteral(") e "), QStringLiteral("SET p.ExistTmp = e.Existencia"),
                              QStringLiteral("WHERE p.IdProd = e.Codigo")});
  for (bool columnaAgregada = false;; columnaAgregada = true) {
    if (ed.ExecuteSQL(sql)) {
      zbt::ui::message(QStringLiteral("Se han actualizado Existencias correctamente"));
      return;
    }
    if (columnaAgregada || !zbt::ado::EsCampoDesconocido(ed.LastErrorNumber())) return AvisarErrorInesperado(ed);
    if (!ed.ExecuteSQL(QStringLiteral("ALTER TABLE productos ADD COLUMN `ExistTmp` double(19,7) default '0';"))) {
      zbt::ui::message(QStringLiteral("Ocurrio un error intentando crear el Campo <<ExistTmp>> en la tabla <<productos>>"),
                       Buttons::Ok, Icon::Information, QStringLiteral("Error inesperado"));
      return;
    }
  }
}
