#include "ZerbatSQL/documents/RegistroDocumentos.h"

#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/controls/GanchosRejilla.h"
#include "ZerbatSQL/documents/DependenciasDocumento.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/forms/Comportamientos.h"
#include "ZerbatSQL/scripts/cScriptSQL.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"
#include "ZerbatSQL/forms/ReferenciasEsquema.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ErroresADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/recordset/Recordset.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/WindowFactory.h"
#include "platform/vb/Numbers.h"

using zbt::ado::ValorSQL;

namespace {

// The documents' tables and the field that holds each one's identifier.
struct TablaDocumento {
  const char* tabla;
  const char* campoId;
};
constexpr TablaDocumento kTablas[] = {
    {"documentosentrada", "IdDocEnt"}, {"documentossalida", "IdDocSal"}, {"transacciones", "Documento"}};

QString TextoDe(BotonesStandard& b, const QString& nombre, int* indice = nullptr) {
  zbt::app::cCampoPtr def;
  if (!b.FrmCfg || !b.FrmCfg->SeccionM().Campos().ExisteCmp(nombre, def) || !def) return {};
  if (indice) *indice = def->IndexCmp();
  MatrizCampos* campos = b.CampoPrin();
  return campos && def->Index >= 0 && def->Index < campos->Count() ? (*campos)(def->Index).Texto().toString() : QString();
}

QString Usuario(const BotonesStandard& b) {
  const Sesion* s = b.Contexto().sesion.get();
  return s ? s->UsuarioActivo : QString();
}

// The registry row of the shown document stamped by the user (the
// statement's start and its stamp's columns), its type and number kept
// where it has them already.
void Sellar(BotonesStandard& b, const QString& campoId, cScriptSQL& lote, const QString& inicio, const QString& sello) {
  int indice = -1;
  const QString id = TextoDe(b, campoId, &indice);
  if (indice >= 0) b.ID = id;
  lote.Add(inicio + ValorSQL(b.TD) + QStringLiteral(", TipoComp), Numero = IF(ISNULL(Numero), ") + ValorSQL(b.Numero) + sello +
           ValorSQL(Usuario(b)) + QStringLiteral(" WHERE IdDocumento = ") + ValorSQL(b.ID));
}

// A new document gets its type and number (the number the host draws, or
// the one typed when the type is numbered by hand); an edited one its stamp
// and, where the registry has none yet, type and number.
void AlGuardar(BotonesStandard& b, const QString& campoId, cScriptSQL& lote) {
  if (b.EsNuevo()) {
    int indice = -1;
    for (const QString& nombre : {QStringLiteral("NumeroDoc"), QStringLiteral("NumeroComp")}) {
      int i = -1;
      const QString texto = TextoDe(b, nombre, &i);
      if (i < 0) continue;
      b.Numero = texto;
      indice = i;
    }
    if (b.TD.isEmpty() || b.Numero.isEmpty()) return;
    const QString numero = b.ConsecutivoManual ? ValorSQL(b.Numero) : QStringLiteral("{NUMERO}");
    auto s = lote.Add(QStringLiteral("UPDATE documentos SET TipoComp = ") + ValorSQL(b.TD) + QStringLiteral(", Numero = ") +
                      numero + QStringLiteral(" WHERE IdDocumento = ") + ValorSQL(b.ID));
    if (!b.ConsecutivoManual) s->setParametros(QStringLiteral("NUMERO| ") + QString::number(indice));
    return;
  }
  Sellar(b, campoId, lote, QStringLiteral("UPDATE documentos SET   TipoComp = IF(ISNULL(TipoComp), "),
         QStringLiteral(", Numero),   ModificadoElDia = NOW(), ModificadoPor = "));
}

// A deleted document keeps its registry row, stamped.
void AlEliminar(BotonesStandard& b, const QString& campoId, cScriptSQL& lote) {
  Sellar(b, campoId, lote, QStringLiteral("UPDATE documentos SET TipoComp = IF(ISNULL(TipoComp), "),
         QStringLiteral(", Numero), EliminadoElDia = NOW(), EliminadoPor = "));
}

// A document number typed by hand: the document type says so in
// "comprobantes"; an older database without the column gets it added.
void NumeracionManual(BotonesStandard& b, Campo& c) {
  zbt::ado::ZbtADO* ed = b.EntornoDatos();
  if (!ed) return;
  const QVariant r = ed->ObtenerDato(QStringLiteral("comprobantes"), QStringLiteral("IdComprobante"), b.TD,
                                     QStringLiteral("ConsecutivoManual"), QStringLiteral("'"), 0);
  if (r.toString().toUpper() == QLatin1String("ERROR")) {
    b.ConsecutivoManual = false;
    // Only a missing column is repaired; any other failure leaves the numbering automatic.
    if (!zbt::ado::EsCampoDesconocido(ed->LastErrorNumber())) return;
    if (!ed->ExecuteSQL(QStringLiteral("ALTER TABLE `comprobantes` ADD COLUMN `ConsecutivoManual` tinyint(1) "
                                       "DEFAULT 0 AFTER `ManejaResoluciones`;")))
      return;
    ed->ExecuteSQL(QStringLiteral("ALTER TABLE `comprobantes` ADD COLUMN `ManejaComisiones` tinyint(1) default '0' "
                                  "AFTER `AfectaCostos`;"));
    zbt::ui::message(QStringLiteral("Se recomienda cerrar y abrir de nuevo este Formulario"));
    return;
  }
  b.ConsecutivoManual = zbt::vb::CBool(r);
  if (b.ConsecutivoManual) c.FormaGenerar = QStringLiteral("Digitar");
}

// A line's cost mark; a table without the mark has put nothing into a cost.
bool LineaAfectoCosto(zbt::ado::ZbtADO& ed, const QString& tabla, const QString& llave, const QString& valor) {
  const QVariant v = ed.ObtenerDato(tabla, llave, valor, QStringLiteral("AfectoCosto"), QStringLiteral("'"), 0);
  return v.toString().toUpper() != QLatin1String("ERROR") && zbt::vb::CBool(v);
}

// A ledger transaction shown from a data set without its ANULADO column is
// looked up by its key.
bool TransaccionAnulada(BotonesStandard& b) {
  zbt::ado::ZbtADO* ed = b.EntornoDatos();
  if (!ed || !b.FrmCfg) return false;
  const auto& m = b.FrmCfg->SeccionM();
  return zbt::vb::CBool(ed->ObtenerDato(m.TablaPri, m.LlaveUnica, b.IdRS.toString(), QStringLiteral("ANULADO"), m.SepLlave, false));
}

}  // namespace

// The one window of every family of documents, by the name the definitions
// give in FormPrg.
void RegistrarVentanasDocumentos() {
  zbt::ui::registerWindow(QStringLiteral("frmDocumentosES"), [](QWidget* p) { return new frmDocumentosES(p); });
}

void RegistrarComportamientosDocumentos() {
  static const bool registrado = [] {
    for (const TablaDocumento& t : kTablas) {
      const QString campoId = QString::fromLatin1(t.campoId);
      Comportamiento c;
      c.barra.Dependencias = DependenciasDocumento;
      c.barra.AlGuardar = [campoId](BotonesStandard& b, cScriptSQL& lote) { AlGuardar(b, campoId, lote); };
      c.barra.AlEliminar = [campoId](BotonesStandard& b, cScriptSQL& lote) { AlEliminar(b, campoId, lote); };
      RegistrarComportamiento(Por::Tabla, QString::fromLatin1(t.tabla), std::move(c));
    }
    // A document saves only while the masters its header names exist, as
    // the company's table of references says. The document it comes from
    // (DocumentoOrigen) is a document, not a master.
    RegistrarReferenciasEsquema();
    Comportamiento anulada;
    anulada.barra.Anulado = TransaccionAnulada;
    RegistrarComportamiento(Por::Tabla, QStringLiteral("transacciones"), std::move(anulada));
    // The document types of every definition with a document number field.
    Comportamiento numeracion;
    numeracion.barra.NumeracionManual = NumeracionManual;
    RegistrarComportamientoGeneral(std::move(numeracion));
    GanchosRejilla g;
    // The item rows carry their document's number as NumeroDoc, the journal
    // lines their voucher's as NumeroComp.
    g.CampoNumeroDetalle = [](const QString& tabla) {
      const QString t = tabla.trimmed().toLower();
      if (t == QLatin1String("itemsentradas") || t == QLatin1String("itemssalidas")) return QStringLiteral("NumeroDoc");
      if (t == QLatin1String("diario")) return QStringLiteral("NumeroComp");
      return QString();
    };
    // The navigator bar walks the exit documents' item rows.
    g.EliminarFilaNavegador = [](const zbt::recordset::Recordset& fila) {
      return QStringLiteral("DELETE FROM itemssalidas WHERE IdSalida = ") + ValorSQL(fila.value(u"IdSalida").toString());
    };
    // On a purchase (CO, FC) a line that already went into its product's
    // cost stays, as the item dialogs keep it.
    g.RechazoEliminarFila = [](zbt::ado::ZbtADO& ed, const QString& tabla, const QString& tipo, const QString& llave,
                               const QString& valor) {
      const QString t = tipo.trimmed().toUpper();
      if (t != QLatin1String("CO") && t != QLatin1String("FC")) return QString();
      return LineaAfectoCosto(ed, tabla, llave, valor)
                 ? QStringLiteral("Este Item ya Afectó Costo. No se puede Eliminar en este momento")
                 : QString();
    };
    InstalarGanchosRejilla(g);
    return true;
  }();
  (void)registrado;
}
