// The counter window's document toolbar: a new document in one
// transaction, one of the seller's documents taken up again, and the text
// that lets the next opening offer it.
#include <QLabel>
#include <QLineEdit>
#include <QtDebug>

#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/contexto/DialogoParametros.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/ZbtData.h"
#include "ZerbatSQL/counter/AperturaVenta.h"
#include "ZerbatSQL/counter/DocumentoVenta.h"
#include "ZerbatSQL/counter/frmVentaEL.h"
#include "ZerbatSQL/listas/ElegirDeLista.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtAdoDB/ZbtFuente.h"
#include "libs/ZbtModulo/cModulo.h"
#include "platform/settings/UserSettings.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"

namespace {

void Aviso(const QString& texto) { zbt::ui::message(texto); }

QString Moneda(const zbt::vb::Currency& c) { return zbt::vb::Format(QVariant::fromValue(c), QStringLiteral("Currency")); }

}  // namespace

void frmVentaEL::BarraH1_Click(const QString& IdOpcion) {
  // Without a seller the toolbar does nothing, printing included.
  if (SinVendedor || !ED) return;
  if (!FuenteDoc) {
    FuenteDoc = std::make_unique<zbt::ado::ZbtFuente>();
    FuenteDoc->setED(ED);
    FuenteDoc->setID(TipoDocumento());
  }
  const QString id = IdOpcion.toUpper();
  if (id == QLatin1String("BHNUEVO")) Nuevo();
  else if (id == QLatin1String("BHEDITAR")) Editar();
  else if (id == QLatin1String("BHIMPRIMIR")) Imprimir();
}

// One step of an option under the error prompt titled with the window's
// process; false when the user ends the option (Retry runs the step again,
// Ignore goes on with the next one).
bool frmVentaEL::PasoOpcion(const std::function<void()>& paso) {
  return PasoConAviso(QStringLiteral("Venta en Linea"), paso);
}

// The customer, the warehouse and the payment form asked; the header row
// written in one transaction. The window takes the new document only once
// it is committed: a failed creation leaves the previous one open, so no
// later line goes to a document that was never stored.
void frmVentaEL::Nuevo() {
  Sesion& s = *contexto_.sesion;
  zbt::basic::ZbtParametros p;
  p.Add(QStringLiteral("CodigoCliente"), QStringLiteral("TEXTO"), QStringLiteral("UCASE"), {}, QStringLiteral("q_clientes"), QString());
  p.Add(QStringLiteral("Bodega"), QStringLiteral("TEXTO"), {}, {}, QStringLiteral("puestos"), int(s.PuestoActivo));
  p.Add(QStringLiteral("FormaPago"), QStringLiteral("NUMERO"), {}, {}, QStringLiteral("formaspago"), 1);
  PeticionParametros peticion;
  peticion.Parametros = &p;
  peticion.Dueno = this;
  peticion.SesionValores = &s;
  if (!MostrarDialogoParametros(peticion)) return;
  // A warehouse typed by hand that is no number is the user's to retry or
  // pass over: passed over, the window's own warehouse stays.
  EncabezadoNuevo e;
  e.Puesto = BodegaDoc;
  if (!PasoOpcion([&] { e.Puesto = zbt::vb::CInt(p.Item(QStringLiteral("Bodega")).Valor()); }) ||
      !PasoOpcion([&] { e.FormaPago = zbt::vb::CInt(p.Item(QStringLiteral("FormaPago")).Valor()); }))
    return;
  e.Cliente = p.Item(QStringLiteral("CodigoCliente")).Valor().toString();
  const QString tipoCliente = ED->ObtenerDato(QStringLiteral("clientes"), QStringLiteral("IdCliente"), e.Cliente,
                                              QStringLiteral("TipoCliente"), QStringLiteral("'"), QString())
                                  .toString();
  const std::uint8_t lista = ListaDeCliente(tipoCliente, zbt::vb::CByte(ListaPred));
  e.TipoDocumento = TipoDocumento();
  e.FechaSQL = FechaSQL(s.FechaPrograma);
  e.Vendedor = Vendedor;
  e.Mes = s.MesActivo;
  CreacionDocumento c{FuenteDoc.get(), s.SucursalActiva, s.CajaActiva, s.PrefijoDocumentos, {}};
  if (!EscribirDocumento(e, c)) return;
  BodegaDoc = std::int16_t(e.Puesto);
  ListaPrecios = lista;
  IdDocumento = e.IdDoc;
  GuardarReanudar();
  // The limits are the session's parameters: one that is no number is told,
  // and the document stays open with the limits it had.
  if (!PasoOpcion([this] { RestablecerDescuentos(); })) return;
  RsDocumento = ED->OpenRS(ConsultaEncabezado(IdDocumento), 1, 3, false, true);
  if (RsDocumento && RsDocumento->recordCount() > 0) {
    MostrarEncabezado();
    LblEnc[3]->setText(Moneda({}));
  }
  for (int i = 1; i < 4; ++i) LblItems[i]->clear();
  AbrirItems(QStringLiteral("Este documento es nuevo y no deberia tener Items"));
  txtCodigo->setFocus();
  LblItems[3]->setText(Moneda({}));
}

// Writes the new document; a failure the creation names is told. Whatever
// else breaks inside has been rolled back by the guard and ends the option
// untold: the previous document stays open.
bool frmVentaEL::EscribirDocumento(EncabezadoNuevo& e, CreacionDocumento& c) {
  try {
    if (CrearDocumento(*ED, e, c)) return true;
  } catch (const std::exception& fallo) {
    if (Programa().EnDepuracion) qWarning().noquote() << fallo.what();
    return false;
  }
  Aviso(c.Falla);
  txtCodigo->setFocus();
  return false;
}

// One of the seller's documents chosen from a list and taken up again.
void frmVentaEL::Editar() {
  const Sesion& s = *contexto_.sesion;
  OrigenLista origen;
  origen.SQLLista = ConsultaEditar(TipoDocumento(), Vendedor, FechaSQL(s.FechaPrograma));
  EleccionLista eleccion;
  if (!ElegirDeLista(*ED, QStringLiteral("0; 2000; 1400; 4000; 1800"), QString(), 0, origen, eleccion))
    return Aviso(QStringLiteral("No hay documentos para mostrar"));
  auto rs = ED->OpenRS(ConsultaEncabezado(eleccion.ValorDev), 1, 3, false, true);
  if (!rs) return;
  if (rs->recordCount() == 0) {
    IdDocumento.clear();
    return Aviso(QStringLiteral("No se encontró el documento buscado"));
  }
  RsDocumento = rs;
  RsDocumento->moveFirst();
  MostrarEncabezado();
  IdDocumento = eleccion.ValorDev;
  BodegaDoc = std::int16_t(zbt::vb::CInt(RsDocumento->value(u"Puesto")));
  const QVariant tipo = ED->ObtenerDato(QStringLiteral("clientes"), QStringLiteral("IdCliente"),
                                        RsDocumento->value(u"CodTercero").toString(), QStringLiteral("TipoCliente"),
                                        QStringLiteral("'"), 0);
  const int lista = tipo.toString().toInt();
  ListaPrecios = lista >= 1 && lista <= 6 ? std::uint8_t(lista) : zbt::vb::CByte(ListaPred);
  GuardarReanudar();
  // The limits are the session's parameters: one that is no number is told,
  // and the document stays open with the limits it had.
  if (AbrirItems(QString()) && !PasoOpcion([this] { RestablecerDescuentos(); })) return;
  LblEnc[3]->setText(Moneda(SubTotal()));
}

void frmVentaEL::MostrarEncabezado() {
  NombreCliente = RsDocumento->value(u"NombreClt").toString();
  LblEnc[0]->setText(RsDocumento->value(u"Docum").toString());
  LblEnc[1]->setText(RsDocumento->value(u"MedioPago").toString());
  LblEnc[2]->setText(NombreCliente);
}

// The document's lines on the items bar, standing on the last one; true
// when it has any. AvisoConFilas: the status text when it has.
bool frmVentaEL::AbrirItems(const QString& AvisoConFilas) {
  RsItems = ED->OpenRS(ConsultaItems(IdDocumento), 1, 3, false, true);
  ZbtData1->setRecordSet(RsItems);
  if (!RsItems) {
    Estado(QStringLiteral("Ocurrió un error inesperado mientras consultaba los Items del documento"));
    return false;
  }
  if (RsItems->recordCount() == 0) return false;
  if (!AvisoConFilas.isEmpty()) Estado(AvisoConFilas);
  RsItems->moveLast();
  return true;
}

void frmVentaEL::GuardarReanudar() {
  zbt::settings::SaveSetting(QStringLiteral("ZerbatSQL"), QStringLiteral("VENTA EN LINEA"),
                             ClaveReanudar(ED->DireccionIP(), ED->BaseDatosActiva(), contexto_.sesion->UsuarioActivo),
                             TextoReanudar(TipoDocumento(), IdDocumento));
}
