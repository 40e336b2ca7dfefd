#pragma once
// The demo company's screens as the launcher opens them: a session on a
// fresh demo company, the user's launcher rows read from the company's own
// menu and rights, and a launcher entry opened by its item through the
// application object, which finds the definition among the program's
// resources, then the window class the definition names.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <memory>

#include "Esperar.h"
#include "tests/ZerbatSQL/ContextoLanzador.h"
#include "ZerbatSQL/RegistroAreas.h"
#include "SesionEmpresa.h"
#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/shell/CarpetaPrograma.h"
#include "ZerbatSQL/shell/DefinicionFormularios.h"
#include "ZerbatSQL/shell/TeclasAtajo.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtApp/cAplicacion.h"

namespace zbt::test {

class SesionDemo : public SesionEmpresa {
 protected:
  CompanyDatabase::Contenido contenido() const override { return CompanyDatabase::Contenido::EmpresaDemo; }

  void SetUp() override {
    SesionEmpresa::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    FijarRutaApp(carpeta_.path());
    Sesion& s = SesionActual();
    s.SucursalActiva = 1;
    s.PuestoActivo = 0;
    s.CajaActiva = -1;
    s.FechaPrograma = ed_.FechaServer();
    s.MesActivo = s.FechaPrograma.toString(QStringLiteral("yyMM"));
    s.PrefijoDocumentos = Valor(QStringLiteral("SELECT Valor FROM parametros WHERE Variable = 'PREFIJO'"));
    Programa().AnioBD = QString::number(s.FechaPrograma.year());
    Programa().ToleranciaDescuadre = 1;
    RegistrarAreas();
    CargarTeclasAtajo();
    auto app = std::make_shared<zbt::app::cAplicacion>();
    ConectarAplicacion(*app);
    Programa().Aplicacion = app;
    Usuario(QStringLiteral("GERENTE"));
  }

  // The user's launcher rows, as the login reads them for the launcher.
  void Usuario(const QString& usuario) {
    Sesion& s = SesionActual();
    s.UsuarioActivo = usuario;
    ZbtVistas& vistas = s.Cache<ZbtVistas>();
    ZbtVistaPtr vista = vistas.IdSql(ed_, QStringLiteral("12RsMenu"), QStringLiteral("VISTA"));
    ASSERT_TRUE(vista);
    vista->setParametro(QStringLiteral("Usuario = ") + usuario);
    vista->setParametro(QStringLiteral("TipoEmpresa = ") + QString::number(s.CodTipoEmpresa));
    ASSERT_TRUE(vistas.GenerarSQL(ed_, vista));
    menu_ = ed_.OpenRS(vista->StrSQL, 3, 2, false, true);
    ASSERT_TRUE(menu_) << ed_.LastErrorDesc().toStdString();
    Programa().Aplicacion->setFormsRS(menu_);
  }

  // The codes of the user's launcher entries among those given, each with
  // its add, edit and delete rights ("C0805:AED", "-" for a right denied).
  QStringList Entradas(const QStringList& codigos) {
    QStringList r;
    for (menu_->moveFirst(); !menu_->eof(); menu_->moveNext()) {
      const QString codigo = menu_->value(QStringLiteral("CodForm")).toString();
      if (!codigos.contains(codigo)) continue;
      auto d = [&](const char* c, char letra) { return menu_->value(QString::fromLatin1(c)).toInt() ? QChar(letra) : QChar('-'); };
      r << codigo + QLatin1Char(':') + d("PermitirAdd", 'A') + d("PermitirEdit", 'E') + d("PermitirDelete", 'D');
    }
    r.sort();
    return r;
  }

  // The window of a launcher entry, created as the launcher creates it; in
  // the program's window area when one is given (the area then owns it).
  template <class Ventana>
  std::unique_ptr<Ventana> Abrir(const QString& idItem, QMdiArea* area = nullptr) {
    QString item = idItem, prg, codigo;
    Programa().Aplicacion->AddForm(item, prg, codigo);
    const auto f = Programa().Aplicacion->FormLoad();
    EXPECT_TRUE(f) << "no definition for " << idItem.toStdString();
    if (!f) return nullptr;
    QWidget* w = CrearVentana(prg.isEmpty() ? f->FormPrg : prg, zbt::test::ContextoLanzador(ed_));
    auto* v = qobject_cast<Ventana*>(w);
    EXPECT_TRUE(v) << "entry " << idItem.toStdString() << " opens " << f->FormPrg.toStdString();
    if (!v) {
      delete w;
      return nullptr;
    }
    EXPECT_FALSE(v->Cancelado) << idItem.toStdString() << ": " << Textos().join(" | ").toStdString();
    if (area) {
      QMdiSubWindow* marco = area->addSubWindow(v);
      marco->resize(1100, 750);
      marco->show();
      area->setActiveSubWindow(marco);
    } else {
      v->resize(1100, 750);
      v->show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(v, zbt::test::kEsperaMs));
    }
    return std::unique_ptr<Ventana>(v);
  }

  std::string Uno(const QString& sql) { return sql_->scalar(sql).value_or(QStringLiteral("<ninguna>")).toStdString(); }

  zbt::recordset::RecordsetPtr menu_;
};

}  // namespace zbt::test
