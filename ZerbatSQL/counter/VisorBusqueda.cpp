// Every way a code reaches the price checker's look-up (typing and Enter,
// the serial scanner polled while the code box has the focus, the search
// by name), the look-up itself, the photos' clicks and the labels.
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include "ZerbatSQL/contexto/AnfitrionVentanas.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/counter/BusquedaVenta.h"
#include "ZerbatSQL/counter/ExistenciasVenta.h"
#include "ZerbatSQL/counter/LugarTwips.h"
#include "ZerbatSQL/counter/frmVisor.h"
#include "ZerbatSQL/listas/OrigenFilas.h"
#include "ZerbatSQL/reports/DlgImpresora.h"
#include "ZerbatSQL/reports/ZbtImpresora.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "ZerbatSQL/listas/ListaProductos.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/serial/PuertoSerie.h"
#include "platform/ui/CursorEspera.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Twips.h"
#include "platform/vb/Format.h"

using zbt::recordset::RecordsetPtr;

namespace {

QString Estandar(const QVariant& v) { return zbt::vb::Format(v, QStringLiteral("Standard")); }

// Marks the window busy for as long as it lives; false when it already was.
class Ocupado {
 public:
  // libre_ takes the flag's old value before the body raises it, so a guard made while another
  // lives finds true and reports that it is not free.
  explicit Ocupado(bool& bandera) : bandera_(bandera), libre_(!bandera) { bandera_ = true; }
  ~Ocupado() {
    // Only the guard that raised the flag lowers it; a nested one would otherwise free the window
    // while the outer look-up still runs.
    if (libre_) bandera_ = false;
  }
  bool libre() const { return libre_; }

 private:
  bool& bandera_;
  bool libre_;
};

}  // namespace

void frmVisor::Conectar() {
  txtCodigo->installEventFilter(this);
  connect(TMP, &QTimer::timeout, this, [this] { TMP_Timer(); });
  connect(txtCodigo, &QLineEdit::textEdited, this, [this](const QString& t) {
    // What is typed goes in upper case, where it was typed.
    if (t == t.toUpper()) return;
    // setText leaves the cursor at the end, so its place is read first. It does not emit
    // textEdited either, so this handler does not call itself again.
    const int cursor = txtCodigo->cursorPosition();
    txtCodigo->setText(t.toUpper());
    txtCodigo->setCursorPosition(cursor);
  });
  connect(txtCodigo, &QLineEdit::returnPressed, this, [this] { txtCodigo_Enter(); });
  connect(cmdBuscar, &QPushButton::clicked, this, [this] { cmdBuscar_Click(); });
  connect(cmdImprimir, &QPushButton::clicked, this, [this] { cmdImprimir_Click(); });
}

void frmVisor::txtCodigo_Enter() {
  const Ocupado ocupado(ocupado_);
  // Message boxes and dialogs keep delivering events, so a second Enter can arrive during a
  // look-up; it is dropped here.
  if (!ocupado.libre()) return;
  QString codigo = txtCodigo->text().trimmed();
  if (codigo.isEmpty()) return;
  if (!EstaEnLista(codigo)) VaciarEtiquetas();
  // Selects the code, so the next one typed replaces it instead of being added to it.
  txtCodigo->setSelection(0, 100);
}

// Codigo goes in as typed and, when exactly one product matches, comes back as that product's own
// code. False covers a missing connection or view, a failed query, no match and several matches;
// the callers then run VaciarEtiquetas.
bool frmVisor::EstaEnLista(QString& Codigo) {
  if (!ED) return false;
  zbt::ui::CursorEspera espera;
  RecordsetPtr rs;
  // A company made before the price code was carried lacks its function:
  // the first look-up that misses it creates it and tries once more.
  for (bool crear = true;; crear = false) {
    ZbtVistaPtr v = Vistas().IdSql(*ED, QStringLiteral("03Visor01"), QStringLiteral("VISTA"));
    if (!v) return false;
    FijarParametro(v, QStringLiteral("CODIGO"), Codigo);
    FijarParametro(v, QStringLiteral("TC"), ListaPred.toInt());
    FijarParametro(v, QStringLiteral("ClaveCif"), FormulaCF);
    if (!Vistas().GenerarSQL(*ED, v)) return false;
    if (Programa().EnDepuracion) MostrarTexto(v->StrSQL, QStringLiteral("Titulo"));
    rs = ED->OpenRS(v->StrSQL, 1, 3, false, true);
    // Ends with an open recordset, on the second pass, when the failure has another cause, or when
    // the function cannot be created. If the first query fails for the missing function and
    // creating it succeeds, the view is generated again and the second result stands, good or not.
    if (rs || !crear || !FaltaClaveCif(*ED) || !ED->ExecuteSQL(SentenciaClaveCif())) break;
  }
  bool encontrado = false;
  if (rs && rs->recordCount() > 1) {
    zbt::ui::message(QStringLiteral("Hay mas de 1 Articulo con el Mismo Codigo del Fabricante"));
    return false;
  }
  // MostrarProducto must come first: it puts the product's own code in the box, where BuscarFotos
  // reads it, and in Codigo, which the stock query uses.
  if (rs && rs->recordCount() == 1) {
    MostrarProducto(*rs, Codigo);
    BuscarFotos();
    encontrado = true;
  }
  // Reached without a match too, with the code as typed; only several matches leave before the
  // stock is asked for.
  MostrarExistencias(Codigo);
  return encontrado;
}

void frmVisor::MostrarProducto(zbt::recordset::Recordset& rs, QString& Codigo) {
  rs.moveFirst();
  Codigo = rs.value(u"Codigo").toString();
  txtCodigo->setText(Codigo);
  Lbl[0]->setText(rs.value(u"NombreProd").toString());
  Lbl[3]->setText(rs.value(u"Clave").toString());
  // The stock starts at zero because MostrarExistencias returns early on a failed or empty query,
  // which would leave the previous product's figure beside the new name.
  Lbl[1]->setText(Estandar(0));
  PrecioActual = ParteEntera(rs.value(u"PrecioVenta"));
  Lbl[2]->setText(zbt::vb::Format(PrecioActual, QStringLiteral("Currency")));
}

// The stock of the code at every point of sale, and their exact sum.
void frmVisor::MostrarExistencias(const QString& Codigo) {
  ZbtVistaPtr v = Vistas().IdSql(*ED, QStringLiteral("03ExistenciasPtosVentas"), QStringLiteral("VISTA"));
  QString sql;
  if (v) {
    FijarParametro(v, QStringLiteral("CODIGO"), Codigo);
    if (Vistas().GenerarSQL(*ED, v)) sql = v->StrSQL;
  }
  // A missing view and SQL that could not be generated both leave the text empty, so they end in
  // the same message as a query that fails.
  RecordsetPtr rs = sql.isEmpty() ? nullptr : ED->OpenRS(sql, 1, 3, false, true);
  if (!rs) {
    zbt::ui::message(QStringLiteral("No se pudo Abrir el DataSet para calcular Existencias Globales << 01_ExistenciaGlb >>"));
    return;
  }
  RsVisor = rs;
  if (!existencias_) {
    existencias_ = new ModeloExistencias(DGprod);
    DGprod->setModel(existencias_);
  }
  existencias_->setRecordset(RsVisor);
  // Widths in twips, where 0 hides the column: the first two are shown, the third and fourth
  // hidden. The loop also stops at the model's own column count.
  const int anchos[] = {1400, 1300, 0, 0};
  for (int c = 0; c < 4 && c < existencias_->columnCount(); ++c) {
    DGprod->setColumnHidden(c, anchos[c] == 0);
    if (anchos[c]) DGprod->setColumnWidth(c, zbt::ui::twipsToPixels(anchos[c]));
  }
  if (RsVisor->recordCount() == 0) return;
  ExistenciaTotal = SumarExistencias(*RsVisor, contexto_.sesion->PuestoActivo).Global;
  RsVisor->moveFirst();
  Lbl[1]->setText(Estandar(QVariant::fromValue(ExistenciaTotal)));
}

// The photo folder as configured, with its final separator added only.
void frmVisor::BuscarFotos() { ::BuscarFotos(txtCodigo->text(), Programa().CarpetaFotos, ImgProd, fotos_); }

// The leading :: reaches the free function; without it the member of the same name would hide it
// and the call would not compile.
void frmVisor::CambiarTamaño(int Accion, int Index) { ::CambiarTamaño(Accion, Index, *fraFotos, ImgProd, Posicion); }

void frmVisor::ImgProd_Click(int Index) {
  if (ocupado_) return;
  // An exact comparison works because LugarTwips returns the twips last given while the geometry
  // is unchanged. Converting from pixels would not do: at 15 twips per pixel, 1000 twips fall
  // between 66 and 67 pixels, which convert back to 990 or 1005.
  CambiarTamaño(LugarTwips(ImgProd[Index]).width() == Posicion.anchoGrande ? 4 : 1, Index);
}

void frmVisor::ImgProd_DblClick(int Index) {
  const QString tag = ImgProd[Index]->property("Tag").toString();
  // A photo without a Tag property gives an empty text here, so it is ignored just like one marked
  // NONE in upper or lower case.
  if (tag.isEmpty() || tag.compare(QLatin1String("NONE"), Qt::CaseInsensitive) == 0) return;
  zbt::ui::dialogs().openWithProgram(tag);
}

// The code box with the focus listens to the scanner, when the workstation
// has one and its port opens.
void frmVisor::txtCodigo_GotFocus() {
  LecturaPuerto = QStringLiteral("CODIGO");
  if (contexto_.anfitrion && contexto_.anfitrion->AbrirPuerto(LecturaPuerto)) TMP->start();
}

void frmVisor::txtCodigo_LostFocus() {
  TMP->stop();
  tramas_.Olvidar();
  if (contexto_.anfitrion) contexto_.anfitrion->CerrarPuerto();
}

void frmVisor::TMP_Timer() {
  zbt::serial::PuertoSerie* puerto = contexto_.anfitrion ? contexto_.anfitrion->MSCOM() : nullptr;
  // Without an open port the timer stops itself; the next txtCodigo_GotFocus starts it again if
  // the port opens.
  if (!puerto || !puerto->PortOpen()) return TMP->stop();
  // A look-up still running: what arrived waits at the port for the next tick.
  const Ocupado ocupado(ocupado_);
  if (!ocupado.libre()) return;
  const QString lectura = puerto->Input();
  MensajeEstado(lectura, 1);
  // A reading meant for something other than the code box ends the polling and closes the port.
  if (LecturaPuerto != QLatin1String("CODIGO")) {
    TMP->stop();
    return contexto_.anfitrion->CerrarPuerto();
  }
  // One tick may bring several codes or none; each is looked up in turn and the last stays shown.
  // EstaEnLista is called directly because the guard is already held, and txtCodigo_Enter would
  // return at once. The loop variable is a copy, since the look-up may rewrite it.
  for (QString codigo : tramas_.Leer(lectura, Programa().CfgPrefijoScanner)) {
    txtCodigo->setText(codigo);
    if (!EstaEnLista(codigo)) VaciarEtiquetas();
    txtCodigo->setFocus();
  }
}

void frmVisor::cmdBuscar_Click() {
  const Ocupado ocupado(ocupado_);
  if (!ocupado.libre() || !ED) return;
  const QString texto = txtCodigo->text().trimmed();
  // A lone * or % counts as no search text, the same as an empty box.
  if (texto == QLatin1String("*") || texto == QLatin1String("%") || texto.isEmpty()) txtCodigo->clear();
  RecordsetPtr rs;
  ZbtVistaPtr v;
  {
    // The wait cursor lasts only for this block, so it is gone before a message or the product
    // list opens.
    zbt::ui::CursorEspera espera;
    // The words enter the condition as literal LIKE patterns.
    const ClausulasVenta c = ClausulasDe(txtCodigo->text().trimmed());
    v = Vistas().IdSql(*ED, QStringLiteral("03ExistenciasGlbVentas"), QStringLiteral("VISTA"));
    if (v) {
      FijarParametro(v, QStringLiteral("ClausulaSW"), c.SW);
      FijarParametro(v, QStringLiteral("ClausulaCW"), c.CW);
      FijarParametro(v, QStringLiteral("ClausWHERE"), c.CW);
      FijarParametro(v, QStringLiteral("TC"), ListaPred.toInt());
      if (Vistas().GenerarSQL(*ED, v)) {
        if (Programa().EnDepuracion) MostrarTexto(v->StrSQL, QString());
        rs = ED->OpenRS(v->StrSQL, 1, 3, false, true);
      }
    }
  }
  if (!rs) return zbt::ui::message(QStringLiteral("Ocurrio un error mientras consultaba la tabla [fotos]")), void();
  // From here v cannot be null, as rs is opened only through it; ElegirProducto below relies on
  // that for v->cmps.
  if (!HayProductos(rs, txtCodigo)) return;
  QString elegido;
  if (!ElegirProducto(this, contexto_, rs, QStringLiteral("1400;5000;1800;1600"), v->cmps,
                      [&] { PrecioActual = ParteEntera(rs->value(u"PrecioVenta")); }, elegido))
    return;
  txtCodigo->setText(elegido);
  // The chosen code goes through the same look-up as a typed one, which sets the price, photos and
  // stock anew.
  QString codigo = txtCodigo->text().trimmed();
  if (!EstaEnLista(codigo)) VaciarEtiquetas();
}

void frmVisor::cmdImprimir_Click() {
  const Ocupado ocupado(ocupado_);
  if (!ocupado.libre() || !ED) return;
  ZbtVistaPtr v = Vistas().IdSql(*ED, QStringLiteral("03CodigoBarras"), QStringLiteral("VISTA"));
  if (!v) return;
  // The code as it stands in the box, blanks included.
  FijarParametro(v, QStringLiteral("CODIGO"), txtCodigo->text());
  FijarParametro(v, QStringLiteral("ListaPred"), ListaPred.toInt());
  FijarParametro(v, QStringLiteral("GenerarClave"), GenerarClave.trimmed().toInt());
  FijarParametro(v, QStringLiteral("Todos"), -1);
  FijarParametro(v, QStringLiteral("ClaveCif"), FormulaCF);
  if (!Vistas().GenerarSQL(*ED, v)) return;
  const RecordsetPtr rs = ED->OpenRS(v->StrSQL, 1, 3, false, true);
  if (!rs || rs->recordCount() == 0) return;
  VerImprimir(1, rs, QStringLiteral("03CodigoBarras"));
}

void frmVisor::VerImprimir(qint32 Destino, const RecordsetPtr& Rs, const QString& NombreBase) {
  if (!contexto_.sesion || !contexto_.anfitrion) return;
  // Pending events run here, while cmdImprimir_Click still holds the guard, so another print or
  // search click among them does nothing.
  QCoreApplication::processEvents();
  QString nombre, carpeta;
  quint8 tipo = 0;
  bool excel = false, enumerar = false;
  if (!DialogoImpresion(contexto_, Destino, NombreBase, nombre, tipo, carpeta, QStringLiteral("frmVisor"), excel, enumerar))
    return;
  ZbtImpresora generador(*contexto_.sesion, *contexto_.anfitrion);
  // remove changes the string in place, so it works on a copy: "03CodigoBarras.ini" becomes
  // "03CodigoBarras", and a name without the ending passes unchanged.
  generador.GenRpt(QString(nombre).remove(QStringLiteral(".ini")), Rs, false, 0, nullptr, nullptr, Destino, QString(),
                   carpeta, excel);
}
