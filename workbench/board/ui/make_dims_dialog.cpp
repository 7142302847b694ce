/*
 * Shows and edits a dimension-making state that the caller owns: two radio groups pick the
 * surfaces, a check grid lists the chosen dimensions, and the line edits and a check box hold
 * typed values. Load binds the state and fills the typed fields, then Refresh draws everything
 * else from it. A radio click writes its index into the state, runs the matching click function
 * and refreshes, so the state stays the single source of what is shown. Typed values travel back
 * only through storeTypedValues, and m_refreshing keeps programmatic changes from being taken for
 * user input.
 */
#include "workbench/board/ui/make_dims_dialog.h"

#include "workbench/os/dialog_service.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vz::board::ui {

namespace {

/// A radio group starts a new column after this many surfaces.
constexpr int kRadioRows = 12;

/// Two surfaces and the dimension between them, with the chosen numbers
/// standing over the surfaces.
class DimSketch : public QWidget {
 public:
  // The children and the painting use these fixed pixel positions, so the sizes below must stay
  // inside this width and height.
  static constexpr int kWidth = 220, kHeight = 130;
  static constexpr int kStartX = 50, kEndX = 170;         // the two surfaces
  static constexpr int kSurfTop = 34, kSurfBottom = 118;  // their extent
  static constexpr int kDimY = 76;                        // the dimension line
  static constexpr int kArrowLength = 10, kArrowHalfWidth = 4;
  static constexpr int kLabelWidth = 60, kLabelHeight = 22;

  explicit DimSketch(QWidget* parent) : QWidget(parent) {
    setFixedSize(kWidth, kHeight);
    start = numberLabel("lbSurfNR", kStartX);
    end = numberLabel("lbSurfKR", kEndX);
  }
  QLabel *start = nullptr, *end = nullptr;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    p.setPen(QPen(Qt::black, 3));
    p.drawLine(kStartX, kSurfTop, kStartX, kSurfBottom);
    p.drawLine(kEndX, kSurfTop, kEndX, kSurfBottom);
    p.setPen(QPen(Qt::blue, 1));
    p.drawLine(kStartX, kDimY, kEndX, kDimY);
    p.setBrush(Qt::blue);
    for (const int tip : {kStartX, kEndX}) {
      // The arrow body extends inward from its tip: the tip at 50 has its back at 60, the tip at
      // 170 has its back at 160, so both heads point outward at the surfaces.
      const int back = tip == kStartX ? tip + kArrowLength : tip - kArrowLength;
      const QPoint arrow[] = {{tip, kDimY}, {back, kDimY - kArrowHalfWidth}, {back, kDimY + kArrowHalfWidth}};
      p.drawPolygon(arrow, 3);
    }
  }

 private:
  QLabel* numberLabel(const char* name, int x) {
    auto* l = new QLabel(QStringLiteral("0"), this);
    l->setObjectName(QString::fromUtf8(name));
    l->setAlignment(Qt::AlignCenter);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    // Centres the label on the surface line and leaves 4 pixels above it: for x = 50 it spans 20
    // to 80 across and 8 to 30 down, with the line starting at 34.
    l->setGeometry(x - kLabelWidth / 2, kSurfTop - kLabelHeight - 4, kLabelWidth, kLabelHeight);
    return l;
  }
};

// The grid layout installed here is what fillRadios, fillChecks and the constructor rely on when
// they cast the box's layout to QGridLayout.
QGroupBox* groupBox(QWidget* parent, const char* name, const char* caption) {
  auto* b = new QGroupBox(QString::fromUtf8(caption), parent);
  b->setObjectName(QString::fromUtf8(name));
  new QGridLayout(b);
  return b;
}

/// The box's buttons show these captions, in this order.
template <class Button>
bool showsCaptions(const std::vector<Button*>& buttons, const std::vector<std::string>& captions) {
  // The four-iterator form also compares lengths, so an added or removed caption counts as a
  // difference, and two empty lists match.
  return std::equal(buttons.begin(), buttons.end(), captions.begin(), captions.end(),
                    [](const Button* b, const std::string& s) { return b->text().toStdString() == s; });
}

// Orders the buttons by id rather than by the group's own list order. The ids must run from 0 to
// count - 1 without gaps, because each one is used as an index; fillRadios assigns them that way.
std::vector<QAbstractButton*> buttonsOf(const QButtonGroup* g) {
  const QList<QAbstractButton*> all = g->buttons();
  std::vector<QAbstractButton*> v(all.size());
  for (QAbstractButton* b : all) v[g->id(b)] = b;
  return v;
}

// The widgets are created without a parent and get one when the grid joins the dialog's top
// layout.
QLineEdit* underCaption(QGridLayout* grid, int column, const char* name, const char* caption) {
  auto* e = new QLineEdit;
  e->setObjectName(QString::fromUtf8(name));
  grid->addWidget(new QLabel(QString::fromUtf8(caption)), 0, column);
  grid->addWidget(e, 1, column);
  return e;
}

}  // namespace

Tfrm_MakeDims::Tfrm_MakeDims(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frm_MakeDims"));
  setWindowTitle(QString::fromUtf8(MAKE_DIMS_CAPTION));
  m_nrBox = groupBox(this, "rgSurfNR", "Поверхность начала размера");
  m_krBox = groupBox(this, "rgSurfKR", "Обрабатываемая поверхность");
  m_nr = new QButtonGroup(this);
  m_kr = new QButtonGroup(this);
  connect(m_nr, &QButtonGroup::idClicked, this, [this](int i) {
    if (!m_state || m_refreshing) return;
    // The index goes into the state before the call, since the click function receives nothing but
    // the state.
    m_state->rgSurfNRIndex = i;
    rgSurfNRClick(*m_state);
    Refresh();
  });
  connect(m_kr, &QButtonGroup::idClicked, this, [this](int i) {
    if (!m_state || m_refreshing) return;
    m_state->rgSurfKRIndex = i;
    rgSurfKRClick(*m_state);
    Refresh();
  });

  auto* sketch = new DimSketch(this);
  m_lbNR = sketch->start;
  m_lbKR = sketch->end;
  m_ask = new QCheckBox(QStringLiteral("Запрашивать параметры размера"), this);
  m_ask->setObjectName(QStringLiteral("cbAskDimParams"));
  m_make = new QPushButton(QStringLiteral("Проставить размер"), this);
  m_make->setObjectName(QStringLiteral("bbMakeDim"));
  m_make->setToolTip(QStringLiteral("Создать размер между выбранными поверхностями"));
  // Enter is for the transfer button wherever the focus is.
  m_make->setAutoDefault(false);
  connect(m_make, &QPushButton::clicked, this, [this] {
    if (!m_state) return;
    // Brings the typed fields into the state first, so that the click function works with what is
    // on screen now.
    storeTypedValues();
    bbMakeDimClick(*m_state);
    Refresh();
  });
  auto* middle = new QVBoxLayout;
  middle->addWidget(sketch, 0, Qt::AlignHCenter);
  middle->addWidget(m_ask);
  middle->addWidget(m_make);
  middle->addStretch(1);

  auto* pick = new QHBoxLayout;
  pick->addWidget(m_nrBox, 1);
  pick->addLayout(middle);
  pick->addWidget(m_krBox, 1);

  m_checkBox = groupBox(this, "cgSelectedDims", "Размеры, выбранные для простановки");
  m_checkBox->setToolTip(QStringLiteral("Для удаления размера снимите галочку выбора"));
  // The columns keep their width however few pairs there are.
  for (int c = 0; c < MAKE_DIMS_CHECK_COLUMNS; ++c)
    static_cast<QGridLayout*>(m_checkBox->layout())->setColumnStretch(c, 1);

  auto* oper = new QGridLayout;
  m_zmin = underCaption(oper, 0, "edOperZmin", "Операционный припуск");
  m_it = underCaption(oper, 1, "edOperIT", "Экономический квалитет");
  m_save = new QPushButton(QStringLiteral("&Перенести на эскиз   "), this);
  m_save->setObjectName(QStringLiteral("bbSaveToKTM"));
  m_save->setToolTip(QStringLiteral("Перенести выбранные для простановки размеры на эскиз"));
  m_save->setDefault(true);
  // Closes with the result that Edit compares against; leaving the dialog by Escape does not pass
  // through here.
  connect(m_save, &QPushButton::clicked, this, [this] { done(os::mrYes); });
  oper->setColumnStretch(2, 1);
  oper->addWidget(m_save, 1, 3);

  auto* top = new QVBoxLayout(this);
  top->addLayout(pick, 1);
  top->addWidget(m_checkBox);
  top->addLayout(oper);
}

// Keeps a pointer to the state, which must therefore outlive its use by the dialog. The typed
// fields are filled only here, so a later Refresh does not overwrite what the user is typing.
void Tfrm_MakeDims::Load(TMakeDimsDialog& state) {
  m_state = &state;
  m_zmin->setText(QString::fromStdString(state.edOperZmin));
  m_it->setText(QString::fromStdString(state.edOperIT));
  m_ask->setChecked(state.cbAskDimParams);
  Refresh();
}

bool Tfrm_MakeDims::Edit(TMakeDimsDialog& state) {
  Load(state);
  const int result = exec();
  // Runs whatever the result, and radio and check changes are already in the state by then, so a
  // false return does not mean the state is unchanged.
  storeTypedValues();
  return result == os::mrYes;
}

// Needs a state bound by Load.
void Tfrm_MakeDims::storeTypedValues() {
  m_state->edOperZmin = m_zmin->text().toStdString();
  m_state->edOperIT = m_it->text().toStdString();
  m_state->cbAskDimParams = m_ask->isChecked();
}

void Tfrm_MakeDims::fillRadios(QGroupBox* box, QButtonGroup* group) {
  // Matching captions keep the existing buttons, so an ordinary Refresh changes only their checked
  // and enabled marks.
  if (showsCaptions(buttonsOf(group), m_state->Items)) return;
  // A deleted button leaves its group by itself; the loop walks a copy of the list, so this does
  // not disturb it.
  for (QAbstractButton* b : group->buttons()) delete b;
  auto* grid = static_cast<QGridLayout*>(box->layout());
  for (int i = 0; i < static_cast<int>(m_state->Items.size()); ++i) {
    auto* r = new QRadioButton(QString::fromStdString(m_state->Items[i]), box);
    group->addButton(r, i);
    // Fills column by column: index 14 lands in row 2 of column 1.
    grid->addWidget(r, i % kRadioRows, i / kRadioRows);
  }
}

void Tfrm_MakeDims::fillChecks() {
  if (showsCaptions(m_checks, m_state->CheckCaptions)) return;
  for (QCheckBox* c : m_checks) delete c;
  m_checks.clear();
  auto* grid = static_cast<QGridLayout*>(m_checkBox->layout());
  for (int i = 0; i < static_cast<int>(m_state->CheckCaptions.size()); ++i) {
    auto* c = new QCheckBox(QString::fromStdString(m_state->CheckCaptions[i]), m_checkBox);
    // Fills row by row, unlike the radio groups.
    grid->addWidget(c, i / MAKE_DIMS_CHECK_COLUMNS, i % MAKE_DIMS_CHECK_COLUMNS);
    connect(c, &QCheckBox::toggled, this, [this, i](bool on) {
      // The captured index stays valid because the boxes are rebuilt whenever the captions differ.
      // The flag stops the setChecked calls in Refresh from writing back into the state.
      if (m_state && !m_refreshing && i < static_cast<int>(m_state->Checked.size())) m_state->Checked[i] = on;
    });
    m_checks.push_back(c);
  }
}

// Redraws all but the typed fields from the state, which must be bound already.
void Tfrm_MakeDims::Refresh() {
  m_refreshing = true;
  fillRadios(m_nrBox, m_nr);
  fillRadios(m_krBox, m_kr);
  for (QButtonGroup* g : {m_nr, m_kr}) {
    const int chosen = g == m_nr ? m_state->rgSurfNRIndex : m_state->rgSurfKRIndex;
    // No choice at all can be shown only by a group that lets go of its buttons for a moment.
    g->setExclusive(false);
    // An index that matches no id, such as -1, leaves the whole group unchecked.
    for (QAbstractButton* b : g->buttons()) b->setChecked(g->id(b) == chosen);
    g->setExclusive(true);
  }
  const std::vector<bool>& enabled = m_state->rgSurfKREnabled;
  for (QAbstractButton* b : m_kr->buttons()) {
    const auto i = static_cast<std::size_t>(m_kr->id(b));
    // Surfaces beyond the end of the list count as enabled: with three entries and five buttons,
    // ids 3 and 4 can be chosen.
    b->setEnabled(i >= enabled.size() || enabled[i]);
  }
  m_lbNR->setText(QString::fromStdString(m_state->lbSurfNR));
  m_lbKR->setText(QString::fromStdString(m_state->lbSurfKR));
  fillChecks();
  for (std::size_t i = 0; i < m_checks.size(); ++i)
    m_checks[i]->setChecked(i < m_state->Checked.size() && m_state->Checked[i]);
  m_refreshing = false;
}

}  // namespace vz::board::ui
