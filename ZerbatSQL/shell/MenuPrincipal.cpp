/*
 * Builds the menu bar in a single pass over a flat table, where order and level alone describe the
 * tree. CrearMenuPrincipal compares each entry's level with the next one's to tell a submenu from
 * a command, and keeps a stack of the open menus to find the parent. Names, shortcuts, check marks
 * and visibility are then set on the resulting action, whichever kind it is. No command is
 * connected here. Moving a row in the table therefore moves it in the menu and may change its
 * parent.
 */
#include "MenuPrincipal.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <vector>

namespace {

// Bit values, so that one entry can combine several marks with "|".
enum Marca { kNada = 0, kSeparador = 1, kMarcable = 2, kOculto = 4 };

// The texts are read as UTF-8, which the "ñ" of "Cerrar Año" needs. atajo is "" when there is no
// shortcut and must not be null, since its first character is tested directly. In titulo, "&"
// marks the access key.
struct Entrada {
  int nivel;  // 0: a menu of the bar; an entry followed by a deeper one is a submenu
  const char* nombre;
  const char* titulo;
  const char* atajo;
  int marcas;
};

// "root" entries are hidden until the login shows them to that user.
const Entrada kMenu[] = {
    {0, "mnuSistema", "&Sistema", "", kNada},
    {1, "mnuSugerencias", "Sugerencia del dia", "", kNada},
    {1, "mnuConte", "Contenedores", "", kSeparador},
    {1, "Usuarios", "Usuarios", "", kNada},
    {1, "mnuCambiarPassword", "Cambiar Pass&word", "", kSeparador},
    {1, "mnuRTF", "Variables de Entorno", "", kNada},
    {1, "msnEnvRecCam", "Enviar y Recibir Cambios", "", kNada},
    {1, "nmuMail", "Enviar Mail...", "", kSeparador},
    {1, "mnuBackUp", "Copia de Seguridad...", "", kNada},
    {1, "mnuRestore", "Restore...", "", kSeparador},
    {1, "mnuCalc", "Calculadora", "", kNada},
    {1, "mnuEmpresas", "Empresas", "", kNada},
    {2, "mnuPuestos", "Puestos", "", kNada},
    {2, "mnuSincro", "Importar Datos", "", kNada},
    {2, "mnuEstructura", "Cerrar Año", "", kNada},
    {1, "mnuCambiarFecha", "Cambiar &Fecha", "", kNada},
    {1, "mnuCambiarFechaTmp", "Cambiar Fecha &Temporal", "", kNada},
    {1, "mnuMeses", "Cambiar Mes", "", kNada},
    {2, "mnuMesINI", "Ir a Mes Inicial", "", kNada},
    {2, "mnuMesCIERRE", "Ir a Mes de Cierre", "", kNada},
    {1, "mnuOpcion", "Opcion", "", kNada},
    {1, "mnuEditorSQL", "Editor S&QL", "", kNada},
    {1, "mnuExecuteScript", "Ejecutar Script", "", kNada},
    {1, "mnuDepurar", "Depurar", "Alt+Backspace", kMarcable},
    {1, "mnuModoConfig", "Modo Configuracion", "Ctrl+Shift+F7", kMarcable},
    {1, "mnuSalir", "&Salir", "", kNada},
    {0, "mnuWeb", "Internet", "", kNada},
    {1, "mnuInternet(0)", "Correo Electronico", "", kNada},
    {1, "mnuInternet(1)", "Sitio WEB", "", kNada},
    {1, "mnuDownLoads", "DownLoads", "", kNada},
    {2, "mnuDescargas(0)", "Adobe Reader", "", kNada},
    {2, "mnuDescargas(1)", "PDFCreator", "", kNada},
    {2, "mnuDescargas(2)", "Reportes", "", kNada},
    {2, "mnuDescargas(3)", "Ultimo ZerbatUpdate..", "", kNada},
    {1, "mnuActualizaciones", "Actualizaciones", "", kNada},
    {2, "mnuAct(0)", "SoporteTecnico", "", kOculto},
    {2, "msnuActAuto", "Actualizaciones Automaticas", "", kNada},
    {0, "MnuSoporte", "Soporte Tecnico", "", kOculto},
    {1, "MnuVistas", "Vistas", "", kNada},
    {1, "MnuForms", "Formularios", "", kNada},
    {1, "MnuRpts", "Reportes", "", kNada},
    {0, "mnuPOS", "P&OS", "", kNada},
    {1, "mnuPrecios", "Ver Pre&cios", "Ctrl+F1", kNada},
    {1, "mnuVisor", "Visor de Precios", "", kNada},
    {1, "mnuFacturacionEsp", "Facturacion", "", kNada},
    {0, "MnuTest", "Test", "", kNada},
    {1, "mnuEventos", "E&ventos", "", kNada},
    {1, "MnuReportes", "Reportes", "", kNada},
    {1, "mnuRevFechas", "Revisar Fechas", "", kNada},
    {1, "mnuControlConsec", "Control de Consecutivos", "", kNada},
    {1, "mnuExportarRecurso", "Exportar Recurso", "", kNada},
    {1, "mnuDocumentador", "Documentador", "", kNada},
    {1, "mnuReenumerarConsec", "Reenumerar Consecutivos", "", kNada},
    {1, "mnuVNC", "VNC_Viewer", "", kNada},
    {0, "MnuHerramientas", "&Herramientas", "", kNada},
    {1, "mnuExportar", "Exportar", "", kNada},
    {2, "mnuExpTerceros", "Terceros", "", kNada},
    {2, "mnuExpInventario", "Inventario", "", kNada},
    {3, "MnuExportarPedidoConso", "Pedido consolidado", "", kNada},
    {2, "mnuExpContabilidad", "Contabilidad", "", kNada},
    {3, "mnuExpContabDocum", "Documentos", "", kNada},
    {3, "mnuExpPUC", "PUC", "", kNada},
    {1, "mnuImportar", "Importar", "", kNada},
    {2, "mnuImpTerceros", "Terceros", "", kNada},
    {2, "mnuImpInventario", "Inventario", "", kNada},
    {2, "mnuImpContabilidad", "Contabilidad", "", kNada},
    {3, "mnuImpContabDoc", "Documentos", "", kNada},
    {1, "mnuMantenimiento", "Mantenimiento", "", kNada},
    {2, "mnuMantInventario", "Inventario", "", kNada},
    {3, "MnuInvenActProd", "Activar Productos", "", kNada},
    {3, "mnuCambiarDoc", "Cambiar documentos >", "", kNada},
    {4, "mnuCambiarDocMes", "De un mes a otro...", "", kNada},
    {4, "mnuCambiarDocPto", "De una Bodega a otra...", "", kNada},
    {2, "mnuContabDSC", "Documentos Sin Contabilizar", "", kNada},
    {2, "mnuBackUpConfig", "BackUP Cofiguracion", "", kNada},
    {2, "MnuProcedimientos", "Procedi&mientos Especiales", "", kNada},
    {1, "MnuConfig", "Configuracion", "", kNada},
    {2, "MnuCfgRS232", "Protocolo RS232", "", kNada},
    {0, "mnuVentana", "&Ventana", "", kNada},
    {0, "mnuAyuda", "Ayuda", "", kNada},
    {1, "mnuAcercaDe", "Acerca de ZerbatSQL", "", kNada},
    {1, "mnuSolitarAyuda", "Enviar Solicitud", "", kNada},
};

}  // namespace

// The menus are created through the bar or through their parent menu, which own them, so nothing
// has to be deleted here.
void CrearMenuPrincipal(QMenuBar* barra) {
  const auto n = std::size(kMenu);
  std::vector<QMenu*> abiertos;  // the open menu of each level
  for (std::size_t i = 0; i < n; ++i) {
    const Entrada& e = kMenu[i];
    const QString nombre = QString::fromUtf8(e.nombre);
    const QString titulo = QString::fromUtf8(e.titulo);
    // A level 0 entry is a menu even with nothing below it, as mnuVentana is. The bound on i + 1
    // keeps the last entry from looking past the table.
    const bool esMenu = e.nivel == 0 || (i + 1 < n && kMenu[i + 1].nivel > e.nivel);
    // Closes the menus at this level and deeper, so back() is the parent. After the level 3 entry
    // MnuExportarPedidoConso, the level 2 entry mnuExpContabilidad cuts the stack from three menus
    // to two and lands in mnuExportar. The table may go down just one level at a time: a jump
    // would fill the stack with null menus.
    abiertos.resize(static_cast<std::size_t>(e.nivel));
    QAction* accion = nullptr;
    if (esMenu) {
      QMenu* menu = e.nivel == 0 ? barra->addMenu(titulo) : abiertos.back()->addMenu(titulo);
      menu->setObjectName(nombre);
      // A menu is shown, hidden and named in its parent through this action, so the marks below
      // work alike for menus and commands.
      accion = menu->menuAction();
      abiertos.push_back(menu);
    } else {
      accion = abiertos.back()->addAction(titulo);
    }
    // A submenu and its action share one name, so a search by name has to give the type it wants.
    accion->setObjectName(nombre);
    if (*e.atajo) accion->setShortcut(QKeySequence(QString::fromUtf8(e.atajo)));
    accion->setCheckable(e.marcas & kMarcable);
    accion->setVisible(!(e.marcas & kOculto));
    // The separator goes after the entry in its parent menu. The parent is taken by level because,
    // for a submenu, back() would already be the submenu itself.
    if ((e.marcas & kSeparador) && e.nivel > 0) abiertos[static_cast<std::size_t>(e.nivel) - 1]->addSeparator();
  }
}
