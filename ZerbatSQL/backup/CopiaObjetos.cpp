// Copy of the current year's objects into the new database, kind by kind,
// from the server's own catalogue and SHOW CREATE texts. Only the program's
// own views, routines and triggers go to the new year: those whose definer
// is the company's owner role. An object someone else defined (a shared
// account, before the company's rights were narrowed) is left behind and
// named, never copied under another account, where it would run with rights
// its author never had. The owner's objects stay the owner's (the closing
// administrator holds its role), so the new year does not hang on the
// closing user's account; a closing session that cannot name the owner
// makes them its own.
#include <QCoreApplication>
#include <QRegularExpression>
#include <optional>

#include "ZerbatSQL/backup/ChequeosForaneos.h"
#include "ZerbatSQL/backup/cCrearBD.h"
#include "ZerbatSQL/basedatos/PropietarioObjetos.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Strings.h"

using zbt::ado::IdentificadorSQL;
using zbt::ado::ValorSQL;
using zbt::ui::Answer;
using zbt::ui::Buttons;

namespace {

using zbt::vb::kCrLf;

QRegularExpressionMatch Definidor(const QString& texto) {
  static const QRegularExpression definer(
      QStringLiteral(R"(\bDEFINER\s*=\s*(`[^`]*`|'[^']*'|"[^"]*"|[^\s@]+)(@(`[^`]*`|'[^']*'|"[^"]*"|[^\s]+))?\s*)"),
      QRegularExpression::CaseInsensitiveOption);
  return definer.match(texto);
}

// A name of a DEFINER clause without its quotes (backticks, or the double
// quotes of a text written under ANSI_QUOTES).
QString SinComillas(const QString& nombre) {
  if (nombre.size() >= 2 && nombre.front() == nombre.back() &&
      (nombre.front() == u'`' || nombre.front() == u'\'' || nombre.front() == u'"'))
    return nombre.mid(1, nombre.size() - 2);
  return nombre;
}

// Whether a definer ("name@host" as the catalogue writes it, or the DEFINER
// clause's two parts) is the owner role: a role has no host.
bool EsDelPropietario(const QString& usuario, const QString& host) {
  return SinComillas(host).isEmpty() && EsPropietario(SinComillas(usuario));
}
bool EsDelPropietario(const QString& definidor) {
  const qsizetype arroba = definidor.lastIndexOf(u'@');
  return arroba < 0 ? EsPropietario(definidor) : EsDelPropietario(definidor.left(arroba), definidor.mid(arroba + 1));
}

// The DEFINER clause of an object's text that is not the owner role's, as
// the text writes it ("" for a text without one); nothing for the owner's.
std::optional<QString> DefinidorAjeno(const QString& texto) {
  const auto m = Definidor(texto);
  if (!m.hasMatch()) return QString();
  if (EsDelPropietario(m.captured(1), m.captured(3))) return std::nullopt;
  return m.captured(1) + m.captured(2);
}

// The owner's object's text with the definer it gets in the new year: the
// owner's where the closing session can name it, else none (its own).
QString DefinidorNuevo(QString texto, bool propietario) {
  const auto m = Definidor(texto);
  if (m.hasMatch() && !propietario) texto.remove(m.capturedStart(), m.capturedLength());
  return texto;
}

QString TextoColumna(const zbt::recordset::Recordset& rs, int indice) {
  const QVariant v = rs.value(indice);
  if (v.typeId() == QMetaType::QByteArray) return QString::fromUtf8(v.toByteArray());
  return v.toString();
}

// Routines and triggers are created under the sql_mode they were written
// with (a body written for ANSI_QUOTES, or without NO_BACKSLASH_ESCAPES, reads
// otherwise in another mode). The session's own mode is kept on entry and put
// back when the kind is done, whichever way it ends.
class ModoDeCreacion {
 public:
  explicit ModoDeCreacion(zbt::ado::ZbtADO& destino)
      : destino_(destino), guardado_(destino.ExecuteSQL(QStringLiteral("SET @zbt_modo_anterior = @@SESSION.sql_mode"))) {}
  ~ModoDeCreacion() {
    if (guardado_ && destino_.CN()) destino_.ExecuteSQL(QStringLiteral("SET SESSION sql_mode = @zbt_modo_anterior"));
  }
  // The creation's own error stays for the caller to read.
  bool Crear(const QString& modo, const QString& sentencia) {
    if (guardado_) destino_.ExecuteSQL(QStringLiteral("SET SESSION sql_mode = ") + ValorSQL(modo));
    return destino_.ExecuteSQL(sentencia);
  }

 private:
  zbt::ado::ZbtADO& destino_;
  bool guardado_;
};

}  // namespace

void cCrearBD::CrearObjs(QString& TipoObj, int& Errores) {
  TipoObj = TipoObj.trimmed().toUpper();
  const QString tipo = TipoObj;
  zbt::ado::ZbtADO& origen = *ED_Origen;
  zbt::ado::ZbtADO& destino = *ED_Destino;
  const auto rendirse = [this] { Cancelar = true; };
  const auto sinDefinicion = [&](const QString& nombre) {
    ++Errores;
    zbt::ui::message(QStringLiteral("No se pudo obtener la estructura del Objeto [") + tipo + QStringLiteral("].[") +
                     nombre + QStringLiteral("]"));
    rendirse();
  };
  // A destination that went away ends the close: nothing after it could be
  // created, and a rerun over the existing database completes it.
  const auto perdida = [&]() {
    if (!zbt::ado::EsConexionPerdida(destino.LastErrorNumber())) return false;
    zbt::ui::message(QStringLiteral("Se perdio la conexion con el Servidor ") + IPdestino + kCrLf + destino.LastErrorDesc());
    Cancelar = true;
    return true;
  };

  if (tipo == u"TABLE" || tipo == u"TABLETMP" || tipo == u"VIEW") {
    const auto lista = origen.OpenRS(
        QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_TYPE = %1 AND TABLE_SCHEMA = %2 "
                       "ORDER BY TABLE_NAME;")
            .arg(ValorSQL(tipo == u"TABLE" ? QStringLiteral("BASE TABLE") : QStringLiteral("VIEW")),
                 ValorSQL(NombreBdMaster)));
    if (!lista) {
      ++Errores;
      zbt::ui::message(QStringLiteral("No se pudo Obtener la Estructura de la Base de Datos Origen"));
      return rendirse();
    }
    if (lista->recordCount() == 0) return;
    ChequeosForaneosApagados fk(destino);
    for (lista->moveFirst(); !lista->eof(); lista->moveNext()) {
      QCoreApplication::processEvents();
      const QString nombre = lista->value(0).toString();
      const QString id = IdentificadorSQL(nombre);
      Procesando = true;
      Estado(QStringLiteral("Creando ") + tipo + QStringLiteral(" [") + nombre + QStringLiteral("]"));
      if (tipo == u"TABLETMP") {
        const auto columnas = origen.OpenRS(QStringLiteral("DESCRIBE ") + id);
        if (!columnas) {
          vistasObsoletas_.insert(nombre);
          ++Errores;
          // Listed too: a view the new year cannot have is worth telling.
          AgregarWarning(QStringLiteral("VIEW"), nombre);
          if (zbt::ui::message(QStringLiteral("No se pudo obtener la estructura de la Vsita [") + nombre +
                                   QStringLiteral("]") + kCrLf +
                                   QStringLiteral("Es muy probable que se trate de una Vista Obsoleta; Se ") + kCrLf +
                                   QStringLiteral("sugiere omitir este error") + kCrLf +
                                   QStringLiteral("¿Deasea continuar de todas maneras?"),
                               Buttons::YesNo, zbt::ui::Icon::None, QStringLiteral("Error Obteniendo vista")) != Answer::Yes)
            return rendirse();
          continue;
        }
        QString sentencia = QStringLiteral("CREATE TABLE ") + id + QStringLiteral(" ( ");
        for (columnas->moveFirst(); !columnas->eof(); columnas->moveNext()) {
          sentencia += (columnas->absolutePosition() == 1 ? kCrLf : QStringLiteral(", ") + kCrLf) +
                       IdentificadorSQL(columnas->value(u"Field").toString()) + QStringLiteral(" ") +
                       TextoColumna(*columnas, columnas->fieldIndex(u"Type"));
        }
        sentencia += kCrLf + QStringLiteral(") ENGINE=InnoDB");
        destino.ExecuteSQL(QStringLiteral("DROP TABLE IF EXISTS ") + id + QStringLiteral(";"));
        destino.ExecuteSQL(QStringLiteral("DROP VIEW  IF EXISTS ") + id + QStringLiteral(";"));
        if (!destino.ExecuteSQL(sentencia)) {
          if (perdida()) return;
          ++Errores;
          if (zbt::ui::message(QStringLiteral("No se pudo crear la Tabla Temporal [ ") + nombre +
                                   QStringLiteral(" ] en la Base de Datos Nueva") + kCrLf +
                                   QStringLiteral("¿Desea continuar de todas maneras?"),
                               Buttons::YesNo, zbt::ui::Icon::None, QStringLiteral("Error Creando Objetos...")) != Answer::Yes)
            return rendirse();
        }
        continue;
      }
      const auto def = origen.OpenRS(QStringLiteral("SHOW CREATE ") + tipo + QStringLiteral(" ") + id);
      if (!def || def->recordCount() == 0) return sinDefinicion(nombre);
      const QString texto = TextoColumna(*def, 1);
      if (tipo == u"VIEW") {
        if (const auto ajeno = DefinidorAjeno(texto)) {
          AgregarOmitido(tipo, nombre, *ajeno);
          continue;
        }
        destino.ExecuteSQL(QStringLiteral("DROP TABLE IF EXISTS ") + id + QStringLiteral(";"));
      }
      destino.ExecuteSQL(QStringLiteral("DROP ") + tipo + QStringLiteral(" IF EXISTS ") + id + QStringLiteral(";"));
      if (!destino.ExecuteSQL(DefinidorNuevo(texto, propietario_)) && !ExisteVistaErr(nombre)) {
        if (perdida()) return;
        ++Errores;
        AgregarWarning(tipo, nombre);
      }
    }
    Estado(QStringLiteral("Proceso terminado."));
    return;
  }

  if (tipo == u"FUNCTION" || tipo == u"PROCEDURE") {
    const auto lista = origen.OpenRS(
        QStringLiteral("SELECT ROUTINE_NAME FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = %1 AND "
                       "ROUTINE_TYPE = %2 ORDER BY ROUTINE_NAME;")
            .arg(ValorSQL(NombreBdMaster), ValorSQL(tipo)));
    if (!lista) {
      ++Errores;
      zbt::ui::message(QStringLiteral("No se pudo obtener la estructura de [") + tipo +
                       QStringLiteral("S] de la Base de Datos Origen"));
      return rendirse();
    }
    ModoDeCreacion modo(destino);
    for (lista->moveFirst(); !lista->eof(); lista->moveNext()) {
      QCoreApplication::processEvents();
      const QString nombre = lista->value(0).toString();
      const QString id = IdentificadorSQL(nombre);
      const auto def = origen.OpenRS(QStringLiteral("SHOW CREATE ") + tipo + QStringLiteral(" ") + id);
      if (!def || def->recordCount() == 0) return sinDefinicion(nombre);
      const QString texto = TextoColumna(*def, 2);
      if (const auto ajeno = DefinidorAjeno(texto)) {
        AgregarOmitido(tipo, nombre, *ajeno);
        continue;
      }
      // The whole text the server gives back: cutting a procedure at its
      // first BEGIN broke those whose head holds the word.
      destino.ExecuteSQL(QStringLiteral("DROP ") + tipo + QStringLiteral(" IF EXISTS ") + id + QStringLiteral(";"));
      if (!modo.Crear(TextoColumna(*def, 1), DefinidorNuevo(texto, propietario_))) {
        if (perdida()) return;
        ++Errores;
        AgregarWarning(tipo, nombre);
      }
    }
    return;
  }

  if (tipo == u"TRIGGERS") {
    const auto lista = origen.OpenRS(QStringLiteral("SHOW TRIGGERS;"));
    if (!lista) {
      ++Errores;
      zbt::ui::message(QStringLiteral("No se pudo obtener la estructura de [") + tipo +
                       QStringLiteral("] de la Base de Datos Origen"));
      return rendirse();
    }
    ModoDeCreacion modo(destino);
    for (lista->moveFirst(); !lista->eof(); lista->moveNext()) {
      QCoreApplication::processEvents();
      const QString nombre = lista->value(u"Trigger").toString().toLower();
      const QString definidor = lista->value(u"Definer").toString();
      if (!EsDelPropietario(definidor)) {
        AgregarOmitido(tipo, nombre, definidor);
        continue;
      }
      const QString sentencia = QStringLiteral("CREATE ") +
                                (propietario_ ? QStringLiteral("DEFINER=") + IdentificadorSQL(kPropietarioObjetos) + u' '
                                              : QString()) +
                                QStringLiteral("TRIGGER ") + IdentificadorSQL(nombre) + QStringLiteral(" ") +
                                lista->value(u"Timing").toString() + QStringLiteral(" ") +
                                lista->value(u"Event").toString() + QStringLiteral(" ON ") +
                                IdentificadorSQL(lista->value(u"Table").toString()) + QStringLiteral(" ") + kCrLf +
                                QStringLiteral("FOR EACH ROW ") +
                                TextoColumna(*lista, lista->fieldIndex(u"Statement"));
      destino.ExecuteSQL(QStringLiteral("DROP TRIGGER IF EXISTS ") + IdentificadorSQL(nombre) + QStringLiteral(";"));
      if (!modo.Crear(TextoColumna(*lista, lista->fieldIndex(u"sql_mode")), sentencia)) {
        if (perdida()) return;
        ++Errores;
        AgregarWarning(tipo, nombre);
      }
    }
  }
}
