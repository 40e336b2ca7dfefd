// The shared core of the entries made from supplier orders and purchase
// balances: the parameters asked, the warehouse checked, and the header and
// lines written under one guard of their own.
#include "ZerbatSQL/documents/EntradaPedido.h"

#include <QStringList>

#include "ZerbatSQL/contexto/DialogoParametros.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtAdoDB/ZbtFuente.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/ui/DialogService.h"

using zbt::ado::Literal;

namespace {

// The warehouse typed is a workstation number before it reaches any
// statement: the column it fills holds 0 to 255.
std::optional<int> NumeroBodega(const QVariant& valor) {
  // The whole trimmed text must be an integer: " 12 " gives 12, while an empty text, "12a", "-1"
  // and "256" give none.
  bool ok = false;
  const int n = valor.toString().trimmed().toInt(&ok);
  if (!ok || n < 0 || n > 255) return std::nullopt;
  return n;
}

// Reads the branch of a workstation. None covers three cases alike: the query failed, no row has
// that IdPuesto, or Sucursal is not a number from 0 to 255.
std::optional<int> SucursalDe(zbt::ado::ZbtADO& ed, int bodega) {
  const auto rs = ed.OpenRS(QStringLiteral("SELECT Sucursal FROM puestos WHERE IdPuesto = ") + QString::number(bodega));
  if (!rs || rs->recordCount() == 0) return std::nullopt;
  bool ok = false;
  const int suc = rs->value(u"Sucursal").toInt(&ok);
  if (!ok || suc < 0 || suc > 255) return std::nullopt;
  return suc;
}

// The numbering may answer with the word ERROR instead of a number, so that text, in any letter
// case and with spaces around it, is refused just like an empty one.
bool NumeroValido(const QString& numero) {
  return !numero.trimmed().isEmpty() && numero.trimmed().compare(QLatin1String("ERROR"), Qt::CaseInsensitive) != 0;
}

// Builds the header INSERT from two parallel lists. Each column appended needs its value appended
// at the same point, or the later values slide into the wrong columns. A plain entry has 9 pairs,
// an imported one 13.
QString Encabezado(const Sesion& s, const EntradaPedido& e, const QString& id, const QString& numero, long orden) {
  QStringList columnas{"IdDocEnt", "TipoDocumento", "NumeroDoc", "Fecha", "Mes", "Puesto"};
  QStringList valores{Literal(id), Literal(e.TipoDocumento), Literal(numero),
                      zbt::ado::LiteralFecha(s.FechaPrograma, {u'/'}), Literal(s.MesActivo), QString::number(e.Bodega)};
  if (e.Importada) {
    columnas << "DocumentoOrigen" << "OrigenCompra" << "MetodoGasto";
    valores << Literal(e.DocumentoOrigen) << QStringLiteral("'IMP'") << QStringLiteral("'CUBICAJE'");
  }
  columnas << "CodTercero";
  valores << Literal(e.Tercero);
  if (e.Importada) {
    columnas << "Contenedor";
    valores << Literal(e.Contenedor);
  }
  columnas << "Orden" << "Estado";
  valores << QString::number(orden) << QStringLiteral("'PROCESO'");
  return QStringLiteral("INSERT INTO documentosentrada (") + columnas.join(QStringLiteral(", ")) +
         QStringLiteral(") VALUES (") + valores.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Cant is boxes times units: the server multiplies the two exact values.
QString Producto(const QVariant& a, const QVariant& b) {
  return QStringLiteral("(") + Literal(a) + QStringLiteral(" * ") + Literal(b) + QLatin1Char(')');
}

// Builds one line's INSERT with the same parallel lists as the header. The number `n` serves
// twice, as Orden and as the tail of the line's key: with document key "X" and n = 41, IdEntrada
// is "X-41". ConItem and Importada are tested separately, so the 11 base columns may grow by two,
// by one or by three.
QString Linea(const EntradaPedido& e, const LineaEntradaPedido& l, const QString& id, long n) {
  const QString idLinea = id + QLatin1Char('-') + QString::number(n);
  QStringList columnas{"DocRelacionado", "CodProducto"};
  QStringList valores{Literal(id), Literal(l.CodProducto.toString())};
  if (e.ConItem) {
    columnas << "Cant";
    valores << Producto(l.UndEmp, l.CantCajas);
  }
  columnas << "CantCajas" << "UndEmp" << "CostoUS" << "M1" << "M2" << "M3";
  valores << Literal(l.CantCajas) << Literal(l.UndEmp) << Literal(l.CostoUS) << Literal(l.M1) << Literal(l.M2)
          << Literal(l.M3);
  if (e.Importada) {
    columnas << "PesoKg";
    valores << Literal(l.PesoKg);
  }
  columnas << "IdSal" << "IdEntrada";
  valores << Literal(l.IdSal.toString()) << Literal(idLinea);
  if (e.ConItem) {
    columnas << "IdItem";
    valores << Literal(l.IdItem.toString());
  }
  columnas << "Orden";
  valores << QString::number(n);
  return QStringLiteral("INSERT INTO itemsentradas (") + columnas.join(QStringLiteral(", ")) +
         QStringLiteral(") VALUES (") + valores.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Starts from a new result, so a key or number drawn before the failure does not reach the caller.
// When called from a return statement, it copies the environment's error before the local
// transaction guard is destroyed, so the reason kept is that of the failed step and not of the
// rollback. An error number of 0 leaves the description alone, without the "number: " prefix.
ResultadoEntrada Falla(FallaEntrada f, const zbt::ado::ZbtADO& ed, int linea = 0) {
  ResultadoEntrada r;
  r.Falla = f;
  r.Linea = linea;
  r.Detalle = ed.LastErrorNumber() ? QString::number(ed.LastErrorNumber()) + QStringLiteral(": ") + ed.LastErrorDesc()
                                   : ed.LastErrorDesc();
  return r;
}

}  // namespace

// Asks everything in one dialog and then checks the container, the warehouse and its branch in
// that order, stopping at the first refusal. Cancelling ends without a message; each refused value
// tells its own. The dialog is not shown again, so the caller must start over.
std::optional<ParametrosEntrada> PedirParametrosEntrada(zbt::ado::ZbtADO& ed, Sesion& s, const QString& tipoInicial,
                                                        bool conContenedor, QWidget* dueno) {
  zbt::basic::ZbtParametros p;
  p.Add(QStringLiteral("TipoDocumento"), QStringLiteral("TEXTO"), QStringLiteral("UCASE"), tipoInicial);
  p.Add(QStringLiteral("Bodega"), QStringLiteral("TEXTO"), {}, QString::number(s.PuestoActivo), QStringLiteral("puestos"));
  if (conContenedor)
    p.Add(QStringLiteral("Contenedor"), QStringLiteral("TEXTO"), {}, QString(), QStringLiteral("v_contenedores_proceso"));
  PeticionParametros pet;
  pet.Parametros = &p;
  pet.Dueno = dueno;
  pet.SesionValores = &s;
  if (!MostrarDialogoParametros(pet)) return std::nullopt;
  ParametrosEntrada r;
  r.TipoDocumento = p.Item(QStringLiteral("TipoDocumento")).Valor().toString().trimmed().toUpper();
  if (conContenedor) {
    r.Contenedor = p.Item(QStringLiteral("Contenedor")).Valor().toString().trimmed();
    if (r.Contenedor.isEmpty()) {
      zbt::ui::message(QStringLiteral("Debe especificar contenedor"));
      return std::nullopt;
    }
  }
  // The raw value is kept beside the parsed one so that the message can show exactly what was
  // typed.
  const QVariant bodega = p.Item(QStringLiteral("Bodega")).Valor();
  const auto n = NumeroBodega(bodega);
  if (!n) {
    zbt::ui::message(QStringLiteral("La Bodega debe ser el numero de un puesto, de 0 a 255: [") + bodega.toString() +
                     QStringLiteral("]. El pedido no se genero"));
    return std::nullopt;
  }
  // The branch is looked up here, and not while saving, because the numbering needs it before the
  // transaction begins.
  const auto suc = SucursalDe(ed, *n);
  if (!suc) {
    zbt::ui::message(QStringLiteral("No se encontro la sucursal de la Bodega ") + QString::number(*n) +
                     QStringLiteral(". El pedido no se genero"));
    return std::nullopt;
  }
  r.Bodega = *n;
  r.Sucursal = *suc;
  return r;
}

// Writes in a fixed order: numbering prepared, transaction begun, key registered, header order
// drawn, voucher number drawn, header, lines, confirmation. The header needs the key, the order
// and the number, and each line needs the key, so these steps cannot be swapped.
ResultadoEntrada GrabarEntradaPedido(zbt::ado::ZbtADO& ed, const Sesion& s, const EntradaPedido& e,
                                     const std::function<void(int, int)>& Progreso) {
  zbt::ado::ZbtFuente fuente;
  fuente.setED(&ed);
  fuente.setID(e.TipoDocumento);
  QString aviso;
  // Runs before the guard exists, so a refusal here has nothing to roll back. The result is filled
  // by hand because the reason comes in `aviso`, not in the environment's last error.
  if (!fuente.ConfigConsec(s.CajaActiva, e.Sucursal, aviso)) {
    ResultadoEntrada r;
    r.Falla = FallaEntrada::Numero;
    r.Detalle = aviso;
    return r;
  }
  zbt::ado::TransaccionADO t(ed);
  // A transaction that is not the guard's own is refused as well: joined to an outer one, the
  // entry would be kept or lost with that one's outcome. Each return from here to Confirmar leaves
  // the guard unconfirmed, which is what undoes the entry.
  if (!t.Iniciada() || !t.Propia()) return Falla(FallaEntrada::Transaccion, ed);
  ResultadoEntrada r;
  if (!ed.NuevoDoc(e.Tercero, r.IdDocEnt, QStringLiteral("documentosentrada"), s.PrefijoDocumentos))
    return Falla(FallaEntrada::Documento, ed);
  const long orden = ed.TablaConsec(QStringLiteral("documentosentrada"));
  // Here a 0 stops the entry only together with a positive error number; for the lines below, a 0
  // is a failure by itself.
  if (orden == 0 && ed.LastErrorNumber() > 0) return Falla(FallaEntrada::Consecutivo, ed);
  r.NumeroDoc = ed.NuevoComprobante(&fuente, e.Sucursal, s.CajaActiva, aviso);
  if (!NumeroValido(r.NumeroDoc)) {
    ResultadoEntrada f = Falla(FallaEntrada::Numero, ed);
    // The numbering's own explanation, when there is one, replaces the environment's last error.
    if (!aviso.isEmpty()) f.Detalle = aviso;
    return f;
  }
  if (!ed.ExecuteSQL(Encabezado(s, e, r.IdDocEnt, r.NumeroDoc, orden))) return Falla(FallaEntrada::Encabezado, ed);
  // The line numbers in one draw of the shared counter: distinct across
  // workstations and increasing within the entry.
  const int total = int(e.Lineas.size());
  // The call returns the first number of the block drawn. An entry without lines draws nothing,
  // and its header is confirmed alone.
  const long primero = total > 0 ? ed.TablaConsec(QStringLiteral("itemsentradas"), total) : 0;
  if (total > 0 && primero == 0) return Falla(FallaEntrada::Consecutivo, ed, 1);
  for (int i = 0; i < total; ++i) {
    // Called with the transaction still open, so the callback should be brief and ask nothing.
    if (Progreso) Progreso(i + 1, total);
    // With three lines and primero = 41 the lines take 41, 42 and 43; if the second is refused,
    // Linea is 2, its position in the entry and not its drawn number 42.
    if (!ed.ExecuteSQL(Linea(e, e.Lineas[std::size_t(i)], r.IdDocEnt, primero + i))) return Falla(FallaEntrada::Linea, ed, i + 1);
  }
  if (!t.Confirmar()) return Falla(FallaEntrada::Confirmar, ed);
  return r;
}

// Turns a failure into text for the user; `tipo` appears only in the message about the number.
QString TextoFallaComun(const ResultadoEntrada& r, const QString& tipo) {
  switch (r.Falla) {
    case FallaEntrada::Transaccion:
      return QStringLiteral("No se pudo iniciar una transaccion, el pedido no se genero");
    case FallaEntrada::Documento:
    case FallaEntrada::Consecutivo:
      // The detail goes out alone and may be empty, so the caller cannot count on having a text
      // here.
      return r.Detalle;
    case FallaEntrada::Numero:
      return QStringLiteral("No se pudo obtener el numero del documento [") + tipo + QStringLiteral("], el pedido no se genero") +
             (r.Detalle.isEmpty() ? QString() : QStringLiteral("\r\n") + r.Detalle);
    case FallaEntrada::Confirmar:
      return QStringLiteral("No se pudo confirmar la transaccion, el pedido no se genero") +
             (r.Detalle.isEmpty() ? QString() : QStringLiteral("\r\n") + r.Detalle);
    // The header and line failures, and a result without failure, give an empty text: the caller
    // words those itself.
    default:
      return {};
  }
}
