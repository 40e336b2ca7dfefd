// The buttons "Autollenar" of panel 0: an exit document takes out the goods
// still available of the entry document it names as origin. The entry's
// second third party is copied first; a document without items is filled
// with every available entry item (all of them or none, under one guard);
// one with items, not yet approved, has them brought up to date and gets
// the entry items no exit has taken yet, each row told when it fails.
#include <QStringList>
#include <optional>

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/documents/VistaDocumento.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DebugMode.h"
#include "platform/ui/DialogService.h"

using zbt::ado::Literal;
using zbt::recordset::RecordsetPtr;
using zbt::ui::Answer;
using zbt::ui::Buttons;
using zbt::ui::Icon;

namespace {

// One available item of the entry document (a row of 05_eb_sb_det).
struct Disponible {
  QVariant Llave, codproducto, Disp, UndEmp, M1, M2, M3, PesoKg, CostoUS;
};

std::optional<std::vector<Disponible>> Disponibles(zbt::ado::ZbtADO& ed, const QString& origen) {
  const RecordsetPtr rs = ed.OpenRS(QStringLiteral("SELECT * FROM 05_eb_sb_det WHERE IdEB = ") + Literal(origen) +
                                    QStringLiteral(" AND (Disp > 0 OR DispF > 0) ORDER BY Orden;"),
                                    1, 3);
  if (!rs) return std::nullopt;
  std::vector<Disponible> d;
  if (rs->recordCount() > 0)
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
      d.push_back({rs->value(u"Llave"), rs->value(u"codproducto"), rs->value(u"Disp"), rs->value(u"UndEmp"), rs->value(u"M1"),
                   rs->value(u"M2"), rs->value(u"M3"), rs->value(u"PesoKg"), rs->value(u"CostoUS")});
  return d;
}

QString ItemSalida(const Disponible& d, const QString& idDocSal, long n) {
  const QVariant peso = d.PesoKg.isValid() ? d.PesoKg : QVariant(0);
  return QStringLiteral("INSERT INTO itemssalidas (CodProducto, CantCajas, Disp, UndEmp, M1, M2, M3, PesoKg, CostoUS, "
                        "DocRelacionado, Orden, IdSalida, DesSinExis, IdEnt) VALUES (") +
         QStringList{Literal(d.codproducto.toString()), Literal(d.Disp), Literal(d.Disp), Literal(d.UndEmp), Literal(d.M1),
                     Literal(d.M2), Literal(d.M3), Literal(peso), Literal(d.CostoUS), Literal(idDocSal), QString::number(n),
                     Literal(idDocSal + QLatin1Char('-') + QString::number(n)), QStringLiteral("0"),
                     Literal(d.Llave.toString())}
             .join(QStringLiteral(", ")) +
         QStringLiteral(");");
}

bool InsertarItem(zbt::ado::ZbtADO& ed, const Disponible& d, const QString& idDocSal, long* filas) {
  const long n = ed.TablaConsec(QStringLiteral("itemssalidas"));
  if (n == 0 && ed.LastErrorNumber() > 0) return false;
  const QString sql = ItemSalida(d, idDocSal, n);
  if (zbt::ui::debugMode()) MostrarTexto(sql);
  long ra = 0;
  const bool ok = ed.ExecuteSQL(sql, ra);
  if (filas) *filas = ra;
  return ok;
}

QString Soporte() { return Programa().DireccionSoporte; }

}  // namespace

void frmDocumentosES::cmdAutoLlenar_Click(int) {
  if (!Botones || !ed_ || !Botones->ConjuntoDatos() || Botones->ConjuntoDatos()->recordCount() == 0) return;
  zbt::ado::ZbtADO& ed = *ed_;
  const RecordsetPtr rs = Botones->ConjuntoDatos();
  if (rs->bof() || rs->eof()) return;
  if (rs->fieldIndex(u"DocumentoOrigen") < 0 || rs->fieldIndex(u"IdDocSal") < 0) {
    zbt::ui::message(QStringLiteral("Este comando sirve solo a las salidas que nombran su documento de entrada (DocumentoOrigen)"));
    return;
  }
  const QString origen = rs->value(u"DocumentoOrigen").toString();
  long copiados = 0;
  if (!ed.ExecuteSQL(QStringLiteral("UPDATE documentossalida, documentosentrada SET documentossalida.Tercero2 = "
                                    "documentosentrada.Tercero2 \r\nWHERE documentossalida.Documentoorigen = "
                                    "documentosentrada.IdDocEnt AND documentosentrada.IdDocEnt = ") +
                         Literal(origen) + QLatin1Char(';'),
                     copiados))
    copiados = 0;
  MensajeEstado(QStringLiteral("Se Actualizaron ") + QString::number(copiados) + QStringLiteral(" Registros"), 1);
  if (zbt::ui::message(QStringLiteral("Esta seguro que desea Autollenar el documento? "), Buttons::YesNo) != Answer::Yes)
    return;
  const QString idDocSal = rs->value(u"IdDocSal").toString();
  if (Botones->cr2() && Botones->cr2()->recordCount() > 0)
    ActualizarAutollenado(origen, idDocSal);
  else
    PrimerAutollenado(origen, idDocSal);
}

void frmDocumentosES::PrimerAutollenado(const QString& origen, const QString& idDocSal) {
  zbt::ado::ZbtADO& ed = *ed_;
  const auto d = Disponibles(ed, origen);
  if (!d) return (void)zbt::ui::message(QStringLiteral("Ocurrio un error accediendo a la vista << 05_eb_sb_det >>"));
  if (d->empty()) return (void)zbt::ui::message(QStringLiteral("No hay Mcia Disponible..."));
  bool ok = false;
  {
    zbt::ado::TransaccionADO t(ed);
    ok = t.Iniciada() && t.Propia();
    for (std::size_t i = 0; ok && i < d->size(); ++i) ok = InsertarItem(ed, (*d)[i], idDocSal, nullptr);
    ok = ok && t.Confirmar();
  }
  if (!ok) {
    zbt::ui::message(QStringLiteral("Ocurrio un error Autollenando, no se agrego ningun item al documento\r\n") +
                     ed.LastErrorDesc());
    return;
  }
  Botones->Enlazar();
}

void frmDocumentosES::ActualizarAutollenado(const QString& origen, const QString& idDocSal) {
  zbt::ado::ZbtADO& ed = *ed_;
  if (zbt::ui::message(QStringLiteral("El Documento Actual tiene Items. \r¿Desea Actualizar Datos?"), Buttons::YesNo,
                       Icon::None, QStringLiteral("Reprocesar Autollenado")) != Answer::Yes)
    return;
  const RecordsetPtr ap = ed.OpenRS(QStringLiteral("SELECT Aprobado FROM documentossalida WHERE IdDocSal = ") + Literal(idDocSal));
  if (ap && ap->recordCount() > 0 && ap->value(u"Aprobado").toInt() != 0) {
    zbt::ui::message(QStringLiteral("Este documento ya fue Aprobado. No se puede Autollenar"), Buttons::Ok, Icon::Information,
                     QStringLiteral("Soporte Tecnico - ZerbatSQL"));
    return;
  }
  Sesion& s = *contexto_.sesion;
  if (const ZbtVistaPtr sb = VistaDocumento(ed, s, QStringLiteral("07ActualizarSB"), {{QStringLiteral("GuiaRec"), origen}}, false)) {
    long n = 0;
    if (ed.ExecuteSQL(sb->StrSQL, n)) {
      zbt::ui::message(QStringLiteral("Se Actualizaron ") + QString::number(n) + QStringLiteral(" Registros"));
      Botones->Enlazar();
    } else {
      MsgBoxPersonal(QStringLiteral("Error en la SentenciaSQL"),
                     QStringLiteral("Ocurriò el siguiente error: \r\n") + ed.LastErrorDesc() +
                         QStringLiteral("\r\n\r\npara ver la Sentencia SQL que provoco el Error haga Click Sobre el Logo. Luego "
                                        "puede copiarla al portapapeles y enviarla a ") +
                         Soporte(),
                     QStringLiteral("Aceptar"), 0, 0, 7000, 0, QStringLiteral("Sentencia: ") + sb->StrSQL);
    }
  } else {
    zbt::ui::message(QStringLiteral("Hay un error en la definición de la VISTA 01_ActualizarSB"), Buttons::Ok, Icon::Information);
  }
  const ZbtVistaPtr asb = VistaDocumento(ed, s, QStringLiteral("07ActualizarASB"), {{QStringLiteral("GuiaRec"), origen}}, true);
  const RecordsetPtr a = asb ? asb->DataSet1() : nullptr;
  if (!a) {
    zbt::ui::message(QStringLiteral("Hay un error en la definición de la VISTA 07ActualizarASB"), Buttons::Ok, Icon::Information);
    return;
  }
  if (a->recordCount() == 0) return;
  const auto d = Disponibles(ed, origen);
  if (!d) return (void)zbt::ui::message(QStringLiteral("Ocurrio un error consultando la vista << 05_eb_sb_det >>"));
  std::size_t desde = 0;
  for (a->moveFirst(); !a->eof(); a->moveNext()) {
    const QString llave = a->value(u"IdEntrada").toString();
    std::size_t i = desde;
    while (i < d->size() && (*d)[i].Llave.toString() != llave) ++i;
    if (i == d->size()) continue;  // nothing available of it; the search resumes where it was
    desde = i;
    if (!InsertarItem(ed, (*d)[i], idDocSal, nullptr))
      zbt::ui::message(QStringLiteral("Ocurrio un error Autollenando, consulte a ") + Soporte() + QStringLiteral("  "));
  }
}
