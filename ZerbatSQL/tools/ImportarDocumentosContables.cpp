// The import of the accounting documents workbook: opening it, binding its
// header row to the columns of transacciones and diario, and the check that
// shows, for every row, the names the receiving database gives the row's
// account and third party. The check writes into a copy under the program
// folder's TMP and opens that copy; the user's file is never touched.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

#include "ZerbatSQL/contexto/AnfitrionVentanas.h"
#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/shell/CarpetaPrograma.h"
#include "ZerbatSQL/shell/ComandosMenu.h"
#include "ZerbatSQL/tools/DocumentosContables.h"
#include "ZerbatSQL/tools/LibroContable.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/ErrorStep.h"
#include "platform/vb/Dates.h"
#include "platform/vb/VbError.h"

using zbt::ui::Answer;
using zbt::ui::Buttons;

namespace {

const QString kHoja = QStringLiteral("datos");
const QString kNoExiste = QStringLiteral("NO EXISTE");

void Avisar(const QString& texto) { zbt::ui::message(texto); }

// Steps 1 to 7: the file, its sheet and block, and the two table models.
bool Abrir(zbt::ado::ZbtADO& ed, LibroContable& l) {
  zbt::ui::FileRequest pedido;
  pedido.title = QStringLiteral("Importar Documento");
  pedido.filter = QStringLiteral("Excel 2007-2010 (*.xlsx)|*.xlsx|Excel 97-2003 (*.xls)|*.xls");
  const zbt::ui::FileResult archivo = zbt::ui::dialogs().openFile(pedido);
  if (archivo.cancelled() || archivo.path.isEmpty()) return false;
  l.ruta = archivo.path;
  l.libro = zbt::workbook::Workbook::open(l.ruta);
  if (!l.libro) return Avisar(QStringLiteral("Ocurrió un error abriendo el Libro de Excel")), false;
  if (!l.libro->findSheet(kHoja))
    return Avisar(QStringLiteral("Ocurrió un error abriendo la hoja [") + kHoja + QStringLiteral("] del Libro de Excel")),
           false;
  if (!RangoHojaAbierta(l.libro.get(), l.hoja, kHoja, l.rango))
    return Avisar(QStringLiteral("No fué posible determinar un rango válido en la Hoja: [") + kHoja + u']'), false;
  if (l.rango.FilaFin <= l.rango.FilaIni) return Avisar(QStringLiteral("No hay datos para importar")), false;
  l.tablas.CnADO = &ed;
  l.cabecera = l.tablas.Add(QStringLiteral("transacciones"));
  l.linea = l.cabecera ? l.tablas.Add(QStringLiteral("diario")) : nullptr;
  if (!l.cabecera || !l.linea)
    return Avisar(QStringLiteral("Ocurrió un error mientras intentaba instanciar las tablas [transacciones]/[diario]")),
           false;
  return true;
}

// Steps 8 to 13: each header cell binds to the header model while it stands
// left of the line's CodTransaccion, and to the line model wherever it
// stands; "_ORI" columns are information, IdTransaccion_Ori groups the rows.
bool Enlazar(LibroContable& l) {
  const std::size_t ancho = std::size_t(std::max(l.rango.ColFin, kUltimaColumnaLibro) + 1);
  l.titulos.assign(ancho, QString());
  l.nombres.assign(ancho, QString());
  int colCodTransaccion = l.rango.ColFin;
  for (int c = l.rango.ColIni; c <= l.rango.ColFin; ++c) {
    if (c > kUltimaColumnaLibro) {
      const auto r = zbt::ui::runStep([&] {
        return std::optional<zbt::ui::StepError>(zbt::ui::StepError{
            9, QStringLiteral("El subíndice está fuera del intervalo: la hoja pasa de la columna %1").arg(kUltimaColumnaLibro),
            {}});
      });
      if (r == zbt::ui::StepResult::Aborted) return false;
      continue;
    }
    const QString titulo = TextoDeCelda(l.Celda(l.rango.FilaIni, c));
    l.titulos[std::size_t(c)] = titulo;
    const QString mayus = titulo.toUpper();
    if (mayus == QLatin1String("NOMBRECUENTA_DES")) l.colNombreCuenta = c;
    if (mayus == QLatin1String("NOMBRE_DES")) l.colNombreTercero = c;
    if (mayus == QLatin1String("CUENTA")) l.colCuenta = c;
    if (mayus == QLatin1String("TERCERO")) l.colTercero = c;
    QString& nombre = l.nombres[std::size_t(c)];
    if (mayus.right(4) == QLatin1String("_ORI")) {
      if (mayus == QLatin1String("IDTRANSACCION_ORI")) l.colIdOri = c;
      nombre = titulo;
      continue;
    }
    CampoBDPtr campo;
    if (colCodTransaccion == l.rango.ColFin && l.cabecera->CamposBD()->Existe(titulo, campo)) {
      nombre = campo->Nombre;
      campo->InxAux = c;
    }
    if (l.linea->CamposBD()->Existe(titulo, campo)) {
      if (mayus == QLatin1String("CODTRANSACCION")) colCodTransaccion = c;
      nombre = campo->Nombre;
      campo->InxAux = c;
    }
  }
  return true;
}

// One name of the receiving database, or the reason the look-up failed.
std::optional<zbt::ui::StepError> Buscar(zbt::ado::ZbtADO& ed, const QVariant& celda, const QString& tabla,
                                         const QString& llave, const QString& columna, QString& nombre) {
  const QString codigo = TextoDeCelda(celda);
  if (codigo.isEmpty()) {
    nombre = kNoExiste;
    return std::nullopt;
  }
  // The code goes in as the key value: the environment quotes it.
  const QVariant v = ed.ObtenerDato(tabla, llave, codigo, columna, QStringLiteral("'"), kNoExiste);
  if (ed.LastErrorNumber() != 0) return zbt::ado::ErrorDelEntorno(ed);
  nombre = v.toString();
  return std::nullopt;
}

// Steps 15 to 17, on a copy of the file in the program folder's TMP.
void Revisar(zbt::ado::ZbtADO& ed, LibroContable& l) {
  if (!l.colCuenta || !l.colNombreCuenta || !l.colTercero || !l.colNombreTercero) {
    Avisar(QStringLiteral("No es posible revisar porque faltan campos clave en el Archivo Origen"));
    return;
  }
  const QDir tmp(QDir(RutaApp()).filePath(QStringLiteral("TMP")));
  QDir().mkpath(tmp.path());
  const QString copia = tmp.filePath(QFileInfo(l.ruta).fileName());
  QFile::remove(copia);
  std::unique_ptr<zbt::workbook::Workbook> libro;
  if (QFile::copy(l.ruta, copia)) libro = zbt::workbook::Workbook::open(copia);
  zbt::workbook::Sheet* hoja = libro ? libro->findSheet(kHoja) : nullptr;
  if (!hoja) {
    Avisar(QStringLiteral("No fue posible hacer la copia del libro en ") + copia);
    return;
  }
  const QString terceros = QStringLiteral(
      "SELECT t.IdTercero, IF(ISNULL(t.Apellido), t.Nombre, CONCAT(t.Nombre, ' ', t.Apellido)) NombreCompleto "
      "FROM terceros t");
  for (int r = l.rango.FilaIni + 1; r <= l.rango.FilaFin; ++r) {
    struct Busqueda {
      int origen, destino;
      QString tabla, llave, columna;
    } const busquedas[] = {
        {l.colTercero, l.colNombreTercero, terceros, QStringLiteral("IdTercero"), QStringLiteral("NombreCompleto")},
        {l.colCuenta, l.colNombreCuenta, QStringLiteral("puc"), QStringLiteral("Codigo"), QStringLiteral("Descripcion")},
    };
    for (const Busqueda& b : busquedas) {
      QString nombre;
      const auto resultado = zbt::ui::runStep(
          [&] { return Buscar(ed, l.Celda(r, b.origen), b.tabla, b.llave, b.columna, nombre); });
      if (resultado == zbt::ui::StepResult::Aborted) return;
      if (resultado == zbt::ui::StepResult::Done)  // the apostrophe keeps any name as text
        hoja->setValue(r, b.destino, QStringLiteral("'") + nombre);
    }
  }
  if (!libro->save()) {
    Avisar(QStringLiteral("El libro no se guardo\r\n") + libro->lastError());
    return;
  }
  zbt::ui::dialogs().openWithProgram(libro->savedPath());
}

}  // namespace

// --- cells --------------------------------------------------------------------

zbt::vb::Currency MonedaDeCelda(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return {};
  if (v.typeId() == QMetaType::Double) return zbt::vb::Currency::fromDouble(v.toDouble());
  if (v.typeId() == QMetaType::QString) {
    const QString t = v.toString().trimmed();
    return t.isEmpty() ? zbt::vb::Currency() : zbt::vb::Currency::fromString(t);
  }
  return zbt::vb::CCur(v);
}

QDateTime FechaDeCelda(const QVariant& v) {
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
  if (v.typeId() == QMetaType::Double) return zbt::vb::fromOADate(v.toDouble());
  return zbt::vb::CDate(v);
}

QVariant ValorDeCelda(const QVariant& v) {
  // A blank cell is an empty value, which the model turns into the column's
  // default (or the session's value for Fecha, Sucursal, Puesto, Mes), never NULL.
  if (!v.isValid() || v.isNull()) return QStringLiteral("");
  if (v.typeId() == QMetaType::Double) {
    const double d = v.toDouble();
    if (std::trunc(d) == d && std::fabs(d) < 1e15) return qint64(d);
  }
  return v;
}

bool EsMarcador(const QVariant& v) {
  return v.typeId() == QMetaType::QString && v.toString().startsWith(QLatin1Char('@'));
}

// --- the command ----------------------------------------------------------------

void mnuImpContabDoc_Click(zbt::ado::ZbtADO& ed, const Sesion& sesion) {
  LibroContable l;
  if (!Abrir(ed, l) || !Enlazar(l)) return;
  const Answer a = zbt::ui::message(QStringLiteral("¿Desea validar los datos antes de Importar?"), Buttons::YesNo,
                                    zbt::ui::Icon::None, QStringLiteral("Importando datos"));
  if (a == Answer::Yes)
    Revisar(ed, l);
  else
    ContabilizarLibro(ed, sesion, l);
}

void RegistrarComandosDocumentosContables() {
  const auto conSesion = [](void (*comando)(zbt::ado::ZbtADO&, const Sesion&)) {
    return [comando](const ContextoVentana& c) {
      if (c.ED && c.sesion) comando(*c.ED, *c.sesion);
    };
  };
  RegistrarComandoSesion(QStringLiteral("mnuExpContabDocum"), conSesion(&mnuExpContabDocum_Click));
  RegistrarComandoSesion(QStringLiteral("mnuImpContabDoc"), conSesion(&mnuImpContabDoc_Click));
}
