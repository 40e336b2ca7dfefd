/*
 * Lets the user merge two codes of the same product or third party, and repairs the table
 * productos_combinados each time a window receives its context. The choice in List1 drives the
 * rest: its position picks the search query that Buscar runs, its text decides which merge
 * cmdUnificar_Click starts. Text1 holds the code that stays and Text2 the one that disappears, and
 * both merges read them straight from the boxes. Products are checked here before the user
 * confirms and then go through a script; third parties go to a stored procedure after the
 * confirmation alone. RecibirContexto must come before any search or merge, since the connection
 * and the session arrive with it.
 */
#include "ZerbatSQL/panels/frmUnificar.h"

#include <algorithm>
#include <tuple>

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/BotonSalir.h"
#include "ZerbatSQL/listas/ElegirDeLista.h"
#include "ZerbatSQL/panels/ComunPaneles.h"
#include "ZerbatSQL/scripts/Scripts.h"
#include "ZerbatSQL/scripts/Tablas.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/CursorEspera.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Twips.h"

using zbt::ado::Literal;
using zbt::ado::ZbtADO;
using zbt::ui::twipsRect;
using zbt::ui::twipsToPixels;

namespace {

const QString kTitulo = QStringLiteral("Combinar Codigos");
const QString kIrreversible = QStringLiteral("Este proceso es ireversible");
// This and kTerceros fill the combo and are also what cmdUnificar_Click compares the chosen text
// with. Their order in the combo must stay that of kSqlBusqueda, which Buscar indexes by position.
const QString kProductos = QStringLiteral("productos");
const QString kTerceros = QStringLiteral("Terceros");

// The pick list of each kind, by the combo's position.
const char* const kSqlBusqueda[] = {
    "SELECT IdProd, concat(NomProd, ' ', Marca, ' ', Referencia) as Articulo from productos",
    "SELECT IdTercero, CONCAT(Nombre, ' ', Apellido) NombreCompleto FROM terceros",
};

// One upkeep step: whether it is needed, what it runs, what its failure says.
struct Mantenimiento {
  // True when the step is needed. A step that has done its work makes this false, so the next
  // opening sends no SQL for it.
  bool (*falta)(const Tabla&);
  // With two statements the first prepares the second and only the second decides success; with
  // one, the second entry is nullptr. For Sinc the order matters: the old numbers are emptied
  // first, because a value such as 10 would not fit in char(1).
  const char* sentencias[2];
  const char* fallo;
};

// Without a column list the answer is false, so a table whose description cannot be had is not
// altered on a guess.
bool SinColumna(const Tabla& t, const char* nombre) {
  CampoBDPtr c;
  return !t.CamposBD() || !t.CamposBD()->Existe(QString::fromLatin1(nombre), c);
}

// A missing Sinc also answers false: the step converts an existing column and does not add one.
// The type is read last because c is filled by Existe.
bool SincNoEsTexto(const Tabla& t) {
  CampoBDPtr c;
  return t.CamposBD() && t.CamposBD()->Existe(QStringLiteral("Sinc"), c) && !c->TipoZbt.startsWith(QLatin1String("TEXTO"));
}

// IdComb goes in with a unique key, as new companies have it: the primary
// key is (ID, Estado) already.
const Mantenimiento kMantenimiento[] = {
    {[](const Tabla& t) { return SinColumna(t, "PrecioVenta05"); },
     {"ALTER TABLE `productos_combinados` ADD COLUMN `PrecioVenta05` decimal(19,4) DEFAULT '0.0000' AFTER `PrecioVenta04`;",
      nullptr},
     "No existe el campo PrecioVenta05 en la tabla [productos_combinados] Consulte a Soporte tecnico"},
    {SincNoEsTexto,
     {"UPDATE `productos_combinados` SET `Sinc` = NULL;",
      "ALTER TABLE `productos_combinados` MODIFY COLUMN  `Sinc` char(1) DEFAULT 'N';"},
     "Hay un error en el campo [Sinc] en la tabla [productos_combinados] Consulte a Soporte tecnico"},
    {[](const Tabla& t) { return SinColumna(t, "IdComb"); },
     {"ALTER TABLE `productos_combinados` ADD COLUMN `IdComb` int(10) NOT NULL AUTO_INCREMENT, ADD UNIQUE KEY `IdComb` (`IdComb`);",
      nullptr},
     "No fué posible crear el campo [IdComb] en la tabla [productos_combinados] Consulte a Soporte tecnico"},
};

}  // namespace

// Goes through the steps in their order and carries on after one fails, so a single run can gather
// several failure texts. Each step is judged on the table as the earlier ones left it.
QString MantenerProductosCombinados(ZbtADO& ed) {
  const QString nombre = QStringLiteral("productos_combinados");
  Tablas modelo;
  modelo.CnADO = &ed;
  TablaPtr tabla = modelo.Add(nombre);
  QString mensaje;
  for (const Mantenimiento& m : kMantenimiento) {
    // Without the table there is nothing to keep: the merge tells at its first statement.
    if (!tabla) return mensaje;
    if (!m.falta(*tabla)) continue;
    // The emptying of Sinc is not checked: its change of type is.
    if (m.sentencias[1]) ed.ExecuteSQL(QString::fromLatin1(m.sentencias[0]));
    // A step with two statements runs its second here, the first having gone just before; a step
    // with one runs that one here, and so only once.
    if (!ed.ExecuteSQL(QString::fromLatin1(m.sentencias[1] ? m.sentencias[1] : m.sentencias[0]))) {
      mensaje += QString::fromUtf8(m.fallo);
      // The table was not changed as intended, so the description already held serves the next
      // step.
      continue;
    }
    // The description predates the ALTER. The entry is taken out and added again so that the next
    // test does not work on the old object; if that yields no table, the loop ends at its next
    // turn.
    modelo.Remove(nombre);
    tabla = modelo.Add(nombre);
  }
  return mensaje;
}

// The resize may come before Construir because Qt holds back the resize event of a hidden widget
// until it is shown. By then the frames that resizeEvent uses without a null check exist.
frmUnificar::frmUnificar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmUnificar"));
  setWindowTitle(kTitulo);
  resize(twipsRect(0, 0, 13245, 9345).size());
  Construir();
}

void frmUnificar::Construir() {
  auto* Label4 = new QLabel(QStringLiteral("¿Qué desea Combinar?"), this);
  Label4->setObjectName(QStringLiteral("Label4"));
  Label4->setGeometry(twipsRect(120, 240, 2400, 315));
  List1 = new QComboBox(this);
  List1->setObjectName(QStringLiteral("List1"));
  List1->setGeometry(twipsRect(2640, 180, 2800, 375));
  List1->addItems({kProductos, kTerceros});
  // Adding items to an empty combo selects the first one. Position -1 undoes that, so the user has
  // to choose a kind before searching or merging.
  List1->setCurrentIndex(-1);
  // The signal activated comes only from the user's own choice, so setting the index in code does
  // not clear the boxes.
  connect(List1, &QComboBox::activated, this, &frmUnificar::List1_Click);
  cmdUnificar = new QPushButton(QStringLiteral("Unificar"), this);
  cmdUnificar->setObjectName(QStringLiteral("cmdUnificar"));
  cmdUnificar->setGeometry(twipsRect(5700, 120, 1800, 495));
  connect(cmdUnificar, &QPushButton::clicked, this, &frmUnificar::cmdUnificar_Click);

  // Builds one side of the window and hands its box, button and label back through the reference
  // parameters, which are the window's own members. Frames and descriptions get no geometry here:
  // resizeEvent gives it, and also shows the search button hidden here.
  const auto lado = [this](const QString& titulo, const QString& nota, const QString& sufijo, QLineEdit*& texto,
                           QPushButton*& boton, QLabel*& descripcion) {
    auto* marco = new QGroupBox(titulo, this);
    marco->setObjectName(QStringLiteral("Frame") + sufijo);
    auto* aviso = new QLabel(nota, marco);
    aviso->setWordWrap(true);
    aviso->setGeometry(twipsRect(120, 300, 5000, 500));
    texto = new QLineEdit(marco);
    texto->setGeometry(twipsRect(120, 900, 2400, 375));
    boton = new QPushButton(QStringLiteral("..."), marco);
    boton->setToolTip(QStringLiteral("Buscar"));
    boton->setGeometry(twipsRect(2580, 900, 495, 375));
    boton->hide();
    descripcion = new QLabel(marco);
    descripcion->setWordWrap(true);
    descripcion->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return marco;
  };
  FrameIzq = lado(QStringLiteral("Codigo Correcto.   "), QStringLiteral("Este codigo permanecera intacto"), QStringLiteral("Izq"),
                  Text1, Cmd1, Label1);
  FrameDer = lado(QStringLiteral("Codigo errado.   "),
                  QStringLiteral("Este codifo desaparecera y todos los movimientos pasaran al otro codigo"),
                  QStringLiteral("Der"), Text2, Cmd2, Label2);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text2->setObjectName(QStringLiteral("Text2"));
  Cmd1->setObjectName(QStringLiteral("Cmd1"));
  Cmd2->setObjectName(QStringLiteral("Cmd2"));
  Label1->setObjectName(QStringLiteral("Label1"));
  Label2->setObjectName(QStringLiteral("Label2"));
  connect(Cmd1, &QPushButton::clicked, this, &frmUnificar::Cmd1_Click);
  connect(Cmd2, &QPushButton::clicked, this, &frmUnificar::Cmd2_Click);

  Picture1 = new QFrame(this);
  Picture1->setObjectName(QStringLiteral("Picture1"));
  Picture1->setFrameShape(QFrame::StyledPanel);
  cmdSalir = CrearBotonSalir(Picture1);
  connect(cmdSalir, &QPushButton::clicked, this, &frmUnificar::cmdSalir_Click);
  setTabOrder(List1, Text1);
  setTabOrder(Text1, Cmd1);
  setTabOrder(Cmd1, Text2);
  setTabOrder(Text2, Cmd2);
  setTabOrder(Cmd2, cmdUnificar);
  RecibirTeclas(this);
}

// Keeps the context first, as ED() reads from it. Failures of the upkeep are only reported: the
// window stays usable.
void frmUnificar::RecibirContexto(const ContextoVentana& contexto) {
  contexto_ = contexto;
  ZbtADO* ed = ED();
  if (!ed) return;
  const QString fallas = MantenerProductosCombinados(*ed);
  if (!fallas.isEmpty())
    zbt::ui::message(QStringLiteral("Ocurrieron los siguientes erreores: ") + kSalto + fallas, zbt::ui::Buttons::Ok,
                     zbt::ui::Icon::Information, QStringLiteral("Combinar códigos"));
}

// Null until RecibirContexto has delivered a connection, which is why its callers test it.
ZbtADO* frmUnificar::ED() const { return contexto_.ED; }

// Works in twips and lays out both sides anew at each change of size. At 13245 by 9345 the left
// frame is 6382 wide, the right one starts at 6742 and is 6262 wide, and both are 6845 high,
// ending 500 above the strip with the exit button at 8345. Under a height of 4000 the frames stop
// shrinking at 1500.
void frmUnificar::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  const int ancho = zbt::ui::pixelsToTwips(width());
  const int alto = zbt::ui::pixelsToTwips(height());
  FrameIzq->setGeometry(twipsRect(120, 1000, ancho / 2 - 240, std::max(1500, alto - 2500)));
  FrameDer->setGeometry(twipsRect(ancho / 2 + 120, 1000, ancho / 2 - 360, std::max(1500, alto - 2500)));
  Picture1->setGeometry(twipsRect(0, alto - 1000, ancho, 1000));
  cmdSalir->move(twipsToPixels(ancho - 800), cmdSalir->y());
  for (auto [texto, boton, descripcion, marco] : {std::tuple{Text1, Cmd1, Label1, FrameIzq}, std::tuple{Text2, Cmd2, Label2, FrameDer}}) {
    boton->show();
    const int anchoMarco = zbt::ui::pixelsToTwips(marco->width());
    const int altoMarco = zbt::ui::pixelsToTwips(marco->height());
    const int arriba = zbt::ui::pixelsToTwips(texto->y());
    // The description takes what is left under the code box, never less than zero. With the box at
    // 900 in a frame 6845 high it starts at 1500 and is 4825 high.
    descripcion->setGeometry(
        twipsRect(120, arriba + 600, std::max(0, anchoMarco - 1000), std::max(0, altoMarco - arriba - 1120)));
  }
}

void frmUnificar::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  MaximizarMarco(this, maximizada_);
}

void frmUnificar::keyPressEvent(QKeyEvent* e) {
  // Enter in a code box goes on to the next control, as typing elsewhere in
  // the program does; it never closes the window over what was typed.
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  if (enter && (Text1->hasFocus() || Text2->hasFocus())) {
    // Follows the tab order set in Construir, where Cmd1 comes after Text1 and Cmd2 after Text2.
    focusNextChild();
    return;
  }
  if (!TeclaSalir(e, cmdSalir)) QWidget::keyPressEvent(e);
}

void frmUnificar::cmdSalir_Click() { CerrarConMarco(this); }

// A code typed for one kind means nothing for the other, so both boxes are emptied.
void frmUnificar::List1_Click() {
  Text1->clear();
  Text2->clear();
  MensajeEstado(QString());  // a hint to choose the kind no longer applies
}

void frmUnificar::Cmd1_Click() { Buscar(Text1, Label1); }

void frmUnificar::Cmd2_Click() { Buscar(Text2, Label2); }

void frmUnificar::Buscar(QLineEdit* texto, QLabel* descripcion) {
  ZbtADO* ed = ED();
  const int tipo = List1->currentIndex();
  // The test for a negative position also protects the index into kSqlBusqueda below.
  if (!ed || List1->currentText().isEmpty() || tipo < 0) return;
  OrigenLista origen;
  origen.SQLLista = QString::fromLatin1(kSqlBusqueda[tipo]);
  EleccionLista eleccion;
  // A search given up leaves the box and its description as they were.
  if (!ElegirDeLista(*ed, QStringLiteral("1800; 6000"), texto->text(), 1, origen, eleccion)) return;
  texto->setText(eleccion.ValorDev);
  QFont letra = descripcion->font();
  letra.setPointSize(20);
  descripcion->setFont(letra);
  descripcion->setText(eleccion.ValorDes);
}

void frmUnificar::cmdUnificar_Click() {
  const QString tipo = List1->currentText();
  if (tipo == kProductos) UnificarProductos();
  if (tipo == kTerceros) UnificarTerceros();
  if (tipo != kProductos && tipo != kTerceros) {
    // Nothing to merge yet: say where the choice is made, without a box.
    MensajeEstado(QStringLiteral("Elija en ¿Qué desea Combinar? productos o Terceros"));
    List1->setFocus();
  }
}

void frmUnificar::UnificarProductos() {
  ZbtADO* ed = ED();
  if (!ed || !contexto_.sesion) return;
  const QString correcto = Text1->text().trimmed();
  const QString errado = Text2->text().trimmed();
  // Two empty boxes are equal too and end here, before any query.
  if (correcto == errado) {
    zbt::ui::message(QStringLiteral("Los dos códigos son iguales"));
    return;
  }
  // Each row found is marked as the correct or the wrong code. With IdProd unique, two rows mean
  // that both exist, one that a code is missing, none that both are. Both values go in through a
  // single arg call, so a percent sign and digit inside the first code is not taken for a place to
  // fill.
  const auto rs = ed->OpenRS(QStringLiteral("SELECT IF(IdProd = %1, 'CodigoOk', 'CodigoEr') Tipo,  IdProd, NomProd, Marca, "
                                            "Referencia FROM productos WHERE IdProd IN(%1, %2);")
                                 .arg(Literal(correcto), Literal(errado)));
  if (!rs) {
    zbt::ui::message(QStringLiteral("Ocurrió en error inesperado, ") + kSalto + QStringLiteral("Si este error persiste consulte a Soporte"));
    return;
  }
  if (rs->recordCount() == 0) {
    zbt::ui::message(QStringLiteral("Los Códigos seleccionados no existen"));
    return;
  }
  if (rs->recordCount() == 1) {
    rs->moveFirst();
    // The mark of the only row tells which code is missing: with 100 as correct and 200 as wrong,
    // a lone row 100 is CodigoOk, so the second code is the absent one.
    zbt::ui::message(rs->value(u"Tipo").toString().toUpper() == QLatin1String("CODIGOOK")
                         ? QStringLiteral("El Segundo Código no existe, es posible que ya hallan sido Combinados")
                         : QStringLiteral("El Primer Código no existe"));
    return;
  }
  if (!Confirmar(QStringLiteral("Si continua el Codigo << ") + Text2->text() + QStringLiteral(" >> desaparecera y todos sus \r") +
                     QStringLiteral("movimentos pasarán al código << ") + Text1->text() + QStringLiteral(" >>\r") +
                     QStringLiteral("¿Está seguro de lo que hace?"),
                 kIrreversible))
    return;
  zbt::ui::CursorEspera espera;
  Scripts& motor = contexto_.sesion->Cache<Scripts>();
  ScriptPtr script = motor.IdScr(QStringLiteral("12CombinarProductos"), QStringLiteral("RES"));
  // Stays false when the script is not found, is not Ok or yields no SQL, so each of these ends in
  // the failure message.
  bool ok = false;
  if (script && script->Ok) {
    // Parameters are given as name = value and must be set before GenerarSQL builds the statements
    // that Ejecutar runs.
    script->setParametro(QStringLiteral("CodNuevo = ") + correcto);
    script->setParametro(QStringLiteral("CodViejo = ") + errado);
    if (motor.GenerarSQL(*script)) script->Ejecutar(*ed, ok);
  }
  const QString texto = ok ? QStringLiteral("Proceso Terminado OK") : QStringLiteral("No fué posible combinar los Codigos seleccionados");
  zbt::ui::message(texto);
  MensajeEstado(ok ? QStringLiteral("Proceso terminado OK") : texto);
}

void frmUnificar::UnificarTerceros() {
  ZbtADO* ed = ED();
  if (!ed) return;
  if (!Confirmar(QStringLiteral("Si continua el Codigo ") + Text2->text() + QStringLiteral(" desaparecra y todos sus \r") +
                     QStringLiteral("movimentos pasaran al codigo << ") + Text1->text() + QStringLiteral(" >>\r") +
                     QStringLiteral("¿Está seguoro de lo que hace?"),
                 kIrreversible))
    return;
  zbt::ui::CursorEspera espera;
  // The order of the arguments decides which code survives: the correct one goes first, the wrong
  // one second.
  const bool ok =
      ed->ExecuteSQL(QStringLiteral("CALL CambiarCliente(%1, %2)").arg(Literal(Text1->text()), Literal(Text2->text())));
  // The procedure refuses missing or equal codes with its own reason: the
  // user reads it under the failure.
  const QString motivo = ok ? QString() : ed->LastErrorDesc().trimmed();
  zbt::ui::message(ok ? QStringLiteral("Proceso terminado")
                      : QStringLiteral("Ocurrió un error") + (motivo.isEmpty() ? QString() : kSalto + motivo));
}
