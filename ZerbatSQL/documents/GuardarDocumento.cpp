// How the documents window saves a document: the seller of a sale settled
// before the save, the credit of a sale on credit authorised, the voucher
// numbering checked, then the batch as one transaction in which every
// numbered statement draws its number (a rollback gives every one back) and
// the credit's writes follow the document's statements. The entry of a
// transfer is numbered for the branch of the workstation it goes to.
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/documents/ControlCredito.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/scripts/cScriptSQL.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/EventosBotones.h"
#include "ZerbatSQL/toolbar/LoteGuardar.h"
#include "libs/ZbtAdoDB/ErroresADO.h"
#include "libs/ZbtAdoDB/FilasLeidas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtAdoDB/ZbtFuente.h"
#include "platform/ui/DialogService.h"

using zbt::ui::Buttons;
using zbt::ui::Icon;

namespace {

const QString kTituloFalla = QStringLiteral("Error Guardando Regsitro");

// The families whose seller follows the client's.
bool VendeConVendedor(const QString& objeto) {
  static const QStringList objetos{QStringLiteral("01_ORDENESSALIDA"), QStringLiteral("01ORDENESSALIDA"),
                                   QStringLiteral("03COTIZACIONES"),   QStringLiteral("02_FACTURASVENTA"),
                                   QStringLiteral("03FACTURASVENTA"),  QStringLiteral("02_TIQUETESVENTA"),
                                   QStringLiteral("03TIQUETESVENTA")};
  return objetos.contains(objeto.toUpper());
}

// What can stop the numbering of a transfer's entry, as the user is told.
enum class FallaConsecutivo { Ninguna, Sucursal, Incremento, Configuracion };

QString TextoFalla(FallaConsecutivo f) {
  static const std::pair<FallaConsecutivo, const char*> textos[] = {
      {FallaConsecutivo::Sucursal, "No se pudo Obtener Informacion de la Sucursal Destino"},
      {FallaConsecutivo::Incremento, "Ocurrio un Error Incrementando el Consecutivo"},
      {FallaConsecutivo::Configuracion, "Hay un error en la Cofiguracion del usuario"},
  };
  for (const auto& [falla, texto] : textos)
    if (falla == f) return QString::fromUtf8(texto);
  return {};
}

// A number NuevoComprobante could not give: a counter or resolution the
// branch or cash box lacks is the user's configuration, anything else the
// increase itself.
FallaConsecutivo PorQueSinNumero(const zbt::ado::ZbtADO& ed) {
  return zbt::ado::EsErrorServidor(ed.LastErrorNumber()) ? FallaConsecutivo::Configuracion : FallaConsecutivo::Incremento;
}

// The failure of a batch told in the one box: a statement the server
// refused with its text behind the logo; a number that could not be drawn,
// or a transaction that could not begin, in words.
void AvisarFalla(const zbt::ado::ZbtADO& ed, const FallaLote& falla) {
  if (falla.Sentencia.isEmpty()) {
    MsgBoxPersonal(kTituloFalla, falla.Texto + QStringLiteral("\r\n\r\nEl registro no se guardo."), QStringLiteral("Aceptar"), 1, 1,
                   6000);
    return;
  }
  AvisarNoGuardado(NoGuardado::Registro, ed.LastErrorNumber(), ed.LastErrorDesc(), falla.Sentencia);
}

}  // namespace

// A sale is saved with its client's seller: another seller typed gives way
// to the client's, and a client without one is pointed out (the save goes
// on either way).
void frmDocumentosES::RevisarVendedor() {
  if (!VendeConVendedor(FrmCfg->SeccionM().ObjetoSQL) || !ClientesVendedores()) return;
  const auto vendedor = CampoDe(QStringLiteral("Vendedor"));
  const auto tercero = CampoDe(QStringLiteral("CodTercero"));
  if (!vendedor || !tercero) return;
  QString delCliente = ed_->ObtenerDato(QStringLiteral("clientes"), QStringLiteral("IdCliente"), tercero->texto,
                                        QStringLiteral("Vendedor"), QStringLiteral("'"), QString())
                           .toString();
  if (delCliente.toUpper() == QLatin1String("ERROR")) {
    delCliente.clear();
    if (!ed_->ExecuteSQL(QStringLiteral("ALTER TABLE `clientes` ADD COLUMN `Vendedor` varchar(15) DEFAULT '';"))) return;
  }
  if (delCliente.isEmpty()) {
    zbt::ui::message(QStringLiteral("El Cliente: ") + campo(tercero->indice).Descripcion() +
                     QStringLiteral(" No tiene un vendedor Asociado"));
    return;
  }
  if (delCliente != vendedor->texto) campo(vendedor->indice).setTexto(delCliente);
}

void frmDocumentosES::GuardarScript(ArgsGuardarScript& a) {
  const Sesion& s = *contexto_.sesion;
  if (a.PuestoDestino == -1) a.PuestoDestino = s.PuestoActivo;
  EscriturasCredito credito;
  if (a.GenerandoCT) {
    if (!a.FNTD) {
      a.Cancel = true;
      return;
    }
  } else {
    a.FNTD = FUENTE.get();
    QString mensaje;
    int plazo = 0;
    if (!Cartera().AutorizarCredito(QString(), mensaje, plazo, false, &credito)) {
      if (!mensaje.trimmed().isEmpty()) {
        MensajeEstado(mensaje, 1);
        zbt::ui::message(mensaje);
      }
      a.Cancel = true;
      return;
    }
  }
  zbt::ado::ZbtFuente* fuente = a.FNTD;
  if (a.EsNuevo) {
    QString texto = QStringLiteral("No se ha definido un Comprobante Válido para este documento");
    if (!fuente || !fuente->ConfigConsec(s.CajaActiva, s.SucursalActiva, texto)) {
      zbt::ui::message(texto, Buttons::Ok, Icon::Information, QStringLiteral("Configuración de Comprobantes"));
      a.Cancel = true;
      return;
    }
  }
  zbt::ado::ZbtADO& ed = *ed_;
  const int sucursal = s.SucursalActiva;
  const int caja = fuente && fuente->ManejaResoluciones() ? s.CajaActiva : -1;
  const NumeroDocumento numero = NumeroDeFuente(ed, fuente, sucursal, caja);
  const QString id = Botones->IdRS.toString();
  AvisosCredito avisos;
  OpcionesLote opciones;
  opciones.NumeroPorEntrada = true;
  opciones.Despues = [&] { avisos = Cartera().Escribir(id, credito); };
  FallaLote falla;
  a.Cancel = !EjecutarLoteGuardar(ed, *a.vSQL, a.EsNuevo, numero, true, &falla, opciones);
  if (a.Cancel) {
    AvisarFalla(ed, falla);
    return;
  }
  QString mensaje;
  Cartera().Avisar(avisos, credito, mensaje);
  if (mensaje.isEmpty()) return;
  MensajeEstado(mensaje, 1);
  zbt::ui::message(mensaje);
}

void frmDocumentosES::SiguienteConsecutivo(const cScriptSQL& vSQL, const QString&, const QString&, bool& Cancel,
                                           const QString& Comprobante, int& IdPuesto, QString& Texto) {
  const Sesion& s = *contexto_.sesion;
  if (IdPuesto == -1) IdPuesto = s.PuestoActivo;
  zbt::ado::ZbtADO& ed = *ed_;
  FallaConsecutivo porQue = FallaConsecutivo::Ninguna;
  const int puesto = IdPuesto;
  const NumeroDocumento numero = [&](QString&) {
    int sucursal = s.SucursalActiva;
    if (puesto != s.PuestoActivo) {
      zbt::ado::FilasLeidas f;
      if (!ed.LeerFilas(QStringLiteral("SELECT s.IdSucursal FROM puestos p JOIN sucursales s ON p.Sucursal = s.IdSucursal "
                                       "WHERE p.IdPuesto = %1")
                            .arg(puesto),
                        f)) {
        porQue = FallaConsecutivo::Sucursal;
        return QString();
      }
      if (f.Vacia()) {
        porQue = FallaConsecutivo::Configuracion;
        return QString();
      }
      sucursal = f.filas[0][0].toInt();
    }
    zbt::ado::ZbtFuente fuente;
    fuente.setED(&ed);
    fuente.setID(Comprobante);
    const int caja = fuente.ManejaResoluciones() ? s.CajaActiva : -1;
    QString error;
    if (!fuente.ConfigConsec(caja, sucursal, error)) {
      porQue = FallaConsecutivo::Configuracion;
      return QString();
    }
    const QString n = NumeroDeFuente(ed, &fuente, sucursal, caja)(error);
    if (n.isEmpty()) {
      porQue = PorQueSinNumero(ed);
      return QString();
    }
    return n;
  };
  QStringList numeros;
  OpcionesLote opciones;
  opciones.NumeroPorEntrada = true;
  opciones.Numeros = &numeros;
  FallaLote falla;
  Cancel = !EjecutarLoteGuardar(ed, vSQL, true, numero, true, &falla, opciones);
  if (!Cancel) {
    Texto = numeros.join(QStringLiteral("¬"));
    return;
  }
  if (porQue != FallaConsecutivo::Ninguna)
    zbt::ui::message(TextoFalla(porQue));
  else
    AvisarFalla(ed, falla);
}
