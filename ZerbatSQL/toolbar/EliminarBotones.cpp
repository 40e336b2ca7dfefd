// Deleting the shown record: the synchronised and approved checks, the
// user's confirmation, then the detail rows, the record and what the
// definition adds (Ganchos.AlEliminar) run after whatever the command's
// batch already holds (what its dependency control prepared: postings to
// remove, guarding reads whose rows may refuse the delete), all in one
// transaction. Every way out of the delete that did not commit
// rolls that transaction back; inside a caller's transaction the delete
// works under a savepoint and gives its end back to the caller.
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/general/ReglasRegistro.h"
#include "ZerbatSQL/scripts/cScriptSQL.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/FilasLeidas.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/VbError.h"

using zbt::ui::Answer;
using zbt::ui::Buttons;
using zbt::ui::Icon;

namespace {

const QString kPedirEliminacion =
    QStringLiteral("\r\nEn este momento no esta permitida su Eliminacion. \r\n\r\nPara soliitar su Eliminacion presione "
                   "CTRL + F5 despues de Aceptar");

// Why a record may not be deleted, by the check's code.
QString TextoBloqueo(const QString& codigo) {
  if (codigo == kCodigoSincronizado)
    return QStringLiteral("Este Registro ya fue sincronizado con otra Base de Datos ") + kPedirEliminacion;
  if (codigo == kCodigoAprobado) return QStringLiteral("Este Registro ya fue APROBADO ") + kPedirEliminacion;
  return QStringLiteral("No fue posible verificar el estado de este Registro ") + kPedirEliminacion;
}

}  // namespace

bool BotonesStandard::Eliminar(bool ModoSilencioso, cScriptSQL& xscr) {
  try {
    auto& m = FrmCfg->SeccionM();
    const QString tabla = m.TablaPri.trimmed().toLower();
    zbt::ado::ZbtADO* cn = connect_ ? connect_ : ed_;
    if (!ModoSilencioso) {
      const std::pair<QString, QString> chequeos[] = {{QStringLiteral("SINCRO"), m.Llave1},
                                                      {QStringLiteral("APROBADO"), CampoPri}};
      for (const auto& [modo, campo] : chequeos) {
        QString codigo;
        if (!cn || !VerificarSincAprobado(*cn, modo, m.TablaPri, campo, IdRS.toString(), codigo)) continue;
        zbt::ui::message(TextoBloqueo(codigo), Buttons::Ok, Icon::Information, QStringLiteral("Acceso denegado"));
        return false;
      }
      zbt::ui::MessageRequest pregunta;
      pregunta.text = QStringLiteral("Esta seguro que desea eliminar el Registro Altual y Todos Los Registros Relacionados");
      pregunta.title = QStringLiteral("ADVERTENCIA....");
      pregunta.buttons = Buttons::YesNo;
      pregunta.defaultButton = 1;
      if (zbt::ui::dialogs().message(pregunta) != Answer::Yes) return false;
    }
    const QString llave = LiteralLlave(IdRS, m.SepLlave);
    if (TieneSub && cr2_ && cr2_->recordCount() > 0)
      xscr.Add(QStringLiteral("DELETE FROM ") + zbt::ado::NombreSQL(FrmCfg->SeccionD().TablaPri.toLower()) +
               QStringLiteral(" WHERE ") + zbt::ado::NombreSQL(CampoSec, zbt::ado::PuntoEnNombre::ParteDelNombre) +
               QStringLiteral(" = ") + llave + QLatin1Char(';'));
    xscr.Add(QStringLiteral("DELETE FROM ") + zbt::ado::NombreSQL(tabla) + QStringLiteral(" WHERE ") +
             zbt::ado::NombreSQL(m.LlaveUnica, zbt::ado::PuntoEnNombre::ParteDelNombre) + QStringLiteral(" = ") + llave +
             QLatin1Char(';'));
    if (Ganchos.AlEliminar) Ganchos.AlEliminar(*this, xscr);
    if (!ed_) return false;
    bool ok = false;
    QString rechazo;  // a guarding read's reason
    {
      zbt::ado::TransaccionADO transaccion(*ed_);
      ok = transaccion.Iniciada();
      for (int i = 1; ok && i <= xscr.Count(); ++i) {
        const cSentencia& s = xscr.Item(i);
        if (!s.Revisar) {
          ok = ed_->ExecuteSQL(s.Sentencia);
          continue;
        }
        zbt::ado::FilasLeidas leidas;
        ok = ed_->LeerFilas(s.Sentencia, leidas) && (rechazo = s.Revisar(leidas)).isEmpty();
      }
      if (ok) ok = transaccion.Confirmar();
    }
    // The user asked for the delete: the server's reason is told, once the
    // guard has rolled back, not only the status bar's line.
    if (!ok && !ModoSilencioso)
      zbt::ui::message(rechazo.isEmpty() ? QStringLiteral("Ocurrió un error mienstras intentaba Eliminar el documento \r\nLa "
                                                          "operacion fué cancelada\r\n\r\n") +
                                               ed_->LastErrorDesc()
                                         : rechazo,
                       Buttons::Ok, Icon::Information, QStringLiteral("El registro no se Eliminó"));
    return ok;
  } catch (const std::exception& e) {
    // The guard has rolled back whatever the delete had begun.
    const QString desc = dynamic_cast<const zbt::vb::VbError*>(&e) ? static_cast<const zbt::vb::VbError&>(e).description()
                                                                    : QString::fromUtf8(e.what());
    if (Programa().EnDepuracion) throw;
    zbt::ui::message(QStringLiteral("No se Elimino el Registro Seleccionado\r\r") + desc, Buttons::Ok, Icon::Information,
                     QStringLiteral("Error inesperado [Bt Function Eliminar]"));
    return false;
  }
}
