/*
 * Builds connection texts, takes them apart again and runs queries over the connection they
 * describe. AbrirConexionADO writes the text, stores it in a new ConexionADO and has Abrir parse
 * it: a DATA SOURCE key leads to a Jet file, anything else to a MariaDB environment. Execute and
 * State then go to the Jet file if there is one, else to the own or borrowed environment. Failures
 * leave their reason in LastError.
 */
#include "ZerbatSQL/data/ConexionSecundaria.h"

#include "libs/ZbtAdoDB/OcultarClaves.h"
#include "platform/ui/DebugMode.h"
#include "platform/ui/DialogService.h"

QString TextoConexionADO(int TipoBD, const QString& Servidor, const QString& BaseDatos, const QString& Usuario,
                         const QString& Clave, const QString& DriverODBC) {
  const QString claves = QStringLiteral("SERVER=%1;DATABASE=%2;UID=%3;PWD=%4;OPTION=3")
                             .arg(Servidor, BaseDatos.trimmed(), Usuario.trimmed(), Clave.trimmed());
  switch (TipoBD) {
    case 1: {
      const QString base = BaseDatos.trimmed();
      const QString extension = base.right(4).compare(QLatin1String(".mdb"), Qt::CaseInsensitive) == 0
                                    ? QString()
                                    : QStringLiteral(".mdb");
      return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + Servidor.trimmed() + base + extension +
             QStringLiteral(";Persist Security Info=False");
    }
    case 2: return QStringLiteral("DRIVER={MySQL ODBC 3.51 Driver};") + claves;
    // DriverODBC must not end in a semicolon, since one is added here and a second would become
    // part of the SERVER key when the text is parsed.
    case 3: return DriverODBC + u';' + claves;
    default: return {};
  }
}

// Values are kept untrimmed, a repeated key keeps its last value, and parsing stops where no
// further equals sign is found.
QMap<QString, QString> ClavesConexion(const QString& texto) {
  QMap<QString, QString> claves;
  qsizetype i = 0;
  while (i < texto.size()) {
    const qsizetype igual = texto.indexOf(u'=', i);
    if (igual < 0) break;
    const QString clave = texto.mid(i, igual - i).trimmed().toUpper();
    qsizetype fin;
    QString valor;
    // Braces let a value contain semicolons. In "DRIVER={A;B};UID=x" the equals sign is at 6 and
    // the closing brace at 11, so the value is the 11 - 6 - 2 = 3 characters "A;B" and the next
    // key starts at 13. Without a closing brace the value runs to the end.
    if (igual + 1 < texto.size() && texto.at(igual + 1) == u'{') {
      const qsizetype cierre = texto.indexOf(u'}', igual + 2);
      valor = texto.mid(igual + 2, (cierre < 0 ? texto.size() : cierre) - igual - 2);
      fin = texto.indexOf(u';', cierre < 0 ? texto.size() : cierre);
    } else {
      fin = texto.indexOf(u';', igual + 1);
      valor = texto.mid(igual + 1, (fin < 0 ? texto.size() : fin) - igual - 1);
    }
    if (!clave.isEmpty()) claves.insert(clave, valor);
    if (fin < 0) break;
    i = fin + 1;
  }
  return claves;
}

std::shared_ptr<ConexionADO> ConexionADO::SobreEntorno(zbt::ado::ZbtADO& entorno) {
  auto c = std::make_shared<ConexionADO>();
  // Just the address is kept, so the environment must outlive this connection.
  c->ajeno_ = &entorno;
  return c;
}

int ConexionADO::State() const {
  if (jet_) return jet_->Abierto() ? 1 : 0;
  zbt::ado::ZbtADO* e = Entorno();
  if (e && e->CN()) return e->CN()->State();
  return 0;
}

bool ConexionADO::Abrir() {
  const auto claves = ClavesConexion(texto_);
  if (claves.contains(QStringLiteral("DATA SOURCE"))) {
    jet_ = std::make_unique<ArchivoJet>();
    QString ruta = claves.value(QStringLiteral("DATA SOURCE"));
    ruta.replace(u'\\', u'/');  // stored Windows-style paths
    return jet_->Abrir(ruta, error_);
  }
  entorno_ = std::make_unique<zbt::ado::ZbtADO>();
  zbt::ado::ConexionPtr cn;
  // TextoConexionADO writes no PORT key itself, so 3306 applies unless the DriverODBC text carries
  // one.
  const QString puerto = claves.value(QStringLiteral("PORT"), QStringLiteral("3306"));
  const bool ok = entorno_->AbrirCN(cn, zbt::ado::kMySQL50, claves.value(QStringLiteral("SERVER")),
                                    claves.value(QStringLiteral("DATABASE")), claves.value(QStringLiteral("UID")),
                                    claves.value(QStringLiteral("PWD")), puerto);
  if (!ok) error_ = entorno_->LastErrorDesc();
  return ok;
}

zbt::recordset::RecordsetPtr ConexionADO::Execute(const QString& sql) {
  // Cleared first, so LastError speaks of the latest query alone.
  error_.clear();
  if (jet_) return jet_->Consultar(sql, error_);
  zbt::ado::ZbtADO* entorno = Entorno();
  if (!entorno) {
    error_ = QStringLiteral("La conexion no esta abierta");
    return nullptr;
  }
  auto rs = entorno->OpenRS(sql, 1, 3, false, true);
  if (!rs) error_ = entorno->LastErrorDesc();
  return rs;
}

void ConexionADO::Close() {
  // The objects are closed but kept, so State can still ask them and later queries still go to
  // them.
  if (jet_) jet_->Cerrar();
  if (entorno_) entorno_->CerrarCN();
}

bool AbrirConexionADO(ConexionADOPtr& Conexion, int TipoBD, const QString& Servidor, const QString& BaseDatos,
                      const QString& Usuario, const QString& Clave, const QString& DriverODBC) {
  const QString texto = TextoConexionADO(TipoBD, Servidor, BaseDatos, Usuario, Clave, DriverODBC);
  if (zbt::ui::debugMode()) zbt::ui::dialogs().showText(zbt::ado::OcultarClaves(texto), QString());
  // The caller's earlier connection is let go here, even if the new one then fails to open.
  Conexion = std::make_shared<ConexionADO>();
  Conexion->texto_ = texto;
  if (texto.isEmpty()) {
    Conexion->error_ = QStringLiteral("Tipo de base de datos no soportado: %1").arg(TipoBD);
    return false;
  }
  return Conexion->Abrir();
}
