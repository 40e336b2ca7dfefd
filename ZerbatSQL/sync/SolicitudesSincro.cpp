// The remote requests of a node: the open rows of its sincronizar_re, read
// through the view "05_SolicitudesSinc" into a list the window walks, and
// carried out on both databases. A request names its table, key column and
// value; the table must be one the master synchronises and the column its
// key, and the value travels quoted, so a request can only ever touch the
// one record it names. Its statements run in a transaction on each side; it
// is marked "APROBADO" at the node only when both sides did all of them.
#include <QPlainTextEdit>

#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/sesion/Autorizacion.h"
#include "ZerbatSQL/sync/EsquemaSincro.h"
#include "ZerbatSQL/sync/cSincro.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/FilasLeidas.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "platform/recordset/AdoTypes.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Strings.h"

using zbt::ado::IdentificadorSQL;
using zbt::ado::ValorSQL;
using zbt::recordset::Recordset;

namespace {

using zbt::vb::kCrLf;

void Avisar(const QString& texto) { zbt::ui::message(texto); }

QString Texto(const Recordset& rs, const char* campo) { return rs.value(QString::fromLatin1(campo)).toString(); }

// The item lines of a document go before the document.
struct Documento {
  const char* tabla;
  const char* items;
  const char* llave;
};
const Documento kDocumentos[] = {{"documentosentrada", "itemsentradas", "IdDocEnt"},
                                 {"documentossalida", "itemssalidas", "IdDocSal"}};

}  // namespace

QString cSincro::TextoSolicitud(const Recordset& rs) {
  return QStringLiteral("El Usuario: ") + Texto(rs, "SolicitadoPor") + QStringLiteral(" Solicita ") +
         Texto(rs, "AccionSolicitada") + QStringLiteral(" El siguiente Documento") + kCrLf + kCrLf +
         Texto(rs, "Descripcion").replace(QLatin1Char(';'), kCrLf) + kCrLf + kCrLf +
         QStringLiteral("El motivo de la Solicitud es: ") + kCrLf + Texto(rs, "Explicacion");
}

bool cSincro::AbrirRV(int IdxNodo) {
  if (!ConectarNodo(IdxNodo)) return false;
  ZbtVistas& catalogo = VistasApp(*sesion_);
  ZbtVistaPtr vista = catalogo.IdSql(edNodo_, QStringLiteral("05_SolicitudesSinc"), QStringLiteral("VISTA"));
  zbt::recordset::RecordsetPtr rs;
  if (vista && catalogo.GenerarSQL(edNodo_, vista)) rs = edNodo_.OpenRS(vista->StrSQL);
  if (!rs) {
    RsVSok = false;
    Avisar(QStringLiteral("Ocurrio un Error Abriendo el DataSet"));
    return false;
  }
  RsVS = rs->copy(false, zbt::recordset::adLockOptimistic);
  RsVSok = true;
  return true;
}

void cSincro::MostrarActual(QPlainTextEdit* TxtB) {
  if (!TxtB) return;
  if (RsVS && RsVS->recordCount() > 0 && !RsVS->bof() && !RsVS->eof())
    TxtB->setPlainText(TextoSolicitud(*RsVS).replace(kCrLf, QStringLiteral("\n")));
  else
    TxtB->clear();
}

void cSincro::mRsVS(int Index, QPlainTextEdit* TxtB) {
  if (!RsVS) return;
  Recordset& rs = *RsVS;
  const qint64 total = rs.recordCount();
  if (total == 0) {
    if (TxtB) TxtB->clear();
    return;
  }
  const bool haciaAtras = Index == 0 || Index == 1;
  if (haciaAtras && rs.bof()) rs.moveFirst();
  if (!haciaAtras && rs.eof()) rs.moveLast();
  const qint64 pos = rs.absolutePosition();
  bool movio = false;
  if (haciaAtras && pos > 1) {
    Index == 0 ? rs.moveFirst() : rs.movePrevious();
    movio = true;
  } else if (!haciaAtras && pos < total) {
    Index == 3 ? rs.moveLast() : rs.moveNext();
    movio = true;
  }
  if (movio) emit MovRsVS();
  MostrarActual(TxtB);
}

// The statements of the current request, or none with the reason it is refused.
QStringList cSincro::SentenciasSolicitud(const QString& accion, QString& motivo) {
  const QString tabla = Texto(*RsVS, "Tabla").trimmed();
  const QString campo = Texto(*RsVS, "CampoLlave").trimmed();
  if (accion == QLatin1String("ELIMINAR") && tabla.compare(QLatin1String("contenedores"), Qt::CaseInsensitive) == 0) {
    motivo = QStringLiteral("Eliminar un Contenedor despues de Sincronizar es una Operacion muy ariesgada") + kCrLf +
             QStringLiteral("Consulte a Soporte Tecnico: soporte@zerbat.com");
    return {};
  }
  zbt::ado::FilasLeidas listada;
  const bool enLista = edMaster_->LeerFilas(QStringLiteral("SELECT NomTabla FROM sincrobd WHERE NomTabla = ") +
                                                ValorSQL(tabla),
                                            listada) &&
                       !listada.Vacia();
  const QString nombre = enLista ? TablaEnEsquema(*edMaster_, tabla) : QString();
  if (nombre.isEmpty()) {
    motivo = QStringLiteral("La tabla << ") + tabla + QStringLiteral(" >> no se sincroniza con los NODOS");
    return {};
  }
  const QString columna = LlaveEnEsquema(*edMaster_, nombre, campo);
  if (columna.isEmpty()) {
    motivo = QStringLiteral("La columna << ") + campo + QStringLiteral(" >> no es la llave de la tabla << ") + nombre +
             QStringLiteral(" >>");
    return {};
  }
  const QString valor = ValorSQL(Texto(*RsVS, "ValorLlave"));
  const QString donde = QStringLiteral(" WHERE ") + IdentificadorSQL(columna) + QStringLiteral(" = ") + valor;
  if (accion == QLatin1String("APROBAR") || accion == QLatin1String("DESAPROBAR"))
    return {QStringLiteral("UPDATE ") + IdentificadorSQL(nombre) + QStringLiteral(" SET Aprobado = ") +
            (accion == QLatin1String("APROBAR") ? QStringLiteral("-1") : QStringLiteral("0")) + donde};
  if (accion != QLatin1String("ELIMINAR")) return {};
  for (const Documento& d : kDocumentos)
    if (nombre.compare(QLatin1String(d.tabla), Qt::CaseInsensitive) == 0)
      return {QStringLiteral("DELETE FROM ") + QLatin1String(d.items) + QStringLiteral(" WHERE DocRelacionado = ") + valor,
              QStringLiteral("DELETE FROM ") + QLatin1String(d.tabla) + QStringLiteral(" WHERE ") +
                  QLatin1String(d.llave) + QStringLiteral(" = ") + valor};
  return {QStringLiteral("DELETE FROM ") + IdentificadorSQL(nombre) + donde};
}

// Each statement on the node and then on the master, each side in its own
// transaction with the node's marking; the master commits first, so a
// request whose node side fails after that stays open and a second run finds
// its work already done on the master. The last statement acts on the record
// itself: it must find that record at the node.
bool cSincro::CorrerSolicitud(const QStringList& sentencias, const QString& usuarioAut) {
  const auto fallo = [](const QString& texto) {
    Avisar(texto + kCrLf + QStringLiteral("La Solicitud queda pendiente"));
    return false;
  };
  const auto falloEn = [&fallo](zbt::ado::ZbtADO& ed, const char* lado) {
    return fallo(QStringLiteral("No se pudo ejecutar la Solicitud en el << ") + QLatin1String(lado) +
                 QStringLiteral(" >>") + kCrLf + ed.LastErrorDesc());
  };
  zbt::ado::TransaccionADO nodo(edNodo_);
  if (!nodo.Iniciada()) return falloEn(edNodo_, "NODO");
  zbt::ado::TransaccionADO maestro(*edMaster_);
  if (!maestro.Iniciada()) return falloEn(*edMaster_, "MASTER");
  for (qsizetype i = 0; i < sentencias.size(); ++i) {
    long enNodo = 0;
    if (!edNodo_.ExecuteSQL(sentencias[i], enNodo)) return falloEn(edNodo_, "NODO");
    if (!edMaster_->ExecuteSQL(sentencias[i])) return falloEn(*edMaster_, "MASTER");
    if (i + 1 == sentencias.size() && enNodo == 0)
      return fallo(QStringLiteral("El Registro de la Solicitud no existe en el NODO"));
  }
  if (!edNodo_.ExecuteSQL(QStringLiteral("UPDATE sincronizar_re SET Estado = 'APROBADO', UsuarioRemoto = ") +
                          ValorSQL(usuarioAut) + QStringLiteral(" WHERE Id = ") +
                          zbt::ado::Literal(RsVS->value(QStringLiteral("ID")))))
    return falloEn(edNodo_, "NODO");
  if (!maestro.Confirmar()) return falloEn(*edMaster_, "MASTER");
  if (!nodo.Confirmar()) return falloEn(edNodo_, "NODO");
  return true;
}

void cSincro::EjecutarSolicitud(QPlainTextEdit* TxtB) {
  ResultadoAutorizacion autorizacion;
  if (AutorizarProcedimiento(*sesion_, QStringLiteral("12_102"), 5, {}, {}, QStringLiteral("Modulo de Sincronizacion"),
                             QStringLiteral("BD"), nullptr, &autorizacion) != -1)
    return;
  const QString usuarioAut = autorizacion.UsuarioAutoriza.isEmpty() ? NomUsuario : autorizacion.UsuarioAutoriza;
  if (!RsVS || RsVS->recordCount() == 0 || !edMaster_) return;
  Recordset& rs = *RsVS;
  if (rs.bof() || rs.eof()) {
    Avisar(QStringLiteral("Debe ubicarse en Un Registro válido"));
    return;
  }
  if (Texto(rs, "Tabla").trimmed().isEmpty() || Texto(rs, "CampoLlave").trimmed().isEmpty() ||
      Texto(rs, "ValorLlave").isEmpty()) {
    Avisar(QStringLiteral("Esta Solicitud esta incompleta"));
    return;
  }
  const QString accion = Texto(rs, "AccionSolicitada").trimmed().toUpper();
  QString motivo;
  const QStringList sentencias = SentenciasSolicitud(accion, motivo);
  if (!motivo.isEmpty()) {
    Avisar(motivo);
    return;
  }
  if (!CorrerSolicitud(sentencias, usuarioAut)) return;

  rs.setValue(QStringLiteral("Estado"), QStringLiteral("APROBADO"));
  rs.update();
  const qint64 pos = rs.absolutePosition();
  rs.deleteRecord();
  if (pos > 0 && rs.recordCount() >= pos) {
    rs.setAbsolutePosition(pos);
    emit MovRsVS();
    MostrarActual(TxtB);
  } else if (TxtB) {
    TxtB->clear();
  }
}
