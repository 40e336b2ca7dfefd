/*
 * Checks the drawing of document identifiers from the Documentos row of consecutivos and their
 * registration in documentos. A successful draw returns -1 and writes the identifier to the
 * caller's variable; a refused one returns 0 and leaves that variable alone. The last test repeats
 * the draw from eight threads to show that numbers are neither shared nor lost.
 */
#include "ZerbatSQL/general/IdDocumento.h"

#include <QSet>
#include <thread>
#include <vector>

#include "EntornoEmpresa.h"

using zbt::test::Preparar;

namespace {

class IdDocumento : public zbt::test::PruebaEmpresa {
 protected:
  void SetUp() override {
    PruebaEmpresa::SetUp();
    // The prefix becomes the part before the dash, and the user below is stored in HechoPor.
    SesionActual().PrefijoDocumentos = QStringLiteral("P1");
    SesionActual().UsuarioActivo = QStringLiteral("ana");
  }
};

TEST_F(IdDocumento, DrawsAndRegistersConsecutiveIdentifiers) {
  QString id;
  // The apostrophe in C'1 shows that the third party's code is quoted on its way into the table.
  EXPECT_EQ(NuevoIdDocumento(ed_, SesionActual(), QStringLiteral("C'1"), id, QStringLiteral("documentosventas")), -1);
  EXPECT_EQ(id, QStringLiteral("P1-0000000001"));
  EXPECT_EQ(NuevoIdDocumento(ed_, SesionActual(), QStringLiteral("C2"), id, QStringLiteral("documentosventas")), -1);
  EXPECT_EQ(id, QStringLiteral("P1-0000000002"));
  EXPECT_EQ(Valor(QStringLiteral("SELECT CONCAT_WS('|', Tabla, Orden, CodTercero, HechoPor) FROM documentos "
                                 "WHERE IdDocumento = 'P1-0000000001'")),
            QStringLiteral("documentosventas|1|C'1|ana"));

  // Inside an open transaction nothing is drawn.
  ASSERT_TRUE(ed_.BEGIN());
  EXPECT_EQ(NuevoIdDocumento(ed_, SesionActual(), QStringLiteral("C2"), id, QStringLiteral("t")), 0);
  ASSERT_TRUE(ed_.ROLLBACK());
  EXPECT_EQ(id, QStringLiteral("P1-0000000002"));
}

TEST_F(IdDocumento, WithoutItsCounterRowNothingIsDrawn) {
  Preparar(ed_, {QStringLiteral("DELETE FROM consecutivos WHERE tabla = 'Documentos'")});
  QString id = QStringLiteral("sin cambio");
  // A second try shows that the first refusal did not create the missing counter row.
  for (int vez = 0; vez < 2; ++vez) EXPECT_EQ(NuevoIdDocumento(ed_, SesionActual(), {}, id, QStringLiteral("t")), 0);
  EXPECT_EQ(id, QStringLiteral("sin cambio"));
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM documentos")), QStringLiteral("0"));
}

// Eight workstations drawing at once get different, gapless identifiers.
TEST_F(IdDocumento, ConcurrentWorkstationsGetDistinctIdentifiers) {
  constexpr int kPuestos = 8, kPorPuesto = 10;
  // One environment for each thread, so that the draws compete in the database and not over a
  // shared connection.
  std::vector<std::unique_ptr<zbt::ado::ZbtADO>> entornos;
  for (int i = 0; i < kPuestos; ++i) entornos.push_back(OtroEntorno());
  // Sized before the threads start, so that each can fill its own entry without the vector moving.
  std::vector<QStringList> ids(kPuestos);
  std::vector<std::thread> hilos;
  for (int i = 0; i < kPuestos; ++i)
    hilos.emplace_back([&, i] {
      for (int n = 0; n < kPorPuesto; ++n) {
        QString id;
        if (NuevoIdDocumento(*entornos[i], SesionActual(), QString::number(i), id, QStringLiteral("t")) == -1) ids[i] << id;
      }
    });
  for (auto& h : hilos) h.join();
  QSet<QString> todos;
  for (const QStringList& l : ids) {
    EXPECT_EQ(l.size(), kPorPuesto);
    for (const QString& id : l) todos.insert(id);
  }
  EXPECT_EQ(todos.size(), kPuestos * kPorPuesto);
  // 80 different identifiers with 80 as a member leave no gap, as the counter starts at 1.
  EXPECT_TRUE(todos.contains(QStringLiteral("P1-0000000080")));
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM documentos")), QString::number(kPuestos * kPorPuesto));
  for (auto& ed : entornos) ed.reset();
}

}  // namespace
