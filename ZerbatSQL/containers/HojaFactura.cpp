/*
 * Turns one invoice sheet into a sales document in two stages: reading and matching, then writing.
 * ImportarHojaFactura takes the cell addresses from the configuration, checks the sheet's
 * identification, gets a working copy of the brand's available goods, reads the lines and pairs
 * them with rows of that copy. Pairing uses rows up, so the order of the lines decides which goods
 * each one gets. Only after that does Escribir insert the header and the items under one guard,
 * the items pointing to the document id that EscribirEncabezado obtained.
 */
#include "ZerbatSQL/containers/HojaFactura.h"

#include <QList>

#include "ZerbatSQL/containers/EstadoFacturacion.h"
#include "ZerbatSQL/containers/SentenciasMarca.h"
#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/data/cRsTmp.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtBasic/ZbtDividirSeccion.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Numbers.h"
#include "platform/workbook/CellAddress.h"
#include "platform/workbook/Sheet.h"

using zbt::ado::ValorSQL;
using zbt::recordset::Recordset;
using zbt::recordset::RecordsetPtr;
using zbt::vb::Decimal;
using zbt::workbook::CellAddress;
using zbt::workbook::Sheet;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// One item line of the sheet.
struct LineaFV {
  int fila;
  QString referencia;
  Decimal cant;
};

// One item to write; `linea` numbers it among the sheet's lines, so its
// Orden keeps the place of a line whose reference was not found.
struct ItemFV {
  QString producto, cant, valor, iva, idItem;
  int linea;
};

void Aviso(const QString& texto) { zbt::ui::message(texto); }

QString ErrorEntorno(const zbt::ado::ZbtADO& ed) {
  return QStringLiteral("Ocurrio el error %1: %2").arg(ed.LastErrorNumber()).arg(ed.LastErrorDesc());
}

// Empty when the key's value cannot be read as a cell address; the caller then refuses the sheet.
std::optional<CellAddress> Celda(const zbt::basic::ZbtDividirSeccion& cfg, const char* clave) {
  return zbt::workbook::parseAddress(cfg.ValorClave(QString::fromLatin1(clave)));
}

// The lines from the Cant cell's row down: the first always, each next one
// while column A holds a number.
bool LeerLineas(const Sheet& hoja, CellAddress cant, int colRef, QList<LineaFV>& lineas, QString& Msg) {
  // With Cant at A18, row 18 is read unconditionally, so a bad first quantity refuses the sheet
  // with a message. From row 19 on, a blank or non-numeric column A ends the list instead. The end
  // is judged on column A even when Cant lies in another column.
  for (int r = cant.row;; ++r) {
    if (r > cant.row && (hoja.text(r, 1).trimmed().isEmpty() || !zbt::vb::IsNumeric(hoja.value(r, 1)))) return true;
    const auto q = CantidadCelda(hoja, r, cant.column);
    if (!q) {
      Msg = QStringLiteral("La cantidad de la fila %1 de la hoja [%2] no es un número: %3")
                .arg(r)
                .arg(hoja.name(), hoja.text(r, cant.column));
      return false;
    }
    lineas.push_back({r, hoja.text(r, colRef).trimmed(), *q});
  }
}

// The current row of the working copy as an item; False (with Msg) when the
// container row lacks its price or tax rate.
bool ItemDeFila(const Recordset& fila, const LineaFV& l, int linea, ItemFV& item, QString& Msg) {
  const auto valor = zbt::vb::exactDecimal(fila.value(QStringLiteral("ValorNeto")));
  const auto iva = zbt::vb::exactDecimal(fila.value(QStringLiteral("IVA")));
  // Filled before the check because the message below needs idItem. A missing price or rate
  // becomes an empty text, and the caller drops the item when False comes back.
  item = {fila.value(QStringLiteral("codproducto")).toString(), l.cant.toString(), valor ? valor->toString() : QString(),
          iva ? iva->toString() : QString(), fila.value(QStringLiteral("IdItem")).toString(), linea};
  if (valor && iva) return true;
  Msg = QStringLiteral("El item %1 de la referencia %2 no tiene %3")
            .arg(item.idItem, l.referencia, !valor ? QStringLiteral("precio de venta") : QStringLiteral("tarifa de IVA"));
  return false;
}

// The row a line takes: the only one of its reference (which stays for the
// next lines), or among several the first of exactly its quantity, else the
// first; one of several serves one line only.
bool Emparejar(Recordset& copia, const QList<LineaFV>& lineas, QList<ItemFV>& items, QString& Msg) {
  for (int i = 0; i < lineas.size(); ++i) {
    const LineaFV& l = lineas[i];
    // Drops the previous line's filter, so the search covers all rows still in the copy.
    copia.setFilter(QString());
    copia.setFilter(QStringLiteral("Referencia = '") + zbt::ado::DoblarComillas(l.referencia) + u'\'');
    const qint64 n = copia.recordCount();
    if (n == 0) {
      Aviso(QStringLiteral("La siguiente Referencia no se encontró: ") + kCrLf + l.referencia);
      continue;
    }
    copia.moveFirst();
    // With rows of 10, 5 and 5 for one reference, a line of 5 takes the second row and the next
    // line of 5 the third. A row whose quantity cannot be read matches no line exactly, but can
    // still be taken as the first one.
    if (n > 1) {
      while (!copia.eof() && zbt::vb::exactDecimal(copia.value(QStringLiteral("Cant"))) != l.cant) copia.moveNext();
      if (copia.eof()) copia.moveFirst();
    }
    ItemFV item;
    if (!ItemDeFila(copia, l, i, item, Msg)) return false;
    items.push_back(item);
    // Deleted after the item was read, since its values come from the current row. When deletions
    // leave a single row, n is 1 and that row serves all further lines: with two rows and three
    // lines, the second and third line share the last row.
    if (n > 1) copia.deleteRecord();
  }
  copia.setFilter(QString());
  return true;
}

// Two digits of the year and two of the month: March 2024 gives 2403, January 2005 gives 0501.
QString MesDe(const QDate& fecha) {
  return QStringLiteral("%1%2").arg(fecha.year() % 100, 2, 10, QLatin1Char('0')).arg(fecha.month(), 2, 10, QLatin1Char('0'));
}

struct Documento {
  QString cliente;
  QString salida;
  DatosHojaFV datos;
  // Count of the lines read, including those whose reference was not found, so it can exceed the
  // number of items.
  int lineas;
};

// Must run inside the guard of Escribir: it obtains the id and the Orden before inserting, and
// False at any step makes the guard undo the whole document. idDoc goes back to the caller, which
// ties the items to it.
bool EscribirEncabezado(zbt::ado::ZbtADO& ed, const Sesion& s, const Documento& d, QString& idDoc) {
  if (!ed.NuevoDoc(d.cliente, idDoc, QStringLiteral("documentossalida"), s.PrefijoDocumentos)) return false;
  const long orden = ed.TablaConsec(QStringLiteral("documentossalida"));
  if (orden <= 0) return false;
  return ed.ExecuteSQL(
      QStringLiteral("INSERT INTO documentossalida ") + kCrLf +
      QStringLiteral("(IdDocSal, TipoDocumento, NumeroDoc, Fecha, CodTercero, FormaPago, Mes, Puesto, Contenedor, Orden )") +
      kCrLf +
      QStringLiteral("VALUES(%1, 'FV', %2, %3, %4, 1, %5, %6, %7, %8 )")
          .arg(ValorSQL(idDoc), ValorSQL(d.datos.numero), ValorSQL(FechaSQL(d.datos.fecha)), ValorSQL(d.cliente),
               ValorSQL(MesDe(d.datos.fecha)), QString::number(s.PuestoActivo), ValorSQL(d.salida), QString::number(orden)));
}

// Header and items under one guard.
bool Escribir(const EntornoHojaFV& e, const Documento& d, const QList<ItemFV>& items) {
  zbt::ado::ZbtADO& ed = e.ed;
  return zbt::ado::GuardarTodoOnada(ed, [&] {
    QString idDoc;
    if (!EscribirEncabezado(ed, e.sesion, d, idDoc)) return false;
    // Asks for as many numbers as lines were read, not items, so the highest line index still
    // falls inside the block.
    const long primero = ed.TablaConsec(QStringLiteral("itemssalidas"), long(d.lineas));
    if (primero <= 0) return false;
    for (int i = 0; i < items.size(); ++i) {
      const ItemFV& it = items[i];
      // With primero 501 and three lines of which the second was not found, the items get 501 and
      // 503, and 502 stays unused.
      const QString orden = QString::number(primero + it.linea);
      if (e.avance) e.avance(QStringLiteral("Item %1 de %2").arg(i + 1).arg(items.size()));
      // IdSalida joins document id and Orden, so it differs for each item of the document. IdEnt
      // keeps the IdItem of the container row the goods came from, the link by which sales items
      // are later priced again from productos_facturacion.
      if (!ed.ExecuteSQL(
              QStringLiteral("INSERT INTO itemssalidas ") + kCrLf +
              QStringLiteral("(DocRelacionado, CodProducto, Cant, ValorUnit, IVA, Orden, IdSalida, IdEnt )") + kCrLf +
              QStringLiteral("VALUES(%1, %2, %3, %4, %5, %6, %7, %8 )")
                  .arg(ValorSQL(idDoc), ValorSQL(it.producto), zbt::ado::NumeroSQL(it.cant), zbt::ado::NumeroSQL(it.valor),
                       zbt::ado::NumeroSQL(it.iva), orden, ValorSQL(idDoc + u'-' + orden), ValorSQL(it.idItem))))
        return false;
    }
    return true;
  });
}

// The brand's goods still available, as a working copy; null when there is
// none (told, or said in Msg).
RecordsetPtr Disponibles(const EntornoHojaFV& e, const QString& marca, QString& Msg) {
  const QString salida = e.estado.SalidaActiva;
  const RecordsetPtr rs =
      e.ed.OpenRS(SentenciaDef(e.estado, QStringLiteral("STRDISPMARCA"), ValoresMarca{salida, marca, false, QStringLiteral("100")}),
                  1, 3);
  if (!rs) {
    Aviso(ErrorEntorno(e.ed));
    return nullptr;
  }
  // This case only fills Msg, for the summary row. The failed query and the failed clone are told
  // in a box and leave Msg as it was.
  if (rs->recordCount() == 0) {
    Msg = QStringLiteral("No hay mcia disponible asociada a esta Marca en este contenedor");
    return nullptr;
  }
  rs->moveFirst();
  cRsTmp tmp;
  // Emparejar filters the rows and deletes those it has used, so it works on a clone and not on
  // the recordset of the query.
  RecordsetPtr copia = tmp.Clone(rs, 2);
  if (!copia || !copia->isOpen() || copia->recordCount() == 0) {
    Aviso(QStringLiteral("Ocurrio un error Clonando el DataSet"));
    return nullptr;
  }
  return copia;
}

// The sheet belongs to the container and to the brand of its summary row.
bool HojaCorresponde(const EntornoHojaFV& e, const Sheet& hoja, const QString& id, const QString& marca, QString& Msg) {
  // The caller passes id in upper case, so the container and the brand are raised too and case
  // does not matter: a sheet marked c10-norte fits container C10 and brand Norte. Without a dash
  // the sheet's brand is empty and fits only an empty brand.
  const auto [salida, marcaHoja] = DividirIdHoja(id);
  const QString activa = e.estado.SalidaActiva;
  if (salida != activa.toUpper())
    Msg = QStringLiteral("La hoja [%1] no Corresponde al Contenedor << %2 >>").arg(hoja.name(), activa);
  else if (marca.toUpper() != marcaHoja)
    Msg = QStringLiteral("La hoja [%1] no Corresponde a la Marca << %2 >>").arg(hoja.name(), marca);
  else
    return true;
  Aviso(Msg);
  return false;
}

}  // namespace

// Written in the layout of the configuration file, so both are read by key in the same way.
// ImportarHojaFactura uses only Id, Cant and Referencia.
QString MapaCeldasBasico() {
  return QStringList{QStringLiteral("[VARIABLES]"),     QStringLiteral("Id         = J11"), QStringLiteral("Fecha      = D15"),
                     QStringLiteral("Cant       = A18"), QStringLiteral("Referencia = D18"), QStringLiteral("MarcaProd  = H18"),
                     QStringLiteral("NombreProd = E18"), QStringLiteral("Precio     = I18"), QStringLiteral("[FINSECCION]")}
      .join(kCrLf);
}

// Later dashes stay in the brand: C10-A-B gives C10 and A-B. The cut at 100 characters comes
// before the trimming, so spaces after the dash count towards it.
std::pair<QString, QString> DividirIdHoja(const QString& id, bool recortarSinGuion) {
  const qsizetype guion = id.indexOf(u'-');
  if (guion < 0) return {recortarSinGuion ? id.trimmed() : id, QString()};
  return {id.left(guion).trimmed(), id.mid(guion + 1, 100).trimmed()};
}

// The cell's type decides the path. A double is converted directly; a text must first pass
// EsNumeroTecleado and is normalized before parsing. A value of another type, an empty one
// included, gives nothing.
std::optional<Decimal> CantidadCelda(const Sheet& hoja, int fila, int columna) {
  const QVariant v = hoja.value(fila, columna);
  if (v.typeId() == QMetaType::Double) return Decimal::fromDouble(v.toDouble());
  if (v.typeId() != QMetaType::QString || !EsNumeroTecleado(v.toString().trimmed())) return std::nullopt;
  return Decimal::parse(NormalizarNumero(v.toString().trimmed()));
}

bool ImportarHojaFactura(const EntornoHojaFV& e, const Sheet& Hoja, const DatosHojaFV& datos, QString& Msg,
                         const zbt::basic::ZbtDividirSeccion* Cfg) {
  // Without a map, and likewise with an empty identification cell below, the answer is False and
  // Msg stays unchanged.
  if (!Cfg) return false;
  const auto id = Celda(*Cfg, "Id");
  const auto cant = Celda(*Cfg, "Cant");
  const auto ref = Celda(*Cfg, "Referencia");
  if (!id || !cant || !ref) {
    Msg = QStringLiteral("ConfigFV.ini no indica las celdas Id, Cant y Referencia");
    return false;
  }
  const QString texto = Hoja.text(id->row, id->column).trimmed().toUpper();
  if (texto.isEmpty()) return false;
  if (!HojaCorresponde(e, Hoja, texto, datos.marca, Msg)) return false;
  const RecordsetPtr copia = Disponibles(e, datos.marca, Msg);
  if (!copia) return false;
  QList<LineaFV> lineas;
  QList<ItemFV> items;
  // All lines are read before the first is paired, so a bad quantity refuses the sheet before any
  // notice of a missing reference. Only the column of the Referencia cell counts; the rows follow
  // Cant.
  if (!LeerLineas(Hoja, *cant, ref->column, lineas, Msg) || !Emparejar(*copia, lineas, items, Msg)) return false;
  QString cliente = e.ed.ObtenerDato(QStringLiteral("terceros"), QStringLiteral("IdTercero"), datos.marca,
                                     QStringLiteral("IdTercero"), QStringLiteral("'"), QStringLiteral("CV"))
                        .toString();
  // The lookup can answer with the text ERROR instead of a code; CV takes its place so that the
  // text never lands in CodTercero.
  if (cliente.compare(QLatin1String("ERROR"), Qt::CaseInsensitive) == 0) cliente = QStringLiteral("CV");
  if (Escribir(e, {cliente, e.estado.SalidaActiva, datos, int(lineas.size())}, items)) return true;
  Msg = ErrorEntorno(e.ed);
  Aviso(Msg);
  return false;
}
