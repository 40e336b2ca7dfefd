/*
 * Brings the company's form, view and report definitions up to date from a remote configuration
 * database, and opens the editors of those definitions. mnuAct_Click checks the user, connects,
 * and either hands the connection to the support window or passes it to ActualizarObj. There the
 * remote rows first go through Sincronizar into a temporary table of the local session; SQL
 * statements then add the missing rows to the company's table and update the known ones.
 * Sincronizar may drop a table whose columns differ, and a later run creates it again.
 */
#include "ZerbatSQL/tools/SoporteTecnico.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVariant>

#include "ZerbatSQL/contexto/AnfitrionVentanas.h"
#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/sesion/EscrituraDefiniciones.h"
#include "ZerbatSQL/shell/ComandosMenu.h"
#include "ZerbatSQL/sync/dlgActualizar.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/tools/CopiasRespaldo.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtApp/cFormulario.h"
#include "platform/recordset/RecordsetError.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Strings.h"

using zbt::ado::IdentificadorSQL;
using zbt::ado::NombreSQL;
using zbt::ado::ZbtADO;
using zbt::recordset::Recordset;
using zbt::recordset::RecordsetError;
namespace ui = zbt::ui;

namespace {

using zbt::vb::kCrLf;

void avisar(const QString& texto) { ui::message(texto); }

bool Pregunta(const QString& texto) {
  return ui::message(texto, ui::Buttons::YesNo, ui::Icon::Exclamation, QStringLiteral("Advertencia")) ==
         ui::Answer::Yes;
}

// The refreshed tables: name from the version block and key column.
struct TablaDefiniciones {
  QString tabla;
  QString llave;
};
// An Index outside 1 to 3 gives empty names; mnuAct_Click has already dealt with those values
// before it calls this.
TablaDefiniciones TablaDeIndice(int Index) {
  const ValoresPrograma& p = Programa();
  switch (Index) {
    case 1: return {p.NombreTablaForms, QStringLiteral("CodForm")};
    case 2: return {p.NombreTablaVistas, QStringLiteral("ID")};
    case 3: return {p.NombreTablaReportes, QStringLiteral("ID")};
    default: return {};
  }
}

// The update of each definitions family, by the first four letters of the table.
QString SentenciaActualizar(const QString& Tabla, const QString& K) {
  struct Familia {
    const char* prefijo;
    const char* columnas;
  };
  // Only these columns are overwritten in rows the company already has; the rest keep their local
  // value. The names must exist in both the table and its temporary copy.
  static const Familia familias[] = {{"FORM", "Titulo,Fecha,Nota,form"},
                                     {"RPTS", "NombreBase,Titulo,Fecha,rpt"},
                                     {"VIST", "Fecha,Nota,vista"}};
  const QString t = NombreSQL(Tabla);
  for (const Familia& f : familias) {
    if (!Tabla.left(4).toUpper().startsWith(QLatin1String(f.prefijo))) continue;
    QStringList asignaciones;
    for (const QString& c : QString::fromLatin1(f.columnas).split(QLatin1Char(',')))
      asignaciones << QStringLiteral("d.") + c + QStringLiteral(" = o.") + c;
    // For "vistas32" and key ID the result, apart from quoting, is UPDATE vistas32 d, vistas32_tmp
    // o SET d.Fecha = o.Fecha, d.Nota = o.Nota, d.vista = o.vista WHERE d.ID = o.ID. K has already
    // been through NombreSQL in the caller.
    return QStringLiteral("UPDATE ") + t + QStringLiteral(" d, ") + IdentificadorSQL(Tabla + QStringLiteral("_tmp")) +
           QStringLiteral(" o SET ") + asignaciones.join(QStringLiteral(", ")) + QStringLiteral(" WHERE d.") + K +
           QStringLiteral(" = o.") + K;
  }
  return {};
}

// The company's table goes to the backup database before it is dropped, so
// rows only the company had are never lost; nothing is dropped without it.
bool RespaldarAntesDeEliminar(ZbtADO& fmED, const QString& tabla) {
  const QString base = NombreBaseRespaldo(fmED.BaseDatosActiva());
  // The time stamp in the copy's name sets it apart from the copies of earlier runs. A failure in
  // either step leads to the message and to false, which stops the caller's DROP.
  if (AsegurarBaseRespaldo(fmED, base) &&
      CopiarEnRespaldo(fmED, base, tabla + QLatin1Char('_') + SelloSegundo(QDateTime::currentDateTime()),
                       QStringLiteral("SELECT * FROM ") + NombreSQL(tabla)))
    return true;
  avisar(QStringLiteral("No se pudo copiar la tabla [") + tabla + QStringLiteral("] en la base de respaldo ") + base +
         QStringLiteral("; la tabla no se eliminó.") + kCrLf + fmED.LastErrorDesc());
  return false;
}

// The company's table is made from the configuration's structure when missing.
bool CrearTablaLocal(ZbtADO& fmED, ZbtADO& cfg, const QString& tabla) {
  long n = 0;
  const auto rs = cfg.ExecuteRS(QStringLiteral("SHOW CREATE TABLE ") + NombreSQL(tabla), n);
  if (!rs || rs->recordCount() <= 0) {
    avisar(QStringLiteral("Error obteniendo estructura de tabla [") + tabla + QLatin1Char(']'));
    return false;
  }
  // SHOW CREATE TABLE returns the table's name in column 0 and the creating statement in column 1.
  // Running that statement locally gives the same columns in the same order, which Sincronizar
  // compares by position.
  if (!fmED.ExecuteSQL(rs->value(1).toString())) {
    avisar(QStringLiteral("No se pudo Crear la tabla [") + tabla + QLatin1Char(']') + kCrLf +
           QStringLiteral("Asegurese de tener privilegios suficientes para este procedimiento"));
    return false;
  }
  return true;
}

void MostrarEditor(const ContextoVentana& contexto, const zbt::recordset::RecordsetPtr& rs, const QString& llave,
                   const QString& texto) {
  AnfitrionVentanas& anfitrion = *contexto.anfitrion;
  QWidget* w = CrearVentana(QStringLiteral("FrmRTF"), contexto, anfitrion.VentanaPrincipal());
  if (!w) return;
  w->setProperty("NombreCampoLlave", llave);
  w->setProperty("NombreCampoRtf", texto);
  w->setProperty("DataSet", QVariant::fromValue(rs));
  anfitrion.MostrarVentana(w);
}

void AbrirEditor(const ContextoVentana& contexto, const QString& sql, const QString& llave, const QString& texto) {
  MostrarEditor(contexto, contexto.ED->OpenRS(sql, 3, 2, false, true), llave, texto);
}

// The definition the active definition-driven window was built from.
std::shared_ptr<zbt::app::cFormulario> DefinicionActiva(AnfitrionVentanas& anfitrion) {
  // A child window counts as active when the MDI area's active subwindow is the frame around it. A
  // window without a BotonesStandard has no definition to offer, and the result is then null.
  for (QWidget* w : anfitrion.VentanasHijas()) {
    auto* marco = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    if (!marco || !marco->mdiArea() || marco->mdiArea()->activeSubWindow() != marco) continue;
    if (auto* botones = w->findChild<BotonesStandard*>()) return botones->FrmCfg;
  }
  return nullptr;
}

void AbrirSoporte(const ContextoVentana& contexto, std::unique_ptr<ZbtADO> cfg) {
  AnfitrionVentanas& anfitrion = *contexto.anfitrion;
  // One support window: showing it again hands it the new connection.
  QWidget* ventana = VentanaAbierta(anfitrion, QStringLiteral("frmSoporte"));
  const bool nueva = !ventana;
  if (nueva) ventana = CrearVentana(QStringLiteral("frmSoporte"), contexto, anfitrion.VentanaPrincipal());
  if (!ventana) return;
  if (cfg) cfg->setParent(ventana);  // the window's connection lives as long as it
  // release comes after setParent, so the object passes from the unique_ptr to the window with an
  // owner throughout. With no connection the property becomes a null pointer, replacing whatever
  // the window held.
  ventana->setProperty("ED", QVariant::fromValue(static_cast<QObject*>(cfg.release())));
  if (nueva) anfitrion.MostrarVentana(ventana);
}

}  // namespace

bool AbrirConfiguracion(ZbtADO& ed, const QString& base) {
  const CuentaRemota c = CuentaServidorRemoto();
  const QString puerto = Programa().PuertoBD.isEmpty() ? QStringLiteral("3306") : Programa().PuertoBD;
  zbt::ado::ConexionPtr cn;
  return ed.AbrirCN(cn, zbt::ado::kMySQL50, Programa().DireccionSoporte, base, c.usuario, c.clave, puerto);
}

void mnuAct_Click(const ContextoVentana& contexto, int Index, const QString& baseConfiguracion) {
  const Sesion& s = *contexto.sesion;
  ZbtADO& fmED = *contexto.ED;
  // Root passes whatever the level. A level 3 user gets past this check but still needs
  // EscribeDefiniciones for tables 1 to 3, and Index 0 ends silently for anyone but root.
  if (s.NivelUsuario < 3 && s.UsuarioActivo != QLatin1String("root")) {
    avisar(QStringLiteral("Usted no posee privilegios suficientes para realizar este procedimiento"));
    return;
  }
  if (Index > 0 && !EscribeDefiniciones(s)) return;
  if (Index == 0 && s.UsuarioActivo != QLatin1String("root")) return;
  if (Index < 0 || Index > 3) return;
  if (!fmED.VariablesEntorno()) {
    avisar(QStringLiteral("Ocurrio un error inesperado Abriendo la Base de Datos Local para Actualizar"));
    return;
  }
  MensajeEstado(QStringLiteral("Estableciendo conexion..."), 1);
  auto cfg = std::make_unique<ZbtADO>();
  const bool conectado = AbrirConfiguracion(*cfg, baseConfiguracion);
  if (conectado)
    MensajeEstado(QStringLiteral("Conexion establecida..."), 1);
  else
    avisar(QStringLiteral("No se pudo establecer conexion con ") + kSitioSoporte +
           QStringLiteral(" Asegurese de que tiene acceso a Internet "));
  // The support window opens even without a connection and then receives null; the table updates
  // below need one.
  if (Index == 0) return AbrirSoporte(contexto, conectado ? std::move(cfg) : nullptr);
  if (!conectado) return;
  const TablaDefiniciones t = TablaDeIndice(Index);
  // A table created here is empty, so the refresh that follows fills it entirely by insertion.
  if (!fmED.ExisteTabla(t.tabla) && !CrearTablaLocal(fmED, *cfg, t.tabla)) return;
  ActualizarObj(fmED, t.tabla, *cfg, t.llave);
}

// Rows are matched by CmpLlave. With keys 1, 2 and 9 in the company and 1, 2 and 3 at the source,
// 3 is inserted, 1 and 2 are updated and 9 stays, as no step deletes single rows. A failing step
// ends the routine with its own message.
void ActualizarObj(ZbtADO& fmED, const QString& Tabla, ZbtADO& ED, const QString& CmpLlave) {
  const QString temporal = Tabla + QStringLiteral("_tmp");
  long n = 0;
  const auto estructura = fmED.ExecuteRS(QStringLiteral("SHOW CREATE TABLE ") + NombreSQL(Tabla), n);
  if (!estructura || estructura->recordCount() <= 0) return avisar(QStringLiteral("Error creando tabla temporal"));
  // Only this session's own copy: the users of level 4 drop no table.
  if (!fmED.ExecuteSQL(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + IdentificadorSQL(temporal)))
    return avisar(QStringLiteral("Ocurrio un error inesperado"));
  // The copy is made from the server's own creating statement, renamed.
  QString crear = estructura->value(QStringLiteral("Create Table")).toString();
  const QString nombre = QStringLiteral("TABLE ") + IdentificadorSQL(Tabla);
  // CREATE TABLE `forms` becomes CREATE TEMPORARY TABLE `forms_tmp`. Only the first match is
  // replaced, leaving the rest of the statement as it was. When the name is not found the
  // statement must not run, since it would not create the temporary table the later steps read.
  const int en = crear.indexOf(nombre, 0, Qt::CaseInsensitive);
  if (en >= 0) crear.replace(en, nombre.size(), QStringLiteral("TEMPORARY TABLE ") + IdentificadorSQL(temporal));
  if (en < 0 || !fmED.ExecuteSQL(crear))
    return avisar(QStringLiteral("No se pudo crear tabla temporal [") + temporal + QLatin1Char(']'));
  const QString k = NombreSQL(CmpLlave);
  const auto origen = ED.OpenRS(QStringLiteral("SELECT * FROM ") + NombreSQL(Tabla) + QStringLiteral("  ORDER BY ") + k);
  if (!origen) return avisar(QStringLiteral("No se ha podido conectar a ") + kDominioSoporte);
  // The copy is still empty, but its recordset supplies the columns to compare and takes the new
  // rows.
  const auto destino = fmED.OpenRS(QStringLiteral("SELECT * FROM ") + IdentificadorSQL(temporal), 3, 2);
  if (!destino) return avisar(QStringLiteral("Ocurrio un error inesperado Abriendo tabla temporal"));
  QString resumen;
  bool cancelar = false;
  int fallidos = 0;
  Sincronizar(fmED, Tabla, *origen, *destino, 0, resumen, cancelar, fallidos);
  // After a cancel the company's table may already be dropped, so the INSERT must not run.
  if (cancelar) return;
  // SELECT * works without a column list because the temporary table was made from this same table
  // and has its columns in the same order.
  if (!fmED.ExecuteSQL(QStringLiteral("INSERT INTO ") + NombreSQL(Tabla) + QStringLiteral(" SELECT * FROM ") +
                       IdentificadorSQL(temporal) + QStringLiteral(" WHERE ") + k + QStringLiteral(" NOT IN (SELECT ") +
                       k + QStringLiteral(" FROM ") + NombreSQL(Tabla) + QStringLiteral(" )")))
    return avisar(QStringLiteral("Error inesperado"));
  const QString actualizar = SentenciaActualizar(Tabla, k);
  if (!actualizar.isEmpty() && !fmED.ExecuteSQL(actualizar)) return avisar(QStringLiteral("Error ineperado"));
  QString fin = QStringLiteral("Proceso terminado");
  // Rows the copy could not take are not in the company: the user is told how many.
  if (fallidos > 0)
    fin += kCrLf + QStringLiteral("No se pudieron copiar ") + QString::number(fallidos) +
           QStringLiteral(" registros de ") + Tabla;
  avisar(fin);
}

// Cancel is only ever set to true here, so the caller must pass it as false; Resumen and Fallidos
// are reset on entry. Resumen stays empty unless the row loop is reached. Values are copied by
// position, which is why the columns are checked first.
void Sincronizar(ZbtADO& fmED, const QString& NombreTabla, Recordset& RsOri, Recordset& RsDes, int idLlave,
                 QString& Resumen, bool& Cancel, int& Fallidos) {
  Resumen.clear();
  Fallidos = 0;
  MensajeEstado(QStringLiteral("Actualizando ") + NombreTabla, 1);
  const auto& fo = RsOri.fields();
  const auto& fd = RsDes.fields();
  QString listado;
  // Compares names up to the end of the shorter list; a surplus column on either side is caught by
  // the size check below. ID, Nota, Fecha against ID, Fecha, Nota stops at position 1.
  for (int i = 0; i < fo.size() && i < fd.size(); ++i) {
    if (fo[i].name.compare(fd[i].name, Qt::CaseInsensitive) != 0) {
      if (Pregunta(QStringLiteral("<< ") + NombreTabla + QStringLiteral(" >> Los Campos Origen y Destino no concuerdan ") +
                   fo[i].name + QStringLiteral(" Vs ") + fd[i].name + kCrLf +
                   QStringLiteral("¿Desea Actualizar Reestructurar esta tabla?")) &&
          RespaldarAntesDeEliminar(fmED, NombreTabla) &&
          fmED.ExecuteSQL(QStringLiteral("DROP TABLE IF EXISTS ") + NombreSQL(NombreTabla)))
        avisar(QStringLiteral("Intente de nuevo"));
      // Cancels whatever the answer: the table is either gone or still has columns that do not
      // match. After a drop, the next run finds it missing and creates it from the configuration.
      Cancel = true;
      return;
    }
    listado += fo[i].name + QStringLiteral("    -    ") + fd[i].name + QStringLiteral("    -    ") +
               QString::number(fd[i].type) + QLatin1Char('\r');
  }
  if (Programa().EnDepuracion &&
      ui::message(listado + QLatin1Char('\r') + QStringLiteral("Desea continuar?"), ui::Buttons::YesNo) != ui::Answer::Yes) {
    Programa().EnDepuracion = false;
    return;
  }
  if (fo.size() != fd.size()) {
    if (Pregunta(QStringLiteral("Las tabla << ") + NombreTabla +
                 QStringLiteral(" >> En Orogen y Destino no concuerda en el Numero de Campos") + kCrLf +
                 QStringLiteral("Repita el proceso")) &&
        RespaldarAntesDeEliminar(fmED, NombreTabla)) {
      if (fmED.ExecuteSQL(QStringLiteral("DROP TABLE ") + NombreSQL(NombreTabla) + QLatin1Char(' ')))
        avisar(QStringLiteral("Intente de nuevo"));
      else
        avisar(QStringLiteral("No se pudo Eliminar la Tabla [") + NombreTabla + QStringLiteral(" ] Local"));
    }
    Cancel = true;
    return;
  }
  if (RsOri.recordCount() <= 0) return;
  int copiados = 0;
  RsOri.moveFirst();
  for (qint64 fila = 1; !RsOri.eof(); RsOri.moveNext(), ++fila) {
    // Lets the window repaint and the status text show during a long copy, while excluding input
    // keeps the user from starting another command halfway.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    MensajeEstado(QStringLiteral("INSERTADO ") + NombreTabla + QStringLiteral(" - Registro: ") + QString::number(fila) +
                      QStringLiteral(" << ") + RsOri.value(idLlave).toString() + QStringLiteral(" >>"),
                  1);
    try {
      RsDes.addNew();
      // A Null keeps the column's default; every other value is converted
      // as the column takes it, numbers exactly and never in a local format.
      for (int i = 0; i < fo.size(); ++i) {
        const QVariant v = RsOri.value(i);
        if (v.isValid() || i == idLlave) RsDes.setValue(i, v);
      }
      RsDes.update();
      ++copiados;
    } catch (const RecordsetError& e) {
      // A row that failed after addNew is still pending and has to be discarded before the next
      // addNew. When addNew itself failed there may be nothing to discard, hence the test.
      if (RsDes.editMode() != zbt::recordset::adEditNone) RsDes.cancelUpdate();
      // One bad row does not stop the copy: of 40 rows with 3 failures, copiados ends at 37 and
      // Fallidos at 3.
      ++Fallidos;
      if (Programa().EnDepuracion)
        avisar(QStringLiteral("Ocurrio un error sincronizando < ") + NombreTabla + QStringLiteral(" >  < ") + e.description() +
               QStringLiteral(" >"));
    }
  }
  const QString raya(50, QLatin1Char('-'));
  Resumen = raya + kCrLf + QStringLiteral("Tabla o Vista: ") + NombreTabla + kCrLf + QStringLiteral("Se insertaron ") +
            QString::number(copiados) + QStringLiteral(" Registos ") + kCrLf + raya + kCrLf;
}

void MnuVistas_Click(const ContextoVentana& contexto) {
  AbrirEditor(contexto, QStringLiteral("SELECT * FROM vistas32 ORDER BY ID"), QStringLiteral("ID"),
              QStringLiteral("vista"));
}

void MnuForms_Click(const ContextoVentana& contexto) {
  const auto frm = DefinicionActiva(*contexto.anfitrion);
  if (!frm) {
    avisar(QStringLiteral("No hay un formulario activo"));
    return;
  }
  QString codigo = frm->CodForm;
  // With DistinguirTE set, a CodForm of F10 and a CodTipoEmpresa of 2 look up the row F10-2.
  if (frm->DistinguirTE) codigo += QLatin1Char('-') + QString::number(contexto.sesion->CodTipoEmpresa);
  AbrirEditor(contexto,
              QStringLiteral("SELECT * FROM ") + NombreSQL(Programa().NombreTablaForms) +
                  QStringLiteral(" WHERE CodForm = ") + zbt::ado::ValorSQL(codigo),
              QStringLiteral("CodForm"), QStringLiteral("form"));
}

void MnuRpts_Click(const ContextoVentana& contexto) {
  AbrirEditor(contexto,
              QStringLiteral("SELECT * FROM ") + NombreSQL(Programa().NombreTablaReportes) +
                  QStringLiteral(" ORDER BY ID"),
              QStringLiteral("ID"), QStringLiteral("rpt"));
}

void RegistrarComandosSoporte() {
  using Editor = void (*)(const ContextoVentana&);
  const struct {
    const char* entrada;
    Editor editor;
  } editores[] = {{"MnuVistas", MnuVistas_Click},
                  {"MnuForms", MnuForms_Click},
                  {"MnuRpts", MnuRpts_Click},
                  {"MnuReportes", MnuRpts_Click}};
  for (const auto& e : editores)
    RegistrarComandoSesion(QLatin1String(e.entrada), [editor = e.editor](const ContextoVentana& c) {
      if (c.ED) editor(c);
    });
  // Registers mnuAct(0) to mnuAct(3), the range mnuAct_Click accepts. i is captured by value
  // because the command runs after the loop has ended.
  for (int i = 0; i <= 3; ++i)
    RegistrarComandoSesion(QStringLiteral("mnuAct(%1)").arg(i), [i](const ContextoVentana& c) {
      if (c.ED && c.sesion) mnuAct_Click(c, i);
    });
}
