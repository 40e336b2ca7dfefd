/*
 * Draws numbers from counters kept in database rows, often from eight threads at once, and checks
 * that none is given twice. SetUp runs one script of tables and starting rows before each test,
 * and the expected numbers follow from those rows. Plain counters are drawn through TablaConsec,
 * ConsecReservado and NuevoDoc, and stay used after a rollback. Voucher numbers come from
 * NuevoComprobante with a ZbtFuente, which gets its connection and its code before it is asked
 * anything; their counter belongs to the caller's transaction and goes back with it.
 */
#include "libs/ZbtAdoDB/ZbtFuente.h"

#include "libs/ZbtAdoDB/Comillas.h"

#include <gtest/gtest.h>

#include <QSet>

#include <algorithm>
#include <mutex>
#include <thread>

#include "EntornoPrueba.h"

using namespace zbt::ado;

namespace {

// The starting rows decide the numbers expected below: Documentos at 411 gives 412, FV in branch 2
// at 40 gives 41, and TV runs from 5 to 7. The resolution takes ID 1 from AUTO_INCREMENT, and
// cajas_res points at it with CodRes 1, so a resolution inserted before it would break that link.
// Flags are stored as -1 for true.
const QStringList kTablasNumeracion{
    QStringLiteral("CREATE TABLE consecutivos (tabla VARCHAR(50) PRIMARY KEY, Consecutivo INT) ENGINE=InnoDB"),
    QStringLiteral("CREATE TABLE documentos (IdDocumento VARCHAR(20) PRIMARY KEY, Tabla VARCHAR(50), Orden INT, "
                   "CodTercero VARCHAR(20), HechoPor VARCHAR(20), HechoElDia DATETIME) ENGINE=InnoDB"),
    QStringLiteral("CREATE TABLE comprobantes (IdComprobante VARCHAR(2) PRIMARY KEY, ManejaResoluciones TINYINT(1) DEFAULT 0, "
                   "TipoIVA ENUM('N/A','Adicionar','Desglosar') NOT NULL DEFAULT 'N/A', AfectaCostos TINYINT(1) DEFAULT 0) ENGINE=InnoDB"),
    QStringLiteral("CREATE TABLE sucursales (IdSucursal TINYINT UNSIGNED PRIMARY KEY, Prefijo VARCHAR(6), Formato VARCHAR(15))"),
    QStringLiteral("CREATE TABLE comprobantes_consec (Comprobante VARCHAR(2), Sucursal TINYINT UNSIGNED, ValorInicial INT, "
                   "ValorActual INT, PRIMARY KEY (Comprobante, Sucursal)) ENGINE=InnoDB"),
    QStringLiteral("CREATE TABLE resoluciones (ID INT AUTO_INCREMENT PRIMARY KEY, TipDoc VARCHAR(2), ConsecutivoIni INT, "
                   "ConsecutivoFin INT, Consecutivo INT, Activa TINYINT(1) DEFAULT -1) ENGINE=InnoDB"),
    QStringLiteral("CREATE TABLE cajas_res (ID INT AUTO_INCREMENT PRIMARY KEY, CodCaja TINYINT UNSIGNED, CodRes INT, TipDoc VARCHAR(2)) ENGINE=InnoDB"),
    QStringLiteral("INSERT INTO comprobantes VALUES ('FV', 0, 'Adicionar', -1), ('TV', -1, 'N/A', 0)"),
    QStringLiteral("INSERT INTO sucursales VALUES (1, '', ''), (2, 'B', '0000')"),
    QStringLiteral("INSERT INTO comprobantes_consec VALUES ('FV', 1, 1, 0), ('FV', 2, 1, 40)"),
    QStringLiteral("INSERT INTO resoluciones (TipDoc, ConsecutivoIni, ConsecutivoFin) VALUES ('TV', 5, 7)"),
    QStringLiteral("INSERT INTO cajas_res (CodCaja, CodRes, TipDoc) VALUES (3, 1, 'TV')"),
    QStringLiteral("INSERT INTO consecutivos VALUES ('itemssalidas', 0), ('Documentos', 411)"),
    QStringLiteral("CREATE TABLE docs (NumeroDoc VARCHAR(20) PRIMARY KEY) ENGINE=InnoDB"),
};

// Holds the tables and the way to run several workstations against them. The threads share nothing
// but the database and the list of results.
class Numeracion : public zbt::test::PruebaConEntorno {
 protected:
  void SetUp() override {
    PruebaConEntorno::SetUp();
    if (!IsSkipped() && !HasFatalFailure()) zbt::test::Preparar(ed_, kTablasNumeracion);
  }

  // Every workstation at once, each on a connection of its own: the numbers
  // all of them drew. sacar(p, ed, mios) draws workstation p's numbers.
  template <class Sacar>
  QList<long> EnPuestos(int puestos, Sacar sacar) {
    std::mutex m;
    QList<long> todos;
    std::vector<std::thread> hilos;
    for (int p = 0; p < puestos; ++p)
      hilos.emplace_back([&, p] {
        // The environment is created inside the thread, so no connection is shared. A workstation
        // that cannot connect adds nothing, and the callers notice by the size of the list.
        ZbtADO ed;
        QList<long> mios;
        if (zbt::test::Conectar(ed, *server_, db_->name())) sacar(p, ed, mios);
        std::lock_guard lock(m);
        todos << mios;
      });
    for (auto& h : hilos) h.join();
    return todos;
  }
};

// Half the workstations draw one number at a time, half a block of four.
TEST_F(Numeracion, EightWorkstationsDrawingCountersNeverShareANumber) {
  constexpr int kPuestos = 8, kNumeros = 1000, kBloque = 4;
  const QList<long> todos = EnPuestos(kPuestos, [&](int p, ZbtADO& ed, QList<long>& mios) {
    if (p % 2 == 0) {
      for (int i = 0; i < kNumeros; ++i) mios << ed.TablaConsec(QStringLiteral("itemssalidas"));
    } else {
      // kNumeros must be a multiple of kBloque, here 250 blocks of 4, or the total checked below
      // would fall short.
      for (int i = 0; i < kNumeros / kBloque; ++i) {
        const long primero = ed.TablaConsec(QStringLiteral("itemssalidas"), kBloque);
        // A block is given by its first number: 5 stands for 5, 6, 7 and 8. A failed draw gives 0
        // and is noted as four zeros, not as 0 to 3, which would pass for real numbers.
        for (int k = 0; k < kBloque; ++k) mios << (primero ? primero + k : 0);
      }
    }
  });
  // Stops here if numbers are missing, which also keeps max_element below from being read on an
  // empty list.
  ASSERT_EQ(todos.size(), kPuestos * kNumeros);
  const QSet<long> distintos(todos.begin(), todos.end());
  EXPECT_EQ(distintos.size(), kPuestos * kNumeros);
  EXPECT_FALSE(distintos.contains(0));
  // 8000 different numbers with 8000 as the highest leave no gap: the counter moved by exactly
  // what was handed out.
  EXPECT_EQ(*std::max_element(todos.begin(), todos.end()), kPuestos * kNumeros);
}

// Half the workstations take their numbers from their reserves, half draw
// them one by one: no number is given twice, and the counter is always past
// every number handed out, so no later draw can give one again.
TEST_F(Numeracion, ReservesOfEightWorkstationsNeverShareANumber) {
  constexpr int kPuestos = 8, kNumeros = 500;
  const QList<long> todos = EnPuestos(kPuestos, [&](int p, ZbtADO& ed, QList<long>& mios) {
    for (int i = 0; i < kNumeros; ++i)
      mios << (p % 2 == 0 ? ed.ConsecReservado(QStringLiteral("itemssalidas"))
                          : ed.TablaConsec(QStringLiteral("itemssalidas")));
  });
  ASSERT_EQ(todos.size(), kPuestos * kNumeros);
  const QSet<long> distintos(todos.begin(), todos.end());
  EXPECT_EQ(distintos.size(), kPuestos * kNumeros);
  EXPECT_FALSE(distintos.contains(0));
  // Not an equality: a reserve takes its whole block from the counter at once, so numbers left in
  // a reserve at the end put the counter past the highest one given.
  EXPECT_LE(*std::max_element(todos.begin(), todos.end()),
            ed_.Formula(QStringLiteral("SELECT Consecutivo FROM consecutivos WHERE tabla = 'itemssalidas'")).toInt());
}

// A reserve serves the counter of the database it was drawn in, whatever the
// spelling of its name; in another company's database the numbers come from
// that company's counter.
TEST_F(Numeracion, AReserveServesOnlyTheDatabaseItWasDrawnIn) {
  // The second draw differs in case and has spaces around it, and still goes on with the same
  // reserve.
  EXPECT_EQ(ed_.ConsecReservado(QStringLiteral("itemssalidas")), 1);
  EXPECT_EQ(ed_.ConsecReservado(QStringLiteral(" ItemsSalidas ")), 2);
  // After two draws the counter already stands at the end of the block, so the second number came
  // from the reserve and not from the server.
  EXPECT_EQ(ed_.Formula(QStringLiteral("SELECT Consecutivo FROM consecutivos WHERE tabla = 'itemssalidas'")).toInt(),
            ZbtADO::kBloqueReserva);
  EXPECT_EQ(ed_.ConsecReservado(QStringLiteral("no_existe")), 0);
  EXPECT_GT(ed_.LastErrorNumber(), 0);

  zbt::test::ScratchDatabase otra(*server_, QStringLiteral("ed2"));
  ASSERT_TRUE(otra.ok()) << otra.error().toStdString();
  const QString base = zbt::ado::NombreSQL(otra.name());
  // The other database gets its own counter at 100, and the connection moves there with a plain
  // USE. The reserve has to notice a change made that way.
  zbt::test::Preparar(ed_, {QStringLiteral("CREATE TABLE %1.consecutivos (tabla VARCHAR(50) PRIMARY KEY, Consecutivo INT)").arg(base),
                            QStringLiteral("INSERT INTO %1.consecutivos VALUES ('itemssalidas', 100)").arg(base),
                            QStringLiteral("USE %1").arg(base)});
  EXPECT_EQ(ed_.ConsecReservado(QStringLiteral("itemssalidas")), 101);
  ASSERT_TRUE(ed_.ExecuteSQL(QStringLiteral("USE ") + zbt::ado::NombreSQL(db_->name())));
  // Back in the first database the draw starts a new block: what was left of the first reserve was
  // dropped on leaving, not taken up again.
  EXPECT_EQ(ed_.ConsecReservado(QStringLiteral("itemssalidas")), ZbtADO::kBloqueReserva + 1);
}

TEST_F(Numeracion, CountersIgnoreTheCallersTransactionAndFailWithoutARow) {
  ASSERT_TRUE(ed_.BEGIN());
  EXPECT_EQ(ed_.TablaConsec(QStringLiteral("itemssalidas")), 1);
  ASSERT_TRUE(ed_.ROLLBACK());
  EXPECT_EQ(ed_.TablaConsec(QStringLiteral("itemssalidas")), 2);  // a used number stays used
  // A counter without a row is not created on the fly: the draw gives 0 and leaves an error.
  EXPECT_EQ(ed_.TablaConsec(QStringLiteral("no_existe")), 0);
  EXPECT_GT(ed_.LastErrorNumber(), 0);
  QString id;
  // Set before NuevoDoc, which writes this user into HechoPor.
  ed_.setZbtUsuario(QStringLiteral("ana"));
  ASSERT_TRUE(ed_.NuevoDoc(QStringLiteral("900"), id, QStringLiteral("DocumentosSalida"), QStringLiteral("A")));
  // The counter goes from 411 to 412, padded to ten digits behind the prefix A.
  EXPECT_EQ(id, QStringLiteral("A0000000412"));
  EXPECT_EQ(ed_.ObtenerDato(QStringLiteral("documentos"), QStringLiteral("IdDocumento"), id,
                            QStringLiteral("CONCAT(Tabla, '|', Orden, '|', CodTercero, '|', HechoPor)"),
                            QStringLiteral("'"), {}).toString(),
            QStringLiteral("DocumentosSalida|412|900|ana"));
}

// Here the number is drawn inside the transaction that saves it, so a rollback must give it back
// for the next workstation. That is the opposite of the plain counters above.
TEST_F(Numeracion, DocumentNumbersSavedInTransactionsHaveNoGapAndNoDuplicate) {
  constexpr int kPuestos = 8, kDocumentos = 25;
  // Shared by all threads, hence atomic. A workstation that cannot get ready or cannot begin
  // counts one failure and leaves.
  std::atomic<int> fallas{0};
  std::vector<std::thread> hilos;
  for (int p = 0; p < kPuestos; ++p)
    hilos.emplace_back([&, p] {
      ZbtADO ed;
      if (!zbt::test::Conectar(ed, *server_, db_->name())) return void(++fallas);
      ZbtFuente fuente;
      fuente.setED(&ed);
      fuente.setID(QStringLiteral("FV"));
      QString msg;
      if (!fuente.ConfigConsec(-1, 1, msg)) return void(++fallas);
      for (int i = 0; i < kDocumentos; ++i) {
        if (!ed.BEGIN()) return void(++fallas);
        const QString numero = ed.NuevoComprobante(&fuente, 1, -1, msg);
        // A failure is counted but the transaction still ends below, so it is not left open when
        // the next BEGIN comes.
        if (numero.isEmpty() || !ed.ExecuteSQL(QStringLiteral("INSERT INTO docs VALUES ('%1')").arg(numero))) ++fallas;
        // Adding p staggers the rollbacks among the workstations. They fall on 67 of the 200
        // documents, so 133 are saved when nothing fails.
        if ((i + p) % 3 == 0) ed.ROLLBACK();
        else ed.COMMIT();
      }
    });
  for (auto& h : hilos) h.join();
  EXPECT_EQ(fallas.load(), 0);
  const int guardados = ed_.Formula(QStringLiteral("SELECT COUNT(*) FROM docs")).toInt();
  EXPECT_GT(guardados, 0);
  // NumeroDoc is the primary key, so the numbers are distinct; with 1 as the lowest and the count
  // as the highest there can be no gap. The CAST is needed because as text '9' sorts after '10'.
  EXPECT_EQ(ed_.Formula(QStringLiteral("SELECT MAX(CAST(NumeroDoc AS UNSIGNED)) FROM docs")).toInt(), guardados);
  EXPECT_EQ(ed_.Formula(QStringLiteral("SELECT MIN(CAST(NumeroDoc AS UNSIGNED)) FROM docs")).toInt(), 1);
  // The counter itself must also have gone back with each rollback.
  EXPECT_EQ(ed_.Formula(QStringLiteral("SELECT ValorActual FROM comprobantes_consec WHERE Comprobante = 'FV' AND Sucursal = 1")).toInt(),
            guardados);
}

TEST_F(Numeracion, BranchFormatAndResolutionRanges) {
  ZbtFuente fv;
  fv.setED(&ed_);
  fv.setID(QStringLiteral("FV"));
  EXPECT_TRUE(fv.ManejaIVA());
  EXPECT_TRUE(fv.AfectaCostos());
  EXPECT_FALSE(fv.ManejaResoluciones());
  QString msg;
  ASSERT_TRUE(fv.ConfigConsec(-1, 2, msg)) << msg.toStdString();
  // Prefix B, then 40 + 1 in the format 0000.
  EXPECT_EQ(ed_.NuevoComprobante(&fv, 2, -1, msg), QStringLiteral("B-0041"));
  EXPECT_EQ(ed_.NuevoComprobante(&fv, 1, -1, msg), QStringLiteral("1"));  // each branch its own form
  EXPECT_FALSE(fv.ConfigConsec(-1, 7, msg));  // no counter for that branch
  EXPECT_FALSE(msg.isEmpty());

  ZbtFuente tv;
  tv.setED(&ed_);
  tv.setID(QStringLiteral("TV"));
  ASSERT_TRUE(tv.ManejaResoluciones());
  // TV works by resolutions, so it needs a till; -1 names none and the user gets this message.
  EXPECT_FALSE(tv.ConfigConsec(-1, 1, msg));
  EXPECT_EQ(msg, QStringLiteral("Su cuenta de Usuario no tiene una Caja Asignada o la Caja no pertenece a este Puesto"));
  ASSERT_TRUE(tv.ConfigConsec(3, 1, msg)) << msg.toStdString();
  QStringList numeros;
  // The range holds 5, 6 and 7; the fourth draw is past its end and gives an empty number with a
  // message.
  for (int i = 0; i < 4; ++i) numeros << ed_.NuevoComprobante(&tv, 1, 3, msg);
  EXPECT_EQ(numeros, (QStringList{"5", "6", "7", ""}));
  EXPECT_FALSE(msg.isEmpty());

  ZbtFuente nada;
  nada.setED(&ed_);
  nada.setID(QStringLiteral("ZZ"));
  // An unknown code is no error by itself: the source answers false, and no number can be drawn
  // with it.
  EXPECT_FALSE(nada.Existe());
  EXPECT_FALSE(nada.ManejaIVA());
  EXPECT_TRUE(ed_.NuevoComprobante(&nada, 1, -1, msg).isEmpty());
}

}  // namespace
