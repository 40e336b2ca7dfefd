// The documents window's item-dialog opener ("Items", or Enter on a field
// whose Enter action is ITEMS): a document that may not change is refused;
// otherwise it is saved first and stays in edit mode, the dialog named by
// the definition is made and handed its variables, shown modally and
// deleted, the item rows are bound again and, when the dialog asked to
// print, the document is saved with all its events and printed.
#include <QPushButton>

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/documents/DialogoItems.h"
#include "ZerbatSQL/documents/MarcosOpciones.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/general/ChequeosProducto.h"
#include "ZerbatSQL/general/ReglasRegistro.h"
#include "ZerbatSQL/shell/VentanaProvisional.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"

using zbt::recordset::RecordsetPtr;

namespace {

// The dialog a definition asks for, and whether it is handed the document
// type.
struct EleccionItems {
  QString clase;
  bool fuente = false;
};

// Compares exactly, so the name must arrive trimmed and in upper case. The method matters only for
// FRMITEMSMI.
std::optional<EleccionItems> PorInterfaz(const QString& interfaz, int metodo) {
  static const std::pair<const char*, EleccionItems> tabla[] = {
      {"FRMITEMSCC", {"FrmItemsCC", true}},   {"FRMITEMSCT", {"FrmItemsCT", true}}, {"FRMITEMSFV", {"FrmItemsFV", true}},
      {"FRMITEMSTS", {"FrmItemsTS", false}},  {"FRMITEMSDE", {"FrmItemsDE", true}}, {"FRMITEMSDS", {"FrmItemsDS", true}},
      {"FRMITEMSDC", {"FrmItemsDC", true}},   {"FRMITEMSPC", {"FrmItemsPC", false}}, {"FRMITEMSIMP", {"FrmItemsIMP", false}},
      {"FRMITEMSFVC", {"FrmItemsFVC", true}},
  };
  // The goods entries have two dialogs: by lots (method 1) and the plain one.
  if (interfaz == QLatin1String("FRMITEMSMI"))
    return metodo == 1 ? EleccionItems{QStringLiteral("FrmItemsEB"), true} : EleccionItems{QStringLiteral("FrmItemsMI"), false};
  for (const auto& [nombre, eleccion] : tabla)
    if (interfaz == QLatin1String(nombre)) return eleccion;
  return std::nullopt;
}

// Chooses by the document's SQL object, which must be in upper case. Several objects share a
// dialog: 03COTIZACIONES and 02_FACTURASVENTA both give FrmItemsFV.
std::optional<EleccionItems> PorObjeto(const QString& objeto) {
  static const std::pair<const char*, EleccionItems> tabla[] = {
      {"03COTIZACIONES", {"FrmItemsFV", true}},      {"01_ORDENESSALIDA", {"FrmItemsFV", true}},
      {"02_FACTURASVENTA", {"FrmItemsFV", true}},    {"01_DOCSAL", {"FrmItemsFV", true}},
      {"02_TIQUETESVENTA", {"FrmItemsFV", true}},    {"01_TRASLADOSSALIDA", {"FrmItemsTS", false}},
      {"01_ORDENESENTRADA", {"FrmItemsDE", true}},   {"02_FACTURASCOMPRA", {"FrmItemsDE", true}},
      {"FACTURASCOMPRA", {"FrmItemsDE", true}},      {"01_DOCENT", {"FrmItemsDE", true}},
      {"05_ENTRADASMCIA", {"FrmItemsMI", false}},    {"07ENTRADASMCIA", {"FrmItemsMI", false}},
      {"03PEDIDOSCLT", {"FrmItemsPC", false}},
  };
  for (const auto& [nombre, eleccion] : tabla)
    if (objeto == QLatin1String(nombre)) return eleccion;
  return std::nullopt;
}

// The window as its item dialogs see it.
class PadreDocumentos : public PadreItems {
 public:
  // Holds only a reference, so the window must outlive this object.
  explicit PadreDocumentos(frmDocumentosES& v) : v_(v) {}
  BotonesStandard& Botones() override { return *v_.Botones; }
  // Read at each call, so the dialog gets the recordset the window holds at that moment.
  RecordsetPtr RsSecondary() override { return v_.RsSecondary; }
  MatrizCampos& txtST() override { return v_.TxtST(); }
  zbt::vb::Currency SubTotal(const QString& NombreST) override { return v_.SubTotal(NombreST); }
  bool PuedeAdicionar(zbt::vb::Currency NuevoValor) override { return v_.PuedeAdicionar(NuevoValor); }
  void ActualizarPlan(QString& Codigo, zbt::vb::Currency& Disponible) override { v_.ActualizarPlan(Codigo, Disponible); }

 private:
  frmDocumentosES& v_;
};

// A missing recordset, a missing column or no current row gives an empty text, so callers need no
// checks of their own.
QString Texto(const RecordsetPtr& rs, const char* columna) {
  if (!rs || rs->fieldIndex(QString::fromLatin1(columna)) < 0 || rs->bof() || rs->eof()) return {};
  return rs->value(QString::fromLatin1(columna)).toString();
}

}  // namespace

void frmDocumentosES::AbrirItems() {
  PasoConAviso(QStringLiteral("Error inesperado << Describir >>"), [this] { AbrirDialogoItems(); });
}

// The interface name wins; the SQL object is tried only when that name is not known. For example "
// frmItemsMI " with method 1 gives FrmItemsEB and a true ConFuente, and with method 0 FrmItemsMI
// and false. ConFuente may be null and is written only on success.
std::optional<QString> DialogoItemsDe(const QString& InterfaceItems, const QString& ObjetoSQL, int Metodo, bool* ConFuente) {
  auto eleccion = PorInterfaz(InterfaceItems.trimmed().toUpper(), Metodo);
  if (!eleccion) eleccion = PorObjeto(ObjetoSQL.toUpper());
  if (!eleccion) return std::nullopt;
  if (ConFuente) *ConFuente = eleccion->fuente;
  return eleccion->clase;
}

void frmDocumentosES::AbrirDialogoItems() {
  BotonesStandard& b = *Botones;
  if (!b.EsNuevo() && !b.EsEditado()) return;
  // An edited document needs at least one row in its data set; a new one is exempt.
  if (!b.EsNuevo() && (!b.ConjuntoDatos() || b.ConjuntoDatos()->recordCount() < 1)) return;
  const auto& m = FrmCfg->SeccionM();
  QString codigo;
  // Approval is checked only for an existing document, and before Guardar, so that a refused
  // document is not saved again.
  if (!b.EsNuevo() && VerificarSincAprobado(*ed_, QStringLiteral("APROBADO"), m.TablaPri, m.LlaveUnica, b.IdRS.toString(), codigo)) {
    zbt::ui::message(QStringLiteral("Este documento ya fué APROBADO y no se puede modificar"));
    return;
  }
  // The item position is noted before saving and restored afterwards, so that the dialog starts on
  // the item the user had selected; -1 stands for no item recordset.
  const qint64 posicion = b.cr2() ? b.cr2()->absolutePosition() : -1;
  if (!b.Guardar()) {
    zbt::ui::message(QStringLiteral("No se pudo guardar"));
    return;
  }
  b.Editar();
  if (const RecordsetPtr items = b.cr2()) {
    // The old position is used only if it still lies between 1 and the row count. With position 4
    // and 3 rows left, the last row is taken instead.
    if (posicion >= 1 && posicion <= items->recordCount())
      items->setAbsolutePosition(posicion);
    else if (items->recordCount() > 0)
      items->moveLast();
  }
  // Taken again after the save, so the checks below and EntregarVariables read the data set as it
  // now stands.
  RsPrimary = b.ConjuntoDatos();
  // Documents without this column skip the check altogether.
  if (RsPrimary && RsPrimary->fieldIndex(u"Sincronizado") >= 0) {
    if (RsPrimary->bof() || RsPrimary->eof()) {
      if (RsPrimary->recordCount() <= 0) {
        zbt::ui::message(QStringLiteral("No hay un documento activo, cierre el programa e ingrese de nuevo.\r\nSi el problema persiste "
                                        "cosulte a ") +
                             Programa().DireccionSoporte,
                         zbt::ui::Buttons::Ok, zbt::ui::Icon::Information, QStringLiteral("No hay registro activo"));
        return;
      }
      RsPrimary->moveFirst();
    }
    // Null and 0 let the document through; any other number refuses it and shows the number held
    // in IdDocOS.
    const QVariant sinc = RsPrimary->value(u"Sincronizado");
    if (!sinc.isNull() && sinc.toInt() != 0) {
      zbt::ui::message(QStringLiteral("Este documento ya fué generada. Es el Documento No.") + Texto(RsPrimary, "IdDocOS"),
                       zbt::ui::Buttons::Ok, zbt::ui::Icon::Information, QStringLiteral("Advertencia"));
      return;
    }
  }
  const std::uint8_t tc = TipoClienteTercero(*ed_, RsPrimary);
  // tc is unsigned, so only 0 stops here; any other value goes on to the dialog as TC.
  if (tc <= 0) {
    zbt::ui::message(QStringLiteral("No se ha definido lista de precios"));
    return;
  }
  // A missing column or row counts as method 0, which for FRMITEMSMI means the plain dialog.
  const int metodo = RsPrimary && RsPrimary->fieldIndex(u"Metodo") >= 0 && !RsPrimary->bof() && !RsPrimary->eof()
                         ? RsPrimary->value(u"Metodo").toInt()
                         : 0;
  bool conFuente = false;
  const auto clase = DialogoItemsDe(FrmCfg->InterfaceItems, m.ObjetoSQL, metodo, &conFuente);
  if (!clase) {
    zbt::ui::message(QStringLiteral("No se ha definido un Interfaz personalizado para adicionar Items"));
    return;
  }
  QWidget* ventana = CrearVentana(*clase, contexto_, this);
  // The window is made from a class name and may turn out not to be an item dialog; it is then
  // deleted and a notice is shown in its place.
  auto* d = qobject_cast<DialogoItems*>(ventana);
  if (!d) {
    delete ventana;
    zbt::ui::message(VentanaProvisional::Texto(*clase), zbt::ui::Buttons::Ok, zbt::ui::Icon::Information,
                     QStringLiteral("ZerbatSQL"));
    return;
  }
  std::unique_ptr<DialogoItems> dialogo(d);
  // The dialog is handed a plain pointer to padre, so padre has to stay alive until
  // dialogo.reset() below.
  PadreDocumentos padre(*this);
  EntregarVariables(*dialogo, *clase, conFuente, tc, padre);
  dialogo->setModal(true);
  dialogo->exec();
  // Copied out first, because the reset on the next line deletes the dialog.
  const bool imprimir = dialogo->Imprimir;
  dialogo.reset();
  b.Enlazar();
  // isHidden asks whether the panel itself was hidden, not whether it can be seen on screen. The
  // transfer review runs only when CmdET exists and its panel has not been hidden.
  if (QWidget* et = Marcos().Control(QStringLiteral("CmdET")); et && et->parentWidget() && !et->parentWidget()->isHidden())
    RevisarTrasladoSalida();
  if (!imprimir) return;
  // Unlike the direct Guardar call above, this save goes through the toolbar command, and it comes
  // before printing so that the items just entered are included.
  b.cmdBD_Click(ComandoBarra::Guardar);
  b.cmdBD_Click(ComandoBarra::Imprimir);
}

// The variables in the contract's order, the dialog told after each.
void frmDocumentosES::EntregarVariables(DialogoItems& d, const QString& clase, bool conFuente, std::uint8_t tc,
                                        PadreItems& padre) {
  BotonesStandard& b = *Botones;
  // Assigns and notifies in one step, so when VariableFijada runs, the dialog can count on that
  // variable and those before it. A new variable must therefore be placed after the ones it
  // depends on.
  const auto fijar = [&d](VariableItems v, const std::function<void()>& asignar) {
    asignar();
    d.VariableFijada(v);
  };
  const QString upper = clase.toUpper();
  // The source is handed over only to the dialogs whose table entry asks for it; the others get
  // neither the value nor the notice.
  if (conFuente) fijar(VariableItems::FUENTE, [&] { d.FUENTE = FUENTE.get(); });
  if (upper == QLatin1String("FRMITEMSCC")) fijar(VariableItems::Conte, [&] { d.Conte = Texto(RsPrimary, "Contenedor"); });
  if (upper == QLatin1String("FRMITEMSFVC")) {
    fijar(VariableItems::Contenedor, [&] { d.Contenedor = Texto(RsPrimary, "Contenedor"); });
    fijar(VariableItems::CodTercero, [&] {
      const QString ref = Texto(RsPrimary, "NumeroRef");
      QString tercero = Texto(RsPrimary, "CodTercero");
      if (!ref.isEmpty()) {
        // When NumeroRef is filled and found in terceros, it replaces the document's own
        // CodTercero. An empty answer or the text ERROR, in any case, keeps the document's.
        const QVariant t = ed_->ObtenerDato(QStringLiteral("terceros"), QStringLiteral("IdTercero"), ref, QStringLiteral("IdTercero"),
                                            QStringLiteral("'"), QString());
        if (!t.toString().isEmpty() && t.toString().toUpper() != QLatin1String("ERROR")) tercero = t.toString();
      }
      d.CodTercero = tercero;
    });
  }
  fijar(VariableItems::EsNuevoM, [&] { d.EsNuevoM = b.EsNuevoM; });
  fijar(VariableItems::FrmCfg, [&] { d.FrmCfg = FrmCfg; });
  fijar(VariableItems::SecCfg, [&] { d.SecCfg = FrmCfg->SeccionIT(); });
  RsSecondary = b.cr2();
  // CodInicial is read from the current row, so a recordset that has rows but stands on none is
  // moved to the first. With no items CodInicial is empty.
  if (RsSecondary && RsSecondary->recordCount() > 0 && (RsSecondary->bof() || RsSecondary->eof())) RsSecondary->moveFirst();
  fijar(VariableItems::CodInicial, [&] { d.CodInicial = Texto(RsSecondary, "codproducto"); });
  fijar(VariableItems::TC, [&] { d.TC = tc; });
  fijar(VariableItems::Llave, [&] { d.Llave = b.Llave(); });
  fijar(VariableItems::TipDoc, [&] { d.TipDoc = Texto(RsPrimary, "TipoDocumento"); });
  // Reads d.TipDoc, so it has to follow that assignment. Types TS and TE, and documents without a
  // FormaPago field, give CONTADO; the rest take the description of that field, so an invoice type
  // other than these passes on whatever payment form is shown there.
  fijar(VariableItems::VariableFP, [&] {
    const QString tipo = d.TipDoc.toUpper();
    const auto forma = CampoDe(QStringLiteral("FormaPago"));
    if (tipo == QLatin1String("TS") || tipo == QLatin1String("TE") || !forma)
      d.VariableFP = QStringLiteral("CONTADO");
    else
      d.VariableFP = campo(forma->indice).Descripcion();
  });
  // Handed over last, so its notice reaches the dialog when the other variables are in place. The
  // dialog must not delete it, since it lives on the caller's stack.
  fijar(VariableItems::FrmPadre, [&] { d.FrmPadre = &padre; });
}
