// The value rules through their four callers on a scratch company: the
// record toolbar's save (a new record of a master window) and the editable
// grid's row save (a new row of a grid over the same section) write the same
// statement for the same field definition and the same typed value, for
// every origin and every type; the item dialogs' line (a field control bound
// to the section's field, the section's statement) and the grid's workbook
// import (a sheet row read into the same section) write each type under
// their own rule, whatever the origin. The values carry quotes, the
// placeholders' braces, brackets, ";", "--", line breaks and a decimal comma.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <map>

#include "SesionBotones.h"
#include "VentanaPrueba.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "ZerbatSQL/scripts/cScriptSQL.h"
#include "libs/ZbtApp/LectorDefinicion.h"
#include "platform/vb/VbError.h"
#include "platform/workbook/TableExport.h"

using zbt::test::VentanaPrueba;

namespace {

const char* const kOrigenes[] = {"",       "Index",   "IDX",      "SINCRO",    "NUEVOIT",  "MES",       "PERIODO", "PTO",
                                 "PUESTO", "SUCURSAL", "FECHAPROG", "IDDOCES", "RELACION", "LLAVECOMB", "LLAVE",   "OTRA"};

struct TipoCaso {
  const char* tipo;
  const char* valor;  // what the user types into the field or the cell
};
const TipoCaso kTipos[] = {
    {"Texto", "O'Neil {NUMDOC} [X]; -- fin"},
    {"TextoSL", "Zoe ''dos'' ; --"},
    {"TextoML", "línea uno\r\n{NUMCOM} 'dos'; --"},
    {"Numero", "1.234,50"},
    {"Fecha", "29/02/2024"},
    {"Logico", "sí"},
    {"Password", "clave 'x'; --"},
    {"Autonumerico", "7"},
    {"Codigo", "007"},
};

QString Definicion(const QString& origen, const QString& tipo) {
  return QStringLiteral(
             "[GENERAL]\nIdForm = FIL01\nTitulo = Filas\n[FINSECCION]\n\n"
             "[SECCION1]\nObjetoSQL = prb_filas\nTipo_Obj_SQL = SQL\nTitulo = Filas\nTabla = prb_filas\n"
             "Llave = Codigo\nVerFormPred = -1\nNomCampoPri = Codigo\n"
             "SQL = SELECT Codigo, Valor FROM prb_filas ORDER BY Codigo\n"
             "DefCmp= IndexC ¬ NomCampo ¬ Titulo ¬ Posicion ¬ AnchoCmp ¬ Alto ¬ Tipo ¬ Tabla ¬ Campo ¬ Origen\n"
             "Cmp0 = 0 ¬ Codigo ¬ Código ¬ N:1:1-20 ¬ 1500 ¬ 0 ¬ Texto ¬ prb_filas ¬ Codigo ¬ Llave\n"
             "Cmp1 = 1 ¬ Valor ¬ Valor ¬ N:2:1-40 ¬ 4000 ¬ 720 ¬ %1 ¬ prb_filas ¬ Valor ¬ %2\n"
             "[FINSECCION]\n")
      .arg(tipo, origen)
      .replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

// The item number a new record draws is the counter's next one: the two
// callers draw one each, so the number itself is left out of the comparison.
QString SinNumeroDeItem(QString sentencia) {
  static const QRegularExpression numero(QStringLiteral("VALUES \\('[^']*', '?\\d+'?\\)"));
  return sentencia.replace(numero, QStringLiteral("VALUES (<codigo>, <n>)"));
}

// The literal the Valor column got ("<sin columna>" when it was not written).
QString ValorEscrito(const QString& sentencia) {
  const QString inicio = QStringLiteral("VALUES ('C''1', ");
  const int i = sentencia.indexOf(inicio);
  if (i < 0) return QStringLiteral("<sin columna>");
  return sentencia.mid(i + inicio.size()).chopped(3);
}

}  // namespace

class EscritorFilaTest : public zbt::test::SesionBotones {
 protected:
  QString etiqueta() const override { return QStringLiteral("bef"); }

  void SetUp() override {
    SesionBotones::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Sesion& s = SesionActual();
    // The working date is the server's: a new record asks no permission.
    s.FechaPrograma = ed_.FechaServer();
    s.PeriodoActivo = QStringLiteral("2024-03");
    s.SucursalActiva = 3;
    Preparar({"CREATE TABLE prb_filas (Codigo varchar(20) NOT NULL PRIMARY KEY, Valor text)",
              "INSERT INTO prb_filas VALUES ('A-1', NULL)"});
  }

  // The toolbar's INSERT of a new record; the host keeps it unsaved.
  QString PorLaBarra(const zbt::app::cFormularioPtr& f, const QString& valor) {
    VentanaPrueba v;
    v.Abrir(Contexto(), f);
    EXPECT_FALSE(v.Botones->ErrorRS) << ed_.LastErrorDesc().toStdString();
    QStringList lote;
    QObject::connect(v.Botones, &BotonesStandard::AntesDeInsertar, [&](ArgsOk&) { v.Botones->IdRS = QVariant(); });
    QObject::connect(v.Botones, &BotonesStandard::GuardarScript, [&](ArgsGuardarScript& a) {
      for (int i = 1; i <= a.vSQL->Count(); ++i) lote << a.vSQL->Item(i).Sentencia;
      a.Cancel = true;
    });
    v.Botones->cmdBD_Click(ComandoBarra::Nuevo);
    v.campo(0).setTexto(QStringLiteral("C'1"));
    v.campo(1).setTexto(valor);
    dialogos().reset();
    v.Botones->cmdBD_Click(ComandoBarra::Guardar);
    EXPECT_EQ(lote.size(), 1);
    return lote.value(0);
  }

  // A grid over the section, its rows loaded, as a window's grid is.
  RejillaEsp* Rejilla(QWidget& anfitrion, const zbt::app::cFormularioPtr& f) {
    auto* rej = new RejillaEsp(&anfitrion);
    rej->RecibirContexto({SesionCompartida(), &ed_});
    rej->setEntornoDatos(ed_);
    rej->FrmCfg = f;
    rej->SecCfg = f->SeccionMPtr();
    rej->cmps = rej->SecCfg->CamposPtr();
    rej->NombreTabla = QStringLiteral("prb_filas");
    rej->NombreLlave = QStringLiteral("Codigo");
    rej->EsPrincipal = true;
    rej->SePuedeInsertar = rej->SePuedeActualizar = rej->SePuedeEliminar = true;
    auto rs = ed_.OpenRS(QStringLiteral("SELECT Codigo, Valor FROM prb_filas ORDER BY Codigo"));
    EXPECT_TRUE(rs);
    rej->Cargar(rs);
    return rej;
  }

  // The grid's INSERT of a new row typed with the same texts.
  QString PorLaRejilla(const zbt::app::cFormularioPtr& f, const QString& valor) {
    QWidget anfitrion;
    RejillaEsp* rej = Rejilla(anfitrion, f);
    rej->ModoBt(true);
    rej->BtRej_Click(0);
    const int fila = rej->FilaActual();
    rej->Celdas().setTextMatrix(fila, 1, QStringLiteral("C'1"));
    rej->Celdas().setTextMatrix(fila, 2, valor);
    try {
      return rej->CadenaSQL();
    } catch (const zbt::vb::VbError& e) {
      return QStringLiteral("<error %1>").arg(e.number());
    }
  }

  // An item dialog's line: the values put into the section's fields as the
  // dialogs put the values of a line (FijarCampo), and the section's
  // statement of the new line; "<rechazada>" when the section refuses the
  // line for its Valor field and writes nothing.
  QString PorLaLinea(const zbt::app::cFormularioPtr& f, const QString& valor) {
    zbt::app::cSeccion& seccion = f->SeccionM();
    seccion.NuevoRegistro(QString());
    seccion.Campos().Item(1)->setValorActual(QStringLiteral("C'1"));
    seccion.Campos().Item(2)->setValorActual(valor);
    const QString sql = seccion.GenerarSQL();
    const auto ilegible = seccion.CampoNoLegible();
    if (!ilegible) return sql;
    EXPECT_EQ(sql, "") << "a refused line writes nothing";
    EXPECT_EQ(ilegible->campo->Nombre, "Valor");
    return QStringLiteral("<rechazada>");
  }

  // The grid's workbook import of one sheet row (Codigo, Valor) holding the
  // typed text: what the Valor column holds afterwards.
  QString PorLaImportacion(const zbt::app::cFormularioPtr& f, const QString& valor, const char* cierre) {
    const QString ruta = carpeta_.filePath(QStringLiteral("filas.xlsx"));
    bool dada = false;
    zbt::workbook::Table hoja{QStringLiteral("prb_filas"), {{QStringLiteral("Codigo")}, {QStringLiteral("Valor")}},
                              [&](QVariantList& fila) {
                                if (dada) return false;
                                fila = {QStringLiteral("C'1"), valor};
                                return dada = true;
                              }};
    EXPECT_TRUE(zbt::workbook::writeTables(ruta, {hoja}));
    Preparar({"DELETE FROM prb_filas WHERE Codigo <> 'A-1'"});
    QWidget anfitrion;
    RejillaEsp* rej = Rejilla(anfitrion, f);
    // Keep the row already there, import, and take the closing word.
    dialogos().reset();
    dialogos().choose(1, "Este documento ya tiene Items.").openPath(ruta).answer(zbt::ui::Answer::Ok, cierre);
    // The import's own rights are the grid's business, not the values'.
    RejillaEsp::OpcionesImportacion opciones;
    opciones.permisos = false;
    rej->ImportarLibro(opciones);
    return sql_->scalar("SELECT IFNULL(Valor, '<null>') FROM prb_filas WHERE Codigo = 'C''1'").value_or("<sin fila>");
  }
};

// Every origin × type: the same text through both callers. A value that
// reads as no date is the one place where they part, as each one's failure
// rule says: the grid refuses the row (error 13, the row stays as typed),
// the toolbar passes the step over and writes the column empty (NULL).
TEST_F(EscritorFilaTest, BothCallersWriteEveryOriginAndTypeAlike) {
  // What the column gets, for the kinds of value each origin brings.
  const QString hoy = ed_.FechaServer().toString(QStringLiteral("yyyy/MM/dd"));
  const std::map<std::string, std::string> kEsperados = {
      {"Index Texto", "'O''Neil {NUMDOC} [X]; -- fin'"},
      {"Index TextoML", "'l\xC3\xADnea uno\r\n{NUMCOM} ''dos''; --'"},
      {"Index Numero", "1234.50"},
      {"Index Fecha", "'2024/02/29'"},
      {"Index Logico", "-1"},
      // The server's PASSWORD('clave ''x''; --'): only the digest travels.
      {"Index Password", "'*C8D00AB18ACDCEB15E156756FF7274AD140E91A5'"},
      {"Index Autonumerico", "<sin columna>"},
      {"Index Codigo", "'007'"},
      {" Texto", "'O''Neil {NUMDOC} [X]; -- fin'"},
      {"OTRA Numero", "1234.50"},
      {"IDX Texto", "NULL"},
      {"IDX Numero", "NULL"},
      {"SINCRO Numero", "0"},
      {"SINCRO Texto", "'0'"},
      {"MES Texto", "'2403'"},
      {"PERIODO Texto", "'2024-03'"},
      {"PTO Numero", "2"},
      {"PUESTO Texto", "'2'"},
      {"SUCURSAL Numero", "3"},
      {"FECHAPROG Fecha", "'" + hoy.toStdString() + "'"},
      {"IDDOCES Texto", "NULL"},
      {"RELACION Numero", "NULL"},
      {"LLAVECOMB Texto", "'-'"},
      {"LLAVE Texto", "'O''Neil {NUMDOC} [X]; -- fin'"},
      {"MES Logico", "-1"},
  };
  int comparados = 0;
  for (const char* origen : kOrigenes) {
    for (const TipoCaso& t : kTipos) {
      const QString valor = QString::fromUtf8(t.valor);
      SCOPED_TRACE(std::string(origen) + " x " + t.tipo);
      auto f = zbt::app::LeerDefinicionTexto(Definicion(QString::fromLatin1(origen), QString::fromLatin1(t.tipo)),
                                             QStringLiteral("FIL01"));
      ASSERT_TRUE(f);
      const QString barra = PorLaBarra(f, valor);
      auto g = zbt::app::LeerDefinicionTexto(Definicion(QString::fromLatin1(origen), QString::fromLatin1(t.tipo)),
                                             QStringLiteral("FIL01"));
      const QString rejilla = PorLaRejilla(g, valor);
      ASSERT_TRUE(barra.startsWith(QStringLiteral("INSERT INTO prb_filas (Codigo"))) << barra.toStdString();
      if (rejilla == QLatin1String("<error 13>")) {
        EXPECT_EQ(QString::fromLatin1(t.tipo), QStringLiteral("Fecha"));
        EXPECT_TRUE(barra.endsWith(QStringLiteral(", NULL); "))) << barra.toStdString();
        continue;
      }
      EXPECT_EQ(SinNumeroDeItem(barra).toStdString(), SinNumeroDeItem(rejilla).toStdString());
      const auto esperado = kEsperados.find(std::string(origen) + " " + t.tipo);
      if (esperado != kEsperados.end()) EXPECT_EQ(ValorEscrito(barra).toStdString(), esperado->second);
      ++comparados;
    }
  }
  EXPECT_GT(comparados, 100) << "most combinations write a value of their type";
}

// The item dialogs' lines and the grid's workbook import keep their own rule
// (an empty number is 0 or NULL, never left to the caller), the same for
// every origin: what the Valor column gets, per type. A number reads as a
// typed amount, a flag the toolbar's yes and no words, a password goes as
// its digest; a value that does not read as its type is refused (the line
// writes nothing, the import stops naming the row and the column), never
// written NULL or No in its place.
TEST_F(EscritorFilaTest, LinesAndImportsKeepTheirOwnRuleForEveryOriginAndType) {
  struct Esperado {
    const char* tipo;
    const char* valor;
    const char* linea;        // the literal of the line's statement
    const char* importacion;  // what the imported row holds
    const char* cierre;       // what the import ends with
  };
  const char* const kTerminado = "Proceso terminado...";
  const Esperado kCasos[] = {
      {"Texto", "O'Neil {NUMDOC} [X]; -- fin", "'O''Neil {NUMDOC} [X]; -- fin'", "O'Neil {NUMDOC} [X]; -- fin", kTerminado},
      {"TextoSL", "Zoe ''dos'' ; --", "'Zoe ''''dos'''' ; --'", "Zoe ''dos'' ; --", kTerminado},
      {"TextoML", "l\xC3\xADnea uno\r\n{NUMCOM} 'dos'; --", "'l\xC3\xADnea uno\r\n{NUMCOM} ''dos''; --'", "l\xC3\xADnea uno\r\n{NUMCOM} 'dos'; --",
       kTerminado},
      {"Numero", "1.234,50", "1234.50", "1234.50", kTerminado},
      {"Numero", "", "0", "<null>", kTerminado},
      {"Numero", "abc", "<rechazada>", "<sin fila>", "<< abc >> no es un n\xC3\xBAmero (fila 2, columna B: Valor)"},
      {"Fecha", "29/02/2024", "'2024/02/29'", "2024/02/29", kTerminado},
      {"Fecha", "31/02/2024", "<rechazada>", "<sin fila>", "<< 31/02/2024 >> no es una fecha (fila 2, columna B: Valor)"},
      {"Logico", "s\xC3\xAD", "-1", "-1", kTerminado},
      {"Logico", "Verdadero", "-1", "-1", kTerminado},
      {"Logico", "No", "0", "0", kTerminado},
      {"Logico", "{X}", "<rechazada>", "<sin fila>", "<< {X} >> no es S\xC3\xAD ni No (fila 2, columna B: Valor)"},
      // The server's PASSWORD('clave ''x''; --'): only the digest travels.
      {"Password", "clave 'x'; --", "'*C8D00AB18ACDCEB15E156756FF7274AD140E91A5'", "*C8D00AB18ACDCEB15E156756FF7274AD140E91A5", kTerminado},
      {"Autonumerico", "7", "'7'", "7", kTerminado},
      {"Codigo", "007", "'007'", "007", kTerminado},
  };
  for (const char* origen : kOrigenes) {
    for (const Esperado& c : kCasos) {
      const QString valor = QString::fromUtf8(c.valor);
      SCOPED_TRACE(std::string(origen) + " x " + c.tipo + " x " + c.valor);
      const QString definicion = Definicion(QString::fromLatin1(origen), QString::fromLatin1(c.tipo));
      const QString linea = PorLaLinea(zbt::app::LeerDefinicionTexto(definicion, QStringLiteral("FIL01")), valor);
      const QString escrito = linea.startsWith(u'<') ? linea : ValorEscrito(linea + QStringLiteral("; "));
      EXPECT_EQ(escrito.toStdString(), c.linea) << linea.toStdString();
      // A sheet's cell that does not read stops the import before any row.
      const QString importado =
          PorLaImportacion(zbt::app::LeerDefinicionTexto(definicion, QStringLiteral("FIL01")), valor, c.cierre);
      EXPECT_EQ(importado.toStdString(), c.importacion);
    }
  }
}
