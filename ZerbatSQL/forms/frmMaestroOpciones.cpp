// The master window's option panels: the definition names at most one
// (IdComplemento) and the toolbar asks for it while it builds the form. The
// commands the areas registered run (ComandoDePanelMaestro); those of the
// subsystems that are not installed yet open their stand-in.
#include <QGroupBox>
#include <QResizeEvent>
#include <QPushButton>
#include <QTimer>

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "ZerbatSQL/forms/ExportarVista.h"
#include "ZerbatSQL/forms/frmMaestro.h"
#include "ZerbatSQL/general/Ventanas.h"
#include "ZerbatSQL/shell/CarpetaPrograma.h"
#include "ZerbatSQL/shell/VentanaProvisional.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/EventosBotones.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/LetraAjustada.h"
#include "platform/ui/Twips.h"

namespace {

enum class Accion { Ninguna, Provisional, Detener, Exportar };

// panel indexes both Opciones and the per-panel counter, so it must stay between 0 and kPaneles -
// 1. nombre becomes the object name and the key for ComandoDePanelMaestro, so a rename here has to
// be matched where the command is registered. CrearFotos also finds cmdConvertirUnd by that name.
struct BotonOpcion {
  int panel;
  const char* nombre;
  const char* caption;
  Accion accion;
};

// Indexed by panel number, so the order must follow the numbers used in kBotones.
constexpr const char* kCaptions[frmMaestro::kPaneles] = {
    "0",  "1 - Consola de Ventas", "2 - Precios de Venta IMP", "3 - Balance Inicial", "4 - Conteo Fisico",
    "5 - Saldos Cuentas", "6 -  Catalogo", "7 - Pedidos IMP", "8 - PUC", "9 - Terceros", "10 Exportar",
    "11 Consulta Puntos", "12 - Clientes ", "13- Lista Precios", "14 - Cajas"};

// The order of the rows within one panel decides where each button lands, since CrearOpciones
// hands out positions as it reads them.
constexpr BotonOpcion kBotones[] = {
    {1, "cmdOp1_Detener", "Detener", Accion::Detener},
    {1, "ChameleonBtn1", "Estadisticas...", Accion::Ninguna},
    {2, "cmdRPV", "Nuevo PV", Accion::Provisional},
    {3, "cmdIngresar", "Ingresar...", Accion::Provisional},
    {3, "cmdCosolidarIN", "Consolidar", Accion::Provisional},
    {4, "cmdOpciones", "Opciones", Accion::Provisional},
    {4, "cmdAjustar", "Ajustar F/S", Accion::Provisional},
    {5, "cmdBalance0", "Balance...", Accion::Provisional},
    {5, "cmdBalance1", "Nueva plantilla", Accion::Provisional},
    {5, "cmdBalance2", "Modificar plantilla", Accion::Provisional},
    {5, "cmdACPE", "Ajustar CPE", Accion::Provisional},
    {6, "cmdEliminarArt", "Eliminar / Ocultar", Accion::Provisional},
    {6, "CmdRecodificar", "Recodificar Articulos", Accion::Ninguna},
    {6, "cmdConvertirUnd", "Convertir UndCom", Accion::Provisional},
    {7, "cmdActualizarPI", "Actualizar", Accion::Provisional},
    {7, "cmdGenerarPP", "GenerarPedidoProv", Accion::Provisional},
    {7, "ChameleonBtn4", "Ver Dias de Inventario", Accion::Provisional},
    {7, "ChameleonBtn3", "Exportar HTML", Accion::Provisional},
    {8, "cmdRevisar", "Revisar", Accion::Ninguna},
    {9, "Bt9_1_0", "Vincular Clientes", Accion::Provisional},
    {9, "Bt9_1_1", "Vincular Proveedores", Accion::Provisional},
    {9, "Bt9_1_4", "Vincular Vendedores ..", Accion::Provisional},
    {10, "CmdExportarVista", "Exportar...", Accion::Exportar},
    {11, "ChameleonBtn2", "Consultar puntos...", Accion::Provisional},
    {12, "OpcClientes", "Opciones ...", Accion::Provisional},
    {13, "CmdCalcPV", "Nuevo PV", Accion::Provisional},
    {13, "ChameleonBtn5", "Exportar HTML", Accion::Provisional},
    {14, "mcbVincularRes", "Vincular Resolucion...", Accion::Provisional},
    {14, "mcbDesVincularRes", "DesVincular Resol...", Accion::Provisional},
};

// Sizes and positions are in twips and go through twipsRect or twipsToPixels before they reach a
// widget.
constexpr int kAltoBoton = 360;
constexpr int kAnchoBoton = 1900;
constexpr int kIzquierdaOpciones = 5100;

}  // namespace

// Every panel hidden in the right-hand area beside the toolbar; its buttons
// stacked two to a row.
void frmMaestro::CrearOpciones() {
  fraInfDere = new QWidget(this);
  fraInfDere->setObjectName(QStringLiteral("fraInfDere"));
  fraInfDere->setGeometry(zbt::ui::twipsRect(kIzquierdaOpciones, 0, 7000, 1380));
  // Counts the buttons already placed in each panel, so the rows of kBotones need not be grouped
  // by panel.
  int enPanel[kPaneles] = {};
  for (int i = 0; i < kPaneles; ++i) {
    Opciones[size_t(i)] = new QGroupBox(QString::fromLatin1(kCaptions[i]), fraInfDere);
    Opciones[size_t(i)]->setObjectName(QStringLiteral("Opciones%1").arg(i));
    Opciones[size_t(i)]->hide();
  }
  for (const BotonOpcion& b : kBotones) {
    const int n = enPanel[b.panel]++;
    auto* boton = new QPushButton(QString::fromLatin1(b.caption), Opciones[size_t(b.panel)]);
    boton->setObjectName(QString::fromLatin1(b.nombre));
    // The parity of n picks the column and n / 2 the row. In panel 7 the fourth button has n = 3,
    // so it starts at x = 60 + 1960 = 2020 and y = 120 + 360 = 480, and its height of 330 leaves
    // 30 twips before the next row.
    boton->setGeometry(zbt::ui::twipsRect(60 + (n % 2) * (kAnchoBoton + 60), 120 + (n / 2) * kAltoBoton, kAnchoBoton,
                                          kAltoBoton - 30));
    zbt::ui::AjustarLetraAlAncho(boton);
    const QString nombre = boton->objectName();
    switch (b.accion) {
      case Accion::Ninguna: break;
      case Accion::Provisional:
        if (ComandoPanelMaestro comando = ComandoDePanelMaestro(b.panel, nombre)) {
          connect(boton, &QPushButton::clicked, this, [this, comando] { comando(*this); });
          break;
        }
        connect(boton, &QPushButton::clicked, this, [this, nombre] {
          VentanaProvisional aviso(nombre, this);
          aviso.exec();
        });
        break;
      case Accion::Detener:
        // DetenerRefresco reads and rewrites the caption of this button, so the pointer must be
        // set before a click can reach it.
        cmdOp1_Detener = boton;
        connect(boton, &QPushButton::clicked, this, &frmMaestro::DetenerRefresco);
        break;
      case Accion::Exportar: connect(boton, &QPushButton::clicked, this, &frmMaestro::CmdExportarVista_Click); break;
    }
  }
}

// The panel the definition names, alone, without border or caption.
void frmMaestro::EstablecerOpc(ArgsEstablecerOpc& a) {
  // Hiding them all first keeps at most one panel visible. An index of kPaneles or more then
  // leaves none, which is how a definition without a panel ends up with an empty area.
  for (QGroupBox* o : Opciones) o->hide();
  if (a.idx >= kPaneles) return;
  QGroupBox* o = Opciones[a.idx];
  o->setTitle(QString());
  o->setFlat(true);
  // The height of 1185 holds three rows of buttons, as the third starts at 840 and ends at 1170.
  // The width is provisional, because resizeEvent stretches every panel.
  o->setGeometry(zbt::ui::twipsRect(60, 100, 2295, 1185));
  o->show();
}

// The area beside the toolbar takes the window's width, the subtotal boxes
// its right end and the panel what they leave; the field frame and the grid
// the rest of the window, the photos the right of the field frame.
void frmMaestro::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  using zbt::ui::twipsToPixels;
  // The fixed left part and a margin take 5300 twips. In a narrower window the difference would be
  // negative, so it stops at zero.
  const int ancho = std::max(0, width() - twipsToPixels(kIzquierdaOpciones + 200));
  fraInfDere->resize(ancho, fraInfDere->height());
  fraST->move(ancho - fraST->width() - twipsToPixels(50), fraST->y());
  for (int i = 0; i < TxtST().Count(); ++i) {
    Campo& c = TxtST()(i);
    // Each box is as wide as its title and its text together plus 200 twips, so subtotals with
    // different captions get different widths.
    c.resize(twipsToPixels(c.AnchoTit() + c.AnchoTxt() + 200), c.height());
    TxtST().setLeft(i, 60);
  }
  // isVisibleTo tells whether the subtotal frame would show once the window does, so the width is
  // already right for a resize that arrives before the window is on screen. A hidden frame leaves
  // its space to the panel.
  const int panel = std::max(0, ancho - (fraST->isVisibleTo(this) ? fraST->width() : 0) - twipsToPixels(300));
  for (QGroupBox* o : Opciones) o->resize(panel, o->height());
  // The frame is sized before the grid because the grid copies its position and height. Both cover
  // the same area, the grid 50 twips narrower.
  Marco->resize(width(), std::max(0, height() - Marco->y()));
  RejillaEsp1->setGeometry(Marco->x(), Marco->y(), std::max(0, width() - twipsToPixels(50)), Marco->height());
  // The behaviour runs last so that it finds the final geometry and can place its own parts from
  // it.
  Ejecutar(comportamientos_, &Comportamiento::maestro, &GanchosMaestro::Redimensionado, *this);
}

// Pauses or resumes the timed refresh.
void frmMaestro::DetenerRefresco() {
  // The caption is the only record of the state: "Detener" means the timer is running. It must
  // match the text in kBotones exactly, or the first click would start the timer instead of
  // stopping it.
  const bool detener = cmdOp1_Detener->text() == QLatin1String("Detener");
  if (detener) TMP->stop();
  else TMP->start();
  const QString texto = detener ? QStringLiteral("Continuar") : QStringLiteral("Detener");
  cmdOp1_Detener->setText(texto);
  cmdOp1_Detener->setToolTip(texto);
}

// The view the first four fields show (id, parameters, BeforeOpen, SQL),
// written for people and opened with its program.
void frmMaestro::CmdExportarVista_Click() {
  VistaExportada v;
  // The targets follow the order of the fields, 0 to 3. With fewer than four fields the remaining
  // texts stay empty.
  QString* textos[] = {&v.IdVista, &v.Parametros, &v.BeforeOpen, &v.StrSQL};
  for (int i = 0; i < 4 && i < campos_->Count(); ++i) *textos[i] = campo(i).Texto().toString();
  if (contexto_.sesion) v.Empresa = contexto_.sesion->NombreEmpresaActiva;
  v.Servidor = Programa().ServidorBD;
  v.BaseDatos = Programa().NombreBaseDatos + Programa().AnioSesion;
  v.Momento = QDateTime::currentDateTime();
  QString error;
  const QString ruta = ExportarVista(RutaApp(), v, error);
  // An empty path is the sign of failure, and error then carries the text to show.
  if (ruta.isEmpty()) {
    zbt::ui::message(error, zbt::ui::Buttons::Ok, zbt::ui::Icon::Information);
    return;
  }
  AbrirArchivo(ruta);
}
