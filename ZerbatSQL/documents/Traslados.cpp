// The transfer out to transfer in of the documents window: the review that
// shows the state of the exit transfer on screen in panel 3 (and repairs
// the pair row's workstations), and the effect that makes the entry at the
// destination or brings its items in line with the exit's.
//
// Only the entry's header and its pair row are written in one transaction
// (fCrearEncTE); the corrections and the copied items commit one by one, as
// a rerun completes what a failure left, and a correction the server
// refuses is told. Every reconciling statement is kept
// to this entry's own items: an unrelated entry holding the same item link
// is never touched.
#include "ZerbatSQL/documents/Traslados.h"

#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/documents/MarcosOpciones.h"
#include "ZerbatSQL/documents/PanelTraslado.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/FilasLeidas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"

using zbt::ado::ValorSQL;
using zbt::ui::Answer;
using zbt::ui::Buttons;
using zbt::ui::Icon;

namespace {

const QString kCRLF = QStringLiteral("\r\n");

bool EsNulo(const QVariant& v) { return !v.isValid() || v.isNull(); }

// One value of the first row of a query; Defecto when there is no row.
QVariant PrimerValor(zbt::ado::ZbtADO& ed, const QString& sql, const QVariant& Defecto, bool* ok = nullptr) {
  zbt::ado::FilasLeidas f;
  const bool leido = ed.LeerFilas(sql, f);
  if (ok) *ok = leido;
  if (!leido || f.Vacia() || f.filas[0].empty()) return Defecto;
  return f.filas[0][0];
}

// The three reconciling statements of an existing entry, each told on
// failure and followed by the next.
struct PasoConciliacion {
  QString sql;
  QString falla;
};

std::vector<PasoConciliacion> Conciliacion(const QString& ts, const QString& te) {
  const QString s = ValorSQL(ts), e = ValorSQL(te);
  return {
      {QStringLiteral("UPDATE itemsentradas e JOIN itemssalidas s SET ") + kCRLF +
           QStringLiteral("e.CodProducto = s.CodProducto, e.Cant = s.Cant, e.ValorUnit = s.ValorUnit ") + kCRLF +
           QStringLiteral("WHERE (e.IdSal = s.IdSalida) AND (s.DocRelacionado = %1) AND (e.DocRelacionado = %2)").arg(s, e),
       QStringLiteral("No se pudieron actualizar Items de Entradas.\r\nConsulte a Soporte Tecnico")},
      {QStringLiteral("DELETE FROM itemsentradas WHERE DocRelacionado = %1 AND IdSal NOT IN ").arg(e) + kCRLF +
           QStringLiteral("(SELECT IdSalida FROM itemssalidas WHERE DocRelacionado = %1)").arg(s),
       QStringLiteral("No se pudieron eliminar Items Huerfanos en Entradas.\r\nConsulte a Soporte Tecnico")},
      {QStringLiteral("DELETE FROM itemsentradas WHERE DocRelacionado = %1 AND IdSal IN ").arg(e) + kCRLF +
           QStringLiteral("( SELECT IdSal FROM ( SELECT IdSal, COUNT(IdSal) Items FROM itemsentradas ") + kCRLF +
           QStringLiteral("  WHERE DocRelacionado = %1 GROUP BY IdSal ) i WHERE Items > 1 )").arg(e),
       QStringLiteral("No se pudieron eliminar Items Duplicados en Entradas. Si el traslado queda Ok no haga caso a este "
                      "aviso.\r\nPosible Error")},
  };
}

// A repair of the pair the server refused, told with its reason; the review
// goes on with what is there.
void AvisarReparacion(const zbt::ado::ZbtADO& ed, const QString& que) {
  zbt::ui::message(que + QStringLiteral(":\r\n") + ed.LastErrorDesc(), Buttons::Ok, Icon::Exclamation,
                   QStringLiteral("Revisando Traslados"));
}

// The exit items whose quantity the entry does not match (prices aside).
QString SqlDiferencias(const QString& ts, const QString& te) {
  return QStringLiteral("SELECT * FROM ( ") + kCRLF + QStringLiteral("    SELECT ID, CodProducto, SUM(Sal-Ent) Dif FROM ") +
         kCRLF + QStringLiteral("    ( ") + kCRLF +
         QStringLiteral("        (SELECT IdSalida ID, CodProducto, Cant Sal, 0 Ent, ValorUnit FROM itemssalidas WHERE "
                        "DocRelacionado = %1) ")
             .arg(ValorSQL(ts)) +
         kCRLF + QStringLiteral("        UNION ALL ") + kCRLF +
         QStringLiteral("        (SELECT IdSal ID, CodProducto, 0 Sal, Cant Ent  , ValorUnit FROM itemsentradas WHERE "
                        "DocRelacionado = %1) ")
             .arg(ValorSQL(te)) +
         kCRLF + QStringLiteral("    ) tr GROUP BY ID, CodProducto ") + kCRLF + QStringLiteral(")trd WHERE ABS(Dif) > 0 ");
}

}  // namespace

bool LeerParTraslado(zbt::ado::ZbtADO& ed, const QString& IdDocSal, ParTraslado& par) {
  zbt::ado::FilasLeidas f;
  const QString sql = QStringLiteral(
                          "SELECT t.IdTraslado, t.IdDocEnt, t.IdDocSal, t.IdPuestoSal, t.IdPuestoEnt, d.Puesto AS PuestoTE, "
                          "d.TipoDocumento, d.NumeroDoc ") +
                      kCRLF +
                      QStringLiteral("FROM traslados t LEFT JOIN documentosentrada d ON t.IdDocEnt = d.IdDocEnt WHERE "
                                     "t.IdDocSal = %1 ORDER BY t.IdTraslado LIMIT 1;")
                          .arg(ValorSQL(IdDocSal));
  par = {};
  if (!ed.LeerFilas(sql, f)) return false;
  if (f.Vacia()) return true;
  par.Existe = true;
  par.IdTraslado = f.Valor(0, QStringLiteral("IdTraslado"));
  par.IdDocEnt = f.Valor(0, QStringLiteral("IdDocEnt"));
  par.IdPuestoSal = f.Valor(0, QStringLiteral("IdPuestoSal"));
  par.IdPuestoEnt = f.Valor(0, QStringLiteral("IdPuestoEnt"));
  par.PuestoTE = f.Valor(0, QStringLiteral("PuestoTE"));
  par.TipoDocumento = f.Valor(0, QStringLiteral("TipoDocumento"));
  par.NumeroDoc = f.Valor(0, QStringLiteral("NumeroDoc"));
  return true;
}

QString NombrePuesto(zbt::ado::ZbtADO& ed, const QVariant& IdPuesto) {
  if (EsNulo(IdPuesto)) return {};
  return PrimerValor(ed, QStringLiteral("SELECT Nombre FROM puestos WHERE IdPuesto = %1").arg(IdPuesto.toInt()), QString())
      .toString();
}

int PuestoDestino(zbt::ado::ZbtADO& ed, const QString& Destino, int Defecto) {
  const QVariant v =
      PrimerValor(ed, QStringLiteral("SELECT IdPuesto FROM v_puestos_te WHERE IdTercero = %1 LIMIT 1").arg(ValorSQL(Destino)),
                  Defecto);
  return EsNulo(v) ? Defecto : v.toInt();
}

QString NumeroTE(const ParTraslado& par) {
  if (EsNulo(par.NumeroDoc)) return {};
  return par.TipoDocumento.toString() + QStringLiteral(". ") + par.NumeroDoc.toString();
}

void frmDocumentosES::EfectuarTraslado(const QString& ModoPedido) {
  const auto rs = Botones->ConjuntoDatos();
  if (!rs || (rs->bof() && rs->eof()) || !ed_) return;
  const bool efectuar = ModoPedido.toUpper() == QLatin1String("EFECTUAR");
  const auto items = Botones->cr2();
  const bool tsTieneItems = items && items->isOpen() && items->recordCount() > 0;
  const QVariant destino = rs->fieldIndex(u"Destino") >= 0 ? rs->value(u"Destino") : QVariant();
  if (EsNulo(destino)) {
    zbt::ui::message(QStringLiteral("Este Traslado no tiene un Puesto como DESTINO Asignado"));
    return;
  }
  zbt::ado::ZbtADO& ed = *ed_;
  const Sesion& s = *contexto_.sesion;
  const QString idDocSal = rs->value(u"IdDocSal").toString();
  MostrarPuntosTraslado(Marcos(), {}, {}, {});
  ParTraslado par;
  if (!LeerParTraslado(ed, idDocSal, par)) {
    zbt::ui::message(QStringLiteral("No se pudo abrir el DataSet de Traslados"));
    return;
  }
  QVariant teAnterior;  // the entry the pair row names as the new one is made
  const auto hacer = [&] {
    if (efectuar) HacerTE(idDocSal, teAnterior);
  };
  if (!par.Existe) {
    MostrarEstadoTraslado(Marcos(), EstadoTraslado::SinPar);
    return hacer();
  }
  if (EsNulo(par.IdDocEnt)) {
    if (!ed.ExecuteSQL(QStringLiteral("DELETE FROM traslados WHERE IdDocSal = %1;").arg(ValorSQL(idDocSal))))
      AvisarReparacion(ed, QStringLiteral("No se pudo eliminar el enlace del traslado que no tiene entrada"));
    MostrarEstadoTraslado(Marcos(), EstadoTraslado::ParSinTE);
    return hacer();
  }
  const QString idDocEnt = par.IdDocEnt.toString();
  bool leido = false;
  const bool teTieneItems =
      PrimerValor(ed, QStringLiteral("SELECT COUNT(*) FROM itemsentradas WHERE DocRelacionado = %1").arg(ValorSQL(idDocEnt)), 0,
                  &leido)
          .toLongLong() > 0;
  if (!leido) {
    zbt::ui::message(QStringLiteral("No se puedo abrir el DataSet de Traslados de Entrada"));
    return;
  }
  const int puestoDestino = PuestoDestino(ed, destino.toString(), 1);
  const QVariant origen = rs->value(u"Puesto");
  const int puestoTE = EsNulo(par.PuestoTE) ? -1 : par.PuestoTE.toInt();
  if ((EsNulo(par.IdPuestoEnt) || par.IdPuestoEnt.toInt() != puestoDestino || EsNulo(par.IdPuestoSal) ||
       par.IdPuestoSal.toInt() != s.PuestoActivo) &&
      !ed.ExecuteSQL(QStringLiteral("UPDATE traslados SET IdPuestoEnt = %1, IdPuestoSal = %2 WHERE IdTraslado = %3")
                         .arg(puestoDestino)
                         .arg(EsNulo(origen) ? QStringLiteral("NULL") : QString::number(origen.toInt()))
                         .arg(par.IdTraslado.toLongLong())))
    AvisarReparacion(ed, QStringLiteral("No se pudo corregir los puestos del enlace del traslado"));
  if (puestoDestino != puestoTE) {
    if (!efectuar) return MostrarEstadoTraslado(Marcos(), EstadoTraslado::PuestoErrado);
    const QString pregunta = QStringLiteral("EL traslado de Entrada esta en el Puesto: ") + NombrePuesto(ed, par.PuestoTE) +
                             QStringLiteral("\r¿Desea moverlo para ") + destino.toString() + QStringLiteral("?");
    if (zbt::ui::message(pregunta, Buttons::YesNo, Icon::None, QStringLiteral("Advertencia")) == Answer::Yes &&
        !ed.ExecuteSQL(QStringLiteral("UPDATE documentosentrada SET Puesto = %1 WHERE IdDocEnt = %2;")
                           .arg(puestoDestino)
                           .arg(ValorSQL(idDocEnt))))
      AvisarReparacion(ed, QStringLiteral("No se pudo mover el traslado de entrada al puesto %1").arg(puestoDestino));
  }
  MostrarPuntosTraslado(Marcos(), NombrePuesto(ed, origen), NombrePuesto(ed, puestoDestino), NumeroTE(par));
  zbt::ado::FilasLeidas dif;
  if (!ed.LeerFilas(SqlDiferencias(idDocSal, idDocEnt), dif)) {
    zbt::ui::message(QStringLiteral("Ocurrio un Error Abriendo el DataSet para Comparar Traslados"));
    return;
  }
  if (dif.Vacia()) return MostrarEstadoTraslado(Marcos(), EstadoTraslado::Iguales);
  if (tsTieneItems && !teTieneItems) {
    MostrarEstadoTraslado(Marcos(), EstadoTraslado::TESinItems);
    teAnterior = par.IdDocEnt;
    return hacer();
  }
  if (!tsTieneItems && teTieneItems && efectuar &&
      !ed.ExecuteSQL(QStringLiteral("DELETE FROM itemsentradas WHERE DocRelacionado = %1").arg(ValorSQL(idDocEnt)))) {
    zbt::ui::message(QStringLiteral("Este TS no tiene Items pero el TE si, y no se pudieron Eliminar"));
    return MostrarEstadoTraslado(Marcos(), EstadoTraslado::ItemsErrados);
  }
  MostrarEstadoTraslado(Marcos(), EstadoTraslado::ItemsErrados);
  if (!efectuar) return;
  for (const PasoConciliacion& p : Conciliacion(idDocSal, idDocEnt))
    if (!ed.ExecuteSQL(p.sql)) zbt::ui::message(p.falla);
  CopiarItemsTraslado(idDocSal, idDocEnt);
}

// Makes the entry of the exit on screen, then copies its items. When the
// entry cannot be made because another workstation made it meanwhile (the
// pair row no longer is what this run read), the review shows what is there.
void frmDocumentosES::HacerTE(const QString& IdDocSal, const QVariant& TEAnterior) {
  if (EsNulo(RsPrimary ? RsPrimary->value(u"Puesto") : QVariant())) {
    zbt::ui::message(QStringLiteral("El campo DESTINO esta en blanco.\r.\rEste campo es obligatorio, Corrija el problema y "
                                    "repita el proceso"),
                     Buttons::Ok, Icon::Critical, QStringLiteral("Advertencia"));
    return;
  }
  RsPrimary = Botones->ConjuntoDatos();
  RsSecondary = Botones->cr2();
  teLeida_ = TEAnterior;
  QString idDocEnt;
  if (!fCrearEncTE(idDocEnt)) {
    ParTraslado ahora;
    if (LeerParTraslado(*ed_, IdDocSal, ahora) && ahora.Existe && !EsNulo(ahora.IdDocEnt) &&
        ahora.IdDocEnt.toString() != TEAnterior.toString()) {
      EfectuarTraslado(QStringLiteral("REVISAR"));
      return;
    }
    zbt::ui::message(QStringLiteral("No se puedo generar el Documento TE, Intente de nuevo"));
    return;
  }
  CopiarItemsTraslado(IdDocSal, idDocEnt);
}

// The exit items the entry does not hold, each written at once with its own
// counter number and copied by the server from the exit's row, so amounts
// stay exact. While an entry item has no link (IdSal Null) NOT IN finds no
// missing item, as the users of the review have always seen.
void frmDocumentosES::CopiarItemsTraslado(const QString& IdDocSal, const QString& IdDocEnt) {
  zbt::ado::ZbtADO& ed = *ed_;
  zbt::ado::FilasLeidas faltan;
  const QString sql = QStringLiteral("SELECT IdSalida from itemssalidas WHERE DocRelacionado = %1 AND IdSalida NOT IN ")
                          .arg(ValorSQL(IdDocSal)) +
                      kCRLF +
                      QStringLiteral("(SELECT IdSal FROM itemsentradas WHERE DocRelacionado = %1) ORDER BY Orden, IdSalida")
                          .arg(ValorSQL(IdDocEnt));
  if (!ed.LeerFilas(sql, faltan)) {
    zbt::ui::message(QStringLiteral("Ocurrio el error %1: %2").arg(ed.LastErrorNumber()).arg(ed.LastErrorDesc()));
    return;
  }
  for (const auto& fila : faltan.filas) {
    const long n = ed.TablaConsec(QStringLiteral("itemsentradas"));
    const QString idEntrada = IdDocEnt + QLatin1Char('-') + QString::number(n);
    if (n <= 0 ||
        !ed.ExecuteSQL(QStringLiteral("INSERT INTO itemsentradas (CodProducto, Cant, ValorUnit, DocRelacionado, IdEntrada, IdSal) "
                                      "SELECT CodProducto, Cant, ValorUnit, %1, %2, IdSalida FROM itemssalidas WHERE IdSalida = %3")
                           .arg(ValorSQL(IdDocEnt), ValorSQL(idEntrada), ValorSQL(fila[0].toString())))) {
      zbt::ui::message(QStringLiteral("Ocurrio el error %1: %2").arg(ed.LastErrorNumber()).arg(ed.LastErrorDesc()));
      return;
    }
  }
  MostrarEstadoTraslado(Marcos(), EstadoTraslado::Efectuado);
}
