#pragma once
// The module panel: option buttons with images, arranged in tabs. As "MODULO"
// it is a launcher panel (a column of large buttons per tab); as "BARRAH" it
// is a horizontal bar of small buttons, such as the main window's bar of open
// windows or the launcher's module bar.
#include <QList>
#include <QPixmap>
#include <QWidget>
#include <map>
#include <memory>

#include "libs/ZbtModulo/cOpcion.h"

class QHBoxLayout;
class QScrollArea;
class QTabBar;
class QLabel;

namespace zbt::modulo {

class cModulo : public QWidget {
  Q_OBJECT
 public:
  explicit cModulo(QWidget* parent = nullptr);
  ~cModulo() override;

  QString Tipo() const { return tipo_; }
  void setTipo(const QString& tipo);
  QString Titulo() const { return titulo_; }
  void setTitulo(const QString& titulo);
  QString FolderImg() const { return folderImg_; }
  void setFolderImg(const QString& folder) { folderImg_ = folder; }
  QPixmap ImageDefault() const { return imageDefault_; }
  void setImageDefault(const QPixmap& image) { imageDefault_ = image; }
  // The largest height of an option, in pixels (0: as tall as the bar lets it).
  int MaxAlto() const { return maxAlto_; }
  void setMaxAlto(int pixels);

  // Adds an option to tab IdxTab (0: the active tab). FileNameImg is a file
  // in FolderImg, or "DEFAULT" / "" for the default image; Imagen, when given,
  // wins over both. The option is drawn by the next Mostrar().
  const cOpcion& Add(const QString& Caption, const QString& Informacion, const QString& ID,
                     const QString& FileNameImg = QString(), const QPixmap& Imagen = QPixmap(), int IdxTab = 0,
                     int Tipo = 0, const QString& NombreRpt = QString());
  // Removes the option with that ID from tab IdxTab (0: from every tab).
  void Delete(const QString& ID, int IdxTab = 0);
  // Removes every option.
  void Descargar();
  // Lays out and draws the options of the active tab.
  void Mostrar();
  // Shows tab Index (from 1). A panel drawn while that tab holds no option
  // shows its first tab that holds one instead.
  void ActivarTAB(int Index);
  // The caption of tab Index (from 1); a tab without one shows its number.
  void TituloTAB(int Index, const QString& Caption);
  int TabActivo() const { return activeTab_; }
  // Raises Click for option IndexOP (from 1) of tab IdxTab (0: the active
  // tab), as a user's click does. Nothing happens when there is no such option.
  void EnviarClick(int IndexOP, int IdxTab = 0);
  // The option clicked last, or nullptr.
  const cOpcion* OpcionActiva() const;
  // The options of a tab (0: the active tab), in order.
  QList<cOpcion> Opciones(int IdxTab = 0) const;

 signals:
  void Click(int IndexOP, const zbt::modulo::cOpcion& Opcion);

 private:
  using Tab = QList<std::shared_ptr<cOpcion>>;
  int tabIndex(int IdxTab) const { return IdxTab <= 0 ? activeTab_ : IdxTab; }
  QPixmap imageFor(const cOpcion& op) const;
  void renumber(Tab& tab);
  void showTabWithOptions();
  void rebuildTabBar();
  void rebuildButtons();
  QWidget* makeButton(const std::shared_ptr<cOpcion>& op);

  QString tipo_ = QStringLiteral("MODULO");
  QString titulo_;
  QString folderImg_;
  QPixmap imageDefault_;
  std::map<int, Tab> tabs_;
  std::map<int, QString> tabTitles_;
  int activeTab_ = 1;
  int maxAlto_ = 0;
  std::shared_ptr<cOpcion> active_;
  bool shown_ = false;
  QLabel* title_ = nullptr;
  QTabBar* tabBar_ = nullptr;
  QScrollArea* scroll_ = nullptr;
};

}  // namespace zbt::modulo
