// The one-time upgrades of a company database (table `check_update`), the
// tables the version control needs and the rewriting of `controlversion`
// from the program's own versions.
#include <QDir>

#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Recursos.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/data/EjecutarScript.h"
#include "ZerbatSQL/scripts/Scripts.h"
#include "ZerbatSQL/scripts/ZbtUpdateBD.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtBasic/ZbtDividirSeccion.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "libs/ZbtBasic/ZbtSistemaArchivos.h"
#include "platform/recordset/Recordset.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Strings.h"

using zbt::ado::ValorSQL;
using zbt::ui::Answer;
using zbt::ui::Buttons;
using zbt::ui::Icon;

namespace {

using zbt::vb::kCrLf;

QString PreguntaActualizacion(const QString& descripcion) {
  return QStringLiteral("Esta a punto de Efectuar una Actualización en su Sistema para ") + kCrLf + descripcion + kCrLf + kCrLf +
         QStringLiteral("¿Desea Continuar...?");
}

// REPLACE overwrites the row when the ID is already there, so recording an upgrade twice leaves
// one row with the later user and time. The id goes in first and the two texts together in a
// single pass, so a %3 inside a description is not taken for the user's place.
QString Registro(int id, const QString& descripcion, const QString& usuario) {
  return QStringLiteral("REPLACE INTO check_update (ID, Descripcion, Usuario, FechaHora) VALUES(%1 , %2, %3, NOW());")
      .arg(id)
      .arg(ValorSQL(descripcion), ValorSQL(usuario));
}

}  // namespace

// Any name but check_update, in whatever case, gives an empty text. ID is the primary key, which
// lets Registro replace a row and makes the count in CheckUpdate 0 or 1.
QString ZbtUpdateBD::StrObjDef(const QString& NombreObj, const QString&) const {
  if (NombreObj.compare(QLatin1String("check_update"), Qt::CaseInsensitive) != 0) return {};
  return QStringList{QStringLiteral("CREATE TABLE `check_update` ("),
                     QStringLiteral("  `ID` Int(10) NOT NULL DEFAULT 0,"),
                     QStringLiteral("  `Descripcion` varchar(100) NOT NULL DEFAULT '',"),
                     QStringLiteral("  `Usuario` varchar(15) NOT NULL DEFAULT '',"),
                     QStringLiteral("  `FechaHora` datetime DEFAULT NULL,"),
                     QStringLiteral("  PRIMARY KEY (`ID`)"),
                     QStringLiteral(") ENGINE=InnoDB DEFAULT CHARSET=latin1;")}
      .join(kCrLf);
}

// Works only when called without a name, and returns true on every path: the outcome shows in
// existeCheck_ and the messages, not in the result. configuracion is looked at only once
// check_update exists, and is created from a script kept as a resource when it is missing.
bool ZbtUpdateBD::CrearTablasVistas(const QString& NombreObj, const QString&) {
  if (!NombreObj.isEmpty()) return true;
  existeCheck_ = ED.ExisteTabla(QStringLiteral("check_update"));
  if (!existeCheck_) {
    if (!ED.ExecuteSQL(StrObjDef(QStringLiteral("check_update")))) {
      zbt::ui::message(QStringLiteral("No se pudo crear la tabla check_update"));
      return true;
    }
    ED.AddNombreTabla(QStringLiteral("check_update"));
    existeCheck_ = true;
  }
  if (ED.ExisteTabla(QStringLiteral("configuracion"))) return true;
  if (SesionUpd.NivelUsuario < 5) {
    zbt::ui::message(QStringLiteral("Debe ingresar con una cuenta de Nivel 5 para poder crear la tabla << configuracion >>. ") + kCrLf +
                     QStringLiteral("Esto es necesario para poder crear Articulos."));
    return true;
  }
  QByteArray datos;
  if (!LeerRecursoBytes(datos, QStringLiteral("ActualizarConfiguracion"), QStringLiteral("CONFIGAPP"))) return true;
  // EjecutarScript takes a file path, so the resource's bytes go to a file first.
  const QString archivo = zbt::basic::sistemaArchivos().BytesToFile(datos, QStringLiteral("script30_02"), QStringLiteral(".txt"));
  bool ok = false;
  if (!archivo.isEmpty()) EjecutarScript(ED, archivo, ok);
  return true;
}

// Walks the upgrades in the order of their numbers and runs those with no row in check_update.
// Upgrades 1 and 2 are compulsory: a refusal, a low level or an error in Actualizar sets fin_ and
// gives false. Upgrade 4 may be missed, with a warning, and 5 decides through its own result. A
// query that fails also ends the walk with false, but leaves fin_ alone.
bool ZbtUpdateBD::CheckUpdate(bool) {
  // Three answers: done, not done, or nothing when the query gave no value. Reading a failed query
  // as not done would offer a script again to a database that may already have it.
  const auto tiene = [this](int id) {
    const QVariant v = ED.Formula(QStringLiteral("(SELECT COUNT(*) FROM check_update WHERE ID = %1)").arg(id));
    return v.isValid() ? std::optional<bool>(v.toLongLong() > 0) : std::nullopt;
  };
  const auto inesperado = [this] {
    zbt::ui::message(QStringLiteral("Ocurrio el Error %1: ").arg(ED.LastErrorNumber()) + ED.LastErrorDesc(), Buttons::Ok,
                     Icon::Critical, QStringLiteral("Error inexperado"));
    return false;
  };
  auto hay = tiene(1);
  if (!hay) return inesperado();
  if (!*hay && !Actualizar(1, QStringLiteral("ActSucursales32"), QStringLiteral("Implementar Sucursales"), 5, false)) {
    fin_ = true;
    return false;
  }
  if (!(hay = tiene(2))) return inesperado();
  if (!*hay) {
    if (!Actualizar(2, QStringLiteral("ActInventario32"), QStringLiteral("actualización inventario Version 3.2"), 5, false)) {
      fin_ = true;
      return false;
    }
    // Upgrade 3 is for companies of type 2 and is offered right after 2. For other types the &&
    // stops before Actualizar and the else branch runs, so controlversion is rewritten after 2
    // alone or after 2 and 3, but not when 3 fails.
    if (SesionUpd.CodTipoEmpresa == 2 &&
        !Actualizar(3, QStringLiteral("ActInventario32_2"),
                    QStringLiteral("Complemento actualización inventario Version 3.2 Centros de Distribucion"), 5, false))
      zbt::ui::message(QStringLiteral("No se puedo Actualizar el Menu Principal. Consulte a Soporte Tecnico"));
    else
      ActualizarControlVersion();
  }
  if (!(hay = tiene(4))) return inesperado();
  // A refusal also lands in the warning below; with no row 4 written, the question returns at the
  // next check.
  if (!*hay) {
    if (Actualizar(4, QStringLiteral("06Contabilidad321"), QStringLiteral("Implementar Anulación de Documentos"), 5, false))
      zbt::ui::message(QStringLiteral("Es necesario Ejecutar actualizaciónes Automaticas "));
    else
      zbt::ui::message(QStringLiteral("No se ha podido implementar correctamente la Opcion para Anular Documentos") + kCrLf +
                       QStringLiteral("Puede continuar pero es posible que obtenga resultados impredecibles"));
  }
  if (!(hay = tiene(5))) return inesperado();
  return *hay || Actualizacion5();
}

// Upgrade 5: the launcher's items can be hidden. A user below level 5 is
// told and the question comes again at the next login.
bool ZbtUpdateBD::Actualizacion5() {
  const QString descripcion = QStringLiteral("Implementar opción de ocultar elementos del Menu Principal");
  // Declining counts as true, so CheckUpdate succeeds although no row 5 is written.
  if (zbt::ui::message(PreguntaActualizacion(descripcion), Buttons::YesNo, Icon::None, QStringLiteral("ADVERTENCIA")) !=
      Answer::Yes)
    return true;
  if (!NivelSuficiente(5)) return true;
  const auto fallo = [this] {
    zbt::ui::message(QStringLiteral("No fué posible Actualizar en Menú Principal. ") + kCrLf + QStringLiteral("Consulte a soporte."),
                     Buttons::Ok, Icon::Critical);
    return false;
  };
  // The column first: a definition commits on its own, so it cannot share
  // the record's transaction; a column already there counts as done.
  if (!ED.ExecuteSQL(QStringLiteral("ALTER TABLE `menup` ADD COLUMN `VerEnMenu` tinyint(3) unsigned NOT NULL DEFAULT '1' AFTER NombreRpt;")) &&
      !ED.ExisteCampo(QStringLiteral("menup"), QStringLiteral("VerEnMenu")))
    return fallo();
  // If the record fails from here on, the rollback does not take the column away. The next attempt
  // then sees ALTER TABLE fail, finds VerEnMenu through ExisteCampo and goes on to write the
  // record.
  if (!ED.BEGIN()) return fallo();
  if (!ED.ExecuteSQL(Registro(5, QStringLiteral("Implementar opcion de ocultar opciones del Menu Ppal"), SesionUpd.UsuarioActivo))) {
    ED.ROLLBACK();
    return fallo();
  }
  if (!ED.COMMIT()) {
    ED.ROLLBACK();
    zbt::ui::message(QStringLiteral("Fallo actualización"));
    return false;
  }
  zbt::ui::message(QStringLiteral("actualización Ok"));
  return true;
}

// Runs one script as an upgrade: level and question, parameters, then a single list with the
// script's statements, its OBJETOS section and the check_update record. False covers a low level,
// a No and a failed script alike, so the caller cannot tell them apart. Mudo skips both the level
// check and the question.
bool ZbtUpdateBD::Actualizar(int ID, const QString& Script, const QString& Descripcion, int NivelReq, bool Mudo) {
  if (!Mudo && !NivelSuficiente(NivelReq)) return false;
  if (!Mudo) {
    const Answer r = zbt::ui::message(PreguntaActualizacion(Descripcion), Buttons::YesNo, Icon::None, QStringLiteral("ADVERTENCIA"));
    if (r != Answer::Yes) return false;
  }
  const auto fallo = [&Script] {
    zbt::ui::message(QStringLiteral("Ocurrio un error Ejecutando el Script ") + Script);
    return false;
  };
  const QString archivo = QDir(zbt::basic::sistemaArchivos().RutaApp()).filePath(QStringLiteral("SCRIPTS/") + Script + QStringLiteral(".sql"));
  // A .sql file in the application's SCRIPTS folder takes precedence over the script held as a
  // resource. The same choice decides further down where the OBJETOS section is read from, so both
  // parts come from one text.
  const bool enArchivo = zbt::basic::sistemaArchivos().ExisteArchivo(archivo);
  Scripts& motor = ScriptsApp(SesionUpd);
  ScriptPtr s = enArchivo ? motor.IdScr(Script, QStringLiteral("FILE"), archivo) : motor.IdScr(Script);
  if (!s || !s->Ok) return fallo();
  // Parameters are set only where the script declares them, and before GenerarSQL needs their
  // values. ANOFISCAL takes the last two characters of the year: 2024 gives 24. Trimming first
  // keeps a trailing blank from being one of the two.
  if (s->Parametros->Existe(QStringLiteral("ANOFISCAL")))
    s->setParametro(QStringLiteral("ANOFISCAL = ") + Programa().AnioBD.trimmed().right(2));
  if (s->Parametros->Existe(QStringLiteral("FechaCorte")))
    s->setParametro(QStringLiteral("FechaCorte = ") + FechaSQL(SesionUpd.FechaPrograma));
  // Only a text whose every value went in runs, and the record is its last
  // statement: the upgrade counts as done only when all of it committed.
  if (!motor.GenerarSQL(*s) || s->Sentencias.empty()) return fallo();
  // A copy, so the object statements and the record are not added to the script's own list.
  std::vector<zbt::ado::SentenciaGuion> sentencias = s->Sentencias;
  const QString texto = enArchivo ? zbt::basic::sistemaArchivos().LeerTextoCompleto(archivo)
                                  : LeerRecursoTexto(Script, QStringLiteral("SCRIPTS"));
  auto objetos = SentenciasObjetosDeSeccion(texto, QStringLiteral("OBJETOS"));
  // Tested before the list is sent, so a failure here runs none of its statements.
  if (!ConPropietario(objetos)) return fallo();
  for (auto& o : objetos) sentencias.push_back(std::move(o));
  sentencias.push_back({Registro(ID, Descripcion, SesionUpd.UsuarioActivo), 0, false});
  bool ok = false;
  informeUltimo_ = ED.EjecutarSentencias(sentencias, ok, true);
  // A script that rebuilds referenced tables turns the key checks off for
  // that stretch; the session gets them back however it ended.
  ED.ExecuteSQL(QStringLiteral("SET FOREIGN_KEY_CHECKS = 1"));
  if (!ok) return fallo();
  MensajeEstado(QStringLiteral("Se ha ejecutado el Script << ") + Script + QStringLiteral(" >> de manera exitosa"), 1);
  return true;
}

// Passes only type and version, so a row already there keeps its ForzarAct and Comentario. The
// blanks that pad the names are trimmed in StringToRs and do not reach Tipo.
void ZbtUpdateBD::ActualizarControlVersion() {
  if (!ED.ExisteTabla(QStringLiteral("controlversion"))) {
    zbt::ui::message(QStringLiteral("Ocurrio un error Accediendo a la tabla [controlversion]"));
    return;
  }
  const auto& g = Programa();
  StringToRs(QStringLiteral("EJECUTABLE  ¬") + g.VersionEjecutable);
  StringToRs(QStringLiteral("BASEDATOS   ¬") + g.VersionBaseDatos);
  StringToRs(QStringLiteral("FORMULARIOS ¬") + g.VersionFormularios);
  StringToRs(QStringLiteral("REPORTES    ¬") + g.VersionReportes);
}

// Writes one controlversion row from a text whose fields follow the order of columnas, with Tipo
// as the key. BASEDATOS and 3.2 put Tipo and Version in nombres but only Version in cambios: an
// UPDATE of that column where the row exists, otherwise an INSERT of both.
void ZbtUpdateBD::StringToRs(const QString& StrRegistro) {
  const QString registro = StrRegistro.trimmed();
  if (registro.isEmpty()) return;
  QStringList partes = registro.split(zbt::basic::kSeparadorCampos);
  // With Tipo alone, cambios would be empty and the UPDATE would have no column to set.
  if (partes.size() < 2) return;
  for (QString& p : partes) p = p.trimmed();
  // The row of its Tipo takes the other fields; without one, a row is added.
  static const char* const columnas[] = {"Tipo", "Version", "ForzarAct", "Comentario"};
  QStringList nombres, valores, cambios;
  for (qsizetype i = 0; i < std::min<qsizetype>(partes.size(), 4); ++i) {
    // An empty ForzarAct becomes 0, since it is written as a number; Comentario is cut to 100
    // characters.
    const QString valor = i == 2 ? zbt::ado::NumeroSQL(partes[i].isEmpty() ? QStringLiteral("0") : partes[i])
                                 : ValorSQL(i == 3 ? partes[i].left(100) : partes[i]);
    nombres << QLatin1String(columnas[i]);
    valores << valor;
    if (i > 0) cambios << QStringLiteral("%1 = %2").arg(QLatin1String(columnas[i]), valor);
  }
  const QString tipo = ValorSQL(partes[0]);
  if (ED.Formula(QStringLiteral("(SELECT COUNT(*) FROM controlversion WHERE Tipo = %1)").arg(tipo)).toLongLong() > 0)
    ED.ExecuteSQL(QStringLiteral("UPDATE controlversion SET %1 WHERE Tipo = %2").arg(cambios.join(QStringLiteral(", ")), tipo));
  else
    ED.ExecuteSQL(QStringLiteral("INSERT INTO controlversion (%1) VALUES (%2)")
                      .arg(nombres.join(QStringLiteral(", ")), valores.join(QStringLiteral(", "))));
}
