#pragma once
// The users window on the demo company: the accounts' environment connected
// as the server's administrator, two more forms in the module "Cartera" (one
// with rights and a filter kind, one with nothing to give), the real window
// offscreen, and the ways a user drags a form and answers the privilege editor.
#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QToolButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <memory>

#include "QtPrinters.h"
#include "SesionEmpresa.h"
#include "ZerbatSQL/basedatos/CuentasServidor.h"
#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/login/ListaArrastre.h"
#include "ZerbatSQL/login/RegistroLogin.h"
#include "ZerbatSQL/login/dlgPermiso.h"
#include "ZerbatSQL/login/frmUsuarios.h"
#include "libs/ZbtAdoDB/Comillas.h"

namespace zbt::test {

// The forms the tests add to the demo company's module "Cartera". The
// cashier and the seller start with the credit plans alone, whatever else
// the demo company gives them.
inline QStringList FormasDePrueba() {
  return {QStringLiteral("DELETE FROM privilegios WHERE CodUser IN ('CAJERO', 'VENDEDOR')"),
          QStringLiteral("INSERT INTO privilegios (CodUser, CodForm, Ver, Buscar, PriInsertar, PriEditar, PriEliminar, SecInsertar, "
                         "SecEditar, SecEliminar, Filtro) VALUES ('CAJERO', 'C0405', -1, -1, 0, 0, 0, 0, 0, 0, ''), "
                         "('VENDEDOR', 'C0405', -1, -1, 0, 0, 0, 0, 0, 0, '')"),
          QStringLiteral("INSERT INTO menup (CodForm, Titulo, VerEnMenu, PriAdd, PriEdit, PriDelete, SecAdd, SecEdit, SecDelete, Usos, "
                         "Filtro) VALUES ('C0410', 'Clientes', 2, -1, -1, 0, -1, 0, 0, '0,1,2,3', 'ESCOGERCOMPROBANTE'), "
                         "('C0420', 'Consulta', 1, 0, 0, 0, 0, 0, 0, '0,1,2,3', '')"),
          QStringLiteral("INSERT INTO menu (IdItem, CodForm, Titulo, Tipo, NombreRpt, Replica) VALUES "
                         "('04.2.10', 'C0410', 'Clientes', 'FRM', NULL, 0), ('04.2.20', 'C0420', 'Consulta', 'FRM', NULL, 0)")};
}

// Runs the action on the privilege editor once it shows (it opens modally).
class EnPermiso {
 public:
  explicit EnPermiso(std::function<void(dlgPermiso&)> accion) : reloj_(std::make_unique<QTimer>()) {
    reloj_->setInterval(5);
    QObject::connect(reloj_.get(), &QTimer::timeout, [this, accion] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* d = qobject_cast<dlgPermiso*>(w);
        if (!d || !d->isVisible()) continue;
        reloj_->stop();
        mostrado_ = true;
        accion(*d);
        return;
      }
    });
    reloj_->start();
  }
  bool mostrado() const { return mostrado_; }

 private:
  std::unique_ptr<QTimer> reloj_;
  bool mostrado_ = false;
};

// A form dragged from one list and dropped on the other, as the mouse does.
inline void Arrastrar(ListaArrastre* desde, const QString& codigo, ListaArrastre* hasta) {
  for (int i = 0; i < desde->topLevelItemCount(); ++i)
    if (desde->topLevelItem(i)->text(0) == codigo) desde->setCurrentItem(desde->topLevelItem(i));
  std::unique_ptr<QMimeData> datos(desde->DatosArrastre());
  // The application hands a drop only to the widget that took the drag's entry.
  QDragEnterEvent entrar(QPoint(5, 5), Qt::CopyAction, datos.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(hasta->viewport(), &entrar);
  QDropEvent soltar(QPointF(5, 5), Qt::CopyAction, datos.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(hasta->viewport(), &soltar);
}

inline QStringList Codigos(const QTreeWidget* lista) {
  QStringList c;
  for (int i = 0; i < lista->topLevelItemCount(); ++i) c << lista->topLevelItem(i)->text(0);
  return c;
}

inline void ClickEn(QTreeWidget* lista, const QString& texto) {
  for (int i = 0; i < lista->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = lista->topLevelItem(i);
    if (item->text(0) != texto) continue;
    lista->setCurrentItem(item);
    emit lista->itemClicked(item, 0);
  }
}

class PruebaUsuarios : public SesionEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("usr"); }
  CompanyDatabase::Contenido contenido() const override { return CompanyDatabase::Contenido::EmpresaDemo; }

  void SetUp() override {
    SesionEmpresa::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    RegistrarVentanasLogin();
    auto& p = Programa();
    p.ServidorBD = server_->host;
    p.PuertoBD = QString::number(server_->port);
    p.NombreBaseDatos = db_->name();
    p.TipoConexionBD = 3;
    p.ADOUsuarios = std::make_shared<ado::ZbtADO>();
    ASSERT_TRUE(Conectar(*p.ADOUsuarios, *server_, QStringLiteral("mysql")));
    Preparar(FormasDePrueba());
    // The test's own reads quote as the program does.
    ASSERT_TRUE(sql_->exec(QStringLiteral("SET SESSION sql_mode = CONCAT(@@sql_mode, ',NO_BACKSLASH_ESCAPES')")));
  }
  void TearDown() override {
    ventana_.reset();
    for (const QString& u : cuentas_) sql_->exec(sentenciaEliminarCuenta(u));
    SesionEmpresa::TearDown();
  }

  // The window as the session's user of that level opens it.
  void Abrir(const QString& usuario, int nivel) {
    auto& s = SesionActual();
    s.UsuarioActivo = usuario;
    s.NivelUsuario = static_cast<std::uint8_t>(nivel);
    ventana_.reset(qobject_cast<frmUsuarios*>(CrearVentana(QStringLiteral("frmUsuarios"), ContextoDeSesion(), nullptr)));
    ASSERT_TRUE(ventana_);
    ventana_->resize(1100, 650);
    ventana_->show();
  }
  // A user name no other test run uses (accounts are server-wide).
  QString Nombre(const char* base) {
    const QString n = QLatin1String(base) + uniqueName(QString()).right(5);
    cuentas_ << n;
    return n;
  }
  void Click(int comando) { QTest::mouseClick(ventana_->CmdUser(comando), Qt::LeftButton); }
  // Fills the boxes of "Informacion Basica" that are given (nullptr: untouched).
  void Llenar(std::initializer_list<std::pair<int, QString>> cajas) {
    for (const auto& [caja, texto] : cajas) ventana_->TxtUser(caja)->setText(texto);
  }
  // A new level-4 user made through the window, with his server account:
  // the connection his account opens.
  ServerConfig NuevoJefe() {
    const QString nombre = Nombre("JEFE");
    const QString clave = QStringLiteral("Je'fe;--1");
    Click(1);
    Llenar({{0, nombre}, {1, clave}, {2, clave}, {4, QStringLiteral("4")}, {6, QStringLiteral("0")}});
    dialogos().answer(ui::Answer::Ok, QStringLiteral("Este usuario no Existe en MySQL, Se Creara a Continuacion"));
    Click(2);
    ServerConfig como = *server_;
    como.user = nombre;
    como.password = clave;
    return como;
  }
  QString Uno(const QString& sql) { return sql_->scalar(sql).value_or(QStringLiteral("<null>")); }
  QString Literal(const QString& t) { return ado::ValorSQL(t); }

  std::unique_ptr<frmUsuarios> ventana_;
  QStringList cuentas_;
};

}  // namespace zbt::test
