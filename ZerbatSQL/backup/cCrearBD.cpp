/*
 * Builds the database of the new year and grants the company's users their rights on it. The name
 * must be set first through setNombreNuevaBD, which also derives the year and period code used
 * later. CrearEstructura then reaches the destination server, makes or reuses the database,
 * reconnects to it and calls CrearObjs once per kind of object, in dependency order. Problems
 * gather as text in Warnings and Omitidos and are shown at the end, while the shared flag Cancelar
 * is tested after each kind and ends the run.
 */
#include "ZerbatSQL/backup/cCrearBD.h"

#include <QCoreApplication>

#include "ZerbatSQL/basedatos/CuentasServidor.h"
#include "ZerbatSQL/basedatos/PropietarioObjetos.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Strings.h"

using zbt::ado::IdentificadorSQL;
using zbt::ui::Answer;
using zbt::ui::Buttons;
using zbt::ui::Icon;

namespace {
using zbt::vb::kCrLf;
}

cCrearBD::cCrearBD() = default;
cCrearBD::~cCrearBD() = default;

// Typing " ZERBAT012025 " gives "zerbat012025", year "2025" and period "2501". A name shorter than
// four characters fails the size test and raises the question too; answering Yes keeps the name
// but leaves year and period as they were.
void cCrearBD::setNombreNuevaBD(const QString& NuevoValor) {
  const QString nombre = NombreBaseCierre(NuevoValor);
  const QString cola = nombre.right(4);
  bool numero = cola.size() == 4;
  for (const QChar c : cola) numero = numero && c.isDigit();
  if (numero) {
    anioNuevo_ = cola;
    idPeriodoNuevo_ = cola.right(2) + QStringLiteral("01");
  } else if (zbt::ui::message(QStringLiteral("Los Ultimos 4 Digitos del Nombre de la Base de Datos debe Corresponder al "
                                             "Año Proximo") + kCrLf + QStringLiteral("¿Desea Continuar?"),
                              Buttons::YesNo, Icon::None, QStringLiteral("Error en Nombre de Base de Daros")) != Answer::Yes) {
    // The name is still stored below after a No, so callers must look at Cancelar, not at the
    // name.
    Cancelar = true;
  }
  nombreNuevaBD_ = nombre;
}

// Empty until the first AbrirDestino, since there is no destination environment to ask.
QString cCrearBD::UltimoError() const { return ED_Destino ? ED_Destino->LastErrorDesc() : QString(); }

void cCrearBD::Estado(const QString& texto) {
  MensajeEstado(texto, 1);
  emit MsgStatus(texto);
}

// Each call replaces the previous destination environment, so pointers or references to the old
// one must not be kept across it.
bool cCrearBD::AbrirDestino(const QString& base) {
  ED_Destino = std::make_unique<zbt::ado::ZbtADO>();
  return ED_Destino->AbrirCN(bdNueva_, zbt::ado::kMySQL50, IPdestino, base, Usuario, PassWord, Puerto);
}

// Each entry starts with its own line break, so the text can be joined straight onto a heading and
// an empty string means nothing failed.
void cCrearBD::AgregarWarning(const QString& tipo, const QString& nombre) {
  Warnings += kCrLf + QStringLiteral("Error creando el Objeto << ") + tipo + QStringLiteral(": ") + nombre +
              QStringLiteral(" >>");
}

void cCrearBD::AgregarOmitido(const QString& tipo, const QString& nombre, const QString& definidor) {
  // The three-argument form of arg() substitutes in one pass, so a "%1" inside an object name
  // stays as it is.
  const QString linea = QStringLiteral("No se copió el Objeto << %1: %2 >>: lo definió %3, no el propietario de la Empresa")
                            .arg(tipo, nombre, definidor);
  // Views can be run twice, and Omitidos is not cleared between passes; without this test a
  // skipped view would be listed twice.
  if (!Omitidos.contains(linea)) Omitidos += kCrLf + linea;
}

void cCrearBD::CrearEstructura(const QString&) {
  // Connects without naming a database, because the new one may not exist yet.
  if (!AbrirDestino({})) {
    Cancelar = true;
    zbt::ui::message(QStringLiteral("No hay Acceso al Servidor ") + IPdestino);
    return;
  }
  const auto bases = ED_Destino->OpenRS(QStringLiteral("SHOW DATABASES"));
  if (!bases) {
    Cancelar = true;
    zbt::ui::message(QStringLiteral("No se pudo leer la lista de Bases de Datos del Servidor ") + IPdestino);
    return;
  }
  bool existe = false;
  for (bases->moveFirst(); !bases->eof(); bases->moveNext())
    existe = existe || bases->value(0).toString() == nombreNuevaBD_;
  if (!existe) {
    if (!ED_Destino->ExecuteSQL(QStringLiteral("CREATE DATABASE ") + IdentificadorSQL(nombreNuevaBD_) +
                                QStringLiteral(";"))) {
      zbt::ui::message(QStringLiteral("No se pudo Crear Base de Datos [") + nombreNuevaBD_ + QStringLiteral("]"));
      Cancelar = true;
      return;
    }
  } else if (zbt::ui::message(QStringLiteral("Ya existe la Base de Datos [") + nombreNuevaBD_ + QStringLiteral("]") +
                                  kCrLf +
                                  QStringLiteral("Si continua, cada tabla, vista, funcion, procedimiento y disparador "
                                                 "del año actual se creara de nuevo en ella y sus registros se perderan.") +
                                  kCrLf + QStringLiteral("¿Desea Continuar?"),
                              Buttons::YesNo, Icon::None, QStringLiteral("Advertencia")) != Answer::Yes) {
    // Up to here the server has only been read, so a No leaves the existing database untouched.
    Cancelar = true;
    return;
  }
  if (!AbrirDestino(nombreNuevaBD_)) {
    const QString texto = QStringLiteral("No se pudo establecer conexion a << ") + IPdestino +
                          QStringLiteral(" >> La Base de Datos << ") + nombreNuevaBD_ + QStringLiteral(" >> No se Abrio");
    zbt::ui::message(texto);
    emit MsgStatus(texto);
    return;
  }
  // Must come before any object is created, since those objects may name the owner as definer.
  propietario_ = PrepararPropietario(*ED_Destino, nombreNuevaBD_);
  Warnings.clear();
  Omitidos.clear();
  int errores = 0;
  // Tables and functions go before views because MySQL resolves what a view refers to when the
  // view is created.
  for (const char* tipo : {"TABLE", "TABLETMP", "FUNCTION"}) {
    QString t = QLatin1String(tipo);
    int errTipo = 0;
    CrearObjs(t, errTipo);
    errores += errTipo;
    if (Cancelar) return;
  }
  // Sets aside the table and function warnings, as the view loop clears Warnings on each pass.
  const QString apartado = Warnings;
  int errVistas = 0;
  // A view that reads another one not yet created fails in the first pass and can succeed in the
  // second. Only the last pass's warnings are kept, so a failure since cured is not reported.
  for (int pasada = 0; pasada < 2; ++pasada) {
    Warnings.clear();
    QString t = QStringLiteral("VIEW");
    CrearObjs(t, errVistas);
    if (errVistas == 0 || Cancelar) break;
  }
  Warnings = apartado + Warnings;
  if (Cancelar) return;
  for (const char* tipo : {"PROCEDURE", "TRIGGERS"}) {
    QString t = QLatin1String(tipo);
    int errTipo = 0;
    CrearObjs(t, errTipo);
    if (Cancelar) return;
  }
  OtorgarPrivilegios();
  if (Cancelar) return;
  // Objects someone else made in the company stay behind, and are named.
  if (!Omitidos.isEmpty())
    zbt::ui::message(QStringLiteral("# OBJETOS NO COPIADOS A LA BASE DE DATOS NUEVA") + Omitidos, Buttons::Ok, Icon::Information,
                     QStringLiteral("Objetos que no son del programa << ") + nombreNuevaBD_ + QStringLiteral(" >>"));
  // Skipped objects do not count as errors: with Omitidos filled and Warnings empty the run still
  // ends as correct.
  if (!Warnings.isEmpty()) {
    const QString linea = QStringLiteral("# ---------------------------------------------------");
    zbt::ui::message(linea + kCrLf + QStringLiteral("#          ERRORES CREANDO OBJETOS") + kCrLf + Warnings + kCrLf + linea,
                     Buttons::Ok, Icon::Information,
                     QStringLiteral("La Base de Datos << ") + nombreNuevaBD_ + QStringLiteral(" >> se ha creado con errores"));
  } else {
    // New documents then default to the first period of the new year, "2501" for 2025. CHANGE
    // COLUMN takes the old and the new name, hence the repeated IdPeriodo.
    for (const char* tabla : {"documentossalida", "documentosentrada"})
      ED_Destino->ExecuteSQL(QStringLiteral("ALTER TABLE %1 CHANGE COLUMN IdPeriodo IdPeriodo VarChar(5) DEFAULT %2;")
                                 .arg(QLatin1String(tabla), zbt::ado::ValorSQL(idPeriodoNuevo_)));
    zbt::ui::message(QStringLiteral("La base de datos se ha Creado Correctamente"));
  }
  Procesando = false;
}

// Every account the company's users connect with gets its profile on the new
// database: the built-in accounts (guest, the shared level accounts, Admin)
// and the personal accounts of levels 4 and 5. On another server a missing
// personal account is made from the digest stored in the user's row, so that
// row is brought over first; the digest never reaches the program.
void cCrearBD::OtorgarPrivilegios() {
  Estado(QStringLiteral("Actualizando Privilegios de Usuarios..."));
  const auto usuarios = ED_Origen->OpenRS(QStringLiteral("SELECT IdUsuario, Nivel FROM usuarios"));
  if (!usuarios || usuarios->recordCount() == 0) return;
  // On the same server the rows are not needed, as the accounts are already there.
  if (!IgualServidor()) {
    bool error = false;
    // REPLACE overwrites rows with the same key, so a destination that already holds users does
    // not stop on duplicates.
    if (!CopiarTablaEntreServidores(QStringLiteral("usuarios"), QStringLiteral("REPLACE"), error) || error) {
      // Only a reported error cancels the whole run; a plain false just leaves the grants undone.
      if (error) Cancelar = true;
      return;
    }
  }
  QList<UsuarioNivel> lista;
  for (usuarios->moveFirst(); !usuarios->eof(); usuarios->moveNext())
    lista.append({usuarios->value(0).toString(), usuarios->value(1).toInt()});
  // Failed grants are shown to the user but do not set Cancelar, so CrearEstructura goes on to its
  // closing messages.
  const QStringList fallas = CuentasDeBaseNueva(*ED_Destino, nombreNuevaBD_, lista);
  if (!fallas.isEmpty())
    zbt::ui::message(QStringLiteral("Ocurrio un error Aplicando Privilegios") + kCrLf + fallas.join(kCrLf));
}
