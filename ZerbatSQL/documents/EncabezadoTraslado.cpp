// The entry header of an exit transfer (fCrearEncTE): the destination is
// checked, then the header and the pair row are written in one run through
// SiguienteConsecutivo, numbered for the destination's branch.
//
// One entry per exit: the run first locks the exit's row and then writes the
// header only while the pair row still names the entry this run read (none,
// or the empty entry it replaces). Another workstation that effected the
// same exit meanwhile has its pair row in place by the time the lock is
// granted, so this run writes nothing, gives its number back, and the
// caller reviews instead.
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/documents/PanelTraslado.h"
#include "ZerbatSQL/documents/Traslados.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/scripts/cScriptSQL.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"

using zbt::ado::ValorSQL;

namespace {

const QString kCambiado = QStringLiteral("Otro puesto efectuó este traslado mientras se generaba su TE; se revisa de nuevo.");

bool Vacio(const QVariant& v) { return !v.isValid() || v.isNull() || v.toString().isEmpty(); }

// The number the run drew, as the numbering report gives it: the text after
// "=" of the entry beginning "NUMDOC" (its blank kept).
QString NumeroDelInforme(const QString& informe) {
  for (const QString& e : informe.split(QStringLiteral("¬")))
    if (e.startsWith(QLatin1String("NUMDOC"))) return e.mid(e.indexOf(QLatin1Char('=')) + 1);
  return {};
}

}  // namespace

bool frmDocumentosES::fCrearEncTE(QString& IdDoc) {
  if (!ed_ || !RsPrimary) return false;
  zbt::ado::ZbtADO& ed = *ed_;
  const Sesion& s = *contexto_.sesion;
  const auto negar = [](const QString& texto) {
    zbt::ui::message(texto);
    return false;
  };
  if (!RsSecondary || !RsSecondary->isOpen() || RsSecondary->recordCount() == 0)
    return negar(QStringLiteral("El documento esta vacio"));
  const QVariant destino = RsPrimary->fieldIndex(u"Destino") >= 0 ? RsPrimary->value(u"Destino") : QVariant();
  if (Vacio(destino)) return negar(QStringLiteral("Debe especificar el Puesto Destino"));
  const QString codigo = destino.toString();
  if (codigo.trimmed().isEmpty()) return negar(QStringLiteral("El tercero especificado para este Documento no es válido"));
  const QString tipo = ed.ObtenerDato(QStringLiteral("terceros"), QStringLiteral("IdTercero"), codigo,
                                      QStringLiteral("TipoTercero"), QStringLiteral("'"), 0)
                           .toString();
  if (tipo == QLatin1String("0") || tipo.isEmpty())
    return negar(QStringLiteral("El tercero especificado para el campo [Pto. Destino] debe ser de Tipo 4 o 7"));
  const int origen = RsPrimary->value(u"Puesto").toInt();
  int puestoDestino = PuestoDestino(ed, codigo, 255);
  if (puestoDestino == 255)
    return negar(QStringLiteral("Hay un error en la configuración del tercero\r\nEs probable que este tercero sea un "
                                "ensamblador pero no tenga una bodega asignada"));
  if (origen != s.PuestoActivo)
    return negar(QStringLiteral("No se puede Efectuar este traslado en este momento, porque pertenece a la bodega [") +
                 NombrePuesto(ed, origen) + QStringLiteral("] y usted esta en la bodega [") + s.NombrePuestoActivo +
                 QStringLiteral("]"));
  const QString tercero = tipo == QLatin1String("4") ? s.NombrePuestoActivo : codigo;
  QString id;
  if (!ed.NuevoDoc(tercero, id, QStringLiteral("documentosentrada"), s.PrefijoDocumentos))
    return negar(QStringLiteral("No se pudo crear el Encabezado del Documento, \rConsulte a Soporte Tecnico"));
  const long orden = ed.TablaConsec(QStringLiteral("documentosentrada"));
  IdDoc = id;
  const QString idDocSal = RsPrimary->value(u"IdDocSal").toString();
  const QString esperado = Vacio(teLeida_) ? QStringLiteral("NULL") : ValorSQL(teLeida_.toString());
  cScriptSQL lote;
  lote.Add(QStringLiteral("SELECT IdDocSal FROM documentossalida WHERE IdDocSal = %1 FOR UPDATE").arg(ValorSQL(idDocSal)));
  auto encabezado = lote.Add(
      QStringLiteral("INSERT INTO documentosentrada (TipoDocumento, NumeroDoc, Fecha, CodTercero, FormaPago, Mes, Puesto, "
                     "IdDocEnt, Orden, Sincronizado, IdPeriodo) ") +
      QStringLiteral("SELECT 'TE', {NUMDOC}, %1, %2, 1, %3, %4, %5, %6, 0, %7 FROM DUAL ")
          .arg(zbt::ado::LiteralFecha(s.FechaPrograma), ValorSQL(tercero), ValorSQL(s.MesActivo))
          .arg(puestoDestino)
          .arg(ValorSQL(id))
          .arg(orden)
          .arg(ValorSQL(s.PeriodoActivo)) +
      QStringLiteral("WHERE (SELECT MAX(IdDocEnt) FROM traslados WHERE IdDocSal = %1) <=> %2").arg(ValorSQL(idDocSal), esperado));
  encabezado->setParametros(QStringLiteral("NUMDOC|1"));
  encabezado->FilasExactas = 1;
  encabezado->FallaFilas = kCambiado;
  lote.Add(QStringLiteral("REPLACE INTO traslados (IdDocEnt, IdDocSal, IdPuestoEnt, IdPuestoSal) VALUES (%1, %2, %3, %4);")
               .arg(ValorSQL(id), ValorSQL(idDocSal))
               .arg(puestoDestino)
               .arg(origen));
  bool cancel = false;
  QString informe;
  SiguienteConsecutivo(lote, idDocSal, id, cancel, QStringLiteral("TE"), puestoDestino, informe);
  if (cancel) return false;
  MostrarPuntosTraslado(Marcos(), NombrePuesto(ed, origen), NombrePuesto(ed, puestoDestino), NumeroDelInforme(informe));
  return true;
}
