/*
 * Saves one costing row as a unit: it finds or creates the product, replaces the row's invoicing
 * line and sets the product's sale price, all in one transaction. Each step runs only if the one
 * before it succeeded, and the first failure is recorded with its kind, number, text and
 * statement. Questions to the user wait until the transaction has ended, when the recorded failure
 * is turned into a decision: saved, skipped, or stop the import. The product code found or
 * assigned on the way links the three writes and goes back into the row on success.
 */
#include "ZerbatSQL/containers/FilaCosteo.h"

#include "ZerbatSQL/general/ReglasRegistro.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ErroresADO.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"

using zbt::ado::ValorSQL;

namespace {

// Where the row's unit failed, so the right question is asked once the row
// has been undone (no question is asked while the row's transaction is open).
enum class Falla { Ninguna, Consulta, Producto, Insercion, ProductoNuevo, Fila, Conexion, BloqueoMutuo };

// A copy of the failure's details, taken when it happens, so that they can still be shown after
// later calls on the same connection.
struct ErrorFila {
  Falla falla = Falla::Ninguna;
  long numero = 0;
  QString descripcion, sql;
};

QString SentenciaBusqueda(const FilaCosteo& f) {
  // A code decides alone, even if the description differs. Without one, description, brand and
  // reference must all match; the stored columns are trimmed for that, while the row's values are
  // used as they are.
  if (!f.codigo.isEmpty()) return QStringLiteral("SELECT * FROM productos WHERE IdProd = %1").arg(ValorSQL(f.codigo));
  return QStringLiteral("SELECT * FROM productos \r\nWHERE TRIM(NomProd) = %1\r\nAND TRIM(Marca) = %2\r\nAND TRIM(Referencia) = %3")
      .arg(ValorSQL(f.descripcion), ValorSQL(f.marca), ValorSQL(f.referencia));
}

QString SentenciaActualizar(const FilaCosteo& f, const QString& codigo) {
  // The unit and the cost go in unquoted, so they must already be valid SQL numbers when they get
  // here. The origin isn't touched: only the insert below sets it.
  return QStringLiteral("UPDATE `productos` SET NomProd = %1, Marca = %2, Referencia = %3, UndComercial = %4, Categoria = %5, "
                        "IVA = %6, CostoIMP = %7, CodigoSP = %8\r\nWHERE IdProd = %9")
      .arg(ValorSQL(f.descripcion), ValorSQL(f.marca), ValorSQL(f.referencia), f.undComercial, ValorSQL(f.categoria),
           zbt::ado::NumeroSQL(f.codigoIva.trimmed()), f.costoUS, ValorSQL(f.posicion), ValorSQL(codigo));
}

QString SentenciaInsertar(const FilaCosteo& f, const QString& codigo) {
  return QStringLiteral("INSERT INTO `productos` (IdProd, NomProd, Marca, Referencia, UndComercial, Categoria, IVA, CostoIMP, "
                        "Origen, CodigoSP)\r\nVALUES (%1, %2, %3, %4, %5, %6, %7, %8, 'IMP', %9)")
      .arg(ValorSQL(codigo), ValorSQL(f.descripcion), ValorSQL(f.marca), ValorSQL(f.referencia), f.undComercial,
           ValorSQL(f.categoria), zbt::ado::NumeroSQL(f.codigoIva.trimmed()), f.costoUS, ValorSQL(f.posicion));
}

QString SentenciaReemplazar(const FilaCosteo& f, const QString& codigo, const QString& salida, const QString& tasa) {
  // The order must follow the column list below, value by value. The rate, unit, tax, quantity,
  // costs, expense and price go in unquoted, so an empty one would break the statement. The tax
  // here is f.iva, whereas the product itself takes its tax from codigoIva.
  const QStringList valores = {ValorSQL(f.iditem), ValorSQL(salida), tasa, ValorSQL(f.cliente), ValorSQL(codigo),
                               ValorSQL(f.descripcion), ValorSQL(f.marca), ValorSQL(f.referencia), f.undComercial,
                               ValorSQL(f.unidad), ValorSQL(f.categoria), f.iva, f.cant, f.costoUS, f.costoBase, f.gasto,
                               f.precioVenta, QStringLiteral("''"), ValorSQL(f.posicion)};
  // REPLACE removes a row with the same unique key before it inserts, so importing an item again
  // overwrites its line instead of failing as a duplicate.
  return QStringLiteral("REPLACE INTO `productos_facturacion` (IDITEM, Salida, TasaCambio, MarcaClt, CodProducto, NomProd, "
                        "Marca, Referencia, IdUnd, UnidadCom, IdCategoria, IVA, Cant, CostoUS, CostoBase, Gasto, PrecioVenta, "
                        "IdSB, POSICION)\r\nVALUES (") +
         valores.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// One row's work and the state of its last attempt. It holds references to the row, the exit and
// the rate, so it must not outlive the call that made it.
class Unidad {
 public:
  Unidad(PasoImportacion& p, const FilaCosteo& f, const QString& salida, const QString& tasa)
      : paso_(p), f_(f), salida_(salida), tasa_(tasa) {}

  // The body of the row's transaction.
  bool Escribir() {
    // The guard may run the body again after a deadlock, so each attempt starts without the error
    // and the code of the previous one.
    error_ = {};
    codigo_.clear();
    // Producto must come first because it sets codigo_, which both statements after it use.
    return Producto() && Ejecutar(SentenciaReemplazar(f_, codigo_, salida_, tasa_), Falla::Fila) &&
           Ejecutar(QStringLiteral("UPDATE preciob SET PrecioVenta01 = %1 WHERE CodProducto = %2")
                        .arg(f_.precioVenta, ValorSQL(codigo_)),
                    Falla::Fila);
  }
  const ErrorFila& Error() const { return error_; }
  const QString& Codigo() const { return codigo_; }

 private:
  bool Producto() {
    const auto encontrado = paso_.ed.OpenRS(SentenciaBusqueda(f_), 1, 3);
    if (!encontrado) return Fallar(Falla::Consulta);
    // When several products match, the first one is taken and brought up to date with the row.
    if (encontrado->recordCount() > 0) {
      codigo_ = encontrado->value(QStringLiteral("IdProd")).toString();
      return Ejecutar(SentenciaActualizar(f_, codigo_), Falla::Producto);
    }
    // A new product keeps the code given in the row, or takes the item's id when there is none.
    codigo_ = f_.codigo.isEmpty() ? f_.iditem : f_.codigo;
    if (paso_.ed.ExecuteSQL(SentenciaInsertar(f_, codigo_))) {
      CrearRegistrosProducto(paso_.ed, paso_.sesion, codigo_);
      return true;
    }
    // Another product holds the description, brand and reference: the row is that product's.
    if (zbt::ado::EsIndiceUnicoDuplicado(paso_.ed.LastErrorNumber())) {
      // This comparison doesn't trim the stored columns, unlike the first search. The product
      // found is used as it stands, without updating it from the row, and the remaining statements
      // then run with its code.
      const auto otro = paso_.ed.OpenRS(QStringLiteral("SELECT * FROM productos WHERE NomProd = %1 AND Marca = %2 AND Referencia = %3")
                                            .arg(ValorSQL(f_.descripcion), ValorSQL(f_.marca), ValorSQL(f_.referencia)),
                                        1, 3);
      if (otro && otro->recordCount() > 0) {
        codigo_ = otro->value(QStringLiteral("IdProd")).toString();
        return true;
      }
      // A duplicate with no product holding those three values, for instance a clash on another
      // unique key. It gets its own kind, so the user is asked only whether to go on, without an
      // error number.
      error_.falla = Falla::ProductoNuevo;
      error_.numero = 0;
      return false;
    }
    return Fallar(Falla::Insercion);
  }

  // Relies on Fallar returning false, so the calls can be chained with && and the first failure
  // ends the chain.
  bool Ejecutar(const QString& sql, Falla falla) { return paso_.ed.ExecuteSQL(sql) || Fallar(falla); }

  bool Fallar(Falla falla) {
    const long n = paso_.ed.LastErrorNumber();
    // A deadlock or a lost connection takes the place of the kind the caller gave, because it
    // concerns the whole unit and not the statement that happened to meet it.
    error_ = {zbt::ado::EsBloqueoMutuo(n)        ? Falla::BloqueoMutuo
              : zbt::ado::EsConexionPerdida(n) ? Falla::Conexion
                                               : falla,
              n, paso_.ed.LastErrorDesc(), paso_.ed.LastErrorSQL()};
    return false;
  }

  PasoImportacion& paso_;
  const FilaCosteo& f_;
  const QString &salida_, &tasa_;
  ErrorFila error_;
  QString codigo_;
};

bool Seguir(const QString& texto, const QString& titulo) {
  return zbt::ui::message(texto, zbt::ui::Buttons::YesNo, zbt::ui::Icon::Question, titulo) == zbt::ui::Answer::Yes;
}

// The article could not be created: go on without the row?
DestinoFila ArticuloNoCreado() {
  return Seguir(QStringLiteral("Ocurrio un error mientras intentaba crear un Articulo \r\n¿Desea continuar?"),
                QStringLiteral("Error inesperado"))
             ? DestinoFila::NoGuardada
             : DestinoFila::Terminar;
}

DestinoFila Decidir(const FilaCosteo& f, const ErrorFila& e, const QString& codigo) {
  switch (e.falla) {
    case Falla::Ninguna:
      return DestinoFila::Guardada;
    case Falla::BloqueoMutuo:  // the run-again prompt was the question
      return DestinoFila::NoGuardada;
    case Falla::Consulta:
      zbt::ui::message(QStringLiteral("Ocurrio un Error consultando la tabla << Productos  >>"));
      // A product search that fails ends the import without a question, as a lost connection does.
      return DestinoFila::Terminar;
    case Falla::Conexion:
      zbt::ui::message(QStringLiteral("Hoja << Costeo >>, fila %1: ").arg(f.fila) + e.descripcion);
      return DestinoFila::Terminar;
    case Falla::ProductoNuevo:
      return ArticuloNoCreado();
    case Falla::Producto:
    case Falla::Insercion: {
      // A failed insert can ask twice: first with the server's error, then whether to go on
      // without the article. A no to either stops the import. A failed update asks only the first.
      if (!Seguir(QStringLiteral("%1: ").arg(e.numero) + e.descripcion + QStringLiteral("\r\n¿Desea continuar?"),
                  QStringLiteral("Error en Fila %1 << %2 >>").arg(f.fila).arg(codigo)))
        return DestinoFila::Terminar;
      return e.falla == Falla::Insercion ? ArticuloNoCreado() : DestinoFila::NoGuardada;
    }
    case Falla::Fila:
      // Shows the failed statement and offers no choice: the row is skipped and the import goes
      // on.
      MostrarErrorSentencia(QStringLiteral("Error importando datos"),
                            QStringLiteral("Ocurrio el error %1: ").arg(e.numero) + e.descripcion +
                                QStringLiteral("\r\nPara ver la sentencia que provocó el error haga Click en el Logo"),
                            e.sql);
      return DestinoFila::NoGuardada;
  }
  // Each kind returns inside the switch, so this is reached only by a value outside the
  // enumeration.
  return DestinoFila::NoGuardada;
}

}  // namespace

DestinoFila GuardarFilaCosteo(PasoImportacion& paso, FilaCosteo& fila, const QString& salida, const QString& tasa) {
  Unidad unidad(paso, fila, salida, tasa);
  const bool guardada = zbt::ado::GuardarTodoOnada(paso.ed, [&] { return unidad.Escribir(); });
  if (guardada) {
    // Written only once the unit is saved, so a row that failed keeps the code it came with.
    fila.codigo = unidad.Codigo();
    return DestinoFila::Guardada;
  }
  ErrorFila e = unidad.Error();
  // The guard could not begin or commit: the connection or the server refused the unit itself.
  if (e.falla == Falla::Ninguna) e = {Falla::Conexion, paso.ed.LastErrorNumber(), paso.ed.LastErrorDesc(), {}};
  return Decidir(fila, e, unidad.Codigo());
}
