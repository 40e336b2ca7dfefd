// The physical count screen through the real window on a scratch company:
// the count of workstation 2 in month 2403 beside another workstation's and
// another month's, open and closed count documents, product codes holding
// the system's own markers; results read back with the test's own SQL.
#include <QApplication>

#include "DialogosConAccion.h"
#include "PruebaPaneles.h"
#include "ZerbatSQL/panels/ConteoFisico.h"

using zbt::ui::Answer;

namespace {

const QString kA = QStringLiteral("A'1"), kB = QStringLiteral("B{X}"), kC = QStringLiteral("C[X]"), kD = QStringLiteral("D;--");
const QString kOpciones = QStringLiteral("Puede hacer una de las siguientes tareas");

class Conteo : public zbt::test::PruebaPaneles {
 protected:
  QString etiqueta() const override { return QStringLiteral("cnt"); }
  void SetUp() override {
    PruebaPaneles::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Preparar({
        "INSERT INTO productos (IdProd, NomProd, Activo) VALUES ('A''1', 'ALFA\nlinea dos', -1), ('B{X}', 'BETA', -1), "
        "('C[X]', 'GAMA', -1), ('D;--', 'DELTA', -1)",
        "INSERT INTO costos (CodProducto, CostoVal) VALUES ('A''1', 12.3456789), ('B{X}', 1000), ('C[X]', 0.5), "
        "('D;--', 99999.99)",
        // The stock of workstation 2 up to March 2024: the year's months
        // only, so the last year's row does not count.
        "INSERT INTO existencias (Puesto, Mes, CodProducto, EntPAP, SalPAP) VALUES (2, '2401', 'A''1', 10, 0), "
        "(2, '2403', 'A''1', 0, 3), (2, '2312', 'A''1', 1000, 0), (2, '2402', 'B{X}', 5, 0), (2, '2403', 'D;--', 7.25, 0)",
        "INSERT INTO baseconteo (CodProducto, Puesto, Mes, ConteoFisico) VALUES ('A''1', 2, '2403', 99), "
        "('B{X}', 2, '2403', 99), ('C[X]', 2, '2403', 99), ('D;--', 2, '2403', 99), ('A''1', 3, '2403', 77), "
        "('A''1', 2, '2402', 66)",
        "INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, Mes, Puesto, Estado) VALUES "
        "('CF1', 'CF', '2403', 2, 'PROCESO'), ('CF2', 'CF', '2403', 2, 'PROCESO'), ('CF3', 'CF', '2403', 2, 'CERRADO'), "
        "('CF4', 'CF', '2403', 3, 'PROCESO'), ('CF5', 'CF', '2402', 2, 'PROCESO'), ('EN1', 'EN', '2403', 2, 'PROCESO')",
        "INSERT INTO itemsentradas (IdEntrada, DocRelacionado, CodProducto, Cant) VALUES "
        "('CF1-1', 'CF1', 'A''1', 4), ('CF1-2', 'CF1', 'B{X}', 8), ('CF2-1', 'CF2', 'A''1', 3.5), ('CF2-2', 'CF2', 'C[X]', 2), "
        "('CF3-1', 'CF3', 'A''1', 100), ('CF4-1', 'CF4', 'A''1', 50), ('CF5-1', 'CF5', 'A''1', 40), ('EN1-1', 'EN1', 'B{X}', 9)",
    });
  }
  // The counts of workstation 2 in 2403 by product, then the two rows of
  // another workstation and month.
  std::string Conteos() {
    return Uno("SELECT CONCAT(GROUP_CONCAT(CONCAT(CodProducto, '=', CAST(ConteoFisico AS DOUBLE)) ORDER BY CodProducto SEPARATOR ' '), "
               "' | ', (SELECT GROUP_CONCAT(CAST(ConteoFisico AS DOUBLE) ORDER BY Puesto) FROM baseconteo WHERE Puesto <> 2 OR Mes <> '2403')) "
               "FROM baseconteo WHERE Puesto = 2 AND Mes = '2403'");
  }
  void Contar(const QString& a, const QString& b, const QString& c, const QString& d) {
    Preparar({QStringLiteral("UPDATE baseconteo SET ConteoFisico = CASE CodProducto WHEN 'A''1' THEN %1 WHEN 'B{X}' THEN %2 "
                             "WHEN 'C[X]' THEN %3 ELSE %4 END WHERE Puesto = 2 AND Mes = '2403'")
                  .arg(a, b, c, d)});
  }
  // The counts that give a surplus and a shortage, the server refusing the
  // surplus line of B{X}.
  void ContarConBRechazado() {
    Preparar({"CREATE TRIGGER rechazar_c BEFORE INSERT ON itemsentradas FOR EACH ROW "
              "IF NEW.CodProducto = 'B{X}' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'rechazado'; END IF"});
    Contar("7.5", "8", "3", "4");
  }
  std::string Items(const char* tabla, const char* tipo) {
    return Uno(QStringLiteral("SELECT IFNULL(GROUP_CONCAT(CONCAT(i.CodProducto, ':', CAST(i.Cant AS DOUBLE), ':', CAST(i.ValorUnit AS DOUBLE)) "
                              "ORDER BY i.Orden SEPARATOR ' '), '') FROM %1 i JOIN %2 d ON i.DocRelacionado = d.%3 "
                              "WHERE d.TipoDocumento = '%4'")
                   .arg(QLatin1String(tabla),
                        QLatin1String(QByteArray(tabla) == "itemsentradas" ? "documentosentrada" : "documentossalida"),
                        QLatin1String(QByteArray(tabla) == "itemsentradas" ? "IdDocEnt" : "IdDocSal"), QLatin1String(tipo)));
  }
  std::string Abiertos() {
    return Uno("SELECT GROUP_CONCAT(IdDocEnt ORDER BY IdDocEnt) FROM documentosentrada WHERE Estado = 'PROCESO'");
  }
};

// Each option on the workstation's month alone; the data set is read again
// after it. Escape does nothing, an empty (filtered) data set erases nothing
// and asks nothing, the stock is copied over every loaded row whatever the
// filter, and the consolidation counts only the open count documents.
TEST_F(Conteo, TheThreeOptionsWorkOnTheWorkstationsMonth) {
  auto v = Pantalla("C0140");
  ASSERT_TRUE(v);
  auto rs = [&] { return v->Botones->ConjuntoDatos(); };
  ASSERT_EQ(rs()->recordCount(), 4) << "the workstation's month only";

  dialogos().closeBox(kOpciones);
  Clic(*v, "cmdOpciones");
  EXPECT_EQ(Conteos(), "A'1=99 B{X}=99 C[X]=99 D;--=99 | 66,77");

  rs()->setFilter("IdProd = 'ZZZ'");
  dialogos().choose(0, kOpciones);
  Clic(*v, "cmdOpciones");
  EXPECT_EQ(Textos().size(), 2) << "no question on an empty data set";

  rs()->setFilter("IdProd = 'A''1'");
  dialogos().choose(0, kOpciones).answer(Answer::No, "borrar el conteo");
  Clic(*v, "cmdOpciones");
  EXPECT_EQ(Conteos(), "A'1=99 B{X}=99 C[X]=99 D;--=99 | 66,77");
  dialogos().choose(0, kOpciones).answer(Answer::Yes, QString::fromUtf8("Está seguro que desa borrar el conteo Físico actual? "));
  Clic(*v, "cmdOpciones");
  EXPECT_EQ(Conteos(), "A'1=0 B{X}=0 C[X]=0 D;--=0 | 66,77");

  dialogos().choose(1, kOpciones).answer(Answer::Yes, "reemplazar el Conteo Fisico Actual").answer(Answer::Ok, "han sido consolidados");
  Clic(*v, "cmdOpciones");
  EXPECT_EQ(Conteos(), "A'1=7.5 B{X}=8 C[X]=2 D;--=0 | 66,77");
  EXPECT_EQ(rs()->recordCount(), 4) << "read again";
  ASSERT_TRUE(rs()->find("IdProd = 'A''1'"));
  EXPECT_EQ(rs()->value(u"Diferencia").toString(), "0.5000000000") << "7.5 counted against a stock of 7";

  rs()->setFilter("IdProd = 'B{X}'");
  dialogos().choose(2, kOpciones).answer(Answer::Yes, "Igual a  la Existencia");
  Clic(*v, "cmdOpciones");
  EXPECT_EQ(Conteos(), "A'1=7 B{X}=5 C[X]=0 D;--=7.25 | 66,77") << "every loaded row, not only the filtered one";

  // With no open count document every count of the month goes to 0.
  Preparar({"UPDATE documentosentrada SET Estado = 'CERRADO' WHERE IdDocEnt IN ('CF1', 'CF2')"});
  dialogos().choose(1, kOpciones).answer(Answer::Yes).answer(Answer::Ok, "han sido consolidados");
  Clic(*v, "cmdOpciones");
  EXPECT_EQ(Conteos(), "A'1=0 B{X}=0 C[X]=0 D;--=0 | 66,77");
}

// The adjustment of the filtered rows: one SI with the surpluses, one FI
// with the shortages (the difference without its sign, the cost of the
// product), numbered per type, and the open count documents of the
// workstation's month closed. No difference of a sign, no document of that
// type; no difference at all, nothing closed.
TEST_F(Conteo, AdjustmentWritesOneDocumentPerSignAndClosesTheCounts) {
  struct Caso {
    const char* a;
    const char* b;
    const char* d;
    const char* filtro;
    std::string si, fi;
    bool cierra;
  };
  const Caso casos[] = {
      {"7.5", "8", "4", "IdProd <> 'B{X}'", "A'1:0.5:12.3457", "D;--:3.25:99999.99", true},
      {"7", "2", "4", "", "", "B{X}:3:1000 D;--:3.25:99999.99", true},
      {"7", "5", "7.25", "", "", "", false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.filtro);
    Preparar({"DELETE FROM itemsentradas WHERE DocRelacionado NOT LIKE 'CF%' AND DocRelacionado NOT LIKE 'EN%'",
              "DELETE FROM itemssalidas", "DELETE FROM documentossalida",
              "DELETE FROM documentosentrada WHERE TipoDocumento = 'SI'",
              "UPDATE documentosentrada SET Estado = 'PROCESO' WHERE IdDocEnt IN ('CF1', 'CF2')",
              "UPDATE comprobantes_consec SET ValorActual = 0"});
    Contar(c.a, c.b, "0", c.d);
    dialogos().reset();
    auto v = Pantalla("C0140");
    ASSERT_TRUE(v);
    if (*c.filtro) v->Botones->ConjuntoDatos()->setFilter(QString::fromLatin1(c.filtro));
    dialogos().answer(Answer::Yes, "Ajustar Faltantes y Sobrantes");
    if (!c.si.empty()) dialogos().answer(Answer::Ok, "Se creo el Documento Sobrante de Inventario (SI) No. 1-1");
    if (!c.fi.empty()) dialogos().answer(Answer::Ok, "Se creo el Documento Faltante de Inventario (FI) No. 1-1");
    if (c.cierra) dialogos().answer(Answer::Ok, QString::fromUtf8("Todos los documentos de Conteo Físico han sido cerrados."));
    Clic(*v, "cmdAjustar");
    EXPECT_FALSE(dialogos().pending());
    EXPECT_EQ(Items("itemsentradas", "SI"), c.si);
    EXPECT_EQ(Items("itemssalidas", "FI"), c.fi);
    EXPECT_EQ(Abiertos(), c.cierra ? "CF4,CF5,EN1" : "CF1,CF2,CF4,CF5,EN1");
    // The header as the adjustment writes it, under the key it registered.
    if (!c.fi.empty())
      EXPECT_EQ(Uno("SELECT CONCAT_WS('|', TipoDocumento, NumeroDoc, CodTercero, FormaPago, Mes, Puesto, Sincronizado, "
                    "DATE(Fecha) = CURDATE(), Orden > 0, IdDocSal IN (SELECT IdDocumento FROM documentos WHERE "
                    "Tabla = 'documentossalida')) FROM documentossalida"),
                "FI|1-1|CV|1|2403|2|0|1|1|1");
  }

}

// An item the server refuses: No leaves no trace of the surplus document
// (no header, no item, no key, its number still free) and ends the command
// with the counts open; Yes writes the rest, names the refused product and
// asks before closing the counts.
TEST_F(Conteo, AFailingItemAsksAndNoLeavesNothingOfTheDocument) {
  ContarConBRechazado();
  auto v = Pantalla("C0140");
  ASSERT_TRUE(v);
  const QString pregunta = QString::fromUtf8("Ocurrió un error insertando un item en el Sobrante de Inventario No. 1-1 << Codigo de producto B{X} >>");
  dialogos().answer(Answer::Yes).answer(Answer::No, pregunta).answer(Answer::Ok, QString::fromUtf8("No se creó el Documento Sobrante de Inventario (SI)"));
  Clic(*v, "cmdAjustar");
  EXPECT_EQ(Uno("SELECT CONCAT((SELECT COUNT(*) FROM documentosentrada WHERE TipoDocumento = 'SI'), "
                "(SELECT COUNT(*) FROM itemsentradas WHERE DocRelacionado NOT LIKE 'CF%' AND DocRelacionado NOT LIKE 'EN%'), "
                "(SELECT COUNT(*) FROM documentos), (SELECT COUNT(*) FROM documentossalida), "
                "(SELECT ValorActual FROM comprobantes_consec WHERE Comprobante = 'SI'))"),
            "00000");
  EXPECT_EQ(Abiertos(), "CF1,CF2,CF4,CF5,EN1");

  dialogos().answer(Answer::Yes).answer(Answer::Yes, pregunta);
  dialogos().answer(Answer::Ok, "No. 1-1 Con los siguientes errores: \r\nNo se pudo insertar un registro en el SI << Codigo: B{X}");
  dialogos().answer(Answer::Ok, "Faltante de Inventario (FI) No. 1-1");
  dialogos().answer(Answer::Yes, "Ocurrieron errores Ajustando Faltantes y/o Sobrantes\r\n");
  dialogos().answer(Answer::Ok, "han sido cerrados");
  Clic(*v, "cmdAjustar");
  EXPECT_EQ(Items("itemsentradas", "SI"), "A'1:0.5:12.3457 C[X]:3:0.5");
  EXPECT_EQ(Items("itemssalidas", "FI"), "D;--:3.25:99999.99");
  EXPECT_EQ(Abiertos(), "CF4,CF5,EN1");
}

// While the question about a refused item waits, nothing of the adjustment
// holds the surplus numbering: another workstation numbers its own
// document meanwhile; the answer then writes as before.
TEST_F(Conteo, TheQuestionAboutAnItemHoldsNoNumber) {
  ContarConBRechazado();
  auto v = Pantalla("C0140");
  ASSERT_TRUE(v);
  QStringList libres;
  zbt::test::DialogosConAccion durante;
  durante.durante = [&](const zbt::ui::MessageRequest& r) {
    if (!r.text.contains(QString::fromUtf8("¿Desea Continuar?"))) return;
    libres << (sql_->attempt("SELECT ValorActual FROM comprobantes_consec WHERE Comprobante = 'SI' FOR UPDATE NOWAIT")
                   ? "libre"
                   : "tomado");
  };
  dialogos().answer(Answer::Yes).answer(Answer::Yes, QString::fromUtf8("<< Codigo de producto B{X} >>\r\n¿Desea Continuar?"));
  dialogos().answer(Answer::Ok, "No. 1-1 Con los siguientes errores: \r\nNo se pudo insertar un registro en el SI << Codigo: B{X}");
  dialogos().answer(Answer::Ok, "Faltante de Inventario (FI) No. 1-1");
  dialogos().answer(Answer::Yes, "Ocurrieron errores Ajustando Faltantes y/o Sobrantes\r\n");
  dialogos().answer(Answer::Ok, "han sido cerrados");
  Clic(*v, "cmdAjustar");
  EXPECT_EQ(libres, QStringList{"libre"});
  EXPECT_EQ(Items("itemsentradas", "SI"), "A'1:0.5:12.3457 C[X]:3:0.5");
  EXPECT_EQ(Uno("SELECT GROUP_CONCAT(NumeroDoc) FROM documentosentrada WHERE TipoDocumento = 'SI'"), "1-1");
  EXPECT_EQ(Abiertos(), "CF4,CF5,EN1");
}

// Two workstations adjusting the same month: each gets its own keys and
// the next numbers of the types.
TEST_F(Conteo, TwoWorkstationsGetDistinctKeysAndNumbers) {
  Preparar({"INSERT INTO baseconteo (CodProducto, Puesto, Mes, ConteoFisico) SELECT CodProducto, 3, '2403', 0 "
            "FROM baseconteo WHERE Puesto = 2 AND Mes = '2403' AND CodProducto <> 'A''1'",
            "UPDATE baseconteo SET ConteoFisico = 5 WHERE Puesto = 3",
            "INSERT INTO existencias (Puesto, Mes, CodProducto, EntPAP) VALUES (3, '2403', 'D;--', 9)"});
  Contar("8", "5", "0", "4");
  auto otro = OtroEntorno();
  auto v2 = Pantalla("C0140");
  auto v3 = PantallaDe("C0140", 3, *otro);
  ASSERT_TRUE(v2 && v3);
  for (frmMaestro* v : {v2.get(), v3.get()}) {
    dialogos().answer(Answer::Yes).answer(Answer::Ok, "(SI) No.").answer(Answer::Ok, "(FI) No.").answer(Answer::Ok, "cerrados");
    Clic(*v, "cmdAjustar");
  }
  EXPECT_EQ(Uno("SELECT GROUP_CONCAT(CONCAT(Puesto, ':', NumeroDoc) ORDER BY Puesto) FROM documentosentrada WHERE TipoDocumento = 'SI'"),
            "2:1-1,3:1-2");
  EXPECT_EQ(Uno("SELECT GROUP_CONCAT(CONCAT(Puesto, ':', NumeroDoc) ORDER BY Puesto) FROM documentossalida WHERE TipoDocumento = 'FI'"),
            "2:1-1,3:1-2");
  EXPECT_EQ(Uno("SELECT COUNT(DISTINCT IdDocumento) = COUNT(*) AND COUNT(*) = 4 FROM documentos"), "1");
  EXPECT_EQ(Uno("SELECT COUNT(DISTINCT IdEntrada) FROM itemsentradas WHERE DocRelacionado IN (SELECT IdDocEnt FROM "
                "documentosentrada WHERE TipoDocumento = 'SI')"),
            "4") << "A'1 at workstation 2, A'1, B{X} and C[X] at workstation 3";
}

}  // namespace

namespace {

// The connection killed before each statement of the surplus document in
// turn, its commit included: nothing of it stays, the user is told, and the
// counts stay open.
TEST_F(Conteo, AConnectionLostMidDocumentLeavesNoneOfIt) {
  Contar("7.5", "8", "3", "7.25");
  for (int k : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(k);
    auto v = Pantalla("C0140");
    ASSERT_TRUE(v);
    const QString conexion = ed_.ConectionID();
    int n = 0;
    const auto vigia = QObject::connect(&ed_, &zbt::ado::ZbtADO::BeforeExecute, [&](const QDateTime&, const QString& tipo) {
      if (!ed_.TransaccionIniciada() || tipo.startsWith(QLatin1String("BEGIN"))) return;
      if (++n == k) {
        zbt::test::TestConnection otra(*server_);
        ASSERT_TRUE(otra.exec(QStringLiteral("KILL ") + conexion));
      }
    });
    dialogos().answer(Answer::Yes);
    // The first statements register the document's key.
    if (k <= 2) dialogos().answer(Answer::Ok, "No se pudo generar un Nuevo Documento");
    dialogos().answer(Answer::Ok, QString::fromUtf8("No se creó el Documento Sobrante de Inventario (SI): nada de él quedó guardado.\r\n"
                                                    "Se perdi"));
    Clic(*v, "cmdAjustar");
    QObject::disconnect(vigia);
    EXPECT_GE(n, k) << "the document has that many statements";
    EXPECT_EQ(Uno("SELECT CONCAT((SELECT COUNT(*) FROM documentosentrada WHERE TipoDocumento = 'SI'), "
                  "(SELECT COUNT(*) FROM itemsentradas WHERE IdEntrada NOT LIKE 'CF%' AND IdEntrada NOT LIKE 'EN%'), "
                  "(SELECT COUNT(*) FROM documentos), (SELECT COUNT(*) FROM documentossalida))"),
              "0000");
    EXPECT_EQ(Abiertos(), "CF1,CF2,CF4,CF5,EN1");
  }
}

}  // namespace
