// cBackUp::dbRestore: a dump run statement by statement in one transaction.
#include <QRegularExpression>
#include <QStringList>

#include "ZerbatSQL/backup/LectorVolcado.h"
#include "ZerbatSQL/backup/RespaldoSQL.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"

using zbt::ado::FilasLeidas;
using zbt::ado::ValorSQL;
using zbt::ado::ZbtADO;

namespace {

QString PrimeraPalabra(const QByteArray& sentencia) {
  static const QRegularExpression re(QStringLiteral("^\\s*(\\w+)(?:\\s+(\\w+))?"));
  const auto m = re.match(QString::fromLatin1(sentencia.left(40)));
  return m.hasMatch() ? (m.captured(1) + u' ' + m.captured(2)).trimmed().toUpper() : QString();
}

bool EsDefinicion(const QString& palabras) {
  static const QStringList kDefinicion = {QStringLiteral("CREATE"), QStringLiteral("DROP"), QStringLiteral("ALTER"),
                                          QStringLiteral("RENAME"), QStringLiteral("TRUNCATE")};
  return kDefinicion.contains(palabras.section(u' ', 0, 0));
}

// LOCK TABLES and UNLOCK TABLES end the open transaction.
bool EsBloqueoTablas(const QString& palabras) {
  return palabras == QLatin1String("LOCK TABLES") || palabras == QLatin1String("UNLOCK TABLES");
}

// What the run changes on the environment, put back afterwards: the mode,
// the time zone, the foreign-key checks and the database in use.
class AjustesEntorno {
 public:
  explicit AjustesEntorno(ZbtADO& ed) : ed_(ed) {}
  bool Leer() {
    FilasLeidas f;
    if (!ed_.LeerFilas(QStringLiteral("SELECT @@SESSION.sql_mode AS modo, @@SESSION.time_zone AS zona, "
                                      "@@SESSION.foreign_key_checks AS fk"),
                       f) ||
        f.Vacia())
      return false;
    modo_ = f.Valor(0, QStringLiteral("modo")).toString();
    zona_ = f.Valor(0, QStringLiteral("zona")).toString();
    fk_ = f.Valor(0, QStringLiteral("fk")).toString();
    base_ = ed_.BaseDatosActiva();
    return true;
  }
  void Reponer() {
    ed_.ExecuteSQL(QStringLiteral("SET SESSION sql_mode = ") + ValorSQL(modo_));
    ed_.ExecuteSQL(QStringLiteral("SET time_zone = ") + ValorSQL(zona_));
    ed_.ExecuteSQL(QStringLiteral("SET FOREIGN_KEY_CHECKS = ") + zbt::ado::NumeroSQL(fk_));
    if (!base_.isEmpty() && ed_.BaseDatosActiva() != base_)
      ed_.ExecuteSQL(QStringLiteral("USE ") + zbt::ado::IdentificadorSQL(base_));
  }

 private:
  ZbtADO& ed_;
  QString modo_, zona_, fk_, base_;
};

}  // namespace

// The dump is read twice. The first pass runs its definitions (databases
// and tables), which the server commits as they run whatever the
// transaction; the second runs its rows in one transaction, so a failure
// takes back every row and leaves only the definitions, which the message
// lists. Settings (SET) and USE run in both passes, so each statement meets
// the session it was written for.
bool cBackUp::dbRestore(const QString& strFileName) {
  long numero = 0;
  QString descripcion;
  QStringList hechas;  // definitions the server committed as they ran
  const auto fallo = [&](long n, const QString& d) {
    numero = n;
    descripcion = d;
    return false;
  };
  const auto pasada = [&](ZbtADO& ed, bool definiciones) -> bool {
    LectorVolcado lector(strFileName);
    if (!lector.Abierto()) return fallo(0, lector.Error());
    QByteArray sentencia;
    while (lector.Siguiente(sentencia)) {
      const QString palabras = PrimeraPalabra(sentencia);
      if (EsBloqueoTablas(palabras)) continue;
      const bool sesion = palabras.startsWith(QLatin1String("SET")) || palabras.startsWith(QLatin1String("USE"));
      if (!sesion && EsDefinicion(palabras) != definiciones) continue;
      emit MsgStatus(palabras);
      const QString texto = QString::fromUtf8(sentencia);
      if (!ed.ExecuteSQL(texto)) return fallo(ed.LastErrorNumber(), ed.LastErrorDesc());
      if (definiciones && !sesion) hechas << texto.section(u'\n', 0, 0).left(120).trimmed();
    }
    return lector.Error().isEmpty() || fallo(0, lector.Error());
  };
  const auto correr = [&]() -> bool {
    if (!cn_) return fallo(0, QStringLiteral("No hay un entorno de datos"));
    ZbtADO& ed = *cn_;
    AjustesEntorno ajustes(ed);
    if (!ajustes.Leer()) return fallo(ed.LastErrorNumber(), ed.LastErrorDesc());
    // What dumps expect of the session that loads them; other tools set it
    // inside versioned comments, which the reader passes over.
    for (const QString& s : {QStringLiteral("SET SESSION sql_mode = '%1'").arg(QLatin1String(kModoVolcado)),
                             QStringLiteral("SET time_zone = '+00:00'"), QStringLiteral("SET FOREIGN_KEY_CHECKS = 0")})
      if (!ed.ExecuteSQL(s)) {
        fallo(ed.LastErrorNumber(), ed.LastErrorDesc());
        ajustes.Reponer();
        return false;
      }
    bool ok = pasada(ed, true);
    if (ok && !ed.BEGIN()) {
      ok = fallo(ed.LastErrorNumber(), ed.LastErrorDesc());
    } else if (ok) {
      ok = pasada(ed, false);
      if (ok && !ed.COMMIT()) ok = fallo(ed.LastErrorNumber(), ed.LastErrorDesc());
      if (!ok && ed.TransaccionIniciada()) ed.ROLLBACK();
    }
    ajustes.Reponer();
    return ok;
  };
  if (correr()) return true;
  QString texto = QStringLiteral("ERROR:%1\r\n%2\r\n").arg(numero).arg(descripcion);
  if (!hechas.isEmpty())
    texto += QStringLiteral("\r\nLos datos se deshicieron; estas definiciones quedaron hechas en el servidor:\r\n") +
             hechas.join(QStringLiteral("\r\n"));
  zbt::ui::message(texto, zbt::ui::Buttons::Ok, zbt::ui::Icon::Critical);
  return false;
}
