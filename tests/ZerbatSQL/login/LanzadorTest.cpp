// The launcher's click through the real login window on the demo company:
// form options open the window class their definition names (the generic
// classes chosen by the definition's structure), a window that cancels
// itself is unloaded, a definition without a class or with a class nobody
// registered is told; a report option opens its data on fmED and prints a
// PDF through the print options.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QTimer>

#include "Esperar.h"
#include "ListaModal.h"
#include "PruebaIngreso.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/login/ImpresionMenu.h"
#include "ZerbatSQL/controls/ZbtButton.h"
#include "ZerbatSQL/reports/DlgImpresora.h"
#include "ZerbatSQL/reports/PaginaImpresora.h"
#include "ZerbatSQL/reports/RegistroReportes.h"
#include "ZerbatSQL/reports/ReporteMenu.h"
#include "ZerbatSQL/shell/DefinicionFormularios.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "libs/ZbtBasic/ZbtSistemaArchivos.h"
#include "libs/ZbtModulo/cModulo.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/WindowFactory.h"
#include "tests/ZerbatSQL/reports/Apoyo.h"
#include "tests/ZerbatSQL/reports/EnImpresion.h"

namespace {

using zbt::test::EnImpresion;

// What a window of the test saw of its definition when it was created.
struct Apertura {
  QString clase, codForm;
  int modo = -1;
  QPointer<QWidget> ventana;
};
QList<Apertura>& Aperturas() {
  static QList<Apertura> a;
  return a;
}

// A window registered under a class name: it reads its definition from the
// application object as it loads and cancels itself when the definition's
// title says so.
QWidget* VentanaDePrueba(const QString& clase, QWidget* padre) {
  auto* w = new QWidget(padre);
  const auto f = Programa().Aplicacion->FormLoad();
  Aperturas().append({clase, f ? f->CodForm : QString(), f ? f->ModoApertura : -1, w});
  w->setProperty("Cancelado", f && f->Titulo == QLatin1String("CANCELA"));
  return w;
}

// A definition text with one section, or a master and its detail.
QString Definicion(const QString& formPrg, const QString& titulo, const QString& tabla, bool detalle,
                   const QString& sql = {}, const QString& sepPar = {}, const QString& parametros = {}) {
  const QString campos = QStringLiteral("DefCmp= IndexC ¬ NomCampo ¬ Titulo\nCmp0 = 0 ¬ Id ¬ Id\n");
  QString t = QStringLiteral("[GENERAL]\nFormPrg = %1\nNumeroSecciones = %2\nTitulo = %3\nParametros = %4\n[FINSECCION]\n")
                  .arg(formPrg, detalle ? QStringLiteral("2") : QStringLiteral("1"), titulo, parametros);
  t += QStringLiteral("[SECCION1]\nObjetoSQL = %1\nTipo_Obj_SQL = SQL\nTabla = %1\nLlave = Id\nTieneDetalles = %2\n"
                      "NomDet = det\nNomCampoPri = Id\nNomCampoSec = Id\nSQL = %3\nSepPar = %4\n")
           .arg(tabla, detalle ? QStringLiteral("-1") : QStringLiteral("0"), sql, sepPar) +
       campos + QStringLiteral("[FINSECCION]\n");
  if (detalle)
    t += QStringLiteral("[SECCION2]\nObjetoSQL = det\nTipo_Obj_SQL = SQL\nTabla = det\nLlave = Id\n") + campos +
         QStringLiteral("[FINSECCION]\n");
  return t;
}

QString Literal(QString t) { return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\''); }

class PruebaLanzador : public PruebaIngreso {
 protected:
  void SetUp() override {
    PruebaIngreso::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    AplicacionDelLanzador();
    Aperturas().clear();
    for (const char* c : {"frmPruebaLanzador", "frmMaestro", "frmDocumentosES", "frmMaestroDetalles"}) {
      const QString clase = QString::fromLatin1(c);
      zbt::ui::registerWindow(clase, [clase](QWidget* p) { return VentanaDePrueba(clase, p); });
    }
    zbt::ui::setStatusSink([this](const QString& texto, int panel) {
      if (panel == 1) estado_ << texto;
    });
    RegistrarVentanasReportes();
    InstalarImpresionMenu([this](const ContextoVentana& c, const QString& base, const zbt::recordset::RecordsetPtr& datos) {
      datos_ = datos;
      ImprimirReporteDeMenu(c.sesion, host_, base, datos);
    });
  }
  void TearDown() override {
    InstalarImpresionMenu({});
    zbt::ui::setStatusSink({});
    FijarImpresoraActual({});
    PruebaIngreso::TearDown();
  }

  // Module "99" with one option per row (code, caption, kind, report name),
  // the user's privilege on each (with a row filter) and the definitions
  // stored under each code (none for an empty text).
  struct Opcion {
    const char* codigo;
    const char* titulo;
    const char* tipo;
    QString definicion;
    bool distinguirTE = false;
  };
  void Modulo(const QList<Opcion>& opciones) {
    QStringList s{QStringLiteral("INSERT INTO menu (IdItem, CodForm, Titulo, Tipo, NombreRpt, Replica) VALUES "
                                 "('99', NULL, 'Pruebas', 'MOD', NULL, 0), ('99.2', NULL, 'Opciones', 'TAB', NULL, 0)")};
    int n = 0;
    for (const Opcion& o : opciones) {
      const QString codigo = QString::fromLatin1(o.codigo);
      s << QStringLiteral("INSERT INTO menup (CodForm, Titulo, NombreRpt, VerEnMenu, DistinguirTE, Usos) VALUES "
                          "('%1', '%2', 'Ventas9', 1, %3, '0,1,2,3')")
               .arg(codigo, QLatin1String(o.titulo), o.distinguirTE ? QStringLiteral("-1") : QStringLiteral("0"))
        << QStringLiteral("INSERT INTO menu (IdItem, CodForm, Titulo, Tipo, NombreRpt, Replica) VALUES "
                          "('99.2.%1', '%2', '%3', '%4', 'Ventas9', 0)")
               .arg(++n, 2, 10, QLatin1Char('0'))
               .arg(codigo, QLatin1String(o.titulo), QLatin1String(o.tipo))
        << QStringLiteral("INSERT INTO privilegios (CodUser, CodForm, Ver, Filtro) VALUES ('GERENTE', '%1', -1, '*')").arg(codigo);
      if (!o.definicion.isEmpty())
        s << QStringLiteral("INSERT INTO forms350 (CodForm, form) VALUES (%1, %2)")
                 .arg(Literal(codigo + (o.distinguirTE ? QStringLiteral("-%1").arg(tipoEmpresa_) : QString())),
                      Literal(o.definicion));
    }
    Preparar(s);
  }
  void Entrar() {
    Ingresar("GERENTE", "gerente");
    ASSERT_TRUE(ventana_->Ok) << Textos().join(" | ").toStdString();
  }
  // Clicks the option of the test module with that caption.
  void Elegir(const QString& titulo) {
    for (int k = 1; zbt::modulo::cModulo* panel = ventana_->ModuloN(k); ++k) {
      const auto opciones = panel->Opciones(2);
      for (int i = 0; i < opciones.size(); ++i)
        if (opciones[i].Caption == titulo) return panel->EnviarClick(i + 1, 2);
    }
    ADD_FAILURE() << "no option " << titulo.toStdString();
  }

  int tipoEmpresa_ = 0;
  QStringList estado_;
  zbt::recordset::RecordsetPtr datos_;
  zbt::test::AnfitrionPrueba host_;
};

TEST_F(PruebaLanzador, CadaOpcionAbreLaClaseQueSuDefinicionEligeOLoDice) {
  Entrar();
  tipoEmpresa_ = SesionActual().CodTipoEmpresa;
  Modulo({{"T9901", "Propia", "FRM", Definicion("frmPruebaLanzador", "Propia", "bancos", false)},
          {"T9902", "Maestro", "FRM", Definicion("FrmNR", "Maestro", "bancos", false)},
          {"T9903", "Documentos", "FRM", Definicion("frmnr", "Documentos", " documentosEntrada", true)},
          {"T9904", "Detalles", "FRM", Definicion("FRMNR", "Detalles", "documento", true)},
          {"T9905", "Sin clase", "FRM", Definicion("", "Sin clase", "bancos", false), true},
          {"T9906", "Cancela", "FRM", Definicion("frmPruebaLanzador", "CANCELA", "bancos", false)},
          {"T9907", "Sin registrar", "FRM", Definicion("frmNoRegistrada", "x", "bancos", false)},
          {"T9908", "Sin definicion", "FRM", QString()}});
  // The launcher is built again with the new rows.
  Entrar();
  const struct {
    const char* opcion;
    const char* clase;
    const char* codigo;
    bool mostrada;  // false: the window cancelled itself and is gone
  } casos[] = {
      {"Propia", "frmPruebaLanzador", "T9901", true},   {"Maestro", "frmMaestro", "T9902", true},
      {"Documentos", "frmDocumentosES", "T9903", true}, {"Detalles", "frmMaestroDetalles", "T9904", true},
      {"Cancela", "frmPruebaLanzador", "T9906", false},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.opcion);
    Aperturas().clear();
    Elegir(QString::fromLatin1(k.opcion));
    ASSERT_EQ(Aperturas().size(), 1);
    const Apertura& a = Aperturas()[0];
    EXPECT_EQ(a.clase, QString::fromLatin1(k.clase));
    EXPECT_EQ(a.codForm, QString::fromLatin1(k.codigo));
    // The generic windows open their definition in the normal mode.
    EXPECT_EQ(a.modo, 0);
    EXPECT_EQ(!a.ventana.isNull(), k.mostrada);
    if (a.ventana) {
      EXPECT_TRUE(a.ventana->isVisible());
      delete a.ventana;
    }
  }

  // No class: the message names the code with the company type.
  dialogos().answer(zbt::ui::Answer::Ok, QStringLiteral("No se ha definido la variable FormPrg para este formulario [T9905-%1] "
                                                        "(Definido en: RES)").arg(tipoEmpresa_));
  Elegir("Sin clase");
  EXPECT_EQ(dialogos().prompts().last().title, "Consulte a Soporte Tecnico...");

  // A class nobody registered: the error prompt; Ignore meets the missing
  // window at the next step, Abort leaves.
  dialogos().answer(zbt::ui::Answer::Ignore, "Ocurrio el error 429: La ventana frmNoRegistrada no está instalada en este programa.");
  dialogos().answer(zbt::ui::Answer::Abort, "Ocurrio el error 91");
  Elegir("Sin registrar");
  EXPECT_FALSE(dialogos().pending());

  // No definition anywhere: the library says so, the status bar tells the rest.
  dialogos().answer(zbt::ui::Answer::Ok, "El formulario << T9908 >> No esta definido");
  estado_.clear();
  Elegir("Sin definicion");
  ASSERT_FALSE(estado_.isEmpty());
  EXPECT_EQ(estado_.last(), "No se cargo el Formulario << T9908 >>, cierre el programa y abralo de nuevo, Si el problema "
                            "persiste Consulte a Soporte Tecnico\"");
}

QString Ejecutar(const QString& programa, const QStringList& argumentos) {
  QProcess p;
  p.start(programa, argumentos);
  p.waitForFinished(zbt::test::kEsperaMs);
  return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(PruebaLanzador, UnReporteAbreSusDatosEnLaSesionEImprimeUnPdf) {
  Entrar();
  Preparar({"CREATE TABLE rptlanza (Id INT PRIMARY KEY, Cliente VARCHAR(60), Valor DECIMAL(14,2))",
            "INSERT INTO rptlanza VALUES (1, 'O''Brien;--{X}', 10.5), (2, 'Otro [X]', 20)",
            "CREATE TABLE rptcuentas (Codigo VARCHAR(40) PRIMARY KEY)", "INSERT INTO rptcuentas VALUES ('O''Brien;--{X}')"});
  Modulo({{"R9901", "Ventas", "RPT",
           Definicion("", "Ventas", "rptlanza", false, "SELECT * FROM rptlanza [FILTROWHERE] ORDER BY Id", "[")},
          {"R9902", "Por cuenta", "RPT",
           Definicion("", "Por cuenta", "rptlanza", false, "SELECT * FROM rptlanza WHERE Cliente = @Cuenta AND Cliente = @CTA",
                      "@", "Cuenta TEXTO x rptcuentas CODIGO")}});
  QDir(carpeta_.path()).mkpath("Reportes");
  archivo(QStringLiteral("Reportes/Ventas9.ini"),
          QStringLiteral("[General]\nVersion=3.5\nTitulo=Ventas\nPapel=1\nOrientacion=Vertical\nIzq=15\nDer=15\nSup=20\n"
                         "Inf=20\nFuente=Arial\nTamaño=10\nVerPie=Verdadero\nTipoInforme=1\nNumeroDeSecciones=1\n"
                         "OrdenarPor=Id\nOrigenDatos=RS1\n[Fuentes]\nFuente1=F1; Arial; Normal; TrueType\n[Pie]\n"
                         "Fila1=Pagina {Pag}; 0\n[Seccion1]\nBordes=1\nCampo1=Cliente; Cliente; 0; 90\n"
                         "Campo2=Valor; Valor; 1; 35; #,##0.00\n"));
  Entrar();

  // "[FILTROWHERE]" of a definition without a filter goes away; the rows
  // print through the PDF printer.
  {
    EnImpresion impresion(true);
    Elegir("Ventas");
    EXPECT_TRUE(impresion.mostrada);
  }
  ASSERT_TRUE(datos_);
  EXPECT_EQ(datos_->source(), "SELECT * FROM rptlanza  ORDER BY Id");
  const QStringList pdfs = QDir(carpeta_.filePath("PDF")).entryList({"*.pdf"}, QDir::Files);
  ASSERT_EQ(pdfs.size(), 1) << Textos().join(" | ").toStdString();
  const QString pdf = carpeta_.filePath("PDF/" + pdfs[0]);
  EXPECT_TRUE(Ejecutar("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+1\\n")));
  const QString texto = Ejecutar("pdftotext", {"-layout", pdf, "-"});
  EXPECT_TRUE(texto.contains("O'Brien;--{X}")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("Otro [X]")) << texto.toStdString();

  // "@": the chosen value, quotes and markers and all, in both server
  // variables before the statement opens; no printer chosen prints nothing.
  {
    auto lista = zbt::test::ElegirEnLista(0);
    EnImpresion impresion(false);
    datos_.reset();
    Elegir("Por cuenta");
    EXPECT_TRUE(lista.vista().mostrada);
    EXPECT_TRUE(impresion.mostrada);
  }
  EXPECT_EQ(EnSesion("@CTA"), "O'Brien;--{X}");
  EXPECT_EQ(EnSesion("@Cuenta"), "O'Brien;--{X}");
  ASSERT_TRUE(datos_);
  ASSERT_FALSE(datos_->eof());
  EXPECT_EQ(datos_->value(u"Id").toInt(), 1);
  EXPECT_EQ(QDir(carpeta_.filePath("PDF")).entryList({"*.pdf"}, QDir::Files), pdfs);
}

}  // namespace
