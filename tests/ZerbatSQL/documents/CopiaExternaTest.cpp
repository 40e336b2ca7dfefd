// The copy of configured tables from an outside database, over the
// company's own connection ("LOCAL"): inserts and updates by key, Nulls,
// decimals written with a comma and beyond 10^11, "Orden" from the counter,
// accented column names (filled as the column check matches them), a refused row, a duplicated key, names that are no
// table; the BD_ORIGEN messages and the migration command.
#include <QFile>
#include <QTemporaryDir>

#include "ScriptedDialogs.h"
#include "SesionEntradas.h"
#include "ZerbatSQL/data/ConexionSecundaria.h"
#include "ZerbatSQL/documents/CopiaExterna.h"

using zbt::ui::Answer;

namespace {

const QString kLinea = QString(50, QLatin1Char('-')) + QStringLiteral("\r\n");

QString Resumen(int insertados, int actualizados, const QStringList& rechazadas = {}) {
  QString r = QStringLiteral("\r\n") + kLinea + QStringLiteral("Tabla o Vista: dst_clientes\r\nSe insertaron %1 Registos \r\nSe Actualizaron %2 Registros\r\n")
                                                     .arg(insertados)
                                                     .arg(actualizados);
  for (const QString& x : rechazadas) r += x + QStringLiteral("\r\n");
  return r + kLinea;
}

}  // namespace

class CopiaExterna : public zbt::test::SesionEntradas {
 protected:
  QString etiqueta() const override { return QStringLiteral("cpx"); }
  void SetUp() override {
    SesionEntradas::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Preparar({"CREATE TABLE org_clientes (Clave varchar(20) NOT NULL, `Dirección` varchar(60), Valor varchar(20), Grande decimal(19,4), "
              "Orden int, Nota varchar(40), PRIMARY KEY (Clave))",
              "CREATE TABLE dst_clientes (Clave varchar(20) NOT NULL, Direccion varchar(60) DEFAULT 'sin', Valor decimal(12,2), "
              "Grande decimal(19,4), Orden int, Nota varchar(40), UNIQUE KEY (Nota))",
              "INSERT INTO org_clientes VALUES ('A''{X}', 'Calle 1; --', '987,25', 123456789012.3456, 5, 'n1'), "
              "('B', NULL, '1.500,5', NULL, NULL, 'n2'), ('C [X]', CONCAT('Línea', CHAR(13, 10), 'dos'), '3', 999999999999999.9999, 7, NULL)",
              "INSERT INTO dst_clientes VALUES ('B', 'vieja', 1, 2, 3, 'nb')",
              "DELETE FROM sincronizar",
              "INSERT INTO sincronizar (Orden, OrigenAcces, TablaMySQL, NomLlave, IdxLlave, Incluir) VALUES "
              "(1, 'org_clientes', 'dst_clientes', 'Clave', 0, -1), (2, 'no_existe', 'dst_clientes', 'Clave', 0, 0)",
              "REPLACE INTO consecutivos (tabla, Consecutivo) VALUES ('diario', 100)"});
    SesionActual().BDOrigen = QStringLiteral("local");
  }
  QStringList Destino() {
    return Filas("SELECT CONCAT_WS('|', Clave, Direccion, Valor, Grande, IFNULL(Orden, 'null'), IFNULL(Nota, 'null')) FROM dst_clientes "
                 "ORDER BY Clave");
  }
  void Sincronizar(const QString& titulo, const QString& resultado) {
    dialogos().answer(Answer::Ok, {});
    ComandoSincronizarOrigen(ed_, SesionActual(), QStringLiteral("Ordenes"));
    ASSERT_FALSE(dialogos().prompts().isEmpty());
    EXPECT_EQ(dialogos().prompts().last().title, titulo);
    EXPECT_EQ(dialogos().prompts().last().text.toStdString(), resultado.toStdString());
  }
};

// The first copy inserts what is missing and updates by key, the second
// inserts nothing; Nulls leave the destination alone, "Orden" takes the
// counter on every copy of a row that brings one, decimals land exact.
TEST_F(CopiaExterna, InsertaActualizaYUnaRepeticionNoInserta) {
  Sincronizar("Proceso Terminado", Resumen(2, 1));
  EXPECT_EQ(Destino(), QStringList({"A'{X}|Calle 1; --|987.25|123456789012.3456|101|n1", "B|vieja|1500.50|2.0000|3|n2",
                                    "C [X]|Línea\r\ndos|3.00|999999999999999.9999|102|null"}));
  Preparar({"UPDATE org_clientes SET Valor = '0,5', Nota = 'n3' WHERE Clave = 'B'"});
  Sincronizar("Proceso Terminado", Resumen(0, 3));
  EXPECT_EQ(Destino(), QStringList({"A'{X}|Calle 1; --|987.25|123456789012.3456|103|n1", "B|vieja|0.50|2.0000|3|n3",
                                    "C [X]|Línea\r\ndos|3.00|999999999999999.9999|104|null"}));
}

// A row the destination refuses (its note taken by another) is neither
// written nor counted and the summary names it; a text that is no number for
// a decimal column the same. A key found twice cancels with the summary so
// far; a destination that is no table of the company cancels before
// anything is read.
TEST_F(CopiaExterna, FilasRechazadasLlaveDuplicadaYNombresAjenos) {
  Preparar({"INSERT INTO org_clientes (Clave, Valor, Nota) VALUES ('D', '1', 'n1'), ('E', 'doce', 'n5')"});
  Sincronizar("Proceso Terminado",
              Resumen(2, 1, {"No se copió el Registro 4 << Clave = D >>: Entrada duplicada 'n1' para la clave 'Nota'",
                             "No se copió el Registro 5 << Clave = E >>: << doce >> no es un número"}));
  EXPECT_EQ(Uno("SELECT COUNT(*) FROM dst_clientes WHERE Clave IN ('D', 'E')"), "0");

  Preparar({"DELETE FROM dst_clientes", "INSERT INTO dst_clientes (Clave, Nota) VALUES ('B', 'x1'), ('B', 'x2')"});
  dialogos().answer(Answer::Ok, "<< dst_clientes >> El campo llave configurado para sincronizar dst_clientes Genera valores duplicados. "
                                "Cancele esta rutina y consulte a Soporte Tecnico");
  Sincronizar("Proceso Cancelado", Resumen(1, 0));
  EXPECT_EQ(Uno("SELECT COUNT(*) FROM dst_clientes WHERE Clave = 'C [X]'"), "0") << "the run stopped at the duplicate";

  Preparar({"UPDATE sincronizar SET TablaMySQL = 'dst_clientes; DROP TABLE productos' WHERE Orden = 1"});
  dialogos().answer(Answer::Ok, "Ocurrio un error importando el Grupo << dst_clientes; DROP TABLE productos >> Sentencia: ");
  Sincronizar("Proceso Cancelado", "\r\n");
  EXPECT_EQ(Uno("SELECT COUNT(*) FROM productos WHERE IdProd = 'P1'"), "1");
}

// BD_ORIGEN: none, a file that is no Jet database; the migration asks first,
// needs the outside connection, and takes a statement in OrigenAcces as a
// table name.
TEST_F(CopiaExterna, MensajesDeOrigenYMigracion) {
  QTemporaryDir carpeta;
  const QString texto = carpeta.filePath("datos.mdb");
  QFile f(texto);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("esto no es una base Jet\r\n");
  f.close();
  const struct {
    QString origen;
    QString aviso;
  } casos[] = {{"", "No se ha establecido una Base de Datos para sincronizar"},
               {"  ", "No se ha establecido una Base de Datos para sincronizar"},
               {texto, "No se ha abierto una Base de Datos para sincronizar"},
               {carpeta.filePath("no_hay"), "No se ha abierto una Base de Datos para sincronizar"}};
  for (const auto& c : casos) {
    SesionActual().BDOrigen = c.origen;
    dialogos().answer(Answer::Ok, c.aviso);
    ComandoSincronizarOrigen(ed_, SesionActual(), QStringLiteral("Ordenes"));
    EXPECT_FALSE(dialogos().pending()) << c.origen.toStdString();
  }
  EXPECT_TRUE(Destino() == QStringList{"B|vieja|1.00|2.0000|3|nb"});

  auto local = ConexionADO::SobreEntorno(ed_);
  SesionActual().SincroAbierta = false;
  dialogos().answer(Answer::Ok, "No se ha abierto una Base de Datos para sincronizar");
  ComandoMigrarDatos(ed_, SesionActual(), local.get(), QStringLiteral("Cotizaciones"));
  SesionActual().SincroAbierta = true;
  const QString pregunta = "Esta opcion esta prevista para migrar datos de QR_ZERBAT a ZerbatSQL\r\n¿Desea continuar?";
  dialogos().answer(Answer::No, pregunta);
  ComandoMigrarDatos(ed_, SesionActual(), local.get(), QStringLiteral("Cotizaciones"));
  EXPECT_EQ(Uno("SELECT COUNT(*) FROM dst_clientes"), "1");
  dialogos().answer(Answer::Yes, pregunta);
  ComandoMigrarDatos(ed_, SesionActual(), local.get(), QStringLiteral("Cotizaciones"));
  EXPECT_FALSE(dialogos().pending()) << "a clean migration ends without a message";
  EXPECT_EQ(Uno("SELECT COUNT(*) FROM dst_clientes"), "3");

  Preparar({"UPDATE sincronizar SET OrigenAcces = 'SELECT * FROM org_clientes' WHERE Orden = 1"});
  dialogos().answer(Answer::Yes, pregunta);
  dialogos().answer(Answer::Ok, "Ocurrio un error importando el Grupo << dst_clientes >> Sentencia: \r\nselect * from select * from "
                                "org_clientes order by clave;");
  dialogos().answer(Answer::Ok, "Este proceso ha sido Cancelado");
  ComandoMigrarDatos(ed_, SesionActual(), local.get(), QStringLiteral("Cotizaciones"));
  EXPECT_FALSE(dialogos().pending());
}

// From the window: "Sincronizar..." of panel 5 does nothing while a record
// is being made, and copies once it is not.
TEST_F(CopiaExterna, DesdeElPanelDeOrdenesDeSalida) {
  auto v = Abrir("FORMS01", "P0130");
  ASSERT_TRUE(v);
  v->Botones->setEsNuevo(true);
  Clic(*v, "cmdSinccro");
  EXPECT_EQ(Uno("SELECT COUNT(*) FROM dst_clientes"), "1");
  v->Botones->setEsNuevo(false);
  dialogos().answer(Answer::Ok, "Se insertaron 2 Registos");
  Clic(*v, "cmdSinccro");
  EXPECT_FALSE(dialogos().pending());
  EXPECT_EQ(Uno("SELECT COUNT(*) FROM dst_clientes"), "3");
}
