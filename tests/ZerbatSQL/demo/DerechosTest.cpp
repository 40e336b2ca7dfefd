// What each demo user meets in the masters: the launcher lists only the
// entries the user's rights show, and each window it opens offers new, edit
// and delete only as those rights say; a command the rights refuse says why
// and changes nothing in the database.
#include "PruebaDemo.h"

using zbt::test::OpcionLanzador;
using zbt::test::PruebaDemo;

namespace {

// The master entries of the launcher, by menu position.
const char* const kMaestros[] = {"01.2.05", "01.2.10", "01.2.15", "01.2.20", "04.2.05",
                                 "06.2.05", "06.2.25", "12.2.05", "12.2.10"};

}  // namespace

TEST_F(PruebaDemo, CadaUsuarioVeSoloSusEntradasYSusBotonesSiguenSusDerechos) {
  // For each user, the master entries shown with the buttons offered
  // ("N" new, "E" edit, "D" delete, "-" refused).
  const struct {
    const char* usuario;
    QStringList entradas;
  } casos[] = {
      {"VENDEDOR", {"01.2.05 ---"}},
      {"AUXILIAR", {"01.2.05 ---", "01.2.10 ---", "01.2.15 ---"}},
      {"CAJERO", {"01.2.05 ---"}},
      {"SUPERVISOR", {"01.2.05 NE-", "01.2.10 NE-", "01.2.15 NE-", "01.2.20 -E-", "04.2.05 NE-"}},
      {"CONTADOR", {"01.2.05 ---", "06.2.05 NED", "06.2.25 NED"}},
      {"GERENTE",
       {"01.2.05 NED", "01.2.10 NED", "01.2.15 NED", "01.2.20 -E-", "04.2.05 NED", "06.2.05 NED", "06.2.25 NED",
        "12.2.05 NED", "12.2.10 NED"}},
  };
  for (const auto& k : casos) {
    const QString usuario = QString::fromLatin1(k.usuario);
    SCOPED_TRACE(k.usuario);
    ventana_ = std::make_unique<FrmMenu>();
    RelojDelPuesto(*ventana_);
    Entrar(usuario);
    // Every entry shown is one the user's rows show, masters or not.
    const QStringList filas = sql_->rows(QStringLiteral(
        "SELECT m.IdItem FROM menu m JOIN menup mp ON mp.CodForm = m.CodForm JOIN privilegios p ON p.CodForm = m.CodForm "
        "WHERE p.CodUser = '%1' AND IF(mp.VerEnMenu = 0, 0, IF(mp.VerEnMenu = 1, -1, p.Ver)) = -1 ORDER BY m.IdItem")
                                             .arg(usuario));
    QStringList ofrecidas, maestros;
    for (const OpcionLanzador& o : Opciones()) {
      ofrecidas << o.idItem;
      if (!std::count(std::begin(kMaestros), std::end(kMaestros), o.idItem)) continue;
      frmMaestro* v = qobject_cast<frmMaestro*>(Elegir(o));
      ASSERT_TRUE(v && !v->Cancelado) << o.idItem.toStdString();
      const auto boton = [v](ComandoBarra c, char letra) { return v->Botones->cmdBD(c)->isEnabled() ? letra : '-'; };
      maestros << o.idItem + ' ' + boton(ComandoBarra::Nuevo, 'N') + boton(ComandoBarra::Editar, 'E') +
                  boton(ComandoBarra::Eliminar, 'D');
      // A refused delete deletes nothing, whatever presses the button.
      if (!v->Botones->cmdBD(ComandoBarra::Eliminar)->isEnabled()) {
        const QString clave = v->campo(0).Texto().toString();
        const QString tabla = v->Botones->FrmCfg->SeccionM().TablaPri;
        const QString llave = v->Botones->FrmCfg->SeccionM().LlaveUnica;
        const QString antes = *sql_->scalar(QStringLiteral("SELECT COUNT(*) FROM `%1`").arg(tabla));
        dialogos().answer(zbt::ui::Answer::Ok,
                          QStringLiteral("Usted no tiene permiso para eliminar registros en este formulario."));
        v->Botones->cmdBD_Click(ComandoBarra::Eliminar);
        EXPECT_FALSE(dialogos().pending()) << "the refusal says why";
        EXPECT_EQ(*sql_->scalar(QStringLiteral("SELECT COUNT(*) FROM `%1`").arg(tabla)), antes) << llave.toStdString();
        EXPECT_EQ(v->campo(0).Texto().toString(), clave);
      }
      CerrarVentanas();
    }
    ofrecidas.sort();
    EXPECT_EQ(ofrecidas, filas);
    EXPECT_EQ(maestros, k.entradas);
  }
}
