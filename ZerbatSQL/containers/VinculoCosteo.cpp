// "Vincular Excel ...": the costing workbook tied to the container. Sheets
// and the costing sheet's used range are judged on the workbook as it was
// read, before this run adds anything, so a second run finds everything in
// place and changes nothing.
#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

#include "ZerbatSQL/containers/GuardarLibro.h"
#include "ZerbatSQL/containers/IndiceItems.h"
#include "ZerbatSQL/containers/LibrosContenedor.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/recordset/RowRange.h"
#include "platform/ui/DialogService.h"
#include "platform/workbook/CellAddress.h"
#include "platform/workbook/NumberFormat.h"
#include "platform/workbook/ReleaseLater.h"
#include "platform/workbook/Workbook.h"

using zbt::ado::ValorSQL;
using zbt::workbook::Sheet;
using zbt::workbook::Workbook;

namespace {

const QString kCosteo = QStringLiteral("COSTEO");
const char* const kEncabezados[] = {"IDITEM", "CODIGO", "CATEGORIA", "UNDCOMER", "IDSB"};

// The columns of a costing row the match reads.
enum Col { Cliente = 3, Referencia = 4, Nombre = 6, Marca = 7 };

// The container's SB items with the eight fields the link reads: the four
// of the key and the four a matched row takes. Quantities and costs are not
// read here, so they are not asked for.
QString ConsultaItems(const QString& salida) {
  return QStringLiteral(
             "SELECT t.Codigo MarcaClt, p.NomProd, p.Marca, p.Referencia, \r\n"
             "       i.IdSalida, i.CodProducto, p.Categoria, p.UndComercial\r\n"
             "FROM ((documentossalida d LEFT JOIN terceros t ON d.CodTercero = t.IdTercero) \r\n"
             "JOIN itemssalidas i ON IdDocSal = DocRelacionado)\r\n"
             "JOIN productos p ON i.CodProducto = p.IdProd\r\n"
             "WHERE TipoDocumento  = 'SB' AND Contenedor = ") +
         ValorSQL(salida) + QStringLiteral(" \r\nORDER BY t.Codigo, p.NomProd, p.Marca, p.Referencia");
}

// The items' fields a match reads: the four texts of the key, then the
// four values a matched row takes.
struct ColumnasItems {
  std::array<int, 4> clave;
  int codigo, categoria, unidad, idSB;

  explicit ColumnasItems(const zbt::recordset::Recordset& items)
      : clave{Campo(items, "MarcaClt"), Campo(items, "NomProd"), Campo(items, "Marca"), Campo(items, "Referencia")},
        codigo(Campo(items, "CodProducto")), categoria(Campo(items, "Categoria")), unidad(Campo(items, "UndComercial")),
        idSB(Campo(items, "IdSalida")) {}

  static int Campo(const zbt::recordset::Recordset& items, const char* nombre) {
    return items.fieldIndex(QString::fromLatin1(nombre));
  }
};

// A reference sheet of a catalogue table, added hidden when the workbook
// lacks it and the table has rows. Its rows are asked for ahead (Pedir) and
// put in later (Poner), so the server answers while the link works.
class HojaReferencia {
 public:
  HojaReferencia(const QStringList& existentes, const QString& nombre, const QString& tabla, const QStringList& columnas)
      : nombre_(nombre), tabla_(tabla), columnas_(columnas), falta_(!Existe(existentes, nombre)) {}

  void Pedir(zbt::ado::ZbtADO& ed) const {
    if (falta_) ed.EnviarRS(QStringLiteral("SELECT * FROM ") + tabla_ + QStringLiteral(" ORDER BY ") + columnas_[0]);
  }

  void Poner(zbt::ado::ZbtADO& ed, Workbook& libro) const {
    if (!falta_) return;
    const auto rs = ed.RecibirRS(1, 3);
    if (!rs) {
      zbt::ui::message(QStringLiteral("Ocurrió un error accediendo a la Tabla << %1 >>").arg(tabla_));
      return;
    }
    if (rs->recordCount() <= 0) return;
    Sheet* hoja = libro.addSheet(zbt::workbook::SheetPosition::BeforeActive, nombre_);
    libro.setSheetHidden(hoja, true);
    for (int c = 0; c < columnas_.size(); ++c) hoja->setValue(1, c + 1, columnas_[c]);
    int fila = 2;
    for (zbt::recordset::Recordset& r : zbt::recordset::eachRow(*rs)) {
      for (int c = 0; c < columnas_.size(); ++c) hoja->setValue(fila, c + 1, r.value(columnas_[c]));
      ++fila;
    }
  }

 private:
  static bool Existe(const QStringList& existentes, const QString& nombre) {
    for (const QString& e : existentes)
      if (e.compare(nombre, Qt::CaseInsensitive) == 0) return true;
    return false;
  }

  QString nombre_, tabla_;
  QStringList columnas_;
  bool falta_;
};

void HojaResumen(Workbook& libro, const QStringList& existentes, const QString& codigo) {
  for (const QString& e : existentes)
    if (e.compare(QLatin1String("Resumen"), Qt::CaseInsensitive) == 0) return;
  Sheet* r = libro.addSheet(zbt::workbook::SheetPosition::BeforeActive, QStringLiteral("Resumen"));
  r->setValue(1, 1, QStringLiteral("SALIDA: "));
  r->setValue(1, 2, QStringLiteral("'") + codigo);
  r->setValue(2, 1, QStringLiteral("TasaCambio: "));
  r->setValue(2, 2, 0.0);
  r->setValue(3, 1, QStringLiteral("CampoLlave: "));
  r->setValue(3, 2, QStringLiteral("IdSalida"));
}

class Enlace {
 public:
  // The items are indexed here, ahead of the rows.
  Enlace(zbt::ado::ZbtADO& ed, const QString& salida, Sheet& hoja, const zbt::recordset::Recordset& items,
         const AvisoEstado& estado)
      : ed_(ed), salida_(salida), hoja_(hoja), items_(items), columnas_(items), indice_(items, columnas_.clave), estado_(estado) {}

  // Every costing row with a name, matched against the items. The rows are
  // walked as the sheet holds them and their texts read where they lie.
  void Filas(const zbt::workbook::UsedRange& rango) {
    const int l = rango.lastColumn;
    for (int i = 0; i < 5; ++i) hoja_.setValue(1, l + 1 + i, QString::fromLatin1(kEncabezados[i]));
    const auto& filas = hoja_.rows();
    for (auto it = filas.lower_bound(rango.firstRow + 2); it != filas.end() && it->first <= rango.lastRow; ++it) {
      const int fila = it->first;
      std::array<QString, 4> aparte;
      const Textos t = Leer(it->second, aparte);
      if (t.nombre.trimmed().isEmpty()) continue;
      if (estado_)
        estado_(QStringLiteral("Fila: %1  -  MarcaClt = '%2' AND NomProd = '%3' AND Marca = '%4' AND Referencia = '%5'")
                    .arg(fila)
                    .arg(t.cliente.toString(), t.nombre.toString(), t.marca.toString(), t.referencia.toString()));
      const qint64 item = indice_.Buscar({t.cliente, t.nombre, t.marca, t.referencia});
      if (item >= 0)
        Escribir(fila, l, {IdItem(fila), items_.valueAt(item, columnas_.codigo), items_.valueAt(item, columnas_.categoria),
                           items_.valueAt(item, columnas_.unidad), items_.valueAt(item, columnas_.idSB)});
      else
        SinItem(fila, l, t);
    }
  }

 private:
  // The four texts of a costing row the match reads.
  struct Textos {
    QStringView cliente, nombre, marca, referencia;
  };

  // The four texts of a row, in one pass over its cells up to the last of
  // the four columns.
  static Textos Leer(const zbt::workbook::Row& fila, std::array<QString, 4>& aparte) {
    Textos t;
    for (const auto& [col, celda] : fila) {
      if (col > Marca) break;
      switch (col) {
        case Cliente: t.cliente = Texto(celda, aparte[0]); break;
        case Nombre: t.nombre = Texto(celda, aparte[1]); break;
        case Marca: t.marca = Texto(celda, aparte[2]); break;
        case Referencia: t.referencia = Texto(celda, aparte[3]); break;
        default: break;
      }
    }
    return t;
  }

  // A cell's displayed text: a text cell's own, seen where it lies; any
  // other's made in `aparte`.
  static QStringView Texto(const zbt::workbook::Cell& c, QString& aparte) {
    if (c.type == zbt::workbook::CellType::Text && c.value.typeId() == QMetaType::QString)
      return *static_cast<const QString*>(c.value.constData());
    aparte = zbt::workbook::displayText(c);
    return aparte;
  }

  // "K-1-0015": the container and the row, four digits at least.
  // It is made in one block: one is made for every row.
  QString IdItem(int fila) const {
    char digitos[16];
    const int n = std::snprintf(digitos, sizeof digitos, "%04d", fila);
    QString id(salida_.size() + 1 + n, Qt::Uninitialized);
    QChar* a = std::copy(salida_.cbegin(), salida_.cend(), id.data());
    *a++ = u'-';
    for (int i = 0; i < n; ++i) *a++ = QLatin1Char(digitos[i]);
    return id;
  }

  // A row no item matches: the product of its name, brand and reference,
  // or none.
  void SinItem(int fila, int l, const Textos& t) {
    const QString iditem = IdItem(fila);
    const auto producto = ed_.OpenRS(QStringLiteral("SELECT * FROM productos WHERE NomProd = ") + ValorSQL(t.nombre.toString()) +
                                         QStringLiteral(" AND Marca = ") + ValorSQL(t.marca.toString()) +
                                         QStringLiteral(" AND Referencia = ") + ValorSQL(t.referencia.toString()),
                                     1, 3);
    if (!producto) return;
    if (producto->recordCount() > 0) {
      producto->moveFirst();
      return Escribir(fila, l, {iditem, producto->value(QStringLiteral("IdProd")), producto->value(QStringLiteral("Categoria")),
                                producto->value(QStringLiteral("UndComercial")), QVariant()});
    }
    Escribir(fila, l, {iditem, iditem, 1000.0, 1.0, QVariant()});
  }

  // Codes stay text in the sheet ("0015" keeps its zeros); numbers stay
  // numbers. A text is always written as text; only one that starts with an
  // apostrophe needs another in front, or the sheet would drop its own.
  // The values are handed over to the cells, not copied.
  void Escribir(int fila, int l, std::array<QVariant, 5>&& valores) {
    for (int i = 0; i < 5; ++i) {
      QVariant& v = valores[size_t(i)];
      if (v.isNull()) continue;
      if (v.typeId() == QMetaType::QString && static_cast<const QString*>(v.constData())->startsWith(u'\''))
        hoja_.setValue(fila, l + 1 + i, QString(u'\'' + v.toString()));
      else
        hoja_.setValue(fila, l + 1 + i, std::move(v));
    }
  }

  zbt::ado::ZbtADO& ed_;
  const QString& salida_;
  Sheet& hoja_;
  const zbt::recordset::Recordset& items_;
  const ColumnasItems columnas_;
  IndiceItems indice_;
  const AvisoEstado& estado_;
};

// True when the costing sheet carries the link already: "IDITEM" five
// columns from its last used one.
bool Enlazada(const Sheet& hoja, const zbt::workbook::UsedRange& rango) {
  return rango.lastColumn > 4 && hoja.text(1, rango.lastColumn - 4) == QLatin1String("IDITEM");
}

}  // namespace

// The statements go to the server ahead of the work that does not need
// their rows: the container's items while the workbook is read, each
// reference table while the rows before it are indexed and matched. Sheets
// are added and messages given in the order of a plain run.
QString VincularLibroCosteo(zbt::ado::ZbtADO& ed, const QString& salida, const QString& codigo, const QString& archivo,
                            const AvisoEstado& estado) {
  ed.EnviarRS(ConsultaItems(salida));
  QString error;
  auto libro = Workbook::open(archivo, &error);
  if (!libro) {
    ed.DescartarRS();
    zbt::ui::message(error);
    return {};
  }
  const QStringList existentes = libro->sheetNames();
  Sheet* costeo = libro->findSheet(kCosteo);
  const zbt::workbook::UsedRange rango = costeo ? costeo->usedRange() : zbt::workbook::UsedRange{};
  if (costeo && rango.lastColumn < 5) {
    ed.DescartarRS();
    zbt::ui::message(QStringLiteral("La Hoja << COSTEO >> llega solo hasta la columna %1; el costeo ocupa al menos las "
                                    "columnas A a E. El libro no se modificó")
                         .arg(zbt::workbook::columnLetters(rango.lastColumn)));
    return {};
  }
  const bool enlazar = costeo && !Enlazada(*costeo, rango);
  zbt::recordset::RecordsetPtr items;
  if (enlazar) items = ed.RecibirRS(1, 3);
  else ed.DescartarRS();
  const HojaReferencia categorias(existentes, QStringLiteral("Categorias"), QStringLiteral("categorias"),
                                  {QStringLiteral("IdCategoria"), QStringLiteral("Descripcion"), QStringLiteral("ManejaExistencias")});
  const HojaReferencia unidades(existentes, QStringLiteral("UnidadesCom"), QStringLiteral("unidadescom"),
                                {QStringLiteral("IdUnidad"), QStringLiteral("Abreviatura"), QStringLiteral("Descripcion")});
  categorias.Pedir(ed);
  std::optional<Enlace> enlace;
  if (items) enlace.emplace(ed, salida, *costeo, *items, estado);
  HojaResumen(*libro, existentes, codigo);
  categorias.Poner(ed, *libro);
  unidades.Pedir(ed);
  if (enlace) enlace->Filas(rango);
  unidades.Poner(ed, *libro);
  if (!costeo) zbt::ui::message(QStringLiteral("No existe una Hoja  llamada << COSTEO >>"));
  QString guardadoEn;
  const bool guardado = GuardarLibroPaso(*libro, archivo, guardadoEn);
  // The answer does not wait for the cells to be freed.
  zbt::workbook::releaseLater(std::move(libro));
  return guardado ? guardadoEn : QString();
}
