// The counter window's item lines: F3 and the bars' add buttons add the
// product shown to the open document, F2 changes the line in hand, both
// under the stock rule, the lowest-price rule and the below-cost
// permission; a line is inserted in one transaction with its number from
// the counter of the table; the total follows every change of the lines.
// Ctrl+F5 opens the approval of the document; the items bar's export writes
// the lines as a web page.
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/contexto/DialogoParametros.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/ZbtData.h"
#include "ZerbatSQL/counter/AperturaVenta.h"
#include "ZerbatSQL/counter/ItemsVenta.h"
#include "ZerbatSQL/counter/frmVentaEL.h"
#include "ZerbatSQL/general/LargoColumnas.h"
#include "ZerbatSQL/general/ReglasRegistro.h"
#include "ZerbatSQL/sesion/Autorizacion.h"
#include "ZerbatSQL/shell/VentanaProvisional.h"
#include "ZerbatSQL/tools/mHTML.h"
#include "ZerbatSQL/toolbar/ConexionLista.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/FilasLeidas.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/ErrorStep.h"
#include "platform/vb/Format.h"

using zbt::vb::Currency;
using zbt::vb::Decimal;

namespace {

constexpr int kF2 = 113, kF3 = 114, kF5 = 116;
constexpr int kCtrl = 2;

QString Moneda(const Currency& c) { return zbt::vb::Format(QVariant::fromValue(c), QStringLiteral("Currency")); }

// The list price, whole pesos held as a double, as the amount it is: a
// price of fifteen digits keeps every one.
Currency PrecioDeLista(double precio) { return Decimal::fromDouble(precio).toCurrency().value_or(Currency::fromDouble(precio)); }

// The data environment's error, told as the error prompt words it.
void AvisarError(const zbt::ado::ZbtADO& ed) {
  zbt::ui::message(zbt::ui::errorPromptText(zbt::ado::ErrorDelEntorno(ed)), zbt::ui::Buttons::Ok, zbt::ui::Icon::Critical,
                   QStringLiteral("Venta en Linea"));
}

// The VB shift state of a key event: 1 Shift, 2 Ctrl, 4 Alt.
int EstadoShift(Qt::KeyboardModifiers m) {
  return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

}  // namespace

void frmVentaEL::ConectarItems() {
  connect(ZbtData1, &ZbtData::SolicitarAccion, this, [this](QString& Accion, bool&) {
    if (Accion == QLatin1String("ADD")) Form_KeyDown(kF3, 0);
    else if (Accion == QLatin1String("EXPORTAR")) ExportarItems();
  });
  for (ZbtData* barra : {DataMciaDisp, ZbtDataCD})
    connect(barra, &ZbtData::SolicitarAccion, this, [this](QString& Accion, bool&) {
      if (Accion == QLatin1String("ADD")) Form_KeyDown(kF3, 0);
    });
  connect(ZbtData1, &ZbtData::BeforeDelete, this, [this](bool& Ok) { Ok = !IdDocumento.isEmpty() && ED && !DocumentoCerrado(true); });
  // The bar read the lines again after its delete: the window takes them,
  // so a later change never works on a line that is gone.
  connect(ZbtData1, &ZbtData::AfterDelete, this, [this](bool&) {
    RsItems = ZbtData1->RecordSet();
    RefrescarTotal();
  });
  PicInf->installEventFilter(this);
  for (int i = 1; i < 4; ++i) LblItems[i]->installEventFilter(this);
  // The window sees every key before its controls do.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

bool frmVentaEL::TeclaItems(QEvent* evento) {
  if (evento->type() != QEvent::KeyPress) return false;
  auto* k = static_cast<QKeyEvent*>(evento);
  const int codigo = k->key() == Qt::Key_F2 ? kF2 : k->key() == Qt::Key_F3 ? kF3 : k->key() == Qt::Key_F5 ? kF5 : 0;
  return codigo && Form_KeyDown(codigo, EstadoShift(k->modifiers()));
}

bool frmVentaEL::Form_KeyDown(int KeyCode, int Shift) {
  if (KeyCode == kF3) return AdicionarItem(), true;
  if (KeyCode == kF2) return ModificarItem(), true;
  if (KeyCode == kF5 && Shift == kCtrl) return AbrirAprobacion(), true;
  return false;
}

bool frmVentaEL::SinDocumento() {
  if (!IdDocumento.isEmpty() && ED) return false;
  zbt::ui::message(QStringLiteral("No tiene un documento activo"));
  return true;
}

bool frmVentaEL::DocumentoCerrado(bool eliminar) { return AvisarTiquete(LeerTiquete(false), eliminar); }

frmVentaEL::EstadoTiquete frmVentaEL::LeerTiquete(bool Bloquear) {
  zbt::ado::FilasLeidas f;
  if (!ED->LeerFilas(QStringLiteral("SELECT IFNULL(Anulado, 0) <> 0, IFNULL(Aprobado, 0) <> 0, IFNULL(PreAprobado, 0) <> 0 FROM "
                                    "documentossalida WHERE IdDocSal = ") +
                         zbt::ado::ValorSQL(IdDocumento) + (Bloquear ? QStringLiteral(" FOR UPDATE") : QString()),
                     f))
    return EstadoTiquete::SinLeer;
  if (f.Vacia()) return EstadoTiquete::Abierto;
  if (f.filas[0][0].toInt() != 0) return EstadoTiquete::Anulado;
  if (f.filas[0][1].toInt() != 0) return EstadoTiquete::Aprobado;
  // The day's pre-approved figures were made without a line added now.
  return f.filas[0][2].toInt() != 0 ? EstadoTiquete::PreAprobado : EstadoTiquete::Abierto;
}

bool frmVentaEL::AvisarTiquete(EstadoTiquete estado, bool eliminar) {
  switch (estado) {
    case EstadoTiquete::Abierto: return false;
    case EstadoTiquete::SinLeer: AvisarError(*ED); break;
    case EstadoTiquete::Anulado:
      zbt::ui::message(QStringLiteral("Este documento está anulado. No se puede ") +
                       (eliminar ? QStringLiteral("eliminar") : QStringLiteral("modificar")));
      break;
    case EstadoTiquete::Aprobado: zbt::ui::message(QStringLiteral("Este documento ya fué APROBADO y no se puede modificar")); break;
    case EstadoTiquete::PreAprobado:
      zbt::ui::message(RazonDocumento(Vigencia::PreAprobado), zbt::ui::Buttons::Ok, zbt::ui::Icon::Exclamation);
      break;
  }
  return true;
}

bool frmVentaEL::EscribirEnTiquete(const std::function<bool()>& escribir) {
  EstadoTiquete estado = EstadoTiquete::Abierto;
  if (zbt::ado::GuardarTodoOnada(*ED, [&] {
        estado = LeerTiquete(true);
        return estado == EstadoTiquete::Abierto && escribir();
      }))
    return true;
  if (estado == EstadoTiquete::Abierto) AvisarError(*ED);
  else AvisarTiquete(estado, false);
  return false;
}

void frmVentaEL::AdicionarItem() {
  if (SinDocumento() || !ConexionParaLinea(*ED) || DocumentoCerrado(false)) return;
  QString codigo = txtCodigo->text().trimmed();
  if (codigo.isEmpty() || !EstaEnLista(codigo)) return;
  codigo = txtCodigo->text().trimmed();
  const Decimal local = fExist(codigo, QStringLiteral("LOCAL"), std::uint8_t(BodegaDoc));
  const Decimal global = fExist(codigo, QStringLiteral("GLOBAL"), std::uint8_t(BodegaDoc));
  LineaItem l{CantidadPropuesta(ExistenciaGlobal, UndEmpaque), PrecioDeLista(PrecioVentaProd), DescuentoItem};
  if (!DialogoItem(QStringLiteral("Adicionando Item..."), l)) return;
  if (l.Cant > local && l.Cant > global && !PreguntarCantidad(l.Cant, global)) return;
  if (!ReglaPrecio(l) || !ListoTrasDialogo()) return;
  InsertarItem(codigo, l);
}

void frmVentaEL::ModificarItem() {
  if (SinDocumento()) return;
  if (!RsItems || RsItems->recordCount() <= 0 || RsItems->bof() || RsItems->eof()) return;
  if (!ConexionParaLinea(*ED) || DocumentoCerrado(false)) return;
  const QString codigo = txtCodigo->text().trimmed();
  // No product shown: a line never takes an empty code.
  if (codigo.isEmpty()) return;
  const QString codigoFila = RsItems->value(u"CodProducto").toString().trimmed();
  const bool otro = codigoFila != codigo;
  if (otro && zbt::ui::message(QStringLiteral("Está seguro que desa cambiar el Código << ") + codigoFila +
                                   QStringLiteral(" >> por el Código << ") + codigo + QStringLiteral(" >>"),
                               zbt::ui::Buttons::YesNo, zbt::ui::Icon::None,
                               QStringLiteral("Advertencia")) != zbt::ui::Answer::Yes)
    return;
  const Decimal antes = zbt::vb::exactDecimal(RsItems->value(u"Cant")).value_or(Decimal());
  Currency dto = Currency::fromVariant(RsItems->value(u"DtoDir"));
  // A stored discount above 1 was kept as a percentage.
  if (dto > Currency::fromRaw(Currency::kScale)) dto = dto / Currency::fromRaw(100 * Currency::kScale);
  LineaItem l{antes, otro ? PrecioDeLista(PrecioVentaProd) : Currency::fromVariant(RsItems->value(u"ValorUnit")), dto};
  const QString idSalida = RsItems->value(u"IdSalida").toString();
  if (!DialogoItem(QStringLiteral("Modificando Item..."), l)) return;
  if (l.Cant > antes && !ExistenciaParaAumento(codigo, l.Cant, l.Cant - antes)) return;
  if (!ReglaPrecio(l) || !ListoTrasDialogo()) return;
  ActualizarItem(idSalida, codigo, l);
}

// The line's dialogs may have stood open while the server stopped and
// started again, or while another workstation approved the document: the
// connection (quietly opened again, else the user asked) and the document
// are made sure of again before the line is written.
bool frmVentaEL::ListoTrasDialogo() { return ConexionTrasDialogo(*ED); }

bool frmVentaEL::LineasConIva() const {
  return !contexto_.sesion || contexto_.sesion->RegimenEmpresa.toUpper() != QLatin1String("SIMPLIFICADO");
}

// The increase of a changed line from the local stock, else the global.
bool frmVentaEL::ExistenciaParaAumento(const QString& codigo, Decimal& Cant, const Decimal& aumento) {
  if (!(aumento > fExist(codigo, QStringLiteral("LOCAL"), std::uint8_t(BodegaDoc)))) return true;
  const Decimal global = fExist(codigo, QStringLiteral("GLOBAL"), std::uint8_t(BodegaDoc));
  return !(aumento > global) || PreguntarCantidad(Cant, global);
}

// The item dialog with the line's values; false when cancelled. What it
// hands back is read exactly; a quantity that is no number above 0 is told
// and the dialog shown again with what was typed.
bool frmVentaEL::DialogoItem(const QString& Titulo, LineaItem& l) {
  auto& cant = ParametrosItem.Item(QStringLiteral("Cant"));
  auto& valor = ParametrosItem.Item(QStringLiteral("ValorUnit"));
  auto& dto = ParametrosItem.Item(QStringLiteral("DtoDir"));
  cant.setValor(TextoNumero(l.Cant));
  valor.setValor(l.ValorUnit.toString());
  dto.setValor(PorcentajeDeFraccion(l.Dto));
  PeticionParametros p;
  p.Parametros = &ParametrosItem;
  p.Titulo = Titulo;
  p.Mensaje = QStringLiteral("Producto: ") + LblNombreProd->text() + QStringLiteral("\r\nReferencia ") + LblDet[0]->text();
  p.Dueno = this;
  p.SesionValores = contexto_.sesion.get();
  // Read while the connection is known to answer: once the dialog closes,
  // the server may have gone meanwhile, and the line asks for the
  // connection before anything else reaches it.
  const auto limiteCant = LargosColumnas(ED).Numero(QStringLiteral("itemssalidas"), QStringLiteral("Cant"));
  for (;;) {
    if (!MostrarDialogoParametros(p)) return false;
    const auto c = LeerCantidad(cant.Valor());
    const auto u = zbt::vb::exactDecimal(valor.Valor());
    const auto d = FraccionDePorcentaje(dto.Valor());
    QString fuera = u && d ? LineaFueraDeLimites(*u, *d) : QString();
    // The quantity within its column: the server would round a fifth decimal away.
    if (const QString rechazo = c && fuera.isEmpty() && limiteCant ? limiteCant->Rechazo(*c) : QString(); !rechazo.isEmpty())
      fuera = QStringLiteral("La cantidad << %1 >> no cabe: %2").arg(cant.Valor().toString().trimmed(), rechazo);
    if (c && u && d && fuera.isEmpty()) {
      l = {*c, *u->toCurrency(), *d};
      DescuentoItem = l.Dto;
      return true;
    }
    zbt::ui::message(!c               ? QStringLiteral("La cantidad debe ser un número mayor que cero")
                     : !fuera.isEmpty() ? fuera
                                        : QStringLiteral("El precio y el descuento deben ser números"));
  }
}

// The quantity prompt: asked again while above the global stock; true with
// a final quantity above 0. No global stock at all is told instead.
bool frmVentaEL::PreguntarCantidad(Decimal& Cant, const Decimal& global) {
  if (!(global > Decimal())) {
    zbt::ui::message(QStringLiteral("La existencia global es 0"));
    return false;
  }
  const QString texto = QStringLiteral("La cantidad solicitada es: ") + TextoNumero(Cant) +
                        QStringLiteral("\rLa existencia Global es: ") + TextoNumero(global);
  do {
    Cant = NumeroInicial(zbt::ui::dialogs().inputBox(texto, QStringLiteral("Digite la cantidad que desea vender"), QString()));
  } while (Cant > global);
  return Cant > Decimal();
}

// The lowest price and, below cost, the permission "25_734".
bool frmVentaEL::ReglaPrecio(const LineaItem& l) {
  PrecioItem p;
  p.PrecioVenta = PrecioDeLista(PrecioVentaProd);
  p.PrecioMinimo = PrecioMinimo;
  p.Remate = Remate;
  p.Limite = OrigenProd.toUpper() == QLatin1String("IMP") ? MaxDesImp : MaxDesNal;
  p.ValorUnit = l.ValorUnit;
  p.Descuento = l.Dto;
  const DecisionPrecio d = DecidirPrecio(p);
  if (!d.Estado.isEmpty()) Estado(d.Estado);
  if (d.tipo == DecisionPrecio::Rechazar) zbt::ui::message(d.Mensaje);
  if (d.tipo != DecisionPrecio::Permiso) return d.tipo == DecisionPrecio::Guardar;
  if (AutorizarProcedimiento(*contexto_.sesion, QStringLiteral("25_734"), 5, {}, {}, QStringLiteral("Items Salidas"),
                             QStringLiteral("BD")) != 0)
    return true;
  zbt::ui::message(QStringLiteral("Usted no está autorizado para vender por debajo del costo "));
  return false;
}

// The new line in one transaction, its Orden and id from one number of the
// table's counter. Work already open on the connection is not ours to
// join: nothing is written then. A failure is told with the server's reason.
void frmVentaEL::InsertarItem(const QString& codigo, const LineaItem& l) {
  if (ED->TransaccionIniciada()) {
    Estado(QStringLiteral("No se pudo iniciar una transaccion, el item no se guardó"));
    return;
  }
  if (!EscribirEnTiquete([&] {
        const long n = ED->TablaConsec(QStringLiteral("itemssalidas"));
        return n > 0 && ED->ExecuteSQL(SentenciaNuevoItem(IdDocumento, codigo, l.Cant, l.ValorUnit, l.Dto, n, LineasConIva()));
      }))
    return;
  AbrirItems(QString());
  RefrescarTotal();
}

// The changed line, then the bar back on it and the total. A line another
// workstation deleted meanwhile is told; the window then shows the lines
// the document has.
void frmVentaEL::ActualizarItem(const QString& IdSalida, const QString& codigo, const LineaItem& l) {
  long filas = 0;
  if (!EscribirEnTiquete(
          [&] { return ED->ExecuteSQL(SentenciaCambioItem(IdSalida, codigo, l.Cant, l.ValorUnit, l.Dto, LineasConIva()), filas); }))
    return;
  if (filas == 0)
    zbt::ui::message(QStringLiteral("Este item ya no está en el documento: otro puesto lo eliminó. No se guardó el cambio."),
                     zbt::ui::Buttons::Ok, zbt::ui::Icon::Exclamation, QStringLiteral("Venta en Linea"));
  const auto rs = ED->OpenRS(ConsultaItems(IdDocumento), 1, 3, false, true);
  RsItems = rs;
  if (rs) {
    ZbtData1->setRecordSet(rs);
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
      if (rs->value(u"IdSalida").toString() == IdSalida) break;
    if (rs->eof() && rs->recordCount() > 0) rs->moveLast();
  }
  RefrescarTotal();
}

void frmVentaEL::RefrescarTotal() { LblEnc[3]->setText(Moneda(SubTotal())); }

void frmVentaEL::ExportarItems() {
  if (!ED) return;
  const auto rs = ED->OpenRS(ConsultaExportarItems(IdDocumento), 1, 3, false, true);
  ExportarRsHTML(*contexto_.sesion, rs, QStringLiteral("Codigo"), this, QStringLiteral("-1"), nullptr);
}

// Ctrl+F5: the approval of the open document; nothing without one.
void frmVentaEL::AbrirAprobacion() {
  if (IdDocumento.isEmpty() || !ED) return;
  QWidget* w = CrearVentana(QStringLiteral("dlgAP"), {contexto_.sesion, ED, contexto_.anfitrion}, this);
  auto* dialogo = qobject_cast<QDialog*>(w);
  if (!dialogo) {
    delete w;
    VentanaProvisional(QStringLiteral("dlgAP"), this).exec();
    return;
  }
  dialogo->setProperty("TablaPrincipal", QStringLiteral("documentossalida"));
  dialogo->setProperty("CampoLlave", QStringLiteral("IdDocSal"));
  dialogo->setProperty("VrCampoLlave", IdDocumento);
  dialogo->exec();
  delete dialogo;
}
