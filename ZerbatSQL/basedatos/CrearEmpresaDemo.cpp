// CrearEmpresaDemo [BASE]: creates the demo company on the server the
// environment names (ZBT_DB_HOST, ZBT_DB_PORT, ZBT_DB_USER, ZBT_DB_PASSWORD,
// an account that manages the server) when the database BASE (zerbatdemo by
// default) does not exist, with the server accounts its users log in with.
// The run command calls it before it starts the program.
#include <QCoreApplication>
#include <QTextStream>

#include "ZerbatSQL/basedatos/BaseDatosEmpresa.h"
#include "ZerbatSQL/basedatos/CuentasServidor.h"
#include "ZerbatSQL/basedatos/MayusculasServidor.h"
#include "ZerbatSQL/basedatos/ServidorDemo.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/FilasLeidas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"

namespace {

// Nobody sits at this tool: messages go to the error output and every
// question is answered with its way out.
class DialogosConsola : public zbt::ui::DialogService {
 public:
  zbt::ui::Answer message(const zbt::ui::MessageRequest& r) override {
    decir(r.title, r.text);
    switch (r.buttons) {
      case zbt::ui::Buttons::Ok: return zbt::ui::Answer::Ok;
      case zbt::ui::Buttons::AbortRetryIgnore: return zbt::ui::Answer::Abort;
      case zbt::ui::Buttons::YesNo: return zbt::ui::Answer::No;
      default: return zbt::ui::Answer::Cancel;
    }
  }
  int personal(const zbt::ui::PersonalRequest& r) override {
    decir(r.title, r.message);
    return r.cancelIndex;
  }
  void showText(const QString& text, const QString& title) override { decir(title, text); }
  QString inputBox(const QString& prompt, const QString& title, const QString&) override {
    decir(title, prompt);
    return {};
  }
  zbt::ui::FileResult openFile(const zbt::ui::FileRequest&) override { return {QString(), zbt::ui::kCancelError}; }
  zbt::ui::FileResult saveFile(const zbt::ui::FileRequest&) override { return {QString(), zbt::ui::kCancelError}; }
  QString pickFolder(const QString&, const QString&) override { return {}; }
  std::optional<QColor> pickColour(const QColor&) override { return std::nullopt; }
  std::optional<QFont> pickFont(const QFont&) override { return std::nullopt; }
  int pickFromList(const zbt::ui::PickListRequest&) override { return -1; }
  bool openWithProgram(const QString&) override { return false; }

 private:
  static void decir(const QString& titulo, const QString& texto) {
    QTextStream(stderr) << (titulo.isEmpty() ? QString() : titulo + QStringLiteral(": ")) << texto << Qt::endl;
  }
};

QString entorno(const char* nombre, const QString& omision = {}) {
  const QString valor = qEnvironmentVariable(nombre);
  return valor.isEmpty() ? omision : valor;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  DialogosConsola dialogos;
  zbt::ui::installDialogs(&dialogos);
  QTextStream salida(stdout);
  const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("zerbatdemo");

  const QString servidor = entorno("ZBT_DB_HOST", "127.0.0.1");
  if (const QString motivo = MotivoSinDemo(servidor); !motivo.isEmpty()) {
    QTextStream(stderr) << motivo << Qt::endl;
    return 1;
  }
  zbt::ado::ZbtADO ed;
  zbt::ado::ConexionPtr cn;
  if (!ed.AbrirCN(cn, zbt::ado::kMySQL50, servidor, QString(), entorno("ZBT_DB_USER", "root"),
                  entorno("ZBT_DB_PASSWORD"), entorno("ZBT_DB_PORT", "3306"))) {
    QTextStream(stderr) << "No se ha establecido conexión con el Servidor: " << ed.LastErrorDesc() << Qt::endl;
    return 1;
  }
  // Told even where the demo company exists already: the program is about
  // to be started on that server.
  if (const QString rechazo = RechazoMayusculasServidor(ed); !rechazo.isEmpty()) {
    QTextStream(stderr) << rechazo << Qt::endl;
    return 1;
  }
  if (ed.ExisteBD(base)) {
    salida << "La empresa de demostración [" << base << "] ya existe" << Qt::endl;
    return 0;
  }
  QString error;
  QStringList conservadas;
  if (!CrearBaseDatosEmpresa(ed, base, {0, true}, error) ||
      !AsegurarCuentasEmpresa(ed, base, ClaveDemo, error, ClavesExistentes::Conservar, &conservadas)) {
    QTextStream(stderr) << error << Qt::endl;
    return 1;
  }
  // The demo's users as the new company holds them, each with his level
  // (the built-in accounts every company has are not the demo's).
  zbt::ado::FilasLeidas usuarios;
  ed.LeerFilas(QStringLiteral("SELECT IdUsuario, Nivel FROM %1.usuarios ORDER BY Nivel DESC, IdUsuario")
                   .arg(zbt::ado::IdentificadorSQL(base)),
               usuarios);
  QStringList lista;
  for (const auto& fila : usuarios.filas)
    if (!EsCuentaReservada(fila[0].toString()) && !conservadas.contains(fila[0].toString()))
      lista << QStringLiteral("%1 (%2)").arg(fila[0].toString(), fila[1].toString());
  salida << "Empresa de demostración creada en [" << base << "]. Usuarios (clave = nombre en minúsculas): "
         << lista.join(QStringLiteral(", ")) << Qt::endl;
  // An account someone already had on this server keeps the password he
  // chose: the demo's published one would open it to anyone.
  for (const QString& usuario : conservadas)
    salida << "La cuenta [" << usuario << "] ya existía en el servidor: conserva su clave, no se cambió" << Qt::endl;
  return 0;
}
