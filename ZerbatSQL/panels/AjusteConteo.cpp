// The adjustment of the count: one surplus document SI from the rows whose
// difference is above 0 and one shortage document FI from those below,
// each written whole (header and items) under one transaction, its number
// drawn inside it; an item the server refuses is asked about once that
// transaction is undone, so the question holds no number from the other
// workstations; then the count documents are closed.
#include <algorithm>
#include <vector>

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/forms/frmMaestro.h"
#include "ZerbatSQL/panels/ComunPaneles.h"
#include "ZerbatSQL/panels/ConteoFisico.h"
#include "ZerbatSQL/panels/NumeroDocumento.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/ErroresADO.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/CursorEspera.h"
#include "platform/ui/DialogService.h"

using zbt::ado::Literal;
using zbt::ado::ZbtADO;

namespace {

// What differs between the two documents of an adjustment.
struct Lado {
  const char* tipo;
  const char* condicion;
  const char* tablaEnc;
  const char* llaveEnc;
  const char* tercero;
  const char* tablaItems;
  const char* llaveItem;
  const char* verbo;  // the shortage items replace a row of the same key
  const char* nombre;
  const char* ajustando;
};

constexpr Lado kLados[] = {
    {"SI", "Diferencia > 0", "documentosentrada", "IdDocEnt", "PV", "itemsentradas", "IdEntrada", "INSERT",
     "Sobrante de Inventario", "Ajustando Sobrante de "},
    {"FI", "Diferencia < 0", "documentossalida", "IdDocSal", "CV", "itemssalidas", "IdSalida", "REPLACE",
     "Faltante de Inventario", "Ajustando Faltante de "},
};

const Lado* LadoDe(const QString& tipo) {
  for (const Lado& l : kLados)
    if (tipo == QLatin1String(l.tipo)) return &l;
  return nullptr;
}

// A row to adjust, read before the transaction opens so a rerun after a
// deadlock writes the same items.
struct Fila {
  QString id;
  QVariant diferencia, costo;
};

std::vector<Fila> Filas(const zbt::recordset::RecordsetPtr& rs) {
  std::vector<Fila> filas;
  if (rs->recordCount() == 0) return filas;
  for (rs->moveFirst(); !rs->eof(); rs->moveNext())
    filas.push_back({rs->value(u"IdProd").toString(), rs->value(u"Diferencia"), rs->value(u"CostoVal")});
  return filas;
}

// The items desde..hasta (their numbers follow primero) in one statement.
// The quantity is the difference without its sign, rounded by the server
// from the exact literal, so no digit passes through a double.
QString SentenciaItems(const Lado& l, const QString& idDoc, long primero, const std::vector<Fila>& filas, size_t desde,
                       size_t hasta) {
  QStringList valores;
  for (size_t i = desde; i < hasta; ++i) {
    const Fila& f = filas[i];
    const long n = primero + long(i);
    valores << QStringLiteral("(%1, %2, %3, %4, ROUND(ABS(%5), 10), %6)")
                   .arg(Literal(idDoc), Literal(idDoc + u'-' + QString::number(n)), QString::number(n), Literal(f.id),
                        Literal(f.diferencia), Literal(f.costo.isNull() ? QVariant(0) : f.costo));
  }
  return QStringLiteral("%1 INTO %2 (DocRelacionado, %3, Orden, CodProducto, Cant, ValorUnit) VALUES ")
             .arg(QLatin1String(l.verbo), QLatin1String(l.tablaItems), QLatin1String(l.llaveItem)) +
         valores.join(QStringLiteral(", "));
}

// Items go to the server in groups of this many rows: one statement of a
// group is undone whole when the server refuses one of its rows.
constexpr size_t kGrupo = 500;

// A failure after which no statement of the document can go on: the server
// threw the transaction away or the connection is gone.
bool SinRemedio(const ZbtADO& ed) {
  return ed.TransaccionPerdida() || zbt::ado::EsBloqueoMutuo(ed.LastErrorNumber()) ||
         zbt::ado::EsConexionPerdida(ed.LastErrorNumber());
}

QString Numero(const QVariant& n) { return n.toString(); }

enum class Resultado { Creado, SinEncabezado, Abandonado, Fallido };

struct Documento {
  QString id;
  QVariant numero;
  QStringList errores;
};

// The document with every item but those left out; an item the server
// refuses is noted and the rest go on (the run is then undone and the user
// asked, with nothing held, whether to write it without them).
Resultado Escribir(ZbtADO& ed, const Sesion& s, const Lado& l, const std::vector<Fila>& todas, Documento& doc) {
  Resultado fallo = Resultado::Fallido;
  const auto escribir = [&](const QSet<QString>& excluidos, QStringList& rechazados) {
    std::vector<Fila> filas;
    for (const Fila& f : todas)
      if (!excluidos.contains(f.id)) filas.push_back(f);
    doc.id.clear();
    doc.numero.clear();
    fallo = Resultado::Fallido;
    QString tipo = QLatin1String(l.tipo);
    if (!fCrearEnc(ed, s, doc.id, tipo, doc.numero)) {
      if (!SinRemedio(ed)) fallo = Resultado::SinEncabezado;
      return false;
    }
    if (filas.empty()) return true;
    // The item numbers in one draw of the counter: the same numbers one
    // draw per item would give, without a round trip for each.
    const long primero = ed.TablaConsec(QLatin1String(l.tablaItems), long(filas.size()));
    if (primero <= 0) return false;
    const auto correr = [&](size_t desde, size_t hasta) {
      MensajeEstado(QLatin1String(l.ajustando) + filas[hasta - 1].id);
      const QString sql = SentenciaItems(l, doc.id, primero, filas, desde, hasta);
      if (Programa().EnDepuracion) MostrarTexto(sql);
      return ed.ExecuteSQL(sql);
    };
    for (size_t grupo = 0; grupo < filas.size(); grupo += kGrupo) {
      const size_t fin = std::min(filas.size(), grupo + kGrupo);
      if (correr(grupo, fin)) continue;
      if (SinRemedio(ed)) return false;
      // A refused group is written again item by item, to find the items
      // the server refuses.
      for (size_t i = grupo; i < fin; ++i) {
        if (correr(i, i + 1)) continue;
        if (SinRemedio(ed)) return false;
        rechazados << filas[i].id;
      }
    }
    return true;
  };
  // An item the server refused: Yes leaves it out and goes on, No gives the
  // whole document up.
  const auto seguirSinItem = [&](const QString& id) {
    return Confirmar(QStringLiteral("Ocurrió un error insertando un item en el ") + QLatin1String(l.nombre) +
                         QStringLiteral(" No. ") + Numero(doc.numero) + QStringLiteral(" << Codigo de producto ") + id +
                         QStringLiteral(" >>") + kSalto + QStringLiteral("¿Desea Continuar?"),
                     QStringLiteral("ADVERTENCIA"));
  };
  QSet<QString> excluidos;
  switch (EscribirSinRechazados(ed, escribir, seguirSinItem, excluidos)) {
    case Escritura::Hecho: break;
    case Escritura::Abandonado: return Resultado::Abandonado;
    case Escritura::Fallido: return fallo;
  }
  for (const Fila& f : todas)
    if (excluidos.contains(f.id))
      doc.errores << QStringLiteral("No se pudo insertar un registro en el ") + QLatin1String(l.tipo) +
                         QStringLiteral(" << Codigo: ") + f.id;
  return Resultado::Creado;
}

// Tells how the document ended; false when the command stops there.
bool Informar(const Lado& l, Resultado r, const Documento& doc, const ZbtADO& ed) {
  const QString tipo = QLatin1String(l.tipo), nombre = QLatin1String(l.nombre);
  switch (r) {
    case Resultado::Creado: {
      QString texto = QStringLiteral("Se creo el Documento ") + nombre + QStringLiteral(" (") + tipo +
                      QStringLiteral(") No. ") + Numero(doc.numero);
      if (!doc.errores.isEmpty()) texto += QStringLiteral(" Con los siguientes errores: ") + kSalto + doc.errores.join(kSalto);
      zbt::ui::message(texto);
      return true;
    }
    case Resultado::SinEncabezado:
      zbt::ui::message(QStringLiteral("No se puedo generar el Documento ") + tipo + QStringLiteral(", Intente de nuevo"));
      return false;
    case Resultado::Abandonado:
      zbt::ui::message(QStringLiteral("No se creó el Documento ") + nombre + QStringLiteral(" (") + tipo +
                       QStringLiteral("): nada de él quedó guardado. Investigue la causa del error y ajuste de nuevo"));
      return false;
    case Resultado::Fallido: break;
  }
  QString texto = QStringLiteral("No se creó el Documento ") + nombre + QStringLiteral(" (") + tipo +
                  QStringLiteral("): nada de él quedó guardado.");
  if (!ed.LastErrorDesc().isEmpty()) texto += kSalto + ed.LastErrorDesc();
  zbt::ui::message(texto);
  return false;
}

// The open count documents of the workstation and month are closed, with
// the user's consent when items were left out.
void CerrarConteos(ZbtADO& ed, const Sesion& s, bool conErrores) {
  if (conErrores && !Confirmar(QStringLiteral("Ocurrieron errores Ajustando Faltantes y/o Sobrantes") + kSalto +
                                   QStringLiteral("¿Desea CERRAR todos los Documentos de Conteo?"),
                               QStringLiteral("ADVERTENCIA")))
    return;
  const bool ok = ed.ExecuteSQL(QStringLiteral("UPDATE documentosentrada SET Estado = 'CERRADO' WHERE Mes = %1 AND "
                                               "Puesto = %2 AND TipoDocumento = 'CF' AND Estado = 'PROCESO'")
                                    .arg(Literal(s.MesActivo))
                                    .arg(s.PuestoActivo));
  zbt::ui::message(ok ? QStringLiteral("Todos los documentos de Conteo Físico han sido cerrados.") + kSalto +
                            QStringLiteral("Si necesita reprocesar el Ajuste consulte a Soporte")
                      : QStringLiteral("Ocurrio un error Cerrando los documentos de ConteoFísico.") + kSalto +
                            QStringLiteral("Consulte a Soporte Tecnico"));
}

}  // namespace

bool fCrearEnc(ZbtADO& ed, const Sesion& s, QString& IdDoc, QString& TipoDoc, QVariant& NumDoc) {
  TipoDoc = TipoDoc.toUpper();
  const Lado* l = LadoDe(TipoDoc);
  if (!l) return false;
  // Both documents take their key with the supplier's placeholder.
  if (!ed.NuevoDoc(QStringLiteral("PV"), IdDoc, QLatin1String(l->tablaEnc), s.PrefijoDocumentos)) {
    zbt::ui::message(QStringLiteral("No se pudo generar un Nuevo Documento"));
    return false;
  }
  const long orden = ed.TablaConsec(QLatin1String(l->tablaEnc));
  const QString numero = orden > 0 ? NumeroDocumento(ed, s, TipoDoc) : QString();
  if (numero.isEmpty()) return false;
  NumDoc = numero;
  zbt::ado::FormaLiteral barra;
  barra.separadorFecha = u'/';
  const QString sql =
      QStringLiteral("INSERT INTO %1 (TipoDocumento, NumeroDoc, Fecha, CodTercero, FormaPago, Mes, Puesto, %2, Orden, "
                     "Sincronizado, IdPeriodo) VALUES (%3, %4, %5, %6, 1, %7, %8, %9, %10, 0, %11)")
          .arg(QLatin1String(l->tablaEnc), QLatin1String(l->llaveEnc), Literal(TipoDoc), Literal(numero),
               zbt::ado::LiteralFecha(s.FechaPrograma, barra), Literal(QLatin1String(l->tercero)), Literal(s.MesActivo),
               QString::number(s.PuestoActivo), Literal(IdDoc), QString::number(orden), Literal(s.PeriodoActivo));
  if (Programa().EnDepuracion) MostrarTexto(sql);
  return ed.ExecuteSQL(sql);
}

void cmdAjustar_Click(frmMaestro& v) {
  BotonesStandard& b = *v.Botones;
  ZbtADO* ed = b.EntornoDatos();
  if (!ed || !b.ConjuntoDatos() || !v.Contexto().sesion || b.ConjuntoDatos()->recordCount() == 0) return;
  const Sesion& s = *v.Contexto().sesion;
  if (!Confirmar(QStringLiteral("Está seguro que desea Ajustar Faltantes y Sobrantes? "))) return;
  zbt::ui::CursorEspera espera;
  bool creado = false, conErrores = false;
  for (const Lado& l : kLados) {
    const std::vector<Fila> filas = Filas(ClonDelConjunto(b.ConjuntoDatos(), QLatin1String(l.condicion)));
    if (filas.empty()) continue;
    Documento doc;
    const Resultado r = Escribir(*ed, s, l, filas, doc);
    // A document not created ends the command: the counts stay open.
    if (!Informar(l, r, doc, *ed)) return;
    creado = true;
    conErrores = conErrores || !doc.errores.isEmpty();
  }
  if (creado) CerrarConteos(*ed, s, conErrores);
}
