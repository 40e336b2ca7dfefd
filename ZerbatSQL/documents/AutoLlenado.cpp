// The buttons of panel 7, "AutoLlenar..." and "PACK": a receipt against a
// purchase (P0113) or a delivery against a sale (P0114) is filled with what
// its origin document still has pending, weighed against the stock, and the
// origin is marked received or delivered when nothing is left pending; PACK
// takes away the items of the document left at zero.
//
// Every balance row is read and every question asked before anything is
// written; the kept rows and the origin's state are then written under one
// guard, so no transaction waits on the user and a failure leaves nothing.
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/documents/VistaDocumento.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Decimal.h"

using zbt::recordset::RecordsetPtr;
using zbt::vb::Decimal;

namespace {

// What the window's definition fills, and from which balance.
struct Llenado {
  const char* formulario;
  const char* tabla;
  const char* columna;
  const char* vista;
};
const Llenado kLlenados[] = {
    {"P0113", "itemsentradas", "Recibido", "01SaldoFC"},
    {"P0114", "itemssalidas", "Entregado", "01SaldoTV"},
};

// The origin document of each items table, and the words of its state.
struct Origen {
  const char* tabla;
  const char* encabezado;
  const char* llave;
  const char* llaveItem;
  const char* columna;
  const char* estado;
};
const Origen kOrigenes[] = {
    {"itemsentradas", "documentosentrada", "IdDocEnt", "IdEntrada", "Recibido", "recibido"},
    {"itemssalidas", "documentossalida", "IdDocSal", "IdSalida", "Entregado", "entregado"},
};

const Llenado* LlenadoDe(const QString& formulario) {
  for (const Llenado& l : kLlenados)
    if (formulario == QLatin1String(l.formulario)) return &l;
  return nullptr;
}

const Origen* OrigenDe(const QString& tabla) {
  for (const Origen& o : kOrigenes)
    if (tabla.toLower() == QLatin1String(o.tabla)) return &o;
  return nullptr;
}

const QString kErrorLlenado = QStringLiteral(
    "Ocurrio un error durante el proceso de AutoLlenado, Intente de nuevo y si el problema persiste Consulte a Soporte "
    "Tecnico");

// A quantity as the questions show it: no trailing zeros.
QString Cantidad(const Decimal& d) {
  QString t = d.toString();
  if (t.contains(QLatin1Char('.'))) {
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
  }
  return t;
}

Decimal Exacto(const QVariant& v) { return zbt::vb::exactDecimal(v).value_or(Decimal()); }

bool Preguntar(const QString& texto) {
  return zbt::ui::message(texto, zbt::ui::Buttons::YesNo) == zbt::ui::Answer::Yes;
}

// The quantity a balance row is filled with after the user's answers.
Decimal CantidadLlenada(Decimal q, const Decimal& existencia, const QString& nombre) {
  const Decimal cero;
  if (q < cero)
    return Preguntar(QStringLiteral("Del articulo [") + nombre + QStringLiteral("] se ha entregado ") + Cantidad(-q) +
                     QStringLiteral(" Unidades mas de lo Facturado\r\n¿Desea Ajustarlo con un valor Negativo?"))
               ? q
               : cero;
  if (q > existencia)
    return Preguntar(QStringLiteral("Del articulo [") + nombre + QStringLiteral("] se necesitan ") + Cantidad(q) +
                     QStringLiteral(" pero Solo hay disponible ") + Cantidad(existencia) +
                     QStringLiteral("\r\n¿Desea entregar estas ") + Cantidad(existencia) + QStringLiteral(" Unidades?"))
               ? existencia
               : cero;
  return q;
}

struct FilaLlenada {
  QString codigo;
  Decimal cantidad;
};

QString EstadoSQL(const Origen& o, const QString& estado, const QString& idOrigen) {
  return QStringLiteral("UPDATE ") + QLatin1String(o.encabezado) + QStringLiteral(" SET Estado = ") +
         zbt::ado::Literal(estado) + QStringLiteral(" WHERE ") + QLatin1String(o.llave) + QStringLiteral(" = ") +
         zbt::ado::Literal(idOrigen);
}

QString ItemSQL(const Origen& o, const QString& idDoc, long n, const FilaLlenada& f) {
  using zbt::ado::Literal;
  return QStringLiteral("INSERT INTO ") + QLatin1String(o.tabla) + QStringLiteral(" (") + QLatin1String(o.llaveItem) +
         QStringLiteral(", DocRelacionado, Orden, CodProducto, Cant, ") + QLatin1String(o.columna) +
         QStringLiteral(") \r\nVALUES (") + Literal(idDoc + QLatin1Char('-') + QString::number(n)) + QStringLiteral(", ") +
         Literal(idDoc) + QStringLiteral(", ") + QString::number(n) + QStringLiteral(", ") + Literal(f.codigo) +
         QStringLiteral(", 0, ") + Literal(QVariant::fromValue(f.cantidad)) + QLatin1Char(')');
}

// The kept rows and, when none was skipped, the origin's state, all or nothing.
bool EscribirLlenado(zbt::ado::ZbtADO& ed, const Origen& o, const QString& idDoc, const QString& idOrigen,
                     const std::vector<FilaLlenada>& filas, bool completo) {
  zbt::ado::TransaccionADO t(ed);
  if (!t.Iniciada() || !t.Propia()) return false;
  for (const FilaLlenada& f : filas) {
    const long n = ed.TablaConsec(QLatin1String(o.tabla));
    if (n == 0 && ed.LastErrorNumber() > 0) return false;
    if (!ed.ExecuteSQL(ItemSQL(o, idDoc, n, f))) return false;
  }
  if (completo && !ed.ExecuteSQL(EstadoSQL(o, QString::fromLatin1(o.estado).toUpper(), idOrigen))) return false;
  return t.Confirmar();
}

}  // namespace

void frmDocumentosES::CmdEM_Click(int Index) {
  if ((Index != 0 && Index != 1) || !Botones || !ed_) return;
  const Llenado* l = LlenadoDe(Formulario);
  if (!l) {
    zbt::ui::message(QStringLiteral("Este comando sirve solo a las entradas contra una compra (P0113) y a las entregas "
                                    "contra una venta (P0114). No se modifico el documento"));
    return;
  }
  if (Index == 1) {
    const QString sql = QStringLiteral("DELETE FROM ") + QLatin1String(l->tabla) + QStringLiteral(" WHERE DocRelacionado = ") +
                        zbt::ado::Literal(Botones->IdRS.toString()) + QStringLiteral(" AND ") + QLatin1String(l->columna) +
                        QStringLiteral(" = 0;");
    if (ed_->ExecuteSQL(sql)) Botones->Enlazar();
    return;
  }
  const RecordsetPtr rs = Botones->ConjuntoDatos();
  if (!rs || rs->recordCount() == 0) return;
  if (rs->bof() || rs->eof()) {
    zbt::ui::message(QStringLiteral("No hay un Registro Activo. Se cambiara al último Registro"));
    rs->moveLast();
    Botones->Enlazar();
    return;
  }
  const QVariant origen = rs->fieldIndex(u"DocumentoOrigen") >= 0 ? rs->value(u"DocumentoOrigen") : QVariant();
  if (origen.isNull() || !origen.isValid() || origen.toString().trimmed().isEmpty()) {
    zbt::ui::message(QStringLiteral("Debe escoger el DocumentoOrigen Primero"));
    return;
  }
  const ZbtVistaPtr v = VistaDocumento(*ed_, *contexto_.sesion, QString::fromLatin1(l->vista),
                                       {{QStringLiteral("IDDO"), origen.toString()}}, false);
  if (!v) {
    zbt::ui::message(QStringLiteral("Ocurrio un Error Consultando Saldos Pendientes"));
    return;
  }
  RecordsetPtr saldos = ed_->OpenRS(v->StrSQL, 1, 3);
  QString idDoc = Botones->IdRS.toString(), idOrigen = origen.toString(), tabla = QString::fromLatin1(l->tabla);
  if (AutoLlenarPendientes(saldos, idDoc, idOrigen, tabla)) Botones->Enlazar();
}

bool frmDocumentosES::AutoLlenarPendientes(RecordsetPtr& RsSld, QString& IdDoc, QString& IdFC, QString& Tabla) {
  const Origen* o = OrigenDe(Tabla);
  if (!o || !ed_) return false;
  if (!RsSld) {
    zbt::ui::message(QStringLiteral("Ocurrio un Error Consultando Saldos de FC"));
    return false;
  }
  if (RsSld->recordCount() == 0) {
    zbt::ui::message(QStringLiteral("Este documento se ha ") + QLatin1String(o->estado) + QStringLiteral(" en su Totalidad"));
    ed_->ExecuteSQL(EstadoSQL(*o, QString::fromLatin1(o->estado), IdFC));
    return false;
  }
  std::vector<FilaLlenada> filas;
  const qint64 total = RsSld->recordCount();
  for (RsSld->moveFirst(); !RsSld->eof(); RsSld->moveNext()) {
    const QString codigo = RsSld->value(u"codproducto").toString();
    const ZbtVistaPtr ex = VistaDocumento(*ed_, *contexto_.sesion, QStringLiteral("03ExistenciasGlbVentasCodigo"),
                                          {{QStringLiteral("CODIGO"), codigo}, {QStringLiteral("TC"), 1}}, true);
    const RecordsetPtr e = ex ? ex->DataSet1() : nullptr;
    if (!e || e->recordCount() == 0) {
      zbt::ui::message(
          QStringLiteral("Ocurrio un error con la Vista [03ExistenciasGlbVentasCodigo], Consulte a Soporte Tecnico"));
      return false;
    }
    const Decimal q = CantidadLlenada(Exacto(RsSld->value(u"SALDO")), Exacto(e->value(u"Existencia")),
                                      e->value(u"NombreProd").toString());
    if (!q.isZero()) filas.push_back({codigo, q});
  }
  if (!EscribirLlenado(*ed_, *o, IdDoc, IdFC, filas, qint64(filas.size()) == total)) {
    zbt::ui::message(kErrorLlenado);
    return false;
  }
  return true;
}
