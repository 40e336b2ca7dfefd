/*
 * Holds the fixed table of the option panels and hands it out by reference. A panel is found by
 * its position in the list, and its buttons are answered by name and index in
 * frmDocumentosES::PanelPulsado, so a button renamed here must be renamed in that table too.
 */
#include "ZerbatSQL/documents/PanelesDocumentos.h"

namespace {

using T = TipoControlPanel;

}  // namespace

const std::vector<PanelDocumentos>& PanelesDocumentos() {
  // Built on the first call and kept until the program ends, so references to it stay valid. The
  // number in a title is only text: a panel inserted in the middle would shift the index of the
  // later ones. Of the trailing flags the first is activo, the second visible: cmdAutoLlenar 1 is
  // shown disabled, cmdROS 0 is enabled but kept off the panel.
  static const std::vector<PanelDocumentos> paneles{
      {"0 - Salidas Mcia",
       {{T::Boton, "cmdAutoLlenar", 0, "Autollenar"}, {T::Boton, "cmdAutoLlenar", 1, "Autollenar *", false}}},
      {"1 - Compras", {{T::Boton, "cmdImpFC", -1, "Importar..."}, {T::Boton, "RevisarCostos", -1, "RevisarCostos..."}}},
      {"2 - Entradas", {{T::Boton, "Bt5_1", -1, "Exportar"}, {T::Boton, "cmdNomF", -1, "Descripciones Mínimas"}}},
      {"3",
       {{T::Boton, "CmdET", -1, "Efectuar Traslado"},
        {T::Boton, "cmdRevisarTR", -1, "Revisar Traslados"},
        {T::Boton, "CmdAsociarTR", -1, "Asociar TS - TE"},
        {T::Caja, "PtoSal", -1, "Sale de:"},
        {T::Caja, "PtoEnt", -1, "Entra a:"},
        {T::Caja, "NumTE", -1, "TE No."},
        {T::Etiqueta, "LblEstadoTR", -1, "No se ha efectuado"}}},
      {"4 - Reprocesar Costeo",
       {{T::Boton, "cmdRevCosteo", -1, "Revertir Costeo"},
        {T::Boton, "CmdEstablecerCosto", -1, "Establecer Costo"},
        {T::Boton, "CmdLiquidarPV", -1, "Precios de Venta..."}}},
      {"5 - Ordenes de Salida",
       {{T::Boton, "cmdROS", 0, "Reliquidar", true, false},
        {T::Boton, "cmdROS", 1, "Reliquidar.."},
        {T::Boton, "cmdROS", 2, "CambiarVendedor"},
        {T::Boton, "cmdSinccro", -1, "Sincronizar..."},
        {T::Boton, "CmdAutorizar", -1, "Autorizar Crédito"}}},
      {"6 - Tiquetes de Venta", {{T::Boton, "cmdMedioPago", -1, "Medios de Pago"}, {T::Boton, "cmdOpcionesDES", -1, "Opciones..."}}},
      {"7 - EntradasMcia", {{T::Boton, "CmdEM", 0, "AutoLlenar..."}, {T::Boton, "CmdEM", 1, "PACK"}}},
      {"8 - Pedidos", {{T::Boton, "CmdActualizarExist", -1, "Actualizar existencias..."}}},
      {"9 - Pedidos Prov", {{T::Boton, "CmdGenerarEntrada", -1, "Generar Entrada..."}}},
      {"10 - Pedidos Prov", {{T::Boton, "GenerarEM", -1, "Generar Entrada..."}}},
  };
  return paneles;
}
