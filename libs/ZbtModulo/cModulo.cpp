/*
 * Shows a panel of options grouped in numbered tabs, one button for each option of the tab in
 * view. Options live in tabs_ as shared objects, and the widgets are rebuilt from them by Mostrar.
 * Until Mostrar has run, setters only store their values; afterwards most of them redraw at once.
 * A click on a button goes through EnviarClick, which records the active option and emits Click.
 */
#include "cModulo.h"

#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QScrollArea>
#include <QTabBar>
#include <QToolButton>
#include <set>

namespace zbt::modulo {
namespace {

// "BARRAH" and "BARRACT" lay their options out in a row of small buttons;
// the "BARRACT" bar of a window keeps its title above them.
bool isBar(const QString& tipo) { return tipo.startsWith(QStringLiteral("BARRA"), Qt::CaseInsensitive); }
bool showsTitle(const QString& tipo) { return tipo.compare(QStringLiteral("BARRAH"), Qt::CaseInsensitive) != 0; }

}  // namespace

cModulo::cModulo(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  title_ = new QLabel(this);
  title_->setObjectName(QStringLiteral("Titulo"));
  title_->setVisible(false);
  QFont f = title_->font();
  f.setBold(true);
  title_->setFont(f);
  tabBar_ = new QTabBar(this);
  tabBar_->setObjectName(QStringLiteral("Tabs"));
  tabBar_->setVisible(false);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("Opciones"));
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  layout->addWidget(title_);
  layout->addWidget(tabBar_);
  layout->addWidget(scroll_, 1);
  // Qt reports a position in the bar, while the tab's number is kept as its data. The position is
  // -1 when the bar becomes empty.
  connect(tabBar_, &QTabBar::currentChanged, this, [this](int i) {
    if (i >= 0) ActivarTAB(tabBar_->tabData(i).toInt());
  });
  setTipo(tipo_);
}

cModulo::~cModulo() = default;

// Bars scroll sideways and lists scroll up and down. A panel already shown is rebuilt, since
// layout, icon size, title and tab bar all depend on the type.
void cModulo::setTipo(const QString& tipo) {
  tipo_ = tipo;
  const bool bar = isBar(tipo_);
  scroll_->setHorizontalScrollBarPolicy(bar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  scroll_->setVerticalScrollBarPolicy(bar ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  if (shown_) Mostrar();
}

// Zero or less means no limit: makeButton applies only positive heights.
void cModulo::setMaxAlto(int pixels) {
  maxAlto_ = pixels;
  if (shown_) Mostrar();
}

void cModulo::setTitulo(const QString& titulo) {
  titulo_ = titulo;
  title_->setText(titulo);
  title_->setVisible(!titulo.isEmpty() && showsTitle(tipo_));
}

// Does not redraw, so a panel already in view shows the new option only after the next Mostrar.
// Many options can thus be added with a single rebuild.
const cOpcion& cModulo::Add(const QString& Caption, const QString& Informacion, const QString& ID,
                            const QString& FileNameImg, const QPixmap& Imagen, int IdxTab, int Tipo,
                            const QString& NombreRpt) {
  auto op = std::make_shared<cOpcion>();
  op->Caption = Caption;
  op->Informacion = Informacion;
  op->ID = ID;
  op->FileNameImg = FileNameImg;
  op->Imagen = Imagen;
  op->IdxTab = tabIndex(IdxTab);
  op->Tipo = Tipo;
  op->NombreRpt = NombreRpt;
  Tab& tab = tabs_[op->IdxTab];
  tab.append(op);
  // Taken after the append, so positions count from 1 within the tab.
  op->Index = static_cast<int>(tab.size());
  return *op;
}

// An IdxTab of 0 or less searches every tab. The options left are renumbered because EnviarClick
// finds them by position: after deleting the second of three, the third has Index 2.
void cModulo::Delete(const QString& ID, int IdxTab) {
  for (auto& [number, tab] : tabs_) {
    if (IdxTab > 0 && number != IdxTab) continue;
    const auto removed = tab.removeIf([&](const std::shared_ptr<cOpcion>& op) { return op->ID == ID; });
    if (removed > 0) renumber(tab);
  }
  if (active_ && active_->ID == ID) active_.reset();
  if (shown_) Mostrar();
}

// The panel's title and the number of the tab in view are kept.
void cModulo::Descargar() {
  tabs_.clear();
  tabTitles_.clear();
  active_.reset();
  if (shown_) Mostrar();
}

void cModulo::renumber(Tab& tab) {
  int i = 0;
  for (auto& op : tab) op->Index = ++i;
}

void cModulo::Mostrar() {
  shown_ = true;
  // Comes first because it may change activeTab_, which both rebuilds below read.
  showTabWithOptions();
  title_->setVisible(!titulo_.isEmpty() && showsTitle(tipo_));
  rebuildTabBar();
  rebuildButtons();
}

// Before the first Mostrar the number is only remembered. Afterwards, asking for a tab without
// options moves on to one that has some: with options only in tab 1, ActivarTAB(3) ends up showing
// tab 1.
void cModulo::ActivarTAB(int Index) {
  if (Index < 1) return;
  const bool changed = Index != activeTab_;
  activeTab_ = Index;
  if (shown_ && changed) Mostrar();
}

// A blank Caption makes the tab show its number again. The title is kept for a tab without options
// too, and appears once that tab is listed.
void cModulo::TituloTAB(int Index, const QString& Caption) {
  tabTitles_[Index] = Caption;
  if (shown_) rebuildTabBar();
}

// An empty tab in view would look like a module with nothing to open.
void cModulo::showTabWithOptions() {
  // Uses find because operator[] would add an empty tab just by looking.
  const auto active = tabs_.find(activeTab_);
  if (active != tabs_.end() && !active->second.isEmpty()) return;
  for (const auto& [number, tab] : tabs_)
    if (!tab.isEmpty()) {
      activeTab_ = number;
      return;
    }
}

// IndexOP counts from 1, as cOpcion::Index does; a position outside the tab is ignored and nothing
// is emitted.
void cModulo::EnviarClick(int IndexOP, int IdxTab) {
  const auto it = tabs_.find(tabIndex(IdxTab));
  if (it == tabs_.end() || IndexOP < 1 || IndexOP > it->second.size()) return;
  // Set before the signal, so that a handler can already ask OpcionActiva.
  active_ = it->second.at(IndexOP - 1);
  const cOpcion chosen = *active_;  // the handler may change the panel
  emit Click(IndexOP, chosen);
}

const cOpcion* cModulo::OpcionActiva() const { return active_.get(); }

// Returns copies, so the caller's list is unaffected by later changes to the panel.
QList<cOpcion> cModulo::Opciones(int IdxTab) const {
  QList<cOpcion> out;
  const auto it = tabs_.find(tabIndex(IdxTab));
  if (it == tabs_.end()) return out;
  for (const auto& op : it->second) out.append(*op);
  return out;
}

// The option's own picture comes first, then its file, with relative names taken from folderImg_.
// A blank name, "DEFAULT" or a file that does not load ends in the default picture.
QPixmap cModulo::imageFor(const cOpcion& op) const {
  if (!op.Imagen.isNull()) return op.Imagen;
  if (!op.FileNameImg.isEmpty() && op.FileNameImg.compare(QStringLiteral("DEFAULT"), Qt::CaseInsensitive) != 0) {
    const QString path = QFileInfo(op.FileNameImg).isAbsolute() ? op.FileNameImg
                                                                : QDir(folderImg_).filePath(op.FileNameImg);
    QPixmap p(path);
    if (!p.isNull()) return p;
  }
  return imageDefault_;
}

void cModulo::rebuildTabBar() {
  // Removing and adding tabs emits currentChanged, which would call ActivarTAB and start another
  // redraw in the middle of this one.
  const QSignalBlocker block(tabBar_);
  while (tabBar_->count() > 0) tabBar_->removeTab(0);
  // The tab in view is listed even when no tab holds an option.
  std::set<int> listed{activeTab_};
  for (const auto& [number, tab] : tabs_)
    if (!tab.isEmpty()) listed.insert(number);
  for (const int number : listed) {
    const auto title = tabTitles_.find(number);
    const bool named = title != tabTitles_.end() && !title->second.trimmed().isEmpty();
    const int i = tabBar_->addTab(named ? title->second : QString::number(number));
    // Positions and numbers differ as soon as a tab is skipped: with tabs 1 and 3 listed, position
    // 1 carries the number 3.
    tabBar_->setTabData(i, number);
    if (number == activeTab_) tabBar_->setCurrentIndex(i);
  }
  tabBar_->setVisible(!isBar(tipo_) && listed.size() > 1);
}

QWidget* cModulo::makeButton(const std::shared_ptr<cOpcion>& op) {
  const bool bar = isBar(tipo_);
  auto* b = new QToolButton;
  b->setObjectName(QStringLiteral("Opcion%1").arg(op->Index));
  b->setText(op->Caption);
  b->setToolTip(op->Informacion.isEmpty() ? op->Caption : op->Informacion);
  b->setAutoRaise(true);
  const QPixmap image = imageFor(*op);
  if (!image.isNull()) b->setIcon(QIcon(image));
  b->setIconSize(bar ? QSize(16, 16) : QSize(32, 32));
  b->setToolButtonStyle(image.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
  if (!bar) b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  if (maxAlto_ > 0) b->setMaximumHeight(maxAlto_);
  // The button must not keep a deleted option alive, and it may outlive the option until it is
  // redrawn. Index is read at the moment of the click, so a renumbering in between is respected.
  std::weak_ptr<cOpcion> weak = op;
  connect(b, &QToolButton::clicked, this, [this, weak] {
    if (auto o = weak.lock()) EnviarClick(o->Index, o->IdxTab);
  });
  return b;
}

void cModulo::rebuildButtons() {
  const bool bar = isBar(tipo_);
  auto* content = new QWidget;
  auto* layout = bar ? static_cast<QBoxLayout*>(new QHBoxLayout(content)) : new QVBoxLayout(content);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(bar ? 4 : 2);
  const auto it = tabs_.find(activeTab_);
  if (it != tabs_.end())
    for (const auto& op : it->second) layout->addWidget(makeButton(op));
  // Takes up the spare room, so a few buttons stay together at the start of the panel.
  layout->addStretch(1);
  // A click handler may redraw the panel: the old buttons go later, not now.
  if (QWidget* old = scroll_->takeWidget()) old->deleteLater();
  // setWidget deletes at once a widget still in place, which is why the old one is taken out
  // first. The scroll area then owns content and its buttons.
  scroll_->setWidget(content);
}

}  // namespace zbt::modulo
