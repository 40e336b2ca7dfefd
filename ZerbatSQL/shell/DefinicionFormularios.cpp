/*
 * Finds and exports stored definitions, checks the connection and opens windows by definition.
 * ConectarAplicacion ties this to the application object: it installs the session values and
 * connects the handlers, which answer by filling the argument object they receive. A search for a
 * definition can ask for the table's text, which is exported to a file in tmp and read back from
 * there. OpenNR needs Programa().Aplicacion to be set; it loads the definition, creates the window
 * by class name and waits only for FrmNR.
 */
#include "DefinicionFormularios.h"

#include <QDialog>
#include <QDir>

#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/shell/CarpetaPrograma.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/contexto/AnfitrionVentanas.h"
#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "libs/ZbtAdoBasic/ZbtAdoBL.h"
#include "libs/ZbtBasic/ZbtSistemaArchivos.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtApp/BuscarDefinicion.h"
#include "libs/ZbtApp/ValoresSesion.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/WindowFactory.h"

namespace {

const QString kErrorConexion = QStringLiteral("Error de Conección");

// One kind of stored definition: its long and short names, the table, the column with the text and
// the key column. The table is a pointer to a member of ValoresPrograma, so its name is read at
// each export and not when the array is built.
struct TipoDefinicion {
  const char* tipo;
  const char* tipoCorto;
  QString ValoresPrograma::*tabla;
  const char* columna;
  const char* llave;
};
const TipoDefinicion kTipos[] = {
    {"FORMULARIO", "FORM", &ValoresPrograma::NombreTablaForms, "Form", "CodForm"},
    {"REPORTE", "RPT", &ValoresPrograma::NombreTablaReportes, "rpt", "ID"},
    {"VISTA", "VIS", &ValoresPrograma::NombreTablaVistas, "vista", "Titulo"},
};

// The first row's stored text written to Carpeta/Archivo; "" when none.
QString copiarDefinicion(const QString& tabla, const QString& columna, const QString& llave, const QString& codigo,
                         const QString& carpeta, const QString& archivo) {
  zbt::ado::ZbtADO* ed = SesionActual().fmED;
  if (!ed || tabla.isEmpty()) return {};
  // Only codigo goes through ValorSQL. The table, column and key are joined as they stand, so they
  // have to come from the program's own names, as both callers here do.
  const auto rs = ed->OpenRS(QStringLiteral("SELECT ") + columna + QStringLiteral(" FROM ") + tabla +
                                 QStringLiteral(" WHERE ") + llave + QStringLiteral(" = ") + zbt::ado::ValorSQL(codigo),
                             1, 3, false, true);
  if (!rs || rs->recordCount() == 0) return {};
  rs->moveFirst();
  // A null text counts as no definition, and it is tested before mkpath so that no folder is made
  // for it.
  if (rs->value(0).isNull() || !rs->value(0).isValid()) return {};
  QDir().mkpath(carpeta);
  const QString ruta = zbt::ado::zbtAdoBL().BlobToFile(rs, columna, carpeta, archivo);
  rs->close();
  return ruta;
}

}  // namespace

QString ExportarFormulario(const QString& Nombre) {
  return copiarDefinicion(Programa().NombreTablaForms, QStringLiteral("form"), QStringLiteral("CodForm"), Nombre,
                          QDir(RutaApp()).filePath(QStringLiteral("tmp")), Nombre + QStringLiteral(".txt"));
}

QString ExportarDefinicion(const QString& Codigo, const QString& Tipo, const QString& Carpeta, const QString& Extension) {
  const QString tipo = Tipo.toUpper();
  for (const auto& t : kTipos) {
    if (tipo != QLatin1String(t.tipo) && tipo != QLatin1String(t.tipoCorto)) continue;
    // Type "rpt" with code F01, folder "tmp" and extension "txt" reads column rpt by ID and asks
    // for F01.txt in the program folder's tmp. QDir leaves an absolute Carpeta as it is.
    return copiarDefinicion(Programa().*(t.tabla), QString::fromLatin1(t.columna), QString::fromLatin1(t.llave), Codigo,
                            QDir(RutaApp()).filePath(Carpeta), Codigo + QLatin1Char('.') + Extension);
  }
  return {};
}

void AppZbtWE_BuscarConf(zbt::app::BuscarConfArgs& args) {
  const auto& g = SesionActual();
  zbt::app::LugaresDefinicion lugares;
  lugares.usuario = g.UsuarioActivo;
  lugares.tipoEmpresa = g.CodTipoEmpresa;
  lugares.rutaApp = RutaApp();
  // The table's text goes through the same copy the print options use, so
  // what reaches the library is the file it would have written.
  lugares.textoTabla = [](const QString& nombre) {
    const QString ruta = ExportarFormulario(nombre);
    return ruta.isEmpty() ? QString() : zbt::basic::sistemaArchivos().LeerTextoCompleto(ruta);
  };
  try {
    // A standard exception from the search becomes an empty FileName here, instead of travelling
    // back through the Qt signal that called the handler.
    args.FileName = zbt::app::BuscarDefinicion(args.CodForm, args.DistinguirTipoEmp, lugares);
  } catch (const std::exception&) {
    args.FileName.clear();
  }
}

bool ConexionVerificada(zbt::ado::ZbtADO& ed) {
  // VariablesEntorno serves as the test of the connection. The user is asked only when it fails,
  // and each call makes at most one attempt to reopen.
  if (ed.VariablesEntorno()) return true;
  const auto respuesta = zbt::ui::message(QStringLiteral("Ha perdido conexión con el Servidor ¿desea reestablecerla?"),
                                          zbt::ui::Buttons::YesNo, zbt::ui::Icon::None, kErrorConexion);
  if (respuesta != zbt::ui::Answer::Yes) return false;
  if (ed.ReAbrirCN()) return true;
  zbt::ui::message(QStringLiteral("No se ha podido establecer conexión con el Servidor"), zbt::ui::Buttons::Ok,
                   zbt::ui::Icon::Information, kErrorConexion);
  return false;
}

void AppZbtWE_VerificarConexion(zbt::app::VerificarConexionArgs& args) {
  zbt::ado::ZbtADO* ed = SesionActual().fmED;
  // With no session connection there is nothing to test, and Cancel keeps the value it came with.
  if (ed && !ConexionVerificada(*ed)) args.Cancel = true;
}

void ConectarAplicacion(zbt::app::cAplicacion& aplicacion) {
  // The "@" defaults of the definitions read the session as it is at each use.
  zbt::app::instalarValoresSesion([] {
    const auto& g = SesionActual();
    zbt::app::ValoresSesion v;
    v.FechaPrograma = g.FechaPrograma;
    v.FechaSesion = g.FechaPrograma;
    v.MesActivo = g.MesActivo;
    v.PuestoActivo = g.PuestoActivo;
    v.NombrePuesto = g.NombrePuestoActivo;
    v.PeriodoActivo = g.PeriodoActivo;
    return v;
  });
  // The handlers return their answer in the argument object, so they must run inside the emit. A
  // queued call would come after the library had gone on without the answer.
  QObject::connect(&aplicacion, &zbt::app::cAplicacion::BuscarConf, &aplicacion, AppZbtWE_BuscarConf,
                   Qt::DirectConnection);
  QObject::connect(&aplicacion, &zbt::app::cAplicacion::FormPrev, &aplicacion, AppZbtWE_FormPrev, Qt::DirectConnection);
  QObject::connect(&aplicacion, &zbt::app::cAplicacion::VerificarConexion, &aplicacion, AppZbtWE_VerificarConexion,
                   Qt::DirectConnection);
}

bool OpenNR(const QString& CodForm, QString& FormPrg, QString& VrDevuelto, int ModoApertura, const QString& ValorInicial) {
  auto& g = SesionActual();
  const bool callar = Programa().EnDepuracion;
  if (!Programa().Aplicacion) return false;
  QString idItem = QStringLiteral("-1"), prg, codigo = CodForm;
  Programa().Aplicacion->AddForm(idItem, prg, codigo);
  const zbt::app::cFormularioPtr f = Programa().Aplicacion->FormLoad();
  if (!f) {
    if (!callar) zbt::ui::message(QStringLiteral("No se cargo el Formulario"));
    return false;
  }
  // The caller's class replaces the definition's, and an empty one is filled from it, so both hold
  // the same name from here on.
  if (!FormPrg.isEmpty()) f->FormPrg = FormPrg;
  else FormPrg = f->FormPrg;
  if (FormPrg.isEmpty()) {
    if (!callar)
      zbt::ui::message(QStringLiteral("No se ha establecido correctamente la Valriable FormPRG"), zbt::ui::Buttons::Ok,
                       zbt::ui::Icon::Information, QStringLiteral("Error en Metodo OpenNR"));
    return false;
  }
  // Opening mode and initial value go into the loaded definition before the window is created, so
  // they are in place while it is being built.
  f->ModoApertura = ModoApertura;
  f->ValorInicial = ValorInicial;
  AnfitrionVentanas* anfitrion = Programa().Anfitrion;
  QWidget* w = CrearVentana(FormPrg, ContextoDeSesion(), anfitrion ? anfitrion->VentanaPrincipal() : nullptr);
  if (!w) return false;
  // The class is compared without regard to case. For another window, false means only that no
  // value comes back, not that opening failed.
  if (f->FormPrg.toUpper() != QLatin1String("FRMNR")) {
    if (anfitrion) anfitrion->MostrarHija(w);
    else w->show();
    return false;
  }
  if (auto* d = qobject_cast<QDialog*>(w)) d->exec();
  // The value is a property of the window, so it is read before the delete. The result of exec is
  // not used: an empty value stands for a cancelled window, and the caller's VrDevuelto then stays
  // unchanged.
  const QString devuelto = w->property("VrDevuelto").toString();
  delete w;
  if (devuelto.isEmpty()) return false;
  VrDevuelto = devuelto;
  return true;
}
