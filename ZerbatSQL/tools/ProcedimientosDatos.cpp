// The procedures that change company data: the container sales posting,
// the numbering of loaded products and the photos under new product codes.
#include <QDir>
#include <QFileInfo>
#include <cmath>

#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/general/ProcedimientosComunes.h"
#include "ZerbatSQL/tools/ProcedimientosEspeciales.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/FilasLeidas.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtBasic/ZbtSistemaArchivos.h"
#include "platform/settings/UserSettings.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/ErrorStep.h"
#include "platform/vb/Currency.h"

using zbt::vb::Currency;

namespace {

const QString kCuentaIva = QStringLiteral("24080501");

// The sale amount holds its tax: the tax line takes Valor * p / (1 + p) at
// the tax account's rate p (a fraction, as the journal's base reads it),
// rounded to cents, and the sale line the rest, so the entry balances to the
// cent whatever the rate.
Currency ivaIncluido(Currency valor, Currency p) {
  if (p <= Currency()) return {};
  const Currency iva = valor * p / (Currency::fromRaw(Currency::kScale) + p);
  return Currency::fromRaw(std::llround(double(iva.raw()) / 100.0) * 100);
}

bool lineasContenedor(zbt::ado::ZbtADO& ed, const Sesion& sesion, const zbt::ado::FilasLeidas& f, size_t i, Currency porcentaje) {
  const Currency valor = Currency::fromVariant(f.Valor(i, QStringLiteral("Valor")));
  if (valor <= Currency()) return true;
  const QString trans = f.Valor(i, QStringLiteral("CodTransaccion")).toString();
  const QString conte = f.Valor(i, QStringLiteral("Conte")).toString();
  const QString tercero = f.Valor(i, QStringLiteral("Tercero")).toString();
  const Currency iva = ivaIncluido(valor, porcentaje);
  const Currency uno = Currency::fromRaw(Currency::kScale);
  const auto linea = [&](const char* cuenta, const char* concepto, Currency debito, Currency credito) {
    return InsertarAsiento(ed, sesion, trans, QLatin1String(cuenta), QLatin1String(concepto) + conte, tercero, debito, credito, uno,
                           false, conte);
  };
  return linea("11050501", "Recaudo contenedor ", valor, {}) && linea("24080501", "Iva generado contenedor ", {}, iva) &&
         linea("413548", "Venta de Mcia contenedor ", {}, valor - iva);
}

QString ultimos(const QString& relleno, const QString& texto, int n) { return (relleno + texto).right(n); }

}  // namespace

namespace {

// A connection lost on the way is told: the server undid every line with
// it. Lost while committing, nobody can say whether the commit got through,
// and the user is sent to the journal before running it again.
void avisarConexionPerdida(const zbt::ado::ZbtADO& ed, bool alConfirmar) {
  zbt::ui::message(zbt::ui::errorPromptText(zbt::ado::ErrorDelEntorno(ed)) + QStringLiteral("\r\n\r\n") +
                   (alConfirmar ? QStringLiteral("Se perdió la conexión con el servidor al confirmar la contabilización: "
                                                 "revise el diario antes de ejecutar de nuevo el procedimiento.")
                                : QStringLiteral("Se perdió la conexión con el servidor: no quedó contabilizada ninguna "
                                                 "venta de contenedores.")),
                   zbt::ui::Buttons::Ok, zbt::ui::Icon::Critical);
}

// A row the server refused is named (its place among the loaded rows, its
// transaction, container and third party) with the server's reason: the
// server took back every line of the run with it.
void avisarFilaRechazada(const zbt::ado::ZbtADO& ed, const zbt::ado::FilasLeidas& f, size_t fila) {
  const auto valor = [&](const char* columna) { return f.Valor(fila, QLatin1String(columna)).toString(); };
  zbt::ui::message(QStringLiteral("No se contabilizó ninguna venta de contenedores: el servidor rechazó la fila %1 de "
                                  "[items_fact_excel] (transacción %2, contenedor %3, tercero %4).")
                           .arg(fila + 1)
                           .arg(valor("CodTransaccion"), valor("Conte"), valor("Tercero")) +
                       QStringLiteral("\r\n\r\n") + zbt::ui::errorPromptText(zbt::ado::ErrorDelEntorno(ed)),
                   zbt::ui::Buttons::Ok, zbt::ui::Icon::Critical);
}

}  // namespace

// All rows in one transaction: the first refused line takes back every line
// of the run, and the user is told which row and why; a lost connection is
// told as such.
void ContabilizarContenedores(zbt::ado::ZbtADO& ed, const Sesion& sesion) {
  if (!ed.ExisteTabla(QStringLiteral("itemsfact"))) return;
  zbt::ado::FilasLeidas f;
  if (!ed.LeerFilas(QStringLiteral("SELECT * FROM items_fact_excel"), f)) {
    zbt::ui::message(QStringLiteral("Ocurrio un error abriendo la tabla [items_fact_excel]"));
    return;
  }
  if (f.Vacia()) return;
  CuentaContable iva;
  LeerCuentaContable(ed, kCuentaIva, iva);
  zbt::ado::TransaccionADO t(ed);
  bool escrito = t.Iniciada();
  size_t i = 0;
  for (; escrito && i < f.filas.size(); ++i) escrito = lineasContenedor(ed, sesion, f, i, iva.Porcentaje);
  if (escrito && t.Confirmar()) return;
  t.Deshacer();
  if (zbt::ado::EsConexionPerdida(ed.LastErrorNumber())) avisarConexionPerdida(ed, escrito);
  else if (!escrito && i > 0) avisarFilaRechazada(ed, f, i - 1);
}

// Codes are two characters of the category and a four-digit running number;
// a group is one description and reference of one category, so the update
// names the category too and never codes another category's products.
void CodificarProductosExcel(zbt::ado::ZbtADO& ed) {
  using zbt::ado::ValorSQL;
  zbt::ado::FilasLeidas cat;
  if (!ed.LeerFilas(QStringLiteral("SELECT * FROM categorias ORDER By IdCategoria"), cat)) {
    zbt::ui::message(QStringLiteral("No se pudo acceder a la tabal Categorias"));
    return;
  }
  for (size_t c = 0; c < cat.filas.size(); ++c) {
    const QString prefijo = cat.Valor(c, QStringLiteral("Descripcion")).toString();
    zbt::ado::FilasLeidas g;
    if (!ed.LeerFilas(QStringLiteral("SELECT p.Codigo, p.Prefijo, p.Descripcion, p.Referencia, COUNT(p.Descripcion)Items "
                                     "FROM productosexcel p JOIN categorias c ON p.Prefijo = c.Descripcion "
                                     "WHERE p.Prefijo = %1 AND (ISNULL(p.IdProd) OR p.IdProd = '') "
                                     "GROUP BY p.Descripcion, p.Referencia ORDER BY p.Descripcion, p.Prefijo")
                          .arg(ValorSQL(prefijo)),
                      g)) {
      zbt::ui::message(QStringLiteral("Ocurrio un Error consultando la tabla [Productosexcel]"));
      return;
    }
    if (g.Vacia()) {
      zbt::ui::message(QStringLiteral("No hay articulos de la Categiria << ") + prefijo + QStringLiteral(" >>"));
      continue;
    }
    const QString parteCategoria = ultimos(QStringLiteral("00"), cat.Valor(c, QStringLiteral("IdCategoria")).toString(), 2);
    for (size_t i = 0; i < g.filas.size(); ++i) {
      const QString codigo = parteCategoria + ultimos(QStringLiteral("0000"), QString::number(i + 1), 4);
      const QString descripcion = g.Valor(i, QStringLiteral("Descripcion")).toString();
      const QString referencia = g.Valor(i, QStringLiteral("Referencia")).toString();
      if (!ed.ExecuteSQL(QStringLiteral("UPDATE productosexcel SET IdProd = %1 WHERE Prefijo = %2 AND Descripcion = %3 "
                                        "AND Referencia = %4 AND (ISNULL(IdProd) OR IdProd = '')")
                             .arg(ValorSQL(codigo), ValorSQL(prefijo), ValorSQL(descripcion), ValorSQL(referencia))))
        zbt::ui::message(QStringLiteral("Ocurrio un error Actualizando el Articulo ") + descripcion + QStringLiteral(" Ref: ") +
                         referencia);
    }
  }
}

QString CarpetaFotosNuevas() {
  return zbt::settings::GetSetting(QStringLiteral("ZerbatSQL"), QStringLiteral("Procedimientos"),
                                   QStringLiteral("CarpetaFotosNuevas"),
                                   QDir(zbt::basic::sistemaArchivos().RutaApp()).filePath(QStringLiteral("FOTOSTMP")));
}

namespace {

// Copies one photo; an existing copy is replaced only when the user says so.
void copiarConfirmando(const QString& origen, const QString& destino) {
  auto& fs = zbt::basic::sistemaArchivos();
  if (QFileInfo::exists(destino) &&
      zbt::ui::message(QStringLiteral("El archivo ") + destino + QStringLiteral(" ya existe.\r\n¿Desea sobreescribirlo?"),
                       zbt::ui::Buttons::YesNo, zbt::ui::Icon::Question) != zbt::ui::Answer::Yes)
    return;
  fs.CopiarArchivo(origen, destino, true);
}

}  // namespace

// The photo folder is listed without regard to case, as the photos were
// named on the workstations; the new name replaces the old code wherever it
// stands in the name, in any case.
void CopiarFotosCodigosNuevos(zbt::ado::ZbtADO& ed) {
  zbt::ado::FilasLeidas f;
  if (!ed.LeerFilas(QStringLiteral("SELECT IdProd, CodigoOLD FROM productos WHERE IdProd != CodigoOLD"), f) || f.Vacia()) {
    zbt::ui::message(QStringLiteral("No ha cambiado ningun codigo"));
    return;
  }
  const QString destino = CarpetaFotosNuevas();
  const bool hayDestino = QDir().mkpath(destino);
  const QDir fotos(zbt::basic::rutaExistente(Programa().CarpetaFotos));
  const QStringList archivos = fotos.entryList(QDir::Files);
  for (size_t i = 0; i < f.filas.size(); ++i) {
    const QString viejo = f.Valor(i, QStringLiteral("CodigoOLD")).toString();
    const QString nuevo = f.Valor(i, QStringLiteral("IdProd")).toString();
    if (viejo.isEmpty() || !hayDestino) continue;
    for (const QString& archivo : archivos) {
      if (!archivo.startsWith(viejo, Qt::CaseInsensitive) || !archivo.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive))
        continue;
      QString nombre = archivo;
      nombre.replace(viejo, nuevo, Qt::CaseInsensitive);
      copiarConfirmando(fotos.filePath(archivo), QDir(destino).filePath(nombre));
    }
  }
}
