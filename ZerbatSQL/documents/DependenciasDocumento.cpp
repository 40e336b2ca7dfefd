// The dependency control of the documents (entry and exit documents,
// ledger transactions) for the record toolbar's edit and delete: the
// record's dependency view (one row per dependency, each with its blocking
// code and the action an edit or a delete gets) is read and decided row by
// row: refuse, go on, ask a special authorisation, revert the pre-approval,
// or, for a delete, remove the document's posting.
//
// What a delete prepares (the pre-approval revert and the posting removal)
// goes into the command's batch and runs in the delete's own transaction,
// after the user confirmed the delete: answering No there, or a failure of
// the delete, leaves the document as it was. An edit reverts at once, in a
// transaction of its own, as nothing else of the edit is written then.
#include "ZerbatSQL/documents/DependenciasDocumento.h"

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/scripts/Scripts.h"
#include "ZerbatSQL/scripts/cScriptSQL.h"
#include "ZerbatSQL/sesion/Autorizacion.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtAdoBasic/ZbtAdoBL.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"

using zbt::recordset::RecordsetPtr;
using zbt::ui::Answer;
using zbt::ui::Buttons;
using zbt::ui::Icon;

namespace {

const QString kTitulo = QStringLiteral("Control de Dependencias");
const QString kAut = QStringLiteral("AUT=");
const QString kPermitir = QStringLiteral("PERMITIR");
const QString kDenegar = QStringLiteral("DENEGAR");

struct Dependencia {
  QString codigo, descripcion, accion, llaveAdd;
};

QString Texto(const RecordsetPtr& rs, const char* columna) {
  if (!zbt::ado::zbtAdoBL().ExisteCampoRS(rs, QString::fromLatin1(columna))) return {};
  const QVariant v = rs->value(QString::fromLatin1(columna));
  return v.isNull() ? QString() : v.toString();
}

Dependencia LeerDependencia(const RecordsetPtr& rs, ComandoBarra comando) {
  return {Texto(rs, "CodigoBloqueo"), Texto(rs, "DescripcionBloqueo"), Texto(rs, comando == ComandoBarra::Editar ? "EDIT" : "DELETE"),
          Texto(rs, "LlaveAdd")};
}

void Rechazar(const QString& codigo, const QString& descripcion) {
  zbt::ui::message(QStringLiteral("Codigo de Bloqueo ") + codigo + QStringLiteral(": ") + descripcion, Buttons::Ok,
                   Icon::Information, kTitulo);
}

// An "AUT=" action asks the special permission named after it and, granted,
// becomes "PERMITIR". False when it was not granted.
bool AutorizarAccion(const Sesion& sesion, QString& accion) {
  if (!accion.startsWith(kAut, Qt::CaseInsensitive)) return true;
  const QString codigo = accion.mid(4, 100).trimmed();
  if (AutorizarProcedimiento(sesion, codigo, 5, {}, {}, {}, QStringLiteral("BD")) == 0) return false;
  accion = kPermitir;
  return true;
}

// The supervisor's authorisation to change a document that has payments.
bool AutorizarAbonos(const Sesion& sesion) {
  return AutorizarProcedimiento(sesion, QStringLiteral("TMP12_120"), 5, QStringLiteral("{root} {Admin}"),
                                QStringLiteral("ForzarAut"),
                                QStringLiteral("Solicitando Autorización para Modificar un Documento con Abonos"),
                                QStringLiteral("BD")) != 0;
}

void DarParametro(TextoConParametros& t, const QString& nombre, const QVariant& valor) {
  if (auto* p = t.ObtenerParametro(nombre)) p->setValor(valor);
}

bool Es(const QString& accion, const QString& palabra) { return accion.compare(palabra, Qt::CaseInsensitive) == 0; }

}  // namespace

bool DependenciasDocumento(BotonesStandard& b, ComandoBarra comando, cScriptSQL& xscr) {
  const Sesion* sesion = b.Contexto().sesion.get();
  zbt::ado::ZbtADO* ed = b.EntornoDatos();
  if (!ed || !sesion) return true;
  if (comando != ComandoBarra::Editar && comando != ComandoBarra::Eliminar) return true;
  const RecordsetPtr rs1 = b.ConjuntoDatos();

  const QString tabla = b.TablaPri().trimmed().toLower();
  const QString id = b.IdRS.toString();
  ZbtVistas& vistas = b.Contexto().sesion->Cache<ZbtVistas>();
  auto abrir = [&](const QString& vista, const std::vector<std::pair<QString, QVariant>>& parametros,
                   bool minusculas) -> RecordsetPtr {
    ZbtVistaPtr v = vistas.IdSql(*ed, vista);
    if (!v) return nullptr;
    for (const auto& [nombre, valor] : parametros) DarParametro(*v, nombre, valor);
    if (minusculas) v->ForzarMinusculas = true;
    if (!vistas.GenerarSQL(*ed, v) || !vistas.ABRIR(*ed, v)) return nullptr;
    return v->Rs1;
  };
  auto campo = [&](const char* nombre) {
    return rs1 && zbt::ado::zbtAdoBL().ExisteCampoRS(rs1, QString::fromLatin1(nombre))
               ? rs1->value(QString::fromLatin1(nombre))
               : QVariant();
  };

  // The pre-approval revert of the document (AprobarDoc) or of the
  // transaction (AprobarTRANS): true when it ran or was put in the batch.
  auto revertir = [&](const QString& guion, const QString& cd) -> bool {
    const bool transaccion = guion == QLatin1String("AprobarTRANS");
    MensajeEstado(transaccion               ? QStringLiteral("Revirtiendo PreAprobado para el Documento ") + id
                  : cd == QLatin1String("0004") ? QStringLiteral("Revirtiendo PreAprobando en Documento ") + id
                                                : QStringLiteral("Revirtiendo PreAprobado ") + id);
    Scripts& motor = b.Contexto().sesion->Cache<Scripts>();
    ScriptPtr s = motor.IdScr(guion, QStringLiteral("RES"));
    bool ok = s && s->Ok;
    if (ok) {
      DarParametro(*s, QStringLiteral("ACCION"), QStringLiteral("PAP"));
      DarParametro(*s, QStringLiteral("SW"), 0);
      if (transaccion) {
        DarParametro(*s, QStringLiteral("IDTRAN"), id);
        const QVariant doc = campo("Documento");
        DarParametro(*s, QStringLiteral("IDDOC"), doc.isNull() || !doc.isValid() ? QString() : doc.toString());
      } else {
        DarParametro(*s, QStringLiteral("IDDOC"), id);
      }
      ok = motor.GenerarSQL(*s);
    }
    if (ok && comando == ComandoBarra::Eliminar) {
      for (const auto& sentencia : s->Sentencias)
        xscr.Add(sentencia.texto)->Comentario = QStringLiteral("Revirtiendo PreAprobado << ") + id + QStringLiteral(" >>");
      return true;
    }
    if (ok) s->Ejecutar(*ed, ok);
    QString aviso, estado;
    if (ok) {
      aviso = transaccion || cd == QLatin1String("0008")
                  ? QStringLiteral("Se ha Revertido PreAprobado correctamente el Documento ") + id
                  : QStringLiteral("Se ha Revertido PreAprobado correctamente en este Documento ") + id;
      estado = aviso;
    } else if (transaccion) {
      aviso = estado = QStringLiteral("No se pudo Revertir PreAprobado. Consulte a Soporte Tecnico");
    } else {
      estado = QStringLiteral("No se pudo Revertir PreAprobado el dia ") + sesion->FechaPrograma.toString(u"dd/MM/yyyy") +
               QStringLiteral(". Consulte a Soporte Tecnico");
      aviso = cd == QLatin1String("0008")
                  ? QStringLiteral("NO se ha Revertir PreAprobado para el Documento ") + id +
                        QStringLiteral("\r\n. Consulte a Soporte Tecnico")
                  : estado;
    }
    zbt::ui::message(aviso);
    MensajeEstado(estado);
    return ok;
  };

  // The rows of the additional check, after a posted entry or exit document.
  auto chequeoAdicional = [&]() -> bool {
    RecordsetPtr rs = abrir(QStringLiteral("12DependenciasIC"), {{QStringLiteral("IDDOC"), id}}, true);
    if (!rs) {
      zbt::ui::message(QStringLiteral("No se pudieron validar Dependencias Adicionales"), Buttons::Ok, Icon::Critical,
                       kTitulo);
      return false;
    }
    if (rs->recordCount() <= 0) return true;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
      Dependencia d = LeerDependencia(rs, comando);
      if (d.codigo == QLatin1String("0006") || d.codigo == QLatin1String("0007")) {
        if (!AutorizarAbonos(*sesion)) {
          Rechazar(d.codigo, d.descripcion);
          return false;
        }
      } else if (d.codigo == QLatin1String("0008")) {
        if (!AutorizarAccion(*sesion, d.accion)) return false;
        if (Es(d.accion, kDenegar)) {
          Rechazar(d.codigo, d.descripcion);
          return false;
        }
        if (Es(d.accion, kPermitir)) revertir(QStringLiteral("AprobarDoc"), d.codigo);
      }
    }
    return true;
  };

  // A posted document: the authorisation, and for a delete the removal of
  // its posting (the transaction's key quoted as the text it is).
  auto contabilizado = [&](Dependencia& d) -> bool {
    if (d.accion.startsWith(kAut, Qt::CaseInsensitive)) {
      if (!AutorizarAccion(*sesion, d.accion)) {
        zbt::ui::message(QStringLiteral("No tiene permisos para Eleminar o Modificar documentos que ya han sido Contabilizados"));
        return false;
      }
      if (comando == ComandoBarra::Eliminar) {
        const Answer r = zbt::ui::message(
            QStringLiteral("Este documento ya fué contabilizado, si desea eliminarlo primero debe Eliminar el interface "
                           "Contable\r\n¿Está seguro que desea eliminar el interface contable?"),
            Buttons::YesNo, Icon::None, kTitulo);
        if (r != Answer::Yes) return false;
        const QStringList partes = d.llaveAdd.split(QLatin1Char('='));
        if (partes.size() < 2) return false;
        const QString t = partes.at(1);
        xscr.Add(QStringLiteral("DELETE FROM diario WHERE CodTransaccion = ") + zbt::ado::ValorSQL(t))->Comentario =
            QStringLiteral("Eliminando items de transación << ") + t + QStringLiteral(" >>");
        xscr.Add(QStringLiteral("DELETE FROM transacciones WHERE IdTransaccion = ") + zbt::ado::ValorSQL(t))->Comentario =
            QStringLiteral("Eliminando transación << ") + t + QStringLiteral(" >>");
      }
    }
    if (tabla == QLatin1String("transacciones")) return true;
    return chequeoAdicional();
  };

  RecordsetPtr rs;
  if (tabla == QLatin1String("documentosentrada") || tabla == QLatin1String("documentossalida")) {
    const QString vista = tabla == QLatin1String("documentosentrada") ? QStringLiteral("12DependenciasDE")
                                                                      : QStringLiteral("12DependenciasDS");
    rs = abrir(vista, {{QStringLiteral("IDDOC"), id}, {QStringLiteral("TipDoc"), campo("TipoDocumento")},
                       {QStringLiteral("NumDoc"), campo("NumeroDoc")}},
               false);
  } else if (tabla == QLatin1String("transacciones")) {
    if (!rs1 || rs1->recordCount() <= 0) return true;
    static const QStringList sinVista{QStringLiteral("IN"), QStringLiteral("DC"), QStringLiteral("DE"),
                                      QStringLiteral("DP"), QStringLiteral("DS")};
    if (sinVista.contains(campo("TipoComprobante").toString().trimmed().toUpper())) return true;
    rs = abrir(QStringLiteral("12DependenciasTR"),
               {{QStringLiteral("IDTRAN"), id}, {QStringLiteral("IDDOC"), campo("Documento").toString()}}, false);
  } else {
    return true;
  }
  if (!rs || rs->recordCount() <= 0) return true;

  for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
    Dependencia d = LeerDependencia(rs, comando);
    const QString& c = d.codigo;
    if (c == QLatin1String("0002")) {
      if (comando == ComandoBarra::Editar) continue;
      Rechazar(c, d.descripcion);
      return false;
    }
    if (c == QLatin1String("0004")) {
      if (!AutorizarAccion(*sesion, d.accion)) return false;
      if (Es(d.accion, kDenegar)) Rechazar(c, d.descripcion);
      else if (Es(d.accion, kPermitir)) revertir(QStringLiteral("AprobarDoc"), c);
      continue;
    }
    if (c == QLatin1String("0005")) {
      if (!contabilizado(d)) return false;
      continue;
    }
    if (c == QLatin1String("0604")) {
      if (!AutorizarAccion(*sesion, d.accion)) return false;
      if (Es(d.accion, kDenegar)) {
        Rechazar(c, d.descripcion);
        return false;
      }
      if (Es(d.accion, kPermitir) && !revertir(QStringLiteral("AprobarTRANS"), c)) return false;
      continue;
    }
    if (c == QLatin1String("0605")) {
      if (AutorizarAbonos(*sesion)) continue;
      Rechazar(c, d.descripcion);
      return false;
    }
    // 0003, 0602, 0603 and any code this program does not know.
    Rechazar(c, d.descripcion);
    return false;
  }
  return true;
}
