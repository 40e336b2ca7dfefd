// The load of a container: its totals of volume, value and expenses, the
// factor its type derives, what counts as an expense, the company types, a
// code that holds the system's own markers, missing columns, and the
// documents of each type.
#include <functional>

#include "PruebaContenedores.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/recordset/RowRange.h"

using zbt::ui::Answer;

namespace {

// Loads containers from rows that each test has just inserted and compares what the object reports
// with figures worked out by hand. Cargar gives a loaded cContenedor, setIdConte loads another
// code into the same object, and DocumentosC lists its documents by type. Messages are checked on
// two roads: status bar texts gather in estado_, while dialogs need their answer queued before the
// call that opens them.
class CargaContenedor : public PruebaContenedores {};

TEST_F(CargaContenedor, TotalesYFactoresPorTipo) {
  // Each case inserts its rows and loads at once, and the loop removes nothing between cases, so
  // every case needs a container code of its own.
  const struct Caso {
    const char* nombre;
    std::function<void(CargaContenedor&)> datos;
    std::uint8_t tipoEmpresa;
    const char* conte;
    double cms, us, ml;
    const char* gasto;
    const char* vrCmCub;
    double porcentaje;
    const char* tipo;
  } casos[] = {
      {"vacio", [](auto& t) { t.Contenedor("V0", "COMPLETO"); }, 0, "V0", 0, 0, 0, "0", "0", 0, "COMPLETO"},
      // 1000 over 3,000,000 cm3; the expenses that must not count are around it.
      {"completo",
       [](auto& t) {
         t.Contenedor("V1", "COMPLETO");
         t.Contenedor("V9", "COMPLETO");
         t.Entrada("EM-V1", "EM", "V1", 3000);
         // 50 units of 50 x 40 x 30 give 3,000,000 cm3; 50 x 12 x 2.5 gives 1500 US, and at the
         // entry's rate of 3000 that is 4,500,000 in ML.
         t.Items("EM-V1", {{"EM-V1-1", "PA", 50, 12, 2.5, 50, 40, 30}});
         t.Entrada("TR-V1", "TR", "V1", 3000);  // only EM entries measure the container
         t.Items("TR-V1", {{"TR-V1-1", "PA", 99, 1, 1, 10, 10, 10}});
         t.Gasto("G1", "GC", "620550", "V1", 600);
         // 200 x 2 = 400, which with the 600 of G1 makes the expected 1000; 1000 / 3,000,000 is
         // 0.00033..., kept as 0.0003.
         t.Gasto("G2", "GC", "620550", "V1", 200, 2);    // debit times its exchange factor
         t.Gasto("G3", "GC", "620551", "V1", 999);       // another account
         t.Gasto("G4", "CE", "620550", "V1", 777);       // another voucher type
         t.Gasto("G5", "GC", "620550", "V9", 555);       // another container
       },
       0, "V1", 3000000, 1500, 4500000, "1000", "0.0003", 0, "COMPLETO"},
      // 1000 / 7,000,000 keeps four decimals; a type in lower case is its upper-case form.
      {"consolidado",
       [](auto& t) {
         t.Contenedor("V2", "consolidado");
         t.Entrada("EM-V2", "EM", "V2", 1);
         // 7 units of 100 x 100 x 100 make the 7,000,000 cm3; 1000 over that is 0.000142..., kept
         // as 0.0001.
         t.Items("EM-V2", {{"EM-V2-1", "PA", 7, 1, 1, 100, 100, 100}});
         t.Gasto("G1", "GC", "620550", "V2", 1000);
       },
       0, "V2", 7000000, 7, 7, "1000", "0.0001", 0, "CONSOLIDADO"},
      {"por valor",
       [](auto& t) {
         t.Contenedor("S1", "SIN CUBICAJE");
         t.Entrada("EM-S1", "EM", "S1", 3000);
         // This type shares expenses by value: 10 x 12 x 2.5 x 3000 = 900,000 and 72,000 / 900,000
         // = 0.08. The volume of 10 is still summed, but VrCmCub stays 0.
         t.Items("EM-S1", {{"EM-S1-1", "PA", 10, 12, 2.5, 1, 1, 1}});
         t.Gasto("G1", "GC", "620550", "S1", 72000);
       },
       0, "S1", 10, 300, 900000, "72000", "0", 0.08, "SIN CUBICAJE"},
      {"por valor sin mercancia",
       [](auto& t) {
         // Expenses with no goods leave a zero value to divide by; the percentage must come out as
         // 0.
         t.Contenedor("S2", "SIN CUBICAJE");
         t.Gasto("G1", "GC", "620550", "S2", 500);
       },
       0, "S2", 0, 0, 0, "500", "0", 0, "SIN CUBICAJE"},
      {"por valor sin gastos",
       [](auto& t) {
         t.Contenedor("S3", "SIN CUBICAJE");
         t.Entrada("EM-S3", "EM", "S3", 3000);
         t.Items("EM-S3", {{"EM-S3-1", "PA", 10, 12, 2.5, 1, 1, 1}});
       },
       0, "S3", 10, 300, 900000, "0", "0", 0, "SIN CUBICAJE"},
      // Other company types measure the packages of the shipments and have no value totals.
      {"empresa de carga",
       [](auto& t) {
         t.Contenedor("K1", "CONSOLIDADO");
         // The 10 packages of this shipment give the 10,000 cm3, so the factor is 2 / 10,000 =
         // 0.0002; the 3,000,000 cm3 of the entry below must not be added.
         t.Salida("SB-K1", "K1", "C1", 10, 10);
         t.Entrada("EM-K1", "EM", "K1", 3000);
         t.Items("EM-K1", {{"EM-K1-1", "PA", 50, 12, 2.5, 50, 40, 30}});
         t.Gasto("G1", "GC", "620550", "K1", 2);
       },
       2, "K1", 10000, 0, 0, "2", "0.0002", 0, "CONSOLIDADO"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    c.datos(*this);
    const auto k = Cargar(QLatin1String(c.conte), c.tipoEmpresa);
    EXPECT_TRUE(k->Ok);
    EXPECT_EQ(k->Tipo(), QLatin1String(c.tipo));
    EXPECT_DOUBLE_EQ(k->TotalCMs(), c.cms);
    EXPECT_DOUBLE_EQ(k->TotalUS(), c.us);
    EXPECT_DOUBLE_EQ(k->TotalML(), c.ml);
    // Compared as text, so the number of decimals counts too: an unrounded 0.00033 would fail
    // against "0.0003".
    EXPECT_EQ(k->GastoTotal().toString(), QLatin1String(c.gasto));
    EXPECT_EQ(k->VrCmCub().toString(), QLatin1String(c.vrCmCub));
    EXPECT_DOUBLE_EQ(k->PorcentajeGastos(), c.porcentaje);
  }
  // None of the cases, the lower-case type and the empty container included, may write to the
  // status bar.
  EXPECT_TRUE(estado_.isEmpty()) << estado_.join('\n').toStdString();
}

TEST_F(CargaContenedor, EstadoBanderasYRecargaDeOtroContenedor) {
  Contenedor("V1", "COMPLETO", -1);
  Contenedor("V0", "COMPLETO");
  Contenedor("R1", "RARO");
  // The flags are stored as -1 for true, and the NULL in Facturado must read as false. The 0.1234
  // is a decoy for the factor that the load works out itself.
  Preparar({"UPDATE contenedores SET Aprobado = -1, Facturado = NULL, VrCmCub = 0.1234 WHERE Salida = 'V1'",
            "UPDATE contenedores SET Aprobado = -1 WHERE Salida = 'R1'"});
  Entrada("EM-V1", "EM", "V1", 3000);
  Items("EM-V1", {{"EM-V1-1", "PA", 50, 12, 2.5, 50, 40, 30}});
  Gasto("G1", "GC", "620550", "V1", 900);

  const auto k = Cargar("V1");
  EXPECT_TRUE(k->AfectoCostos());
  EXPECT_TRUE(k->Aprobado());
  EXPECT_FALSE(k->Facturado());
  EXPECT_FALSE(k->Cerrado());
  EXPECT_FALSE(k->Trasladado());
  // 900 / 3,000,000 = 0.0003 from the load, while the row below still holds the stored 0.1234.
  EXPECT_EQ(k->VrCmCub().toString(), "0.0003");
  // The row carries what the transfer reads, as stored.
  EXPECT_EQ(k->RsContenedor()->value(u"PtoDestino").toInt(), 2);
  EXPECT_EQ(k->RsContenedor()->value(u"VrCmCub").toString(), "0.1234");
  EXPECT_EQ(k->RsContenedor()->value(u"TasaCambio").toDouble(), 3000);

  // Reloading for a container without totals leaves no factor of the first.
  k->setIdConte("V0");
  EXPECT_TRUE(k->Ok);
  EXPECT_EQ(k->VrCmCub().toString(), "0");
  EXPECT_EQ(k->GastoTotal().toString(), "0");
  EXPECT_EQ(k->TotalCMs(), 0);
  EXPECT_FALSE(k->AfectoCostos());

  // A type outside the three: the status bar says so and the flags are not read.
  k->setIdConte("R1");
  // An unknown type does not make the load fail: Ok stays true. R1 is stored as approved, so the
  // false below shows that its flag was not read.
  EXPECT_TRUE(k->Ok);
  EXPECT_EQ(estado_, QStringList{"No se ha definido un tipo de contenedor válido"});
  EXPECT_FALSE(k->Aprobado());

  k->setIdConte("NO-EXISTE");
  EXPECT_FALSE(k->Ok);

  // Without a data environment nothing is loaded.
  cContenedor sinEntorno;
  // The answer is queued first because the dialog opens inside setIdConte; the code is then not
  // kept either.
  dialogos().answer(Answer::Ok, "No se ha establecido conexión con el Servidor");
  sinEntorno.setIdConte("V1");
  EXPECT_FALSE(sinEntorno.Ok);
  EXPECT_EQ(sinEntorno.IdConte(), "");
}

TEST_F(CargaContenedor, CodigoConComillasYMarcasCargaSuPropioContenedor) {
  // Each code is a container of its own; the look-alike codes around it hold other totals.
  const QStringList codigos{"O'HARA-1", "A'[CONTE]", "X' OR '1'='1", "B--;#"};
  int n = 0;
  for (const QString& codigo : codigos) {
    ++n;
    Contenedor(codigo, "COMPLETO");
    Entrada(QStringLiteral("EM-Q%1").arg(n), "EM", codigo, 1);
    // Container n measures n cm3 and spends 100 x n, so the third must give 3 and 300; any mix-up
    // shows in the figures.
    Items(QStringLiteral("EM-Q%1").arg(n), {{QStringLiteral("EM-Q%1-1").arg(n), "PA", double(n), 1, 1, 1, 1, 1}});
    Gasto(QStringLiteral("GQ%1").arg(n), "GC", "620550", codigo, 100 * n);
  }
  // Codes that a text cut at its quote, or an OR taken as SQL, could match instead; all rows exist
  // before the first load.
  Contenedor("O", "COMPLETO");
  Contenedor("1", "COMPLETO");
  n = 0;
  for (const QString& codigo : codigos) {
    ++n;
    SCOPED_TRACE(codigo.toStdString());
    const auto k = Cargar(codigo);
    ASSERT_TRUE(k->Ok);
    EXPECT_EQ(k->RsContenedor()->recordCount(), 1);
    EXPECT_EQ(k->RsContenedor()->value(u"Salida").toString(), codigo);
    EXPECT_EQ(k->TotalCMs(), n);
    EXPECT_EQ(k->GastoTotal().toDouble(), 100 * n);
    // A known type without documents gives an empty recordset, unlike the null of an unknown type.
    const auto em = k->DocumentosC("co");
    ASSERT_TRUE(em);
    EXPECT_EQ(em->recordCount(), 0);
  }
}

TEST_F(CargaContenedor, ColumnasFaltantesSeAgregan) {
  Contenedor("V1", "COMPLETO");
  // The load must put the three columns back by itself and still succeed; a column just added
  // reads as false.
  Preparar({"ALTER TABLE contenedores DROP COLUMN Aprobado, DROP COLUMN Facturado, DROP COLUMN AfectoCosto"});
  const auto k = Cargar("V1");
  EXPECT_TRUE(k->Ok);
  for (const char* columna : {"Aprobado", "Facturado", "AfectoCosto"})
    EXPECT_EQ(Uno(QStringLiteral("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                                 "AND TABLE_NAME = 'contenedores' AND COLUMN_NAME = '%1'")
                      .arg(QLatin1String(columna))),
              "1")
        << columna;
  EXPECT_FALSE(k->AfectoCostos());
}

TEST_F(CargaContenedor, DocumentosPorTipo) {
  Contenedor("V1", "COMPLETO");
  Salida("SB-0001", "V1", "C1", 3, 10);
  Salida("SB-0002", "V1", "C2", 4, 10);
  // A second line in the same shipment: its 5 and the first line's 3 must come out as one row with
  // 8 packages.
  Preparar({"INSERT INTO itemssalidas (IdSalida, DocRelacionado, CodProducto, Cant) VALUES ('SB-0001-2', 'SB-0001', 'PB', 5)"});
  // Belongs to another container and must stay out of the list.
  Salida("SB-0009", "OTRO", "C1", 3, 10);
  Entrada("TR-0001", "TR", "V1", 1);
  Items("TR-0001", {{"TR-0001-1", "PA", 2, 1, 1, 1, 1, 1}});
  Entrada("CO-0001", "CO", "V1", 1);
  Items("CO-0001", {{"CO-0001-1", "PA", 6, 1, 1, 1, 1, 1}});
  const auto k = Cargar("V1");

  const auto sb = k->DocumentosC("sb");
  ASSERT_TRUE(sb);
  ASSERT_EQ(sb->recordCount(), 2);
  QStringList filas;
  for (auto& f : zbt::recordset::eachRow(*sb))
    filas << QStringList{f.value(u"TipoDocumento").toString(), f.value(u"IdDocSal").toString(), f.value(u"Marca").toString(),
                         f.value(u"Nombre").toString(), f.value(u"Proveedor").toString(), f.value(u"Bultos").toString(),
                         f.value(u"CodTercero").toString()}
                 .join('|');
  // The order is checked as well: SB-0002 comes first although it was inserted second.
  EXPECT_EQ(filas, (QStringList{"SB|SB-0002|CD2|Cliente Dos|Proveedor Asia|4|C2", "SB|SB-0001|CU1|Cliente Uno|Proveedor Asia|8|C1"}));

  for (const char* tipo : {"TR", "CO"}) {
    const auto rs = k->DocumentosC(QLatin1String(tipo));
    ASSERT_TRUE(rs) << tipo;
    ASSERT_EQ(rs->recordCount(), 1) << tipo;
    EXPECT_EQ(rs->value(u"TipoDocumento").toString(), QLatin1String(tipo));
    EXPECT_EQ(rs->value(u"IdDocEnt").toString(), QLatin1String(tipo) + QStringLiteral("-0001"));
  }

  // The type is asked for as "xx" and named in capitals in the message, so the upper-casing comes
  // before the check.
  dialogos().answer(Answer::Ok, "El Tipo de Documento << XX >> No esta definido ");
  EXPECT_EQ(k->DocumentosC("xx"), nullptr);
  EXPECT_EQ(Textos().last(), "El Tipo de Documento << XX >> No esta definido ");
}

TEST_F(CargaContenedor, AvisoDelResultado) {
  // An empty error number means success; otherwise number and description are joined in the
  // message.
  const struct Caso {
    const char* numero;
    const char* desc;
    const char* aviso;
  } casos[] = {
      {"", "", "Proceso terminado"},
      {"0010", "No fué posible actualizar datos en la tabla [contenedores]",
       "Ocurrio el Error 0010 :No fué posible actualizar datos en la tabla [contenedores]"},
  };
  for (const Caso& c : casos) {
    dialogos().answer(Answer::Ok, QString::fromUtf8(c.aviso));
    AvisarResultadoContenedor(ed_, QLatin1String(c.numero), QString::fromUtf8(c.desc));
    EXPECT_EQ(Textos().last(), QString::fromUtf8(c.aviso));
  }
  // After a lost connection the data environment has spoken: nothing more.
  const int antes = static_cast<int>(dialogos().prompts().size());
  // The test's own connection ends that of ed_; the UPDATE after it is where ed_ meets the loss.
  ASSERT_TRUE(sql_->exec(QStringLiteral("KILL ") + ed_.ConectionID()));
  EXPECT_FALSE(ed_.ExecuteSQL(QStringLiteral("UPDATE contenedores SET Tipo = Tipo")));
  AvisarResultadoContenedor(ed_, "0010", "x");
  AvisarResultadoContenedor(ed_, "", "");
  EXPECT_EQ(dialogos().prompts().size(), antes);
}

}  // namespace
