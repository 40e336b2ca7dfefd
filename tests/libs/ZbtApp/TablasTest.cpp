// A definition stored in the tables "formularios" and "campos" gives the same
// model as its text read from a file and from the program's resources.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "ZerbatSQL/data/ReparacionesEsquema.h"
#include "EntornoPrueba.h"
#include "ModeloComoTexto.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtApp/FuenteTablasADO.h"
#include "libs/ZbtApp/LectorDefinicion.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "libs/ZbtBasic/ZbtCadenas.h"
#include "libs/ZbtBasic/ZbtDividirSeccion.h"
#include "platform/text/Resources.h"

using namespace zbt::app;
using zbt::basic::ZbtDividirSeccion;

namespace {

// Most column names equal the keys of the definition text, because filasDe uses those keys as
// column names; columnaTabla holds the exceptions. ValorST is left out so that the first test can
// see it being added.
const QStringList kTablas{
    "CREATE TABLE formularios (IdForm VARCHAR(20) PRIMARY KEY, ObjetoSQL VARCHAR(50), Modulo INT, IdxSubMod INT,"
    " Tipo_Obj_SQL VARCHAR(20), FormPRG VARCHAR(50), Titulo VARCHAR(100), Tabla VARCHAR(50), Llave VARCHAR(50),"
    " PrimerEnfoque INT, Llave1 VARCHAR(50), Llave2 VARCHAR(50), IdComplemento VARCHAR(5), SePuedeAgregar TINYINT,"
    " SePuedeModificar TINYINT, SePuedeEliminar TINYINT, VerFormPred TINYINT, TieneDetalles TINYINT,"
    " NomDet VARCHAR(50), NomCampoPri VARCHAR(50), NomCampoSec VARCHAR(50), QueryST TEXT, Filtro VARCHAR(150),"
    " ContextoAyuda INT)",
    "CREATE TABLE campos (IdForm VARCHAR(20), LlaveComb VARCHAR(80) PRIMARY KEY, IndexC INT, NomCampo VARCHAR(50),"
    " Titulo VARCHAR(100), Ancho INT, AnchoTitulo INT, Alto INT, Alineacion INT, B_AnchoDescrip VARCHAR(10),"
    " Estilo VARCHAR(30), Formato VARCHAR(30), ValorPredeterminado VARCHAR(100), LongitudMin INT,"
    " MensajeBE VARCHAR(255), Formula VARCHAR(255), Tabla VARCHAR(50), Campo VARCHAR(50), Tipo VARCHAR(20),"
    " Origen VARCHAR(20), FormOrigen VARCHAR(20), FormaGenerar VARCHAR(20), B_TipoOrigen VARCHAR(20), B_SQL TEXT,"
    " B_IdCampoDep INT, B_IdCampoDev INT, B_AnchoColumnas VARCHAR(50), B_CantCampos INT, B_ForzarLista TINYINT,"
    " AccionENTER VARCHAR(20), IdxST INT, AnchoTitST INT, AnchoST INT, OperacionST INT, EtiquetaST VARCHAR(50),"
    " FormatoST VARCHAR(30))"};

// Text column -> table column where the names differ.
QString columnaTabla(const QString& texto) {
  // The keys must be in lower case, since the lookup lowers the name first. "AnchoCmp" gives
  // "Ancho"; a name not listed comes back as it was written.
  static const QHash<QString, QString> m{{"anchocmp", "Ancho"}, {"anchotit", "AnchoTitulo"},
                                         {"anchodes", "B_AnchoDescrip"}, {"alin", "Alineacion"},
                                         {"valorpred", "ValorPredeterminado"}, {"largomin", "LongitudMin"}};
  return m.value(texto.toLower(), texto);
}

// Blank text becomes NULL, so an empty entry in the text and an unset column have to load as the
// same value for the models to match.
QString valor(const QString& v) { return v.trimmed().isEmpty() ? QStringLiteral("NULL") : zbt::ado::ValorSQL(v.trimmed()); }

// The rows the export tool would have read the text from.
QStringList filasDe(const QString& texto) {
  // Works backwards from the definition text: GENERAL, SECCION1 and SECCION2 are split into keys,
  // then written as two rows of formularios and one row of campos per field.
  QStringList sql;
  ZbtDividirSeccion g, m, d;
  g.ConfigSeccion(zbt::basic::ZbtCadenas::MidSeccion(texto, "GENERAL"));
  m.ConfigSeccion(zbt::basic::ZbtCadenas::MidSeccion(texto, "SECCION1"));
  d.ConfigSeccion(zbt::basic::ZbtCadenas::MidSeccion(texto, "SECCION2"));
  // Adds one row to formularios from a section's keys. With general set, it also takes the members
  // that the text keeps under GENERAL.
  auto formulario = [&](const QString& id, const ZbtDividirSeccion& s, bool general) {
    QStringList cols{"IdForm"}, vals{valor(id)};
    for (const QString& k : s.Claves()) {
      // formularios has no SQL column, and DefCmp and the Cmp lines describe fields, which the
      // campos lambda below writes to their own table.
      if (k.compare("SQL", Qt::CaseInsensitive) == 0 || k.compare("DefCmp", Qt::CaseInsensitive) == 0 ||
          k.startsWith("Cmp", Qt::CaseInsensitive))
        continue;
      cols << k;
      vals << valor(s.ValorClave(k));
    }
    if (general)
      for (const char* k : {"FormPrg", "IdComplemento", "Filtro", "ContextoAyuda"}) {
        cols << k;
        const QString v = g.ValorClave(k);
        // A filter of "0" in the text stands for no filter, so the row gets NULL.
        vals << (QString(k) == "Filtro" && v == "0" ? "NULL" : valor(v));
      }
    sql << "INSERT INTO formularios (" + cols.join(", ") + ") VALUES (" + vals.join(", ") + ")";
  };
  auto campos = [&](const QString& id, const ZbtDividirSeccion& s) {
    // DefCmp names the columns of every Cmp line, separated by the character U+00AC.
    const QStringList encabezado = s.ValorClave("DefCmp").split(QChar(0x00AC));
    // Fields are numbered from Cmp0 without gaps; the first number that is missing or empty ends
    // the loop.
    for (int n = 0; !s.ValorClave("Cmp" + QString::number(n)).isEmpty(); ++n) {
      const QString k = "Cmp" + QString::number(n);
      // LlaveComb is the primary key and joins form and field name, as in "C1215-Titulo", so a
      // field name may appear once per form.
      QStringList cols{"IdForm", "LlaveComb"}, vals{valor(id), valor(id + "-" + s.ValorCol(k, "NomCampo"))};
      for (const QString& h : encabezado) {
        // campos has no column for Posicion, and naming it would make the INSERT fail.
        if (h.trimmed().compare("Posicion", Qt::CaseInsensitive) == 0) continue;
        cols << columnaTabla(h.trimmed());
        vals << valor(s.ValorCol(k, h.trimmed()));
      }
      sql << "INSERT INTO campos (" + cols.join(", ") + ") VALUES (" + vals.join(", ") + ")";
    }
  };
  // The detail section is stored as a form of its own, under the main code with a "D" added.
  formulario("C1215", m, true);
  formulario("C1215D", d, false);
  campos("C1215", m);
  campos("C1215D", d);
  return sql;
}

// What the tables cannot carry: the select of a view, read from the server by the export.
QStringList sinSQL(QStringList lineas) {
  // Matching the start of the line with its "=" removes just the two section selects; field lines
  // such as "M.Titulo.SqlEL=" stay.
  lineas.removeIf([](const QString& l) { return l.startsWith("M.SQL=") || l.startsWith("D.SQL="); });
  return lineas;
}

class Tablas : public zbt::test::PruebaConEntorno {};

// Loads C1215 by three routes and compares the results as text. Resource and file must agree on
// every line; the tables are compared without the SQL lines.
TEST_F(Tablas, FileResourceAndTablesGiveTheSameModel) {
  const QString texto = zbt::text::readResourceText("FORMS12", "C1215");
  ASSERT_FALSE(texto.isEmpty());
  zbt::test::Preparar(ed_, kTablas + filasDe(texto));

  // The file gets the resource's raw bytes, not the decoded text, so the file reader has to do its
  // own decoding.
  QByteArray bytes;
  ASSERT_TRUE(zbt::text::readResourceBytes("FORMS12", "C1215", bytes));
  QTemporaryDir dir;
  QFile archivo(dir.filePath("C1215.txt"));
  ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
  archivo.write(bytes);
  // Closing flushes the buffered bytes to disk before LeerDefinicionArchivo opens the file by
  // name.
  archivo.close();

  cFormularioPtr deRecurso = LeerDefinicionRecurso("FORMS12", "C1215", "C1215");
  cFormularioPtr deArchivo = LeerDefinicionArchivo(archivo.fileName(), "C1215");
  RepararEsquema(ed_);  // what the login does before any definition is read
  FuenteTablasADO fuente(&ed_);
  cFormularioPtr deTablas = LeerDefinicionTablas(fuente, "C1215");
  ASSERT_TRUE(deRecurso && deArchivo && deTablas);
  EXPECT_EQ(deTablas->Origen, 1);
  EXPECT_EQ(test::describirFormulario(*deRecurso), test::describirFormulario(*deArchivo));
  const QStringList a = sinSQL(test::describirFormulario(*deRecurso));
  const QStringList b = sinSQL(test::describirFormulario(*deTablas));
  // Equal sizes are required first, since the loop indexes both lists with one counter. Comparing
  // line by line makes a failure show the member that differs.
  ASSERT_EQ(a.size(), b.size());
  for (qsizetype i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]);
  EXPECT_EQ(deTablas->SeccionM().Campos().Item("C1215-Titulo")->Titulo, QString::fromUtf8("Título"));
  EXPECT_TRUE(ed_.ExisteCampo("campos", "ValorST")) << "the subtotal work column is added when missing";
}

// Only a few columns are filled, so this also covers how the loader takes NULL in the others.
TEST_F(Tablas, TheApplicationFallsBackToTheTablesAndReadsSubtotals) {
  zbt::test::Preparar(ed_, kTablas + QStringList{
      "INSERT INTO formularios (IdForm, ObjetoSQL, Tipo_Obj_SQL, FormPRG, Titulo, Tabla, Llave, QueryST)"
      " VALUES ('05_01', '05_vBancos', 'VIEW', 'frmMaestro', 'Bancos de la compañía', 'bancos', 'Codigo',"
      " 'SELECT SUM(Saldo) FROM bancos')",
      "INSERT INTO campos (IdForm, LlaveComb, IndexC, NomCampo, Titulo, Tipo, Tabla, Campo, Origen, IdxST,"
      " EtiquetaST, AnchoST, OperacionST) VALUES"
      " ('05_01', '05_01-Codigo', 0, 'Codigo', 'Código', 'Texto', 'bancos', 'Codigo', 'Llave', NULL, NULL, NULL, NULL),"
      " ('05_01', '05_01-Saldo', 1, 'Saldo', 'Saldo', 'Numero', 'bancos', 'Saldo', 'Index', 1, 'Total', 1500, NULL)"});
  cAplicacion app;
  app.setEntornoDatos(&ed_);
  // Clearing FileName leaves no definition file to read, which sends AddForm on to the tables;
  // Origen 1 below confirms it.
  QObject::connect(&app, &cAplicacion::BuscarConf, [](BuscarConfArgs& a) { a.FileName.clear(); });
  QString item = "-1", prg, codigo = "05_01";
  ASSERT_TRUE(app.AddForm(item, prg, codigo));
  cFormularioPtr f = app.FormLoad();
  EXPECT_EQ(prg, "frmMaestro");
  EXPECT_EQ(f->Origen, 1);
  EXPECT_EQ(f->Titulo, QString::fromUtf8("Bancos de la compañía"));
  // The key field Codigo is of type Texto, so key values are quoted.
  EXPECT_EQ(f->SeccionM().SepLlave, "'");
  // Only Saldo has an IdxST, so there is one subtotal, tied to IndexC 1. Its OperacionST is NULL
  // in the row and loads as 1.
  ASSERT_EQ(f->ClnRsST.size(), 1);
  EXPECT_EQ(f->ClnRsST[0].IndexC, 1);
  EXPECT_EQ(f->ClnRsST[0].OperacionST, 1);
  EXPECT_EQ(f->QueryST, "SELECT SUM(Saldo) FROM bancos");

  // The answer must be queued before the call that opens the dialog. The quotes in the code are
  // matched as plain text, so no form is found and AddForm returns false.
  zbt::test::scriptedDialogs().answer(zbt::ui::Answer::Ok, "El formulario << 05_02' OR '1'='1 >> No esta definido");
  codigo = "05_02' OR '1'='1";
  EXPECT_FALSE(app.AddForm(item, prg, codigo));
}

}  // namespace
