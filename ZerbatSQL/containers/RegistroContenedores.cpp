// The import containers in the master-detail window: the states of a
// container's documents after its record is saved, the commands of the
// commercial containers' panel (regenerate the goods entries, cost, settle
// the sale prices), the states and the transfer of its exit documents
// ("Opciones..." and "Trasladar" of the panel of import containers), the
// preparation of its cubic measures ("Preparar") and its invoicing
// ("Facturar"), its closing ("Cerrar..." of the closing panel), and a container record takes
// no document identifier.
#include "ZerbatSQL/containers/RegistroContenedores.h"

#include "ZerbatSQL/containers/cContenedor.h"
#include "ZerbatSQL/containers/frmContenedor.h"
#include "ZerbatSQL/containers/frmFacturacionEsp.h"
#include "ZerbatSQL/containers/TrasladoVentana.h"
#include "ZerbatSQL/containers/CierreContenedor.h"
#include "ZerbatSQL/containers/CubicajeContenedor.h"
#include "ZerbatSQL/containers/FacturacionContenedor.h"
#include "ZerbatSQL/containers/EstadosContenedor.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/forms/Comportamientos.h"
#include "ZerbatSQL/forms/frmMaestroDetalles.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/recordset/RowRange.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/WindowFactory.h"

using zbt::ado::ValorSQL;

namespace {

// A closed or travelling container sends its emptied receipts and its exit
// documents; any other state puts them back in process. The rest of the
// follow-up always goes on.
bool EstadosContenedor(frmMaestroDetalles& v) {
  const auto rs = v.Botones->ConjuntoDatos();
  if (!rs || rs->recordCount() <= 0) return true;
  const QString estado = rs->value(QStringLiteral("Estado")).toString().toUpper();
  const QString salida = ValorSQL(rs->value(QStringLiteral("Salida")).toString());
  const auto recibos = v.EntornoDatos().OpenRS(QStringLiteral("SELECT * FROM (SELECT Contenedor, IdEB, SUM(Disp) AS Disp FROM 05_eb_sb_det "
                                                  "WHERE Contenedor = ") +
                                   salida + QStringLiteral("  GROUP BY IdEB)z WHERE Disp = 0;"));
  const bool enviado = estado == QLatin1String("CERRADO") || estado == QLatin1String("TRANSITO");
  if (!recibos) {
    zbt::ui::message(enviado ? QStringLiteral("Ocurrio un error mientras consultaba la tabla la view [05_eb_sb_det]")
                             : QStringLiteral("Ocurrio un error mientras consultaba la view [05_eb_sb_det]"));
    return true;
  }
  const QString nuevo = ValorSQL(enviado ? QStringLiteral("ENVIADO") : QStringLiteral("PROCESO"));
  for (zbt::recordset::Recordset& fila : zbt::recordset::eachRow(*recibos))
    v.EntornoDatos().ExecuteSQL(QStringLiteral("UPDATE documentosentrada SET Estado = ") + nuevo + QStringLiteral(" WHERE IdDocEnt = ") +
                    ValorSQL(fila.value(QStringLiteral("IdEB")).toString()) + QLatin1Char(';'));
  const QString salidas =
      QStringLiteral("UPDATE documentossalida SET Estado = ") + nuevo + QStringLiteral(" WHERE Contenedor = ") + salida + QLatin1Char(';');
  if (enviado && Programa().EnDepuracion) MostrarTexto(salidas);
  v.EntornoDatos().ExecuteSQL(salidas);
  return true;
}

// "Generar..." and "Costear...": the container of the shown record, in a
// model of its own for this command only. Regenerating the entries needs
// the record saved; costing runs whatever the record's state.
void ComandoContenedor(frmMaestroDetalles& v, bool generar) {
  if (generar && (v.Botones->EsNuevo() || v.Botones->EsEditado())) {
    zbt::ui::message(QStringLiteral("Debe guardar primero"));
    return;
  }
  zbt::ado::ZbtADO& ed = *v.Botones->EntornoDatos();
  cContenedor contenedor;
  contenedor.setTipoEmpresa(v.Contexto().sesion->CodTipoEmpresa);
  contenedor.setUsuario(v.Contexto().sesion->NombreUsuarioActivo);
  contenedor.setSesion(v.Contexto().sesion.get());
  contenedor.ED = &ed;
  contenedor.setIdConte(v.Botones->IdRS.toString());
  QString numero, descripcion;
  if (generar)
    contenedor.GenerarEntrada(numero, descripcion, false);
  else
    contenedor.Costear(numero, descripcion);
  AvisarResultadoContenedor(ed, numero, descripcion);
}

// "PrecioVenta...": the sale-price settlement of the shown container, the
// definition "C0725" told which container through its parameter CONTENEDOR.
// The definition is read anew and dropped once the window holds it: its
// title and parameter name this container and must not reach the next
// opening.
void PrecioVentaContenedor(frmMaestroDetalles& v) {
  const auto app = v.Contexto().aplicacion;
  const auto rs = v.Botones->ConjuntoDatos();
  if (!app || !rs || rs->bof() || rs->eof()) return;
  const QVariant salida = rs->fieldIndex(QStringLiteral("Salida")) >= 0 ? rs->value(QStringLiteral("Salida")) : QVariant();
  QString formPrg;
  const zbt::app::cFormularioPtr f = app->DefinicionNueva(QStringLiteral("C0725"), &formPrg);
  if (!f) {
    zbt::ui::message(QStringLiteral("No se cargo el Formulario"));
    return;
  }
  const QString titulo = QStringLiteral("Liquidar Precio de Venta - Salida: ") + salida.toString();
  f->Titulo = titulo;
  f->SeccionM().Titulo = titulo;
  if (!f->prmts) f->prmts = std::make_shared<zbt::basic::ZbtParametros>();
  if (!f->prmts->Existe(QStringLiteral("CONTENEDOR"))) {
    zbt::ui::message(QStringLiteral("Hay un error en la Llamada a este Formulario << C0725 >> "));
    return;
  }
  auto& contenedor = f->prmts->Item(QStringLiteral("CONTENEDOR"));
  contenedor.setValor(salida);
  contenedor.Ok = true;
  if (formPrg.isEmpty()) formPrg = f->FormPrg;
  if (formPrg.isEmpty()) formPrg = f->SeccionM().TieneSub ? QStringLiteral("frmMaestroDetalles") : QStringLiteral("frmMaestro");
  v.AbrirVentana(formPrg, f);
}

}  // namespace

void RegistrarComportamientosContenedores() {
  static const bool registrado = [] {
    Comportamiento estados;
    estados.maestroDetalles.DespuesDeGuardar = EstadosContenedor;
    RegistrarComportamiento(Por::Codigo, QStringLiteral("05_CONTENEDORES"), estados);
    Comportamiento sinDocumento;
    sinDocumento.maestroDetalles.TomaIdDocumento = [](frmMaestroDetalles&) { return false; };
    RegistrarComportamiento(Por::Tabla, QStringLiteral("contenedores"), sinDocumento);
    RegistrarComandoPanel(6, QStringLiteral("Generar..."), [](frmMaestroDetalles& v) { ComandoContenedor(v, true); });
    RegistrarComandoPanel(6, QStringLiteral("Costear..."), [](frmMaestroDetalles& v) { ComandoContenedor(v, false); });
    RegistrarComandoPanel(6, QStringLiteral("PrecioVenta..."), PrecioVentaContenedor);
    RegistrarComandoPanel(1, QStringLiteral("Opciones..."), OpcionesContenedor);
    RegistrarComandoPanel(5, QStringLiteral("Cerrar..."), CerrarContenedor);
    RegistrarComandoPanel(1, QStringLiteral("Preparar"), PrepararCubicaje);
    RegistrarComandoPanel(1, QStringLiteral("Facturar"), FacturarContenedor);
    RegistrarComandoPanel(1, QStringLiteral("Trasladar"), [](frmMaestroDetalles& v) { TrasladoVentana(v).cmdTrasladar(); });
    RegistrarLibrosContenedor();
    zbt::ui::registerWindow(QStringLiteral("frmContenedor"), [](QWidget* padre) { return new frmContenedor(padre); });
    return true;
  }();
  (void)registrado;
}

void RegistrarVentanasContenedores() {
  zbt::ui::registerWindow(QStringLiteral("frmFacturacionEsp"), [](QWidget* padre) { return new frmFacturacionEsp(padre); });
}
