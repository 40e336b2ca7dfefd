#include "ZerbatSQL/backup/CierreAnio.h"

#include <exception>

#include "ZerbatSQL/backup/cCrearBD.h"
#include "ZerbatSQL/basedatos/MayusculasServidor.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/sesion/Autorizacion.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/Strings.h"

using zbt::ui::Answer;
using zbt::ui::Buttons;

namespace {

using zbt::vb::kCrLf;

bool Logico(zbt::basic::ZbtParametros& p, const char* nombre) {
  return zbt::vb::isFlagSet(p.Item(QLatin1String(nombre)).Valor());
}

}  // namespace

// The destination server is the session's own when a lock the session takes
// shows there as held by the session's connection; the names are then
// compared as the close will use the one typed (cCrearBD::NombreBaseCierre),
// which is how the servers the program works on compare database names.
DestinoCierre DestinoEsLaEmpresaEnUso(zbt::ado::ZbtADO& origen, zbt::ado::ZbtADO& servidorDestino, const QString& destino) {
  const QString id = origen.Formula(QStringLiteral("CONNECTION_ID()")).toString();
  // A name nobody can hold beforehand: the server's own UUID of the moment.
  const QString uuid = origen.Formula(QStringLiteral("UUID()")).toString();
  if (id.isEmpty() || uuid.isEmpty()) return DestinoCierre::NoSeSabe;
  const QString cerrojo = zbt::ado::ValorSQL(QStringLiteral("zerbat_cierre_") + uuid);
  if (origen.Formula(QStringLiteral("GET_LOCK(%1, 0)").arg(cerrojo)).toString() != QLatin1String("1"))
    return DestinoCierre::NoSeSabe;
  const QVariant dueno = servidorDestino.Formula(QStringLiteral("IFNULL(IS_USED_LOCK(%1), 0)").arg(cerrojo));
  origen.Formula(QStringLiteral("RELEASE_LOCK(%1)").arg(cerrojo));
  if (!dueno.isValid()) return DestinoCierre::NoSeSabe;
  const bool mismo = dueno.toString() == id;
  return mismo && cCrearBD::NombreBaseCierre(destino) == cCrearBD::NombreBaseCierre(origen.BaseDatosActiva())
             ? DestinoCierre::EmpresaEnUso
             : DestinoCierre::Otra;
}

namespace {

// What keeps the close from its destination, said to the user: a server that
// keeps letter case in table names, or the database the session works on
// (every phase empties what it writes in the destination before copying the
// current year into it: the company in use would be lost before it was
// read). A destination server that cannot be reached holds no database of
// the session; the close's phases say so themselves.
bool DestinoRechazado(zbt::ado::ZbtADO& origen, const cCrearBD& cierre, const QString& destino) {
  zbt::ado::ZbtADO servidor;
  zbt::ado::ConexionPtr cn;
  if (!servidor.AbrirCN(cn, zbt::ado::kMySQL50, cierre.IPdestino, {}, cierre.Usuario, cierre.PassWord, cierre.Puerto))
    return false;
  QString rechazo = RechazoMayusculasServidor(servidor);
  const QString nombre = cCrearBD::NombreBaseCierre(destino);
  if (rechazo.isEmpty()) switch (DestinoEsLaEmpresaEnUso(origen, servidor, destino)) {
      case DestinoCierre::EmpresaEnUso:
        rechazo = QStringLiteral("La Base de Datos [") + nombre +
                  QStringLiteral("] es la de la empresa en uso: el año nuevo no puede crearse sobre ella.") + kCrLf +
                  QStringLiteral("Escriba otro nombre para la Base de Datos del año nuevo.");
        break;
      case DestinoCierre::NoSeSabe:
        rechazo = QStringLiteral("No se pudo saber si la Base de Datos [") + nombre +
                  QStringLiteral("] es la de la empresa en uso: el año nuevo no se crea sin saberlo.") + kCrLf +
                  QStringLiteral("Intente de nuevo en unos momentos.");
        break;
      case DestinoCierre::Otra: break;
    }
  if (rechazo.isEmpty()) return false;
  zbt::ui::message(rechazo, Buttons::Ok, zbt::ui::Icon::Exclamation, QStringLiteral("Cierre de Año"));
  return true;
}

void CerrarAnio(Sesion& sesion) {
  const auto& prg = Programa();
  zbt::basic::ZbtParametros p;
  bool anioOk = false;
  const long anio = prg.AnioSesion.trimmed().toLong(&anioOk);
  p.Add(QStringLiteral("IP_Origen"), QStringLiteral("TEXTO"), {}, prg.ServidorBD, {}, {}, true);
  p.Add(QStringLiteral("IP_Destino"), QStringLiteral("TEXTO"), {}, prg.ServidorBD);
  p.Add(QStringLiteral("BD_Destino"), QStringLiteral("TEXTO"), QStringLiteral("TEXTO"),
        prg.NombreBaseDatos + QString::number((anioOk ? anio : 0) + 1));
  for (const char* n : {"Crear_Estructura", "Exportar_Datos", "SaldosInventario", "SaldosContabilidad", "SaldosCartera"})
    p.Add(QLatin1String(n), QStringLiteral("LOGICO"), QStringLiteral("SI/NO"), false);
  if (AutorizarProcedimiento(sesion, QStringLiteral("12_900"), 5, {}, QStringLiteral("FORZARAUT"), {}, QStringLiteral("BD"),
                             &p) != -1)
    return;

  zbt::ado::ZbtADO& ed = sesion.ED();
  cCrearBD cierre;
  cierre.ED_Origen = &ed;
  cierre.SesionCierre = &sesion;
  cierre.ModoDepuracion = prg.EnDepuracion;
  cierre.Usuario = ed.CN() ? ed.CN()->Parametros().usuario : sesion.UsuarioBD;
  cierre.PassWord = ed.CN() ? ed.CN()->Parametros().clave : QString();
  cierre.Puerto = prg.PuertoBD.isEmpty() && ed.CN() ? QString::number(ed.CN()->Parametros().puerto) : prg.PuertoBD;
  cierre.IPmaster = prg.ServidorBD;
  cierre.IPdestino = p.Item(QStringLiteral("IP_Destino")).Valor().toString().trimmed();
  cierre.NombreBdMaster = ed.BaseDatosActiva();
  const QString destino = p.Item(QStringLiteral("BD_Destino")).Valor().toString();
  if (DestinoRechazado(ed, cierre, destino)) return;
  cierre.setNombreNuevaBD(destino);
  if (cierre.Cancelar) return;

  if (Logico(p, "Crear_Estructura")) cierre.CrearEstructura(QStringLiteral("TABLE"));
  if (cierre.Cancelar) return;
  if (Logico(p, "Exportar_Datos") && !cierre.ExportarDatos(false, true)) return;
  if (Logico(p, "SaldosInventario") && !SeguirTrasSaldos(cierre, "INVENTARIO", "Errores - Cerrando Inventario", true)) return;
  if (cierre.Cancelar) return;
  if (Logico(p, "SaldosContabilidad") && !SeguirTrasSaldos(cierre, "CONTABILIDAD", "Errores - Cerrando Contabilidad", true))
    return;
  if (cierre.Cancelar) return;
  if (Logico(p, "SaldosCartera")) SeguirTrasSaldos(cierre, "CARTERA", "Errores - Cerrando Cartera", false);
  if (cierre.Cancelar) return;
  zbt::ui::message(QStringLiteral("Proceso Terminado"));
}

}  // namespace

bool SeguirTrasSaldos(cCrearBD& cierre, const char* modulo, const char* titulo, bool pregunta) {
  cierre.ArrastrarSaldos(QLatin1String(modulo));
  if (!cierre.Warnings.isEmpty()) {
    if (!pregunta) {
      zbt::ui::message(cierre.Warnings + kCrLf, Buttons::Ok, zbt::ui::Icon::None, QLatin1String(titulo));
    } else if (zbt::ui::message(cierre.Warnings + kCrLf + QStringLiteral("¿Desea Continuar?"), Buttons::YesNo,
                                zbt::ui::Icon::None, QLatin1String(titulo)) != Answer::Yes) {
      return false;
    }
  }
  return !cierre.Cancelar;
}

// A failure inside the close ends the close with its message, never the program.
void mnuEstructura_Click(Sesion& sesion) {
  try {
    CerrarAnio(sesion);
  } catch (const std::exception& e) {
    zbt::ui::message(QStringLiteral("No se pudo completar el Cierre de Año") + kCrLf + QString::fromUtf8(e.what()));
  }
}
