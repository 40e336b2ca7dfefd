#include "ZerbatSQL/tools/ProcedimientosEspeciales.h"

#include <functional>
#include <vector>

#include "ZerbatSQL/contexto/AnfitrionVentanas.h"
#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/scripts/ZbtUpdateBD.h"
#include "ZerbatSQL/shell/ComandosMenu.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/FilasLeidas.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Strings.h"

namespace {

const QString kTerminado = QStringLiteral("Proceso terminado");
using zbt::vb::kCrLf;

void aviso(const QString& texto) { zbt::ui::message(texto); }

// ACT3501 to ACT3508: one upgrade step by itself. The steps tell their own
// failures.
void pasoActualizacion(zbt::ado::ZbtADO& ed, int codigo) {
  ZbtUpdateBD u(ed);
  if (u.Actualizacion(codigo)) aviso(kTerminado);
}

// One section of the 3.5 upgrade text, all or nothing.
void seccionActualizacion(zbt::ado::ZbtADO& ed, const QString& seccion) {
  ZbtUpdateBD u(ed);
  aviso(u.ScriptACT(seccion, QStringLiteral("ConfigApp"), QStringLiteral("ACTVERSION35"), {})
            ? kTerminado
            : QStringLiteral("Ocurrió un error ejecutando el Script"));
}

struct Procedimiento {
  const char* codigo;
  std::function<void(zbt::ado::ZbtADO&)> correr;
};

const std::vector<Procedimiento>& procedimientos() {
  static const std::vector<Procedimiento> tabla = [] {
    std::vector<Procedimiento> t{{"ACTFOTOS", CopiarFotosCodigosNuevos}};
    static const char* const pasos[] = {"ACT3501", "ACT3502", "ACT3503", "ACT3504",
                                        "ACT3505", "ACT3506", "ACT3507", "ACT3508"};
    for (int i = 0; i < 8; ++i)
      t.push_back({pasos[i], [codigo = 3501 + i](zbt::ado::ZbtADO& ed) { pasoActualizacion(ed, codigo); }});
    // The first script's code is spelled as users have always typed it.
    t.push_back({"SCRPIT35401", [](zbt::ado::ZbtADO& ed) { seccionActualizacion(ed, QStringLiteral("Script01")); }});
    t.push_back({"SCRIPT35402", [](zbt::ado::ZbtADO& ed) { seccionActualizacion(ed, QStringLiteral("Script02")); }});
    t.push_back({"TMP_002!", [](zbt::ado::ZbtADO&) {}});
    t.push_back({"TMP_001!", ContabilizarContenedores});
    t.push_back({"06_001", ActualizarEstructuraContable});
    t.push_back({"12_001", RepararCuentasIncorporadas});
    t.push_back({"12_010", RepararCuentasUsuarios});
    t.push_back({"12_015", JuegoCaracteresEmpresa});
    t.push_back({"12_020", ReconstruirTriggers});
    t.push_back({"01_005", CodificarProductosExcel});
    t.push_back({"01_015", ReconstruirLlavesExistencias});
    return t;
  }();
  return tabla;
}

// The definition of one trigger as SHOW TRIGGERS lists it, under a name.
QString definicionTrigger(const zbt::ado::FilasLeidas& f, size_t fila, const QString& nombre) {
  const auto v = [&](const char* c) { return f.Valor(fila, QLatin1String(c)).toString(); };
  return QStringLiteral("CREATE TRIGGER ") + zbt::ado::IdentificadorSQL(nombre) + QLatin1Char(' ') + v("Timing") +
         QLatin1Char(' ') + v("Event") + QStringLiteral(" ON ") + zbt::ado::IdentificadorSQL(v("Table")) + QLatin1Char(' ') +
         kCrLf + QStringLiteral("FOR EACH ROW ") + v("Statement");
}

QString sentenciaQuitarTrigger(const QString& nombre) {
  return QStringLiteral("DROP TRIGGER IF EXISTS ") + zbt::ado::IdentificadorSQL(nombre);
}

}  // namespace

QStringList CodigosProcedimientos() {
  QStringList c;
  for (const Procedimiento& p : procedimientos()) c << QLatin1String(p.codigo);
  return c;
}

void MnuProcedimientos_Click(zbt::ado::ZbtADO& ed, const Sesion& sesion) {
  if (sesion.NivelUsuario < 5) return;
  const QString codigo = zbt::ui::dialogs()
                             .inputBox(QStringLiteral("Digite el Codigo del procedimiento"),
                                       QStringLiteral("Procedimientos Especiales"), QString())
                             .toUpper();
  for (const Procedimiento& p : procedimientos())
    if (!codigo.isEmpty() && codigo == QLatin1String(p.codigo)) {
      p.correr(ed);
      return;
    }
  aviso(QStringLiteral("El Procedimiento << ") + codigo + QStringLiteral(" >> No está definido"));
}

// Only the trigger's name goes to lower case: its body keeps its literals as
// they were written. Each drop and create is checked; a trigger whose new
// definition the server refuses gets its old one back, and the user is told.
void ReconstruirTriggers(zbt::ado::ZbtADO& ed) {
  zbt::ado::FilasLeidas f;
  if (!ed.LeerFilas(QStringLiteral("SHOW TRIGGERS"), f)) {
    aviso(QStringLiteral("Ocurrio un error Buscndo TRIGERS"));
    return;
  }
  QStringList fallas;
  for (size_t i = 0; i < f.filas.size(); ++i) {
    const QString original = f.Valor(i, QStringLiteral("Trigger")).toString();
    const QString nombre = original.toLower();
    if (!ed.ExecuteSQL(sentenciaQuitarTrigger(original))) {
      fallas << QStringLiteral("No se pudo quitar el Trigger << %1 >>: %2").arg(original, ed.LastErrorDesc());
      continue;
    }
    if (ed.ExecuteSQL(definicionTrigger(f, i, nombre))) continue;
    const QString error = ed.LastErrorDesc();
    const bool restaurado = ed.ExecuteSQL(definicionTrigger(f, i, original));
    fallas << QStringLiteral("No se pudo crear el Trigger << %1 >>: %2").arg(nombre, error) + kCrLf +
                  (restaurado ? QStringLiteral("Se restauró su definición anterior")
                              : QStringLiteral("Tampoco se pudo restaurar su definición anterior: ") + ed.LastErrorDesc());
  }
  if (!fallas.isEmpty()) aviso(fallas.join(kCrLf));
}

// Llave is unique: every key first takes a suffix no rebuilt key carries, so
// the rebuild never meets a key still waiting for its turn.
void ReconstruirLlavesExistencias(zbt::ado::ZbtADO& ed) {
  zbt::ado::TransaccionADO t(ed);
  const bool ok = t.Iniciada() && ed.ExecuteSQL(QStringLiteral("UPDATE existencias SET Llave = CONCAT(Llave, '-X' )")) &&
                  ed.ExecuteSQL(QStringLiteral("UPDATE existencias SET Llave = CONCAT(Puesto, '-', Mes, '-', CodProducto)")) &&
                  t.Confirmar();
  if (!ok) {
    t.Deshacer();
    aviso(QStringLiteral("Ocurrió un error en la Sentencia # 1"));
    return;
  }
  aviso(QString());
}

// The company database's default character set back to the one a new
// company gets. The program writes every text as utf8mb4: a table created
// under a narrower default would turn what it cannot hold into "?".
void JuegoCaracteresEmpresa(zbt::ado::ZbtADO& ed) {
  const QString base = ed.BaseDatosActiva();
  if (base.isEmpty() || !ed.ExecuteSQL(QStringLiteral("ALTER DATABASE ") + zbt::ado::IdentificadorSQL(base) +
                                       QStringLiteral(" DEFAULT CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"))) {
    aviso(QStringLiteral("El proceso falló, Consulte a Soporte Tecnico"));
    return;
  }
  aviso(ed.ReAbrirCN() ? kTerminado : QStringLiteral("No se pudo volvera a establecer la conexión"));
}

void RegistrarComandosProcedimientos() {
  // A user below level 5 is told so by the guard before the command's own silent check.
  RegistrarComandoMenu(
      QStringLiteral("MnuProcedimientos"),
      [](AnfitrionVentanas&) {
        const ContextoVentana c = ContextoDeSesion();
        if (c.ED && c.sesion) MnuProcedimientos_Click(*c.ED, *c.sesion);
      },
      Guardia::Nivel5);
  RegistrarComandoMenu(QStringLiteral("mnuExecuteScript"), [](AnfitrionVentanas&) {
    const ContextoVentana c = ContextoDeSesion();
    if (c.ED && c.sesion) mnuExecuteScript_Click(*c.ED, *c.sesion);
  });
}
