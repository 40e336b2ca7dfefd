// One costing row against the catalogue: its unit, category and VAT tariff
// looked up, the product found by name, brand and reference, the user asked
// where the workbook and an existing product disagree, the resolved values
// written back into the row, and its codes collected for the review sheets.
#include <QVariant>

#include "ZerbatSQL/containers/PasoPreparacion.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/FilasLeidas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Format.h"
#include "platform/workbook/Sheet.h"

using zbt::ado::ValorSQL;

namespace {

const QString kError = QStringLiteral("Error");
// What the spreadsheet calls a value of the wrong kind.
constexpr long kTiposNoCoinciden = 13;

// The values of one row, read through the column map.
struct Fila {
  QString descripcion, item, codigo, marca, referencia, subpartida, unidad, categoria, cliente;
  // These three come from database lookups on the unit, category and tariff, not from the cells of
  // the row.
  QString unidadId, nombreCategoria, codigoIva;
  double iva = 0;
};

// IndexCol answers 1 for a heading that is not in the map, so a missing heading would silently
// read column 1. The headings used here must be mapped beforehand.
QString Texto(const PasoPreparacion& p, int fila, const char* titulo) {
  return p.costeo->text(fila, p.columnas.IndexCol(QString::fromLatin1(titulo)));
}

// A number cell: empty is 0; a text that is no number is the spreadsheet's
// type error, asked about like any other failure of the row.
std::optional<zbt::ui::StepError> Numero(const PasoPreparacion& p, int fila, const char* titulo, double& valor) {
  const QVariant v = p.costeo->value(fila, p.columnas.IndexCol(QString::fromLatin1(titulo)));
  valor = 0;
  if (v.isNull()) return std::nullopt;
  if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Bool) {
    valor = v.toDouble();
    return std::nullopt;
  }
  const QString t = v.toString().trimmed();
  bool ok = t.isEmpty();
  // A decimal comma is accepted: "0,19" reads as 0.19. "1.234,5" turns into "1.234.5", which is no
  // number, and ends in the type error. The replacement works on a copy, so the message shows the
  // cell's text with its own comma.
  if (!ok) valor = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
  if (ok) return std::nullopt;
  return zbt::ui::StepError{kTiposNoCoinciden,
                            QStringLiteral("No coinciden los tipos: la columna %1 de la fila %2 tiene \"%3\"")
                                .arg(QString::fromLatin1(titulo))
                                .arg(fila)
                                .arg(t),
                            {}};
}

// The same fallback to column 1 applies here, where a missing heading would overwrite that column
// instead of misreading it.
void Escribir(PasoPreparacion& p, int fila, const char* titulo, const QVariant& valor) {
  p.costeo->setValue(fila, p.columnas.IndexCol(QString::fromLatin1(titulo)), valor);
}

// The question put when the workbook and an existing product disagree;
// Yes keeps the workbook's value.
bool ConservarDelArchivo(const QString& clave, const QString& que, const QString& archivo, const QString& base,
                         const QString& actualizar) {
  const QString texto = QStringLiteral("Hay una inconsistencia con el producto: \n") + clave + QStringLiteral("\nLa ") + que +
                        QStringLiteral(" especificada en el Archivo (") + archivo +
                        QStringLiteral(") No concuerda con la definida en la Base de Datos (") + base +
                        QStringLiteral(")\n¿Desea ") + actualizar + QStringLiteral(" con el nuevo valor ") + archivo +
                        QStringLiteral("?");
  // Any answer other than Yes counts as taking the database's value, since the callers act on the
  // negated result.
  return zbt::ui::message(texto, zbt::ui::Buttons::YesNo, zbt::ui::Icon::Question) == zbt::ui::Answer::Yes;
}

// The Percent format multiplies by 100, so tariffs are held as fractions: 0.19 is shown as 19.00%.
QString Porcentaje(double tasa) { return zbt::vb::Format(tasa, QStringLiteral("Percent")); }

// The row against the existing product: its code, and each value on which
// they disagree settled by the user.
void ConciliarExistente(Fila& f, const zbt::ado::FilasLeidas& prod, const QString& clave) {
  // Reads row 0 only, so prod must not be empty, and when several products share name, brand and
  // reference the first one returned decides.
  const auto campo = [&](const char* nombre) { return prod.Valor(0, QString::fromLatin1(nombre)); };
  f.codigo = campo("IdProd").toString();
  const QString catProd = campo("Categoria").toString(), nomCatProd = campo("NombreCategoria").toString();
  // The order of the tests decides whether the user is asked. A category whose lookup gave "Error"
  // takes the product's without a question, names equal apart from case and outer blanks change
  // nothing, and only a real difference reaches the dialog.
  if (f.nombreCategoria.trimmed().compare(kError, Qt::CaseInsensitive) == 0 ||
      (f.nombreCategoria.trimmed().compare(nomCatProd.trimmed(), Qt::CaseInsensitive) != 0 &&
       !ConservarDelArchivo(clave, QStringLiteral("Categoría"), f.categoria + QStringLiteral(" - ") + f.nombreCategoria,
                            catProd + QStringLiteral(" - ") + nomCatProd, QStringLiteral("Actualizarla")))) {
    f.categoria = catProd;
    f.nombreCategoria = nomCatProd;
  }
  const QString abrev = campo("Abreviatura").toString().trimmed().toUpper();
  const QString unidad = f.unidad.trimmed().toUpper();
  // A product with no unit abbreviation has nothing to compare with, so the workbook's unit
  // stands. When the database wins, the unit's id and abbreviation are replaced together so that
  // the two written columns agree.
  if (!abrev.isEmpty() && unidad != abrev &&
      !ConservarDelArchivo(clave, QStringLiteral("Unidad Comercial"), unidad, abrev, QStringLiteral("Actualizarla"))) {
    f.unidadId = campo("UndComercial").toString();
    f.unidad = campo("Abreviatura").toString();
  }
  const QVariant porIva = campo("PorIVA");
  // A product without a rate leaves the workbook's tariff alone. Otherwise 0.19 in the sheet
  // against 0.16 in the database is put to the user as 19.00% against 16.00%, and refusing the new
  // rate replaces both the tariff code and the rate.
  if (!porIva.isNull() && porIva.toString() != QString() && porIva.toDouble() != f.iva &&
      !ConservarDelArchivo(clave, QStringLiteral("tarifa de IVA"), Porcentaje(f.iva), Porcentaje(porIva.toDouble()),
                           QStringLiteral("ACTUALIZARLA"))) {
    f.codigoIva = campo("IVA").toString();
    f.iva = porIva.toDouble();
  }
}

// A new product without a known unit: the usual spellings of a unit and a
// pair, else unit 1.
void UnidadProductoNuevo(PasoPreparacion& p, Fila& f) {
  static const QStringList unidades{QStringLiteral("U"), QStringLiteral("(U)"), QStringLiteral("UND")};
  static const QStringList pares{QStringLiteral("2U"), QStringLiteral("(2U)"), QStringLiteral("PAR")};
  // Both tests look at u, the spelling as it came in, so the first replacement cannot affect the
  // second. "und" becomes "U" and "(2u)" becomes "PAR"; any other text is looked up as written.
  const QString u = f.unidad.toUpper();
  if (unidades.contains(u)) f.unidad = QStringLiteral("U");
  if (pares.contains(u)) f.unidad = QStringLiteral("PAR");
  f.unidadId = p.Dato(QStringLiteral("unidadescom"), QStringLiteral("Abreviatura"), f.unidad, QStringLiteral("IdUnidad"),
                      QStringLiteral("'"), QStringLiteral("1"))
                   .toString();
  if (f.unidadId.compare(kError, Qt::CaseInsensitive) == 0) f.unidadId = QStringLiteral("1");
}

}  // namespace

// The LEFT JOINs keep a product that lacks a category, unit or tariff, with those fields Null,
// which ConciliarExistente has to allow for. Blanks are trimmed on both sides of each comparison,
// so outer blanks do not hide an existing product, while blanks inside a name still count.
QString ConsultaProductoCosteo(const QString& descripcion, const QString& marca, const QString& referencia) {
  return QStringLiteral(
             "SELECT p.IdProd, p.NomProd, p.Marca, p.Referencia, \r\n"
             "       p.Categoria, c.Descripcion NombreCategoria, \r\n"
             "       p.UndComercial, u.Abreviatura, \r\n"
             "       p.IVA, t.PorIVA\r\n"
             "FROM ((productos p LEFT JOIN categorias c ON p.Categoria = c.IdCategoria)\r\n"
             "LEFT JOIN unidadescom u ON p.UndComercial = u.IdUnidad)\r\n"
             "LEFT JOIN tarifas t ON p.IVA = t.IdTar\r\n"
             "WHERE TRIM(NomProd)  = ") +
         ValorSQL(descripcion.trimmed()) + QStringLiteral(" AND TRIM(Marca) = ") + ValorSQL(marca.trimmed()) +
         QStringLiteral(" AND TRIM(Referencia) = ") + ValorSQL(referencia.trimmed());
}

// Reports in two ways: a bad number cell comes back as a StepError, while a failed product query
// sets consultaFallida and returns nothing, just as a finished or skipped row does. The caller
// must look at both, and must clear the flag itself because it is only ever set here. Both
// failures happen before the first write, so they leave the row and the review lists untouched.
std::optional<zbt::ui::StepError> ConciliarFila(PasoPreparacion& p, int fila, bool& consultaFallida) {
  Fila f;
  f.descripcion = Texto(p, fila, "DESCRIPCION");
  if (f.descripcion.trimmed().isEmpty()) return std::nullopt;
  double costo = 0;
  // The cost is read only to make sure its cell holds a number; the value goes no further here.
  if (auto e = Numero(p, fila, "COSTOUS", costo)) return e;
  if (auto e = Numero(p, fila, "IVA", f.iva)) return e;
  f.item = Texto(p, fila, "IDITEM");
  f.codigo = Texto(p, fila, "CODIGO");
  f.marca = Texto(p, fila, "MARCAPROD");
  f.referencia = Texto(p, fila, "REFERENCIA");
  f.subpartida = Texto(p, fila, "POSICION");
  f.unidad = Texto(p, fila, "UNIDAD");
  f.categoria = Texto(p, fila, "CATEGORIA");
  f.cliente = Texto(p, fila, "CLIENTE");

  const QString comilla = QStringLiteral("'");
  // Looked up trimmed: a unit or category written with blanks around it is
  // the same one, as the comparison with an existing product takes it.
  f.unidadId = p.Dato(QStringLiteral("unidadescom"), QStringLiteral("Abreviatura"), f.unidad.trimmed(), QStringLiteral("IdUnidad"),
                      comilla, kError)
                   .toString();
  f.nombreCategoria = p.Dato(QStringLiteral("categorias"), QStringLiteral("IdCategoria"), f.categoria.trimmed(),
                             QStringLiteral("Descripcion"), comilla, kError)
                          .toString();
  // Fifteen significant digits write 0.19 as "0.19", without the binary tail that more digits
  // would bring into the lookup.
  f.codigoIva = p.Dato(QStringLiteral("tarifas"), QStringLiteral("PorIva"), QString::number(f.iva, 'g', 15),
                       QStringLiteral("IdTar"), QString(), kError)
                    .toString();

  // The status line reads fixed column numbers and not the heading map, so a sheet with its
  // columns in another order shows other values there.
  const auto columna = [&](int c) { return p.costeo->text(fila, c); };
  p.Estado(QStringLiteral("Fila: %1  -  MarcaClt = %2    NomProd =  %3      Marca =  %4      Referencia =  %5")
               .arg(fila)
               .arg(columna(3), columna(6), columna(7), columna(4)));

  // Built from the same three trimmed values as the query, this text both names the product in the
  // questions and is its key in listas.Productos.
  const QString clave = f.descripcion.trimmed() + QLatin1Char(' ') + f.marca.trimmed() + QLatin1Char(' ') + f.referencia.trimmed();
  zbt::ado::FilasLeidas prod;
  if (!p.ed.LeerFilas(ConsultaProductoCosteo(f.descripcion, f.marca, f.referencia), prod)) {
    p.Estado(QStringLiteral("Error en fila %1  : %2").arg(fila).arg(f.descripcion));
    zbt::ui::message(QStringLiteral("Ocurrió un error consultando la tabla [productos] \nFila: %1 - %2 - %3 - %4")
                         .arg(fila)
                         .arg(f.descripcion, f.marca.trimmed(), f.referencia.trimmed()));
    consultaFallida = true;
    return std::nullopt;
  }
  if (f.item.isEmpty()) {
    // The row number is padded to four digits: row 7 of container "C15" gives "C15-0007". Larger
    // numbers are not cut, so row 12345 keeps its five digits.
    f.item = p.salida + QLatin1Char('-') + QStringLiteral("%1").arg(fila, 4, 10, QLatin1Char('0'));
    Escribir(p, fila, "IDITEM", f.item);
  }
  if (!prod.Vacia())
    ConciliarExistente(f, prod, clave);
  else if (f.unidadId.isEmpty())
    UnidadProductoNuevo(p, f);

  // The write-back waits until the reconciliation is over, so the sheet receives the values the
  // user settled on and not the ones first looked up.
  Escribir(p, fila, "CATEGORIA", f.categoria);
  Escribir(p, fila, "NOMBRE_CATEGORIA", f.nombreCategoria);
  Escribir(p, fila, "UNIDAD", f.unidad);
  Escribir(p, fila, "UNDCOMERCIAL", f.unidadId);
  Escribir(p, fila, "CODIGO_IVA", f.codigoIva);
  Escribir(p, fila, "IVA", f.iva);
  // A row still without a code takes the one an earlier row recorded for the same product, or else
  // its own item id. Two rows of one new product thus share the code of the first.
  if (f.codigo.isEmpty()) {
    f.codigo = p.listas.Productos.StrItem(clave);
    if (f.codigo.isEmpty()) f.codigo = f.item;
    Escribir(p, fila, "CODIGO", f.codigo);
  }
  // Repeated values are ignored, so each list ends up with one entry per distinct value, in the
  // order the rows brought them.
  p.listas.SP.AdicionarClave(f.subpartida, QStringLiteral("SP-") + f.subpartida, true);
  p.listas.CT.AdicionarClave(f.categoria, QStringLiteral("CT-") + f.categoria, true);
  p.listas.UC.AdicionarClave(f.unidadId, QStringLiteral("UC-") + f.unidadId, true);
  p.listas.CLT.AdicionarClave(f.cliente, QStringLiteral("CLT-") + f.cliente, true);
  // Here the item is the code and the key is the product text, the reverse of a plain value list.
  // It is added after the lookup above, and the first code recorded for a product stays.
  p.listas.Productos.AdicionarClave(f.codigo, clave, true);
  return std::nullopt;
}
