// The cash boxes' resolutions through the real window on a scratch company:
// only the box's branch and the types numbered by resolutions are offered,
// a bound type is replaced in one step or not at all, one resolution serves
// two boxes, a binding whose resolution changed type is repaired first.
#include "PruebaPaneles.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "tests/support/ListaModal.h"

using zbt::ui::Answer;

namespace {

const QString kVinculada = QStringLiteral("La resolucion se ha vinculado correctamente");

class Resoluciones : public zbt::test::PruebaPaneles {
 protected:
  QString etiqueta() const override { return QStringLiteral("res"); }
  void SetUp() override {
    PruebaPaneles::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Preparar({
        "INSERT IGNORE INTO sucursales (IdSucursal, Nombre) VALUES (1, 'PRINCIPAL'), (2, 'NORTE')",
        "INSERT INTO puestos (IdPuesto, Nombre, Sucursal) VALUES (5, 'P5', 1), (6, 'P6', 2)",
        "INSERT INTO cajas (IdCaja, Puesto, Descripcion) VALUES (7, 5, 'CAJA ''A'' {X}'), (8, 5, 'CAJA B'), (9, 6, 'NORTE')",
        "UPDATE comprobantes SET ManejaResoluciones = IF(IdComprobante IN ('FV', 'RM'), -1, 0)",
        "INSERT INTO resoluciones (ID, Sucursal, TipDoc, NumeroRes, FechaRes, FechaVenc, Prefijo, Activa) VALUES "
        "(1, 1, 'FV', 'R1', '2026-02-01', '2027-01-01', 'A', -1), (2, 1, 'FV', 'R2', '2024-03-05', '2024-12-31', 'B''', 0), "
        "(3, 1, 'RM', 'R3', '2025-12-31', NULL, '{X}', -1), (4, 2, 'FV', 'R4', '2026-01-01', NULL, 'N', -1), "
        "(5, 1, 'FC', 'R5', '2026-01-01', NULL, 'C', -1)",
    });
  }
  std::string Vinculos() {
    return Uno("SELECT IFNULL(GROUP_CONCAT(CONCAT(CodCaja, '-', CodRes, '-', TipDoc) ORDER BY CodCaja, CodRes SEPARATOR ' '), '') FROM cajas_res");
  }
  // Binds the row-th resolution offered; the IDs offered come back.
  QStringList Vincular(frmMaestro& v, int fila) {
    auto lista = zbt::test::ElegirEnLista(fila);
    Clic(v, "mcbVincularRes");
    QStringList ids;
    for (const QStringList& f : lista.vista().filas) ids << f.value(0);
    return ids;
  }
};

// Offered: the box's branch, types numbered by resolutions, an expired and
// inactive one too, not those already bound to the box. A second resolution
// of a bound type lists the current one; No keeps it, Yes replaces it; a
// refused insert keeps the old binding; one resolution serves two boxes.
TEST_F(Resoluciones, BindingOffersTheBranchAndReplacesInOneStep) {
  auto v = Pantalla("C1210", "FORMS12");
  ASSERT_TRUE(v);
  Ir(*v, "IdCaja = 7");
  dialogos().answer(Answer::Ok, kVinculada);
  EXPECT_EQ(Vincular(*v, 0), (QStringList{"1", "2", "3"}));
  EXPECT_EQ(Vinculos(), "7-1-FV");

  const QString pregunta = QString::fromUtf8("No es posible vincular mas de una resolución para el mismo comprobante. \r\n"
                                             "Si desea vincular otra resolucion debe desvincular las siguientes: \r\n"
                                             " ID      1 - R1 del 01-02-2026 Prefijo: A\r\n\r\n¿Desea desvincularlas ahora?");
  dialogos().answer(Answer::No, pregunta);
  EXPECT_EQ(Vincular(*v, 0), (QStringList{"2", "3"}));
  EXPECT_EQ(Vinculos(), "7-1-FV");
  dialogos().answer(Answer::Yes, pregunta).answer(Answer::Ok, kVinculada);
  Vincular(*v, 0);
  EXPECT_EQ(Vinculos(), "7-2-FV");

  Preparar({"CREATE TRIGGER rechazo BEFORE INSERT ON cajas_res FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'rechazado'"});
  dialogos().answer(Answer::Yes, "ID      2 - R2 del 05-03-2024 Prefijo: B'").answer(Answer::Ok, QString::fromUtf8("No se pudo vincular la resolución: rechazado"));
  EXPECT_EQ(Vincular(*v, 0), (QStringList{"1", "3"}));
  EXPECT_EQ(Vinculos(), "7-2-FV") << "the old binding stays";
  Preparar({"DROP TRIGGER rechazo"});

  Ir(*v, "IdCaja = 8");
  dialogos().answer(Answer::Ok, kVinculada);
  Vincular(*v, 1);
  EXPECT_EQ(Vinculos(), "7-2-FV 8-2-FV");

  Ir(*v, "IdCaja = 9");
  dialogos().answer(Answer::Ok, kVinculada);
  EXPECT_EQ(Vincular(*v, 0), QStringList{"4"});
  dialogos().answer(Answer::Ok, "No hay mas Resoluciones disponibles para esta Caja");
  Clic(*v, "mcbVincularRes");
  EXPECT_EQ(Vinculos(), "7-2-FV 8-2-FV 9-4-FV");
}

// A binding whose resolution changed type is repaired by the next click;
// unbinding asks and removes; nothing left, its message; a record being
// edited: saved first.
TEST_F(Resoluciones, UnbindingRepairsAsksAndRemoves) {
  Preparar({"INSERT INTO cajas_res (CodCaja, CodRes, TipDoc) VALUES (7, 3, 'FV'), (8, 3, 'FV')"});
  auto v = Pantalla("C1210", "FORMS12");
  ASSERT_TRUE(v);
  Ir(*v, "IdCaja = 7");
  const QString pregunta = QString::fromUtf8("Está seguro que desea desvincular esta caja de la Resolucion: \r\nR3 del 31-12-2025 Prefijo: {X}");
  {
    auto lista = zbt::test::ElegirEnLista(0);
    dialogos().answer(Answer::No, pregunta);
    Clic(*v, "mcbDesVincularRes");
    EXPECT_EQ(lista.vista().filas.value(0).mid(0, 2), (QStringList{"3", "RM"}));
  }
  EXPECT_EQ(Vinculos(), "7-3-RM 8-3-RM") << "every binding takes its resolution's type";
  {
    auto lista = zbt::test::ElegirEnLista(0);
    dialogos().answer(Answer::Yes, pregunta)
        .answer(Answer::Ok, QString::fromUtf8("La resolución R3 del 31-12-2025 Prefijo: {X} Se ha desvinculado correctamente"));
    Clic(*v, "mcbDesVincularRes");
  }
  EXPECT_EQ(Vinculos(), "8-3-RM");
  dialogos().answer(Answer::Ok, "No hay mas Resoluciones disponibles para esta Caja");
  Clic(*v, "mcbDesVincularRes");

  v->Botones->setEsEditado(true);
  dialogos().answer(Answer::Ok, "Debe guardar primero");
  Clic(*v, "mcbVincularRes");
  v->Botones->setEsEditado(false);
  EXPECT_EQ(Vinculos(), "8-3-RM");
}

}  // namespace
