// "Importar..." of the commercial containers: the costing workbook read back
// into productos_facturacion, one REPLACE per goods row outside any
// transaction. A row the server refuses is listed with the reason; a rerun
// replaces by item identifier, so it heals what an interrupted run left.
#include "ZerbatSQL/containers/LibrosContenedor.h"
#include "ZerbatSQL/containers/PasoImportacion.h"
#include "ZerbatSQL/data/Libros.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ErroresADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Currency.h"
#include "platform/workbook/Sheet.h"
#include "platform/workbook/Workbook.h"

using zbt::ado::ValorSQL;
using zbt::workbook::Sheet;

namespace {

// The link columns, found by their headings wherever the link put them.
enum Enlace { IdItem, Codigo, Categoria, UndComer, NumEnlaces };
// Same order as Enlace: ColumnasEnlace stores the column of the title at index i under i, so a new
// entry goes into both at the same place, ahead of NumEnlaces.
const char* const kEnlaces[] = {"IDITEM", "CODIGO", "CATEGORIA", "UNDCOMER"};

// The costing columns, where the costing sheet has them.
enum Col { Posicion = 1, Unidad = 2, Cliente = 3, Referencia = 4, Nombre = 6, Marca = 7, Cant = 8, Costo = 9, Precio = 15, Iva = 17 };

// Read once from the summary sheet and repeated in each row's statement.
struct Resumen {
  QString salida;
  QString tasa;  // exact, four decimals
};

// The container stands in B1 and the rate in B2. The rate is compared as Currency, so a zero is
// refused however it is written. A cell that cannot be converted leaves as ErrorCelda, which the
// caller catches around this call.
bool LeerResumen(zbt::workbook::Workbook& libro, Resumen& r) {
  Sheet* hoja = libro.findSheet(QStringLiteral("Resumen"));
  if (!hoja) {
    zbt::ui::message(QStringLiteral("No se encontro la Hoja Resumen, Es necesario validar este Archivo con la SIA"));
    return false;
  }
  r.salida = hoja->text(1, 2);
  r.tasa = MonedaCeldaSQL(*hoja, 2, 2);
  if (r.salida.isEmpty() || zbt::vb::Currency::fromString(r.tasa) == zbt::vb::Currency()) {
    zbt::ui::message(QStringLiteral("Los datos de la Hoja Resumen estan incorrectos"));
    return false;
  }
  return true;
}

// The range starts at row 1 even if the used range begins lower, because Correr takes row 2 as the
// first data row. The first missing title is told and ends the import before a row is written.
bool ColumnasEnlace(const Sheet& hoja, std::array<int, NumEnlaces>& col) {
  const zbt::workbook::UsedRange u = hoja.usedRange();
  const ColumnasHoja mapa = MapaColumnas(hoja, RangoCeldas{1, u.lastRow, u.firstColumn, u.lastColumn});
  for (int i = 0; i < NumEnlaces; ++i) {
    const QString titulo = QString::fromLatin1(kEnlaces[i]);
    if (!mapa.ExisteClave(titulo)) {
      zbt::ui::message(QStringLiteral("Parece que este libro no ha sido vinculado.  No existe una columna << %1 >>").arg(titulo));
      return false;
    }
    col[size_t(i)] = mapa.IndexCol(titulo);
  }
  return true;
}

// Texto yields a quoted SQL value; Numero yields the converter's text, which goes into the
// statement without quotes.
QString Texto(const Sheet& h, int fila, int col) { return ValorSQL(TextoCelda(h, fila, col)); }
QString Numero(const Sheet& h, int fila, int col) { return NumeroCeldaSQL(h.value(fila, col)); }

// Builds one row's statement, taking the link columns from the positions found and the costing
// columns from their fixed places. The sixteen values must stay in the order of the column list
// below, since nothing but position ties them together. A cell that cannot be converted throws
// ErrorCelda out of here, to be caught in Guardar.
QString Sentencia(const Sheet& h, int fila, const Resumen& r, const std::array<int, NumEnlaces>& e) {
  // Trimmed first, so a cell holding only spaces counts as blank and goes in as NULL instead of as
  // a category code.
  const QString categoria = TextoCelda(h, fila, e[Categoria]).trimmed();
  const QStringList valores = {ValorSQL(r.salida), r.tasa, Texto(h, fila, Cliente), Texto(h, fila, e[Codigo]),
                               Texto(h, fila, Nombre), Texto(h, fila, Marca), Texto(h, fila, Referencia),
                               EnteroCeldaSQL(h, fila, e[UndComer]), Texto(h, fila, Unidad),
                               categoria.isEmpty() ? QStringLiteral("NULL") : ValorSQL(categoria), Numero(h, fila, Iva),
                               Numero(h, fila, Cant), Numero(h, fila, Costo), Numero(h, fila, Precio),
                               Texto(h, fila, e[IdItem]), Texto(h, fila, Posicion)};
  // REPLACE removes the row with the same key and inserts a new one, so on a rerun columns not
  // named here fall back to their defaults.
  return QStringLiteral("REPLACE INTO `productos_facturacion` (Salida, TasaCambio, MarcaClt, CodProducto, NomProd, Marca, "
                        "Referencia, IdUnd, UnidadCom, IdCategoria, IVA, Cant, CostoUS, PrecioVenta, IdItem, POSICION)\r\n"
                        "VALUES (") +
         valores.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Holds references only, so the sheet, the summary and the column array must outlive it; the
// caller keeps them as locals while Correr runs.
class Filas {
 public:
  Filas(zbt::ado::ZbtADO& ed, const Sheet& hoja, const Resumen& r, const std::array<int, NumEnlaces>& e, const AvisoEstado& estado)
      : ed_(ed), hoja_(hoja), resumen_(r), enlaces_(e), estado_(estado) {}

  void Correr(ResultadoImportacionCosteo& res) {
    const int ultima = hoja_.usedRange().lastRow;
    // Once false, no further statement is sent, but the loop goes on so the remaining goods rows
    // are listed. If the connection drops at row 5 of 10, row 5 carries the server's reason and
    // rows 6 to 10 the text that they were not tried.
    bool conexion = true;
    for (int fila = 2; fila <= ultima; ++fila) {
      // A row without a product name is no goods row: it is neither saved nor reported.
      if (TextoCelda(hoja_, fila, Nombre).trimmed().isEmpty()) continue;
      if (!conexion) {
        res.fallidas.push_back({fila, QStringLiteral("no se intentó: se perdió la conexión con el servidor")});
        continue;
      }
      if (estado_) estado_(QStringLiteral("Importando fila %1 de %2").arg(fila).arg(ultima));
      conexion = Guardar(fila, res);
    }
  }

 private:
  // False when the connection was lost: the rows after it are not tried.
  bool Guardar(int fila, ResultadoImportacionCosteo& res) {
    QString sql;
    // A bad cell costs only its own row. The answer is true because the connection is not in
    // question and the next row can be tried.
    try {
      sql = Sentencia(hoja_, fila, resumen_, enlaces_);
    } catch (const ErrorCelda& e) {
      res.fallidas.push_back({fila, e.Mensaje()});
      return true;
    }
    if (ed_.ExecuteSQL(sql)) {
      ++res.guardadas;
      return true;
    }
    res.fallidas.push_back({fila, ed_.LastErrorDesc()});
    // Other server errors concern this row alone, so only a lost connection stops the sending.
    return !zbt::ado::EsConexionPerdida(ed_.LastErrorNumber());
  }

  zbt::ado::ZbtADO& ed_;
  const Sheet& hoja_;
  const Resumen& resumen_;
  const std::array<int, NumEnlaces>& enlaces_;
  const AvisoEstado& estado_;
};

void AvisarFin(const ResultadoImportacionCosteo& res) {
  if (res.fallidas.empty()) {
    zbt::ui::message(QStringLiteral("Proceso terminado"));
    return;
  }
  QString texto = QStringLiteral("Proceso terminado\n\nSe guardaron %1 filas. No se guardaron estas %2 filas de la Hoja << Costeo >>:")
                      .arg(res.guardadas)
                      .arg(res.fallidas.size());
  // Keeps the message box readable: with 30 failed rows, 25 are listed and the last line says 5
  // more.
  constexpr size_t kMostradas = 25;
  for (size_t i = 0; i < res.fallidas.size() && i < kMostradas; ++i)
    texto += QStringLiteral("\nFila %1: %2").arg(res.fallidas[i].fila).arg(res.fallidas[i].motivo);
  if (res.fallidas.size() > kMostradas) texto += QStringLiteral("\n... y %1 filas más").arg(res.fallidas.size() - kMostradas);
  zbt::ui::message(texto, zbt::ui::Buttons::Ok, zbt::ui::Icon::Exclamation);
}

}  // namespace

// Checks the workbook, the summary, the costing sheet, the table and the link columns before the
// first write. A return before corrio is set means that no row was attempted; after that, failures
// are found in fallidas.
ResultadoImportacionCosteo ImportarDatosCosteo(zbt::ado::ZbtADO& ed, const QString& archivo, const AvisoEstado& estado) {
  ResultadoImportacionCosteo res;
  QString error;
  const auto libro = zbt::workbook::Workbook::open(archivo, &error);
  if (!libro) {
    zbt::ui::message(error);
    return res;
  }
  Resumen resumen;
  try {
    if (!LeerResumen(*libro, resumen)) return res;
  } catch (const ErrorCelda& e) {
    zbt::ui::message(e.Mensaje());
    return res;
  }
  const Sheet* costeo = libro->findSheet(QStringLiteral("Costeo"));
  if (!costeo) {
    zbt::ui::message(QStringLiteral("No existe una Hoja llamada << Costeo >>"));
    return res;
  }
  // Opened to learn whether the table can be read and whether this container already has rows.
  // Answering yes to the question deletes nothing: the statements replace row by row, so earlier
  // rows whose item is no longer in the sheet remain.
  const auto previas = ed.OpenRS(QStringLiteral("SELECT * FROM `productos_facturacion` WHERE Salida = ") + ValorSQL(resumen.salida) +
                                     QLatin1Char(';'),
                                 1, 3);
  if (!previas) {
    zbt::ui::message(QStringLiteral("Errot accediendo a la Tabla << productos_facturacion >>"));
    return res;
  }
  if (previas->recordCount() > 0 &&
      zbt::ui::message(QStringLiteral("Parece que ya importo los datos de esta Salida. \n¿Desea reprocesarla?"),
                       zbt::ui::Buttons::YesNo, zbt::ui::Icon::Question) != zbt::ui::Answer::Yes)
    return res;
  std::array<int, NumEnlaces> enlaces{};
  if (!ColumnasEnlace(*costeo, enlaces)) return res;
  res.corrio = true;
  Filas(ed, *costeo, resumen, enlaces, estado).Correr(res);
  AvisarFin(res);
  return res;
}
