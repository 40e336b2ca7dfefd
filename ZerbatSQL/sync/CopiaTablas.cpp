/*
 * Copies a table from a remote MySQL database (edR_) into a local one (edL_), row by row, matched
 * on one key column. Conectar opens both connections; Sincronizar and Sincro_PE then differ in the
 * Tipo they hand to Copiar. Copiar opens the source rows, checks the local table, loads its keys
 * and has FilaEscrita build an INSERT or UPDATE for each row. When marking applies, written rows
 * get Sinc = -1 and unmarked ones are deleted at the end. Copiar neither commits nor rolls back,
 * so after a false result that is left to whoever holds the transaction.
 */
#include "ZerbatSQL/sync/CopiaTablas.h"

#include <QCoreApplication>
#include <optional>

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/data/LlavesTabla.h"
#include "ZerbatSQL/sync/EsquemaSincro.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ErroresADO.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "platform/recordset/Recordset.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/ErrorStep.h"

using zbt::ado::IdentificadorSQL;
using zbt::ado::Literal;
using zbt::ado::ValorSQL;
namespace ui = zbt::ui;

namespace {

const QString kTitulo = QStringLiteral("Sincronizando...");

void Aviso(const QString& texto) { ui::message(texto); }

// The columns of a table as its schema writes them; empty when it cannot be read.
QStringList ColumnasDe(zbt::ado::ZbtADO& ed, const QString& tabla) {
  QStringList nombres;
  // LIMIT 0 brings the field list without reading any row.
  const auto rs = ed.OpenRS(QStringLiteral("SELECT * FROM ") + IdentificadorSQL(tabla) + QStringLiteral(" LIMIT 0"));
  if (!rs) return nombres;
  for (const auto& f : rs->fields()) nombres << f.name;
  return nombres;
}

// Finds a column whatever its case and returns the spelling used in the list, or an empty string:
// " codigo" finds "Codigo". Callers rely on that one spelling when they later compare names
// exactly.
QString Columna(const QStringList& columnas, const QString& nombre) {
  for (const QString& c : columnas)
    if (c.compare(nombre.trimmed(), Qt::CaseInsensitive) == 0) return c;
  return {};
}

// Reads the connection's last error, so it must be called before another statement runs on ed.
ui::StepError ErrorDe(zbt::ado::ZbtADO& ed, const QString& sql) {
  return {ed.LastErrorNumber(), ed.LastErrorDesc(), sql, ed.TransaccionPerdida()};
}

// A statement that has just failed goes to the one error prompt, starting
// from that failure (inside a transaction: Retry or Abort only).
ui::StepResult Reintentar(zbt::ado::ZbtADO& ed, const QString& sql) {
  // The first pass hands back the stored failure without running anything, so the statement is
  // executed again only if the user asks for a retry.
  bool primera = true;
  const ui::StepError error = ErrorDe(ed, sql);
  const auto paso = [&]() -> std::optional<ui::StepError> {
    if (primera) {
      primera = false;
      return error;
    }
    if (ed.ExecuteSQL(sql)) return std::nullopt;
    return ErrorDe(ed, sql);
  };
  return ui::runStep(paso, {ed.TransaccionIniciada(), {}});
}

}  // namespace

CopiaTablas::CopiaTablas(OpcionesCopia opciones, QObject* parent) : QObject(parent), opciones_(std::move(opciones)) {}

QString CopiaTablas::TextoResumen(const QString& tabla, long filas) {
  const QString raya(50, QLatin1Char('-'));
  return raya + QStringLiteral("\r\nTabla o Vista: ") + tabla + QStringLiteral("\r\nSe insertaron ") +
         QString::number(filas) + QStringLiteral(" Registos \r\n") + raya + QStringLiteral("\r\n");
}

// The engine name goes into the statement as it is, without quoting, so motor must be a storage
// engine name the server accepts.
QString CopiaTablas::SentenciaRpts32(const QString& motor) {
  return QStringLiteral("CREATE TABLE `rpts32` ( \r\n  `ID` varchar(50) NOT NULL, \r\n  `NombreBase` varchar(50) NOT NULL, "
                        "\r\n  `Titulo` varchar(30) default '', \r\n  `Fecha` datetime NOT NULL,   `rpt` longtext,   "
                        "PRIMARY KEY (`ID`) ) ENGINE=") +
         motor + QStringLiteral(" DEFAULT CHARSET=latin1; ");
}

bool CopiaTablas::Conectar() {
  // All eight values are required, both passwords included; an empty one ends the call before any
  // connection is tried and without a message.
  for (const QString* p : {&Host_L, &NombreBD_L, &Usuario_L, &PassWord_L, &Host_R, &NombreBD_R, &Usuario_R, &PassWord_R})
    if (p->isEmpty()) return false;
  emit MsgStatus(QStringLiteral("Estableciendo conexion con el Servidor Local"));
  if (!edL_.AbrirCN(cnL_, zbt::ado::kMySQL50, Host_L, NombreBD_L, Usuario_L, PassWord_L, Puerto)) return false;
  emit MsgStatus(QStringLiteral("Estableciendo conexion con el Servidor Remoto"));
  if (!edR_.AbrirCN(cnR_, zbt::ado::kMySQL50, Host_R, NombreBD_R, Usuario_R, PassWord_R, Puerto)) return false;
  emit MsgStatus(QStringLiteral("Las conexiones se han Establecido correctamente"));
  // Comes last so that a transaction is opened only when both servers have answered.
  if (opciones_.conectarAbreTransaccion) edL_.BEGIN();
  return true;
}

bool CopiaTablas::CrearTabla(const QString& NombreTabla) {
  // MySQL answers with the name in column 0 and the full CREATE statement in column 1. That
  // statement is run unchanged on the local side, so keys, defaults and engine are those of the
  // remote table.
  const auto rs = edR_.OpenRS(QStringLiteral("SHOW CREATE TABLE ") + IdentificadorSQL(NombreTabla));
  if (!rs || rs->recordCount() == 0 || rs->fieldCount() < 2 || rs->value(1).toString().isEmpty()) {
    Aviso(QStringLiteral("Error obteniendo estructura de tabla [") + NombreTabla + QStringLiteral("]"));
    return false;
  }
  if (edL_.ExecuteSQL(rs->value(1).toString())) return true;
  Aviso(QStringLiteral("No se pudo Crear la tabla [") + NombreTabla +
        QStringLiteral("]\r\nAsegurese de tener privilegios suficientes para este procedimiento"));
  return false;
}

// Checks just that the table is there; its columns are not compared.
bool CopiaTablas::VerificarEstructura(const QString& NombreTabla) {
  if (!TablaEnEsquema(edL_, NombreTabla).isEmpty()) return true;
  return CrearTabla(NombreTabla);
}

// Makes sure the local table exists and has the columns the copy needs. MySQL commits an open
// transaction on CREATE TABLE and ALTER TABLE, so this belongs before one is started.
bool CopiaTablas::PrepararEstructura(const QString& NombreTabla, bool conSinc) {
  QString tabla = TablaEnEsquema(edL_, NombreTabla);
  if (tabla.isEmpty()) {
    if (NombreTabla.trimmed().toUpper() == QLatin1String("RPTS32")) {
      if (!edL_.ExecuteSQL(SentenciaRpts32(opciones_.motorRpts32))) return false;
    } else if (opciones_.crearDesdeRemoto) {
      MensajeEstado(QStringLiteral("No existe la tabla [") + NombreTabla + QStringLiteral("] en la base de datos Destino"));
      if (!CrearTabla(NombreTabla)) return false;
      MensajeEstado(QStringLiteral("Se acaba de Crear la tabla << ") + NombreTabla + QStringLiteral(" >>"));
    } else {
      Aviso(QStringLiteral("No existe la tabla [") + NombreTabla + QStringLiteral("] en la base de datos Destino"));
      return false;
    }
    // Asks the schema again so that the steps below use the table's name as the local database
    // holds it.
    tabla = TablaEnEsquema(edL_, NombreTabla);
    if (tabla.isEmpty()) return false;
  }
  const QStringList locales = ColumnasDe(edL_, tabla);
  const bool sincRemoto = !Columna(ColumnasDe(edR_, tabla), QStringLiteral("Sinc")).isEmpty();
  // Existing rows receive the default 0 and so count as unmarked until the copy writes them.
  if ((conSinc || sincRemoto) && Columna(locales, QStringLiteral("Sinc")).isEmpty() &&
      !edL_.ExecuteSQL(QStringLiteral("ALTER TABLE ") + IdentificadorSQL(tabla) +
                       QStringLiteral(" ADD COLUMN Sinc TinYint(1) DEFAULT 0;")))
    return false;
  // AFTER NombreRpt makes the statement fail on a menup table without that column.
  if (opciones_.verEnMenu && tabla.toLower() == QLatin1String("menup") &&
      Columna(locales, QStringLiteral("VerEnMenu")).isEmpty() &&
      !edL_.ExecuteSQL(QStringLiteral("ALTER TABLE ") + IdentificadorSQL(tabla) +
                       QStringLiteral(" ADD COLUMN `VerEnMenu` tinyint(3) DEFAULT '-1' AFTER NombreRpt")))
    return false;
  return true;
}

bool CopiaTablas::Sincronizar(const QString& NombreTabla, const QString& CampoLlave, QString& StrSqlOri,
                              QString& Resumen) {
  return Copiar(NombreTabla, CampoLlave, StrSqlOri, Resumen, Tipo::General);
}

bool CopiaTablas::Sincro_PE(const QString& NombreTabla, const QString& CampoLlave, QString& StrSqlOri,
                            QString& Resumen) {
  // With especialCompleta, "Permisos2" is handled as Permisos, "scripts" as Scripts and "menup" as
  // Otro; without it, every table is handled as Permisos. General is turned into Otro so that
  // Copiar still applies the special rules.
  const QString n = NombreTabla.trimmed().toLower();
  const Tipo tipo = !opciones_.especialCompleta || n.startsWith(QLatin1String("permis")) ? Tipo::Permisos
                    : n.startsWith(QLatin1String("script"))                              ? Tipo::Scripts
                                                                                        : Tipo::General;
  return Copiar(NombreTabla, CampoLlave, StrSqlOri, Resumen, tipo == Tipo::General ? Tipo::Otro : tipo);
}

// The statement that writes the current source row: an UPDATE of the local
// row of its key, or an INSERT. Only columns both sides have are written.
QString CopiaTablas::FilaEscrita(const QString& tabla, const QString& llave, const QStringList& columnasL,
                                 const zbt::recordset::Recordset& rs, bool existe, Tipo tipo, bool marcar) const {
  // The two lists run in parallel: poner adds to both, so a name and its value share an index.
  QStringList nombres, valores;
  const auto poner = [&](const QString& columna, const QString& valor) {
    nombres << IdentificadorSQL(columna);
    valores << valor;
  };
  // A column the source does not have is written as NULL instead of being read with index -1.
  const auto fuente = [&](const QString& columna) -> QString {
    const int i = rs.fieldIndex(columna);
    return i < 0 ? QStringLiteral("NULL") : Literal(rs.storedValue(i));
  };
  const bool especial = tipo != Tipo::General;
  // True for a new row that takes every shared column. False either because the row exists or
  // because this is the short permission import.
  const bool todas = !existe && (tipo == Tipo::General || opciones_.especialCompleta);
  if (todas) {
    for (int i = 0; i < rs.fieldCount(); ++i) {
      const QString c = Columna(columnasL, rs.fields().at(i).name);
      // The source's own Sinc is never copied: the mark must tell what this copy wrote, not what
      // happened on the other server.
      if (c.isEmpty() || c.compare(QLatin1String("Sinc"), Qt::CaseInsensitive) == 0) continue;
      if (!especial && !rs.value(i).isValid()) continue;  // the local default stays
      poner(c, Literal(rs.storedValue(i)));
    }
  } else if (!existe) {  // a permission row of the server import: its own columns only
    for (const char* c : {"Codigo", "NivelReq", "Accion", "RegistrarEvento", "Descripcion"}) {
      const QString l = Columna(columnasL, QLatin1String(c));
      if (!l.isEmpty()) poner(l, fuente(l));
    }
  } else if (tipo == Tipo::General) {
    for (int i = 0; i < rs.fieldCount(); ++i) {
      const QString c = Columna(columnasL, rs.fields().at(i).name);
      // A NULL in the source leaves the local value as it is.
      if (c.isEmpty() || c.compare(QLatin1String("Sinc"), Qt::CaseInsensitive) == 0 || !rs.value(i).isValid()) continue;
      poner(c, Literal(rs.storedValue(i)));
    }
  } else if (tipo == Tipo::Permisos) {
    // The local settings of a permission stay; only what is missing is filled.
    const struct {
      const char* columna;
      const char* omision;
    } kLocales[] = {{"NivelReq", "5"}, {"UsuariosPermitidos", "''"}, {"Accion", "'Solicitar'"}, {"RegistrarEvento", "-1"}};
    // Builds NivelReq = IFNULL(NivelReq, 5), for example: a local 3 stays 3 and a NULL becomes 5.
    // The omision texts are pasted in as SQL, which is why the strings carry their own quotes.
    for (const auto& k : kLocales) {
      const QString l = Columna(columnasL, QLatin1String(k.columna));
      if (!l.isEmpty())
        poner(l, QStringLiteral("IFNULL(") + IdentificadorSQL(l) + QStringLiteral(", ") + QLatin1String(k.omision) +
                     QLatin1Char(')'));
    }
    // Descripcion is the one field here that is taken from the source even when the local row has
    // a value.
    const QString d = Columna(columnasL, QStringLiteral("Descripcion"));
    if (!d.isEmpty()) poner(d, fuente(d));
  } else if (tipo == Tipo::Scripts) {
    // A script that has already run keeps the text it ran with.
    const QString p = Columna(columnasL, QStringLiteral("Pendiente"));
    // With Pendiente at 0 the IF gives back the local text; with 1 or NULL it takes the source's.
    // Without a Pendiente column neither text is touched.
    for (const char* c : {"Comentario", "Sentencia"}) {
      const QString l = Columna(columnasL, QLatin1String(c));
      if (l.isEmpty() || p.isEmpty()) continue;
      poner(l, QStringLiteral("IF(IFNULL(") + IdentificadorSQL(p) + QStringLiteral(", 1), ") + fuente(l) +
                   QStringLiteral(", ") + IdentificadorSQL(l) + QLatin1Char(')'));
    }
  }
  // Copiar passes marcar as true only when the local table has Sinc, so the lookup cannot come
  // back empty.
  if (marcar) poner(Columna(columnasL, QStringLiteral("Sinc")), QStringLiteral("-1"));
  const QString llaveValor = Literal(rs.storedValue(rs.fieldIndex(llave)));
  if (existe) {
    // Happens for an existing row of type Otro that is not marked, as no branch above adds a
    // column for it. Copiar takes the empty text as nothing to do.
    if (nombres.isEmpty()) return {};
    QStringList asignaciones;
    for (int i = 0; i < nombres.size(); ++i) asignaciones << nombres.at(i) + QStringLiteral(" = ") + valores.at(i);
    return QStringLiteral("UPDATE ") + IdentificadorSQL(tabla) + QStringLiteral(" SET ") +
           asignaciones.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + IdentificadorSQL(llave) +
           QStringLiteral(" = ") + llaveValor;
  }
  // Adds the key when the branches above left it out, as when the permission import uses a key
  // that is not among its five columns.
  if (!nombres.contains(IdentificadorSQL(llave))) poner(llave, llaveValor);
  return QStringLiteral("INSERT INTO ") + IdentificadorSQL(tabla) + QStringLiteral(" (") + nombres.join(QStringLiteral(", ")) +
         QStringLiteral(") VALUES (") + valores.join(QStringLiteral(", ")) + QLatin1Char(')');
}

bool CopiaTablas::Copiar(const QString& NombreTabla, const QString& CampoLlave, QString& StrSqlOri, QString& Resumen,
                         Tipo tipo) {
  // StrSqlOri is also an output: when it comes in blank, the caller gets back the full SELECT used
  // here.
  if (StrSqlOri.trimmed().isEmpty())
    StrSqlOri = QStringLiteral("SELECT * FROM ") + IdentificadorSQL(NombreTabla) + QStringLiteral(";");
  const auto rsO = edR_.OpenRS(StrSqlOri, 1, 3);
  if (!rsO) {
    ui::message(QStringLiteral("Ocurrio un error Abriendo el DataSet en la Base de Datos del Servidor"), ui::Buttons::Ok,
                ui::Icon::Information, kTitulo);
    return false;
  }
  const bool especial = tipo != Tipo::General;
  const bool sincFuente = rsO->fieldIndex(QStringLiteral("Sinc")) >= 0;
  // Outside a transaction the structure is made here; inside one it must
  // already be there (the holder made it before opening the transaction).
  if (!edL_.TransaccionIniciada() && (especial || opciones_.crearDesdeRemoto || sincFuente) &&
      !PrepararEstructura(NombreTabla, especial) && TablaEnEsquema(edL_, NombreTabla).isEmpty())
    return false;
  // Tested after the structure step, so an empty source can still have its local table created. It
  // counts as success only for the complete special copy.
  if (rsO->recordCount() == 0) {
    if (!especial || !opciones_.especialCompleta) return false;
    MensajeEstado(QStringLiteral("La tabla [") + NombreTabla + QStringLiteral("] Está vacía"));
    return true;
  }
  const long total = static_cast<long>(rsO->recordCount());
  emit InicioGrupo(NombreTabla, total);
  if (NombreTabla.trimmed().toUpper() == QLatin1String("RPTS32") && TablaEnEsquema(edL_, NombreTabla).isEmpty() &&
      !edL_.ExecuteSQL(SentenciaRpts32(opciones_.motorRpts32)))
    return false;
  const QString tabla = TablaEnEsquema(edL_, NombreTabla);
  if (tabla.isEmpty()) {
    Aviso(QStringLiteral("No existe la tabla [") + NombreTabla + QStringLiteral("] en la base de datos Destino"));
    return false;
  }
  const QStringList columnasL = ColumnasDe(edL_, tabla);
  const QString llave = Columna(columnasL, CampoLlave);
  // The key must exist on both sides: FilaEscrita reads it from the source by index and uses it in
  // the local WHERE.
  if (columnasL.isEmpty() || llave.isEmpty() || rsO->fieldIndex(llave) < 0) {
    ui::message(QStringLiteral("Ocurrio un error Abriendo el DataSet en de la tabla [") + NombreTabla +
                    QStringLiteral("] en la Base de Datos Local"),
                ui::Buttons::Ok, ui::Icon::Information, kTitulo);
    return false;
  }
  // Rows are marked only when this copy marks them: a source without Sinc
  // over a local table with it leaves the marks, and the clean-up, alone.
  const bool marcar = !Columna(columnasL, QStringLiteral("Sinc")).isEmpty() && (especial || sincFuente);

  LlavesTabla locales;
  const auto leerLlaves = [&]() -> bool { return locales.Leer(edL_, tabla, llave); };
  if (!leerLlaves()) {
    ui::message(QStringLiteral("Ocurrio un error Abriendo el DataSet en de la tabla [") + NombreTabla +
                    QStringLiteral("] en la Base de Datos Local"),
                ui::Buttons::Ok, ui::Icon::Information, kTitulo);
    return false;
  }
  const int idxLlave = rsO->fieldIndex(llave);
  long escritas = 0;
  rsO->moveFirst();
  for (long pos = 1; !rsO->eof(); ++pos) {
    // Lets pending events run during the long loop, so a handler can set Cancelar, which is tested
    // after each row.
    QCoreApplication::processEvents();
    emit ItemGrupo(pos);
    const QVariant clave = rsO->value(idxLlave);
    // Decides between UPDATE and INSERT from the keys held in memory, which saves a query for
    // every row.
    const bool existe = locales.Contiene(clave);
    if (!existe && !locales.Vacia())
      MensajeEstado(QStringLiteral("INSERTADO ") + NombreTabla + QStringLiteral(" - Registro: ") + QString::number(pos) +
                    QStringLiteral(" << ") + llave + QStringLiteral(" = ") + ValorSQL(rsO->value(idxLlave).toString()) +
                    QStringLiteral(" >>"));
    Procesando = true;
    const QString sql = FilaEscrita(tabla, llave, columnasL, *rsO, existe, tipo, marcar);
    // An empty statement passes as success, but the count further down leaves it out.
    bool escrita = sql.isEmpty() || edL_.ExecuteSQL(sql);
    if (!escrita && opciones_.preguntarDuplicados && zbt::ado::EsClaveDuplicada(edL_.LastErrorNumber())) {
      const int r = MsgBoxPersonal(
          QStringLiteral("Conflicto con un registro anterior"),
          QStringLiteral("EL registro no se puede guardar porque generaria un valor duplicado en la tabla [") +
              NombreTabla + QStringLiteral("]\r\nSe recomienda reprocesar toda la tabla\r\n¿Qué desea hacer?"),
          QStringLiteral("Reprocesar tabla; Ignorar y seguir; Cancelar"), 1, 2);
      if (r == 0) {
        // Starting over empties the local table and reads its keys again; with the old keys still
        // loaded, rows just deleted would be sent as UPDATEs and match nothing.
        if (!edL_.ExecuteSQL(QStringLiteral("DELETE FROM ") + IdentificadorSQL(tabla)) || !leerLlaves()) return false;
        rsO->moveFirst();
        // The loop's ++pos still runs on continue, so 0 makes the first row number 1 again.
        pos = 0;
        continue;
      }
      if (r != 1) return false;
      escrita = true;  // the conflicting row is not copied
    } else if (!escrita) {
      const ui::StepResult r = Reintentar(edL_, sql);
      // Aborted and RunAgain both end the whole copy. With any other answer the loop goes on, and
      // the row counts as written only on Done.
      if (r == ui::StepResult::Aborted || r == ui::StepResult::RunAgain) return false;
      escrita = r == ui::StepResult::Done;
    }
    if (escrita && !sql.isEmpty()) {
      // Remembers the new key, so that a second source row with the same key becomes an UPDATE and
      // not a duplicate INSERT.
      locales.Agregar(clave);
      ++escritas;
    }
    rsO->moveNext();
    // Cancelling on the last row also returns false, before the clean-up can delete anything.
    if (Cancelar) return false;
  }
  if (marcar) {
    // Written rows hold -1, which MySQL takes as true, so NOT Sinc picks the rows at 0. A NULL is
    // not picked, because NOT NULL is NULL.
    const QString donde = QStringLiteral(" WHERE  NOT ") + IdentificadorSQL(Columna(columnasL, QStringLiteral("Sinc")));
    const auto resto = edL_.OpenRS(QStringLiteral("SELECT 1 FROM ") + IdentificadorSQL(tabla) + donde +
                                   QStringLiteral(" LIMIT 1"));
    // The probe for one unmarked row avoids the message and the DELETE when there is nothing to
    // remove; if the probe itself fails, the clean-up is skipped.
    if (resto && resto->recordCount() > 0) {
      emit MsgStatus(QStringLiteral("Eliminando Registros Obsoletos de la Base de Datos"));
      const QString borrar = QStringLiteral("DELETE FROM  ") + IdentificadorSQL(tabla) + donde + QStringLiteral(";");
      if (!edL_.ExecuteSQL(borrar)) {
        const ui::StepResult r = Reintentar(edL_, borrar);
        if (r == ui::StepResult::Aborted || r == ui::StepResult::RunAgain) return false;
      }
    }
  }
  // Reports the number of source rows, not of rows written. The returns with false above do not
  // emit it, so a listener cannot count on it after every InicioGrupo.
  emit FinalGrupo(total);
  Resumen = TextoResumen(NombreTabla, escritas);
  return true;
}
