// Every way a code reaches the counter window's look-up: typing and Enter,
// the serial scanner polled while the code box has the focus, the search
// over the catalogue, the three navigators' moves, a click on the catalogue
// list; and the photos' clicks.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QCheckBox>
#include <QTimer>

#include "ZerbatSQL/contexto/AnfitrionVentanas.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/controls/ZbtData.h"
#include "ZerbatSQL/counter/BusquedaVenta.h"
#include "ZerbatSQL/counter/ExistenciasVenta.h"
#include "ZerbatSQL/counter/FotosVenta.h"
#include "ZerbatSQL/counter/frmVentaEL.h"
#include "ZerbatSQL/listas/OrigenFilas.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "ZerbatSQL/listas/ListaProductos.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/serial/PuertoSerie.h"
#include "platform/settings/UserSettings.h"
#include "platform/ui/CursorEspera.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Currency.h"
#include "platform/vb/Format.h"

using zbt::vb::Currency;

namespace {

QString Moneda(Currency c) { return zbt::vb::Format(QVariant::fromValue(c), QStringLiteral("Currency")); }
Currency Valor(const QVariant& v) { return v.isNull() ? Currency() : Currency::fromString(v.toString()); }

}  // namespace

void frmVentaEL::ConectarEntrada() {
  TMP = new QTimer(this);
  connect(TMP, &QTimer::timeout, this, [this] { TMP_Timer(); });
  connect(txtCodigo, &QLineEdit::textEdited, this, [this](const QString& t) {
    // What is typed goes in upper case, where it was typed.
    if (t == t.toUpper()) return;
    const int cursor = txtCodigo->cursorPosition();
    txtCodigo->setText(t.toUpper());
    txtCodigo->setCursorPosition(cursor);
  });
  connect(txtCodigo, &QLineEdit::returnPressed, this, [this] { txtCodigo_Enter(); });
  connect(cmdBuscar, &QPushButton::clicked, this, [this] { cmdBuscar_Click(); });
  connect(DataMciaDisp, &ZbtData::SeMovio, this, [this] {
    if (const auto rs = DataMciaDisp->RecordSet(); rs && !rs->eof() && !rs->bof()) EstaEnLista(rs->value(u"Codigo").toString());
  });
  connect(ZbtData1, &ZbtData::SeMovio, this, [this] { ZbtData1_SeMovio(); });
  connect(ZbtDataCD, &ZbtData::SeMovio, this, [this] { ZbtDataCD_SeMovio(); });
  connect(ListView1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    if (RsCatalogo && item) RsCatalogo->setAbsolutePosition(ListView1->row(item) + 1);
  });
}

void frmVentaEL::txtCodigo_Enter() {
  const QString codigo = txtCodigo->text().trimmed();
  if (codigo.isEmpty()) return;
  if (!EstaEnLista(codigo))
    for (int i = 1; i < 4; ++i) LblItems[i]->clear();
  txtCodigo->setSelection(0, 100);
}

// The code box with the focus listens to the scanner, when the workstation
// has one and its port opens.
void frmVentaEL::txtCodigo_GotFocus() {
  LecturaPuerto = QStringLiteral("CODIGO");
  if (contexto_.anfitrion && contexto_.anfitrion->AbrirPuerto(LecturaPuerto)) {
    TMP->setInterval(200);
    TMP->start();
  }
  txtCodigo->selectAll();
}

void frmVentaEL::txtCodigo_LostFocus() {
  TMP->stop();
  tramas_.Olvidar();
  if (contexto_.anfitrion) contexto_.anfitrion->CerrarPuerto();
}

void frmVentaEL::TMP_Timer() {
  zbt::serial::PuertoSerie* puerto = contexto_.anfitrion ? contexto_.anfitrion->MSCOM() : nullptr;
  if (!puerto || !puerto->PortOpen()) {
    TMP->stop();
    return;
  }
  const QString lectura = puerto->Input();
  MensajeEstado(lectura, 1);
  for (const QString& codigo : tramas_.Leer(lectura, Programa().CfgPrefijoScanner)) {
    txtCodigo->setText(codigo);
    EstaEnLista(txtCodigo->text());
    txtCodigo->setFocus();
  }
}

void frmVentaEL::cmdBuscar_Click() {
  const QString texto = txtCodigo->text().trimmed();
  if (texto == QLatin1String("*") || texto == QLatin1String("%") || texto.isEmpty()) txtCodigo->clear();
  zbt::recordset::RecordsetPtr rs;
  ZbtVistaPtr v;
  {
    zbt::ui::CursorEspera espera;
    const ClausulasVenta c = ClausulasDe(txtCodigo->text().trimmed());
    v = Vistas().IdSql(*ED, QStringLiteral("03ExistenciasGlbVentasCD"), QStringLiteral("VISTA"));
    if (v) {
      FijarParametro(v, QStringLiteral("SoloDestacados"), ChkDestacados->isChecked() ? 1 : 0);
      FijarParametro(v, QStringLiteral("OcultarAgotados"), ChkOcultarAgotados->isChecked() ? 1 : 0);
      FijarParametro(v, QStringLiteral("ClausulaSW"), c.SW);
      FijarParametro(v, QStringLiteral("ClausulaCW"), c.CW);
      FijarParametro(v, QStringLiteral("ClausWHERE"), c.CW);
      FijarParametro(v, QStringLiteral("TC"), int(ListaPrecios));
      Vistas().GenerarSQL(*ED, v);
      if (Programa().EnDepuracion) MostrarTexto(v->StrSQL, QString());
      rs = ED->OpenRS(v->StrSQL, 1, 3, false, true);
    }
  }
  if (!rs) return zbt::ui::message(QStringLiteral("Ocurrio un error con la Vista [03ExistenciasGlbVentasCD]")), void();
  if (!HayProductos(rs, txtCodigo)) return;
  // The user finds the product by its name as they type, and the list
  // hands back its code.
  QString elegido;
  const auto precio = [&] {
    const QVariant p = rs->value(u"PrecioVenta");
    PrecioVentaProd = p.isNull() ? 0 : p.toDouble();
  };
  if (!ElegirProducto(this, contexto_, rs, QStringLiteral("1400;5000;1800;1600"), v->cmps, precio, elegido)) return;
  txtCodigo->setText(elegido);
  EstaEnLista(txtCodigo->text().trimmed());
  txtCodigo->setFocus();
}

// A line of the open document: its product shown, and the line's figures.
void frmVentaEL::ZbtData1_SeMovio() {
  const auto rs = ZbtData1->RecordSet();
  if (!rs || rs->eof() || rs->bof()) return;
  const QString codigo = rs->value(u"CodProducto").toString();
  if (!EstaEnLista(codigo)) {
    Estado(QStringLiteral("Parece que hay una inconsistencia con el código [") + codigo + QStringLiteral("]"));
    return;
  }
  const Currency cant = Valor(rs->value(u"Cant")), precio = (Currency::fromString(QStringLiteral("1")) - Valor(rs->value(u"DtoDir"))) * Valor(rs->value(u"ValorUnit"));
  LblItems[1]->setText(zbt::vb::Format(rs->value(u"Cant"), QStringLiteral("Standard")));
  LblItems[2]->setText(Moneda(precio));
  LblItems[3]->setText(Moneda(precio * cant));
}

// The catalogue row on view: its list item selected and in sight, its product shown.
void frmVentaEL::ZbtDataCD_SeMovio() {
  if (!RsCatalogo || RsCatalogo->eof() || RsCatalogo->bof()) return;
  if (QListWidgetItem* item = ListView1->item(int(RsCatalogo->absolutePosition()) - 1)) {
    ListView1->scrollToItem(item);
    ListView1->setCurrentItem(item);
  }
  EstaEnLista(RsCatalogo->value(CampoCodigo(*RsCatalogo)).toString());
}

// A double click on a photo opens it with the desktop's picture viewer.
void frmVentaEL::ImgProd_DblClick(int Index) {
  ArchivoFoto = ImgProd[Index]->property("Tag").toString();
  if (ArchivoFoto.compare(QLatin1String("NONE"), Qt::CaseInsensitive) == 0) {
    ImgProd[Index]->setProperty("Tag", QStringLiteral("NONE"));
    return;
  }
  zbt::ui::dialogs().openWithProgram(ArchivoFoto);
}
