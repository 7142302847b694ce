/*
 * Drives a modal settings dialog whose working data is a list of sample shapes: colours and sizes
 * are loaded onto the shapes, edited there and read back from them on acceptance. Showing the
 * dialog backs up the current sets and switches before loading the shapes; closing either stores
 * the shapes or restores the backups. The checked radio button names the item being edited, and
 * SelectItem moves the red pointer and the colour list to it. Two flags, m_sizeUpdating and
 * m_colorUpdating, keep values set by code from being handled as user edits.
 */
#include "workbench/board/ui/ktm_config_window.h"

#include "workbench/board/board_state.h"
#include "workbench/board/ui/board_canvas_qt.h"
#include "workbench/model/model_state.h"
#include "workbench/os/dialog_service.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

namespace vz::board::ui {
namespace {

constexpr int kSizeMin = 2, kSizeMax = 40;
// These two items are drawn without a fill, so a colour change leaves their brush alone.
constexpr int kMarkerItem = 5, kAxisItem = 6;
// Row of clAqua in kColorEntries, counting the custom entry as row 0; inserting an entry above it
// means changing this number.
constexpr int kAquaEntry = 15;
// Colour values keep red in the lowest byte, as clRed 0x0000FF shows, so this one is red DF, green
// FF, blue FC.
constexpr TColor kPaleAqua = 0xFCFFDF;
constexpr int kPointerSize = 8;

constexpr std::pair<const char*, const char*> kColorAliases[] = {{"clBlack", "Черный"},
                                                                 {"clMaroon", "Бордовый"},
                                                                 {"clGreen", "Зеленый"},
                                                                 {"clOlive", "Оливковый"},
                                                                 {"clNavy", "Темно-синий"},
                                                                 {"clPurple", "Пурпур"},
                                                                 {"clTeal", "Сине-зеленый"},
                                                                 {"clGray", "Серый"},
                                                                 {"clSilver", "Серебристый"},
                                                                 {"clRed", "Красный"},
                                                                 {"clLime", "Салатовый"},
                                                                 {"clYellow", "Желтый"},
                                                                 {"clBlue", "Синий"},
                                                                 {"clFuchsia", "Фуксин"},
                                                                 {"clAqua", "Бледно-голубой"},
                                                                 {"clLtGray", "Светло-серый"},
                                                                 {"clDkGray", "Темно-серый"},
                                                                 {"clWhite", "Белый"},
                                                                 {"clMoneyGreen", "Двести рублей"},
                                                                 {"clSkyBlue", "Небесно-голубой"},
                                                                 {"clCream", "Кремовый"},
                                                                 {"clMedGray", "Серо-серый"},
                                                                 {"Custom ...", "Пользовательский ..."}};

// The colour list: the custom entry, the standard colours from black on,
// then the extended ones.
constexpr std::pair<const char*, TColor> kColorEntries[] = {
    {"Custom ...", 0x000000}, {"clBlack", 0x000000},  {"clMaroon", 0x000080},  {"clGreen", 0x008000},
    {"clOlive", 0x008080},    {"clNavy", 0x800000},   {"clPurple", 0x800080},  {"clTeal", 0x808000},
    {"clGray", 0x808080},     {"clSilver", 0xC0C0C0}, {"clRed", 0x0000FF},     {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},   {"clBlue", 0xFF0000},   {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},
    {"clLtGray", 0xC0C0C0},   {"clDkGray", 0x808080}, {"clWhite", 0xFFFFFF},   {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},  {"clCream", 0xF0FBFF},  {"clMedGray", 0xA4A0A0}};

// The kind each tag's samples show, which is also the kind each list item edits.
constexpr TVorItemKind kTagKind[Tfrm_KTM_config::ITEM_COUNT] = {
    _surfTrace, _selectedSurftrace, _dimMainLineWithArrow, _dimArrow, _dimAuxLine, _dimTMAR, _axeLine, _surfID, _dimID};
// The one shape per item whose colour and size are read back. Items 0 and 4 have two shapes each,
// and the first stands for both. The names must match those in the constructor's list, or the
// item's index stays 0 and points at shpLine1.
constexpr const char* kItemSample[Tfrm_KTM_config::ITEM_COUNT] = {"shpLine1",    "shpLineBold", "shpMainDimLine",
                                                                  "shpDimArrow", "shpDimLine1", "shpTMAR",
                                                                  "shpAxe",      "shpSurfID",   "shpDimID"};
constexpr const char* kItemText[Tfrm_KTM_config::ITEM_COUNT] = {"Линия отображения обычной поверхности",
                                                                "Линия обрабатываемой поверхности",
                                                                "Главная линия размера",
                                                                "Стрелка конца размера",
                                                                "Боковые линии размера",
                                                                "Технологический маркер размера",
                                                                "Осевая линия",
                                                                "Идентификатор поверхности",
                                                                "Текст размера"};

// Tells whether an item's size is its sample's width; items 2, 6, 7 and 8 use the height. Item 3
// has equal width and height once resized, so its width serves for both.
bool widthItem(int i) { return i == 0 || i == 1 || i == 3 || i == 4 || i == 5; }

}  // namespace

std::string GetRussianColorAlias(const std::string& sLazColorName) {
  for (const auto& [laz, ru] : kColorAliases)
    if (sLazColorName == laz) return ru;
  return sLazColorName;
}

/// The sample drawing; a press picks the sample under it.
class SampleView : public QWidget {
 public:
  // The samples' coordinates are pixels of this fixed-size widget, so painting and hit testing
  // need no scaling.
  explicit SampleView(Tfrm_KTM_config* owner) : QWidget(owner), m_owner(owner) { setFixedSize(280, 300); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // List order is stacking order: later shapes cover earlier ones, and the red pointer, being
    // last, lies on top. SamplePressed walks the list backwards to match.
    for (const TConfigSample& s : m_owner->m_samples) {
      if (!s.Visible) continue;
      const QRect r(s.Left, s.Top, s.Width, s.Height);
      QPen pen(toQColor(s.PenColor));
      if (s.Shape == TConfigSample::DottedLine) pen.setStyle(Qt::DotLine);
      p.setPen(pen);
      p.setBrush(s.ClearBrush ? QBrush(Qt::NoBrush) : QBrush(toQColor(s.BrushColor)));
      switch (s.Shape) {
        case TConfigSample::Circle:
          p.drawEllipse(r);
          break;
        case TConfigSample::Triangle: {
          // The corners are top left, bottom left and the middle of the right side, so the arrow
          // points right.
          const QPoint pts[] = {r.topLeft(), r.bottomLeft(), QPoint(r.right(), r.center().y())};
          p.drawPolygon(pts, 3);
          break;
        }
        case TConfigSample::DottedLine:
          p.drawLine(r.left(), r.center().y(), r.right(), r.center().y());
          break;
        case TConfigSample::Rect:
          p.drawRect(r);
          break;
      }
    }
  }
  void mousePressEvent(QMouseEvent* e) override { m_owner->SamplePressed(e->pos().x(), e->pos().y()); }

 private:
  Tfrm_KTM_config* m_owner;
};

// The order matters: the shapes come first because the view and the later calls read them, then
// the widgets, then the connections, and last the current colours and sizes. SelectItem(0) needs
// the filled colour list and the final shape sizes.
Tfrm_KTM_config::Tfrm_KTM_config(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Конфигурация графических примитивов плато КТМ"));
  setModal(true);
  using S = TConfigSample;
  // The fields run name, tag, form, left, top, width, height. The red pointer must stay last,
  // since it is painted on top and Sample() falls back to the last element. Its tag of -1 keeps it
  // out of the loops over items.
  m_samples = {{"shpLine1", 0, S::Rect, 20, 20, 2, 200},
               {"shpLine2", 0, S::Rect, 20, 220, 230, 2},
               {"shpLineBold", 1, S::Rect, 50, 20, 2, 200},
               {"shpMainDimLine", 2, S::Rect, 100, 130, 120, 2},
               {"shpDimArrow", 3, S::Triangle, 210, 126, 10, 10},
               {"shpDimLine1", 4, S::Rect, 100, 70, 2, 120},
               {"shpDimLine2", 4, S::Rect, 220, 70, 2, 120},
               {"shpTMAR", 5, S::Circle, 150, 30, 24, 24},
               {"shpAxe", 6, S::DottedLine, 10, 260, 250, 1},
               {"shpSurfID", 7, S::Rect, 60, 160, 20, 18},
               {"shpDimID", 8, S::Rect, 140, 104, 40, 18},
               {"shpRedPointer", -1, S::Circle, 0, 0, kPointerSize, kPointerSize}};
  Sample("shpTMAR").ClearBrush = Sample("shpAxe").ClearBrush = true;
  TConfigSample& pointer = Sample("shpRedPointer");
  pointer.PenColor = pointer.BrushColor = clRed;
  pointer.Visible = false;
  // Resolves each item's shape name to an index once, so m_samples must not be reordered
  // afterwards.
  for (int i = 0; i < ITEM_COUNT; ++i) {
    for (std::size_t k = 0; k < m_samples.size(); ++k)
      if (std::strcmp(m_samples[k].Name, kItemSample[i]) == 0) m_itemSample[i] = static_cast<int>(k);
    m_designHeight[i] = ItemSample(i).Height;
  }

  m_view = new SampleView(this);
  auto* list = new QGroupBox(QStringLiteral("Примитивы отображения плато КТМ"));
  auto* listLay = new QVBoxLayout(list);
  m_items = new QButtonGroup(this);
  for (int i = 0; i < ITEM_COUNT; ++i) {
    auto* b = new QRadioButton(QString::fromUtf8(kItemText[i]));
    // The button id is the item number, so checkedId() can be used directly as an index into the
    // item tables.
    m_items->addButton(b, i);
    listLay->addWidget(b);
  }
  // Gives SelectedItem() a valid answer from the start; with no button checked, checkedId()
  // returns -1.
  m_items->button(0)->setChecked(true);
  auto* sizeRow = new QHBoxLayout;
  sizeRow->addWidget(new QLabel(QStringLiteral("Ширина")));
  m_size = new QSpinBox;
  m_size->setRange(kSizeMin, kSizeMax);
  m_size->setToolTip(QStringLiteral("Ширина/толщина геометрического примитива. Для текста - высота."));
  sizeRow->addWidget(m_size);
  listLay->addLayout(sizeRow);
  m_detail = new QCheckBox(QStringLiteral("Отрисовка контура детали на операционных эскизах"));
  m_detail->setChecked(true);
  m_diamEnd = new QCheckBox(QStringLiteral("Размещение техн.маркеров диам.размеров на линии размера"));
  m_diamEnd->setToolTip(
      QStringLiteral("Технологические маркеры диаметральных размеров ставятся в начале размерной линии"));

  auto* left = new QVBoxLayout;
  left->addWidget(m_view);
  left->addWidget(list);
  left->addWidget(m_detail);
  left->addWidget(m_diamEnd);

  m_colors = new QListWidget;
  fillColorList();
  auto* bw = new QPushButton(QStringLiteral("Черно-белая гамма"));
  bw->setObjectName("btnBlackAndWhite");
  auto* colored = new QPushButton(QStringLiteral("Цветная гамма"));
  colored->setObjectName("btnColorGamma");
  colored->setStyleSheet("color: green");
  auto* buttons = new QDialogButtonBox;
  QPushButton* ok = buttons->addButton(QStringLiteral("&ОК"), QDialogButtonBox::AcceptRole);
  ok->setDefault(true);
  buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
  auto* right = new QVBoxLayout;
  right->addWidget(m_colors);
  right->addWidget(bw);
  right->addWidget(colored);
  right->addStretch();
  right->addWidget(buttons);

  auto* lay = new QHBoxLayout(this);
  lay->addLayout(left);
  lay->addLayout(right);

  // idClicked comes from clicks and not from setChecked(), so code that checks a button has to
  // call SelectItem itself.
  connect(m_items, &QButtonGroup::idClicked, this, [this](int id) { RgEntityListClick(id); });
  connect(m_size, &QSpinBox::valueChanged, this, [this](int v) { speEntitySizeChange(v); });
  connect(m_colors, &QListWidget::currentRowChanged, this, [this](int) { lboxColorSelectionChange(); });
  connect(bw, &QPushButton::clicked, this, [this] { ApplyColorPreset(BLACKWHITE_ColorGamma); });
  connect(colored, &QPushButton::clicked, this, [this] { ApplyColorPreset(COLORED_ColorGamma); });
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  ShowColorsOnSamples(GetCurrentColorGamma());
  ShowSizesOnSamples(GetCurrentEntitySize());
  SelectItem(0);
  m_sizeUpdating = true;
  m_size->setValue(SampleSize(0));
  m_sizeUpdating = false;
  adjustSize();
}

// The row number doubles as the index into kColorEntries. Each row carries its colour in
// Qt::UserRole, which SelectedColor and SetSelectedColor read, so the translated text is for
// display.
void Tfrm_KTM_config::fillColorList() {
  m_colorUpdating = true;
  int row = 0;
  for (const auto& [name, color] : kColorEntries) {
    auto* item = new QListWidgetItem(QString::fromUtf8(GetRussianColorAlias(name)));
    // The aqua entry stands for the pale aqua the surface identifiers use.
    const TColor c = row == kAquaEntry ? kPaleAqua : color;
    item->setData(Qt::UserRole, static_cast<uint>(c));
    QPixmap swatch(14, 14);
    swatch.fill(toQColor(c));
    if (row > 0) item->setIcon(swatch);
    m_colors->addItem(item);
    ++row;
  }
  // Every entry shows: the icons make a row taller than a line of text.
  const int lineHeight = std::max(QFontMetrics(m_colors->font()).height(), m_colors->sizeHintForRow(0));
  m_colors->setMinimumHeight(lineHeight * m_colors->count() + 2 * m_colors->frameWidth() + 4);
  m_colorUpdating = false;
}

// Finds a shape by name and falls back to the last one, the red pointer, when the name is unknown.
// The reference points into m_samples and would dangle if the vector grew.
TConfigSample& Tfrm_KTM_config::Sample(const char* name) {
  for (TConfigSample& s : m_samples)
    if (std::strcmp(s.Name, name) == 0) return s;
  return m_samples.back();
}

int Tfrm_KTM_config::SelectedItem() const { return m_items->checkedId(); }

void Tfrm_KTM_config::showEvent(QShowEvent* e) {
  FormShow();
  QDialog::showEvent(e);
}

// OK, Cancel and Esc all end here, so the result is handled in one place, before the base class
// hides the dialog and exec() returns.
void Tfrm_KTM_config::done(int r) {
  FormClose(r);
  QDialog::done(r);
}

void Tfrm_KTM_config::FormShow() {
  // The check boxes show the switches of the project now open, so OK never
  // writes the states of an earlier opening over its options.
  m_detail->setChecked(modelState().KTM_DrawDetailLines);
  m_diamEnd->setChecked(modelState().KTM_DiamDimsMode);
  // The backups are taken on every showing, after the check boxes have been loaded, because the
  // switch backups are read from those boxes.
  m_backupGamma = GetCurrentColorGamma();
  m_backupSize = GetCurrentEntitySize();
  m_backupDetail = m_detail->isChecked();
  m_backupDiamEnd = m_diamEnd->isChecked();
  ShowColorsOnSamples(boardState().CURRENT_ColorGamma);
  ShowSizesOnSamples(boardState().CURRENT_EntitySize);
  // Repeated although the item is the same: the pointer's centre depends on the new sizes, and the
  // colour list must follow the new colours.
  SelectItem(SelectedItem());
  m_sizeUpdating = true;
  m_size->setValue(SampleSize(SelectedItem()));
  m_sizeUpdating = false;
}

void Tfrm_KTM_config::FormClose(int result) {
  if (result == QDialog::Accepted) {
    // The shapes are stored first, since the two strings are made from the current sets that these
    // calls update.
    TakeColorsFromSamples();
    TakeSizesFromSamples();
    m_colorText = GetColorSetAsString(GetCurrentColorGamma());
    m_sizeText = GetEntitySizeDefAsString(GetCurrentEntitySize());
    modelState().KTM_DrawDetailLines = m_detail->isChecked();
    modelState().KTM_DiamDimsMode = m_diamEnd->isChecked();
    return;
  }
  // A preset is written to the current colour set at once, so cancelling has to put the old set
  // back. Single colour and size edits live on the shapes alone, and the next FormShow overwrites
  // them.
  SetCurrentColorGamma(m_backupGamma);
  SetCurrentEntitySize(m_backupSize);
  m_detail->setChecked(m_backupDetail);
  m_diamEnd->setChecked(m_backupDiamEnd);
}

void Tfrm_KTM_config::RgEntityListClick(int item) {
  SelectItem(item);
  // The guard matters for a size outside 2 to 40: the box clamps the number it shows, and without
  // the guard that clamped number would be written to the sample. A stored size of 1, for
  // instance, shows as 2 but stays 1.
  m_sizeUpdating = true;
  m_size->setValue(SampleSize(item));
  m_sizeUpdating = false;
}

void Tfrm_KTM_config::SamplePressed(int x, int y) {
  // The axis and the pointer take no presses; the topmost sample wins.
  for (auto it = m_samples.rbegin(); it != m_samples.rend(); ++it) {
    if (it->Tag < 0 || it->Tag == kAxisItem || !it->Visible) continue;
    // Thin shapes get a hit area wider than they look. A line at Left 20 with Width 2 counts as 3
    // wide and grows by 2 on each side, so presses at x from 18 to 24 hit it.
    const QRect r(it->Left, it->Top, std::max(it->Width, 3), std::max(it->Height, 3));
    if (!r.adjusted(-2, -2, 2, 2).contains(x, y)) continue;
    m_items->button(it->Tag)->setChecked(true);
    // Called directly because setChecked() above does not emit idClicked.
    SelectItem(it->Tag);
    return;
  }
}

void Tfrm_KTM_config::speEntitySizeChange(int value) {
  // Skips changes made by code, so only an edit in the box resizes the sample.
  if (m_sizeUpdating) return;
  ResizeItemSample(SelectedItem(), value);
  m_view->update();
}

void Tfrm_KTM_config::lboxColorSelectionChange() {
  if (m_colorUpdating || m_colors->currentRow() < 0) return;
  // Row 0 is the custom entry and opens the colour picker, starting from the item's present
  // colour. A cancelled picker returns an invalid colour and the shapes keep theirs. Otherwise
  // SetSelectedColor moves the list to the picked colour, and the code below reads it like any
  // other row.
  if (m_colors->currentRow() == 0) {
    const QColor picked = QColorDialog::getColor(toQColor(ItemSample(SelectedItem()).PenColor), this);
    if (!picked.isValid()) return;
    SetSelectedColor(fromQColor(picked));
  }
  const int item = SelectedItem();
  const TColor c = SelectedColor();
  const int tag = ItemSample(item).Tag;
  // Every shape with the item's tag takes the colour, so item 4 recolours both shpDimLine1 and
  // shpDimLine2.
  for (TConfigSample& s : m_samples) {
    if (s.Tag != tag) continue;
    s.PenColor = c;
    if (item != kMarkerItem && item != kAxisItem) s.BrushColor = c;
  }
  m_view->update();
}

void Tfrm_KTM_config::SetSelectedColor(TColor c) {
  // Moving the current row emits currentRowChanged; the flag stops that from recolouring the
  // shapes or opening the picker.
  m_colorUpdating = true;
  int row = -1;
  // Starts at 1 because row 0 also holds 0x000000, and black would otherwise land on the custom
  // entry. Of equal values the first wins: 0x808080 selects clGray in row 8, not clDkGray.
  for (int i = 1; i < m_colors->count() && row < 0; ++i)
    if (m_colors->item(i)->data(Qt::UserRole).toUInt() == c) row = i;
  if (row < 0) {
    char name[16];
    // The text is the raw value in hexadecimal, blue first: 0x123456 becomes "$123456". The entry
    // stays in the list, so picking the same colour again finds it instead of adding a second one.
    std::snprintf(name, sizeof name, "$%06X", static_cast<unsigned>(c));
    auto* item = new QListWidgetItem(QString::fromLatin1(name));
    item->setData(Qt::UserRole, static_cast<uint>(c));
    QPixmap swatch(14, 14);
    swatch.fill(toQColor(c));
    item->setIcon(swatch);
    m_colors->addItem(item);
    row = m_colors->count() - 1;
  }
  m_colors->setCurrentRow(row);
  m_colorUpdating = false;
}

TColor Tfrm_KTM_config::SelectedColor() const {
  const QListWidgetItem* item = m_colors->currentItem();
  // With no current row the result is 0, which is black.
  return item ? item->data(Qt::UserRole).toUInt() : 0;
}

// Makes an item the one marked in the drawing and shown in the colour list, without changing its
// shape. It neither checks the radio button nor sets the size box; callers do that where needed.
void Tfrm_KTM_config::SelectItem(int i) {
  if (i < 0 || i >= ITEM_COUNT) {
    os::ShowMessage_and_LOG("ErrIndex");
    return;
  }
  TConfigSample& pointer = Sample("shpRedPointer");
  const TConfigSample& s = ItemSample(i);
  pointer.Visible = false;
  // Centres the 8-pixel pointer on the shape. A shape at 20, 20 of 2 by 200 puts it at Left 20 + 1
  // - 4 = 17 and Top 20 + 100 - 4 = 116.
  pointer.Left = s.Left + s.Width / 2 - kPointerSize / 2;
  pointer.Top = s.Top + s.Height / 2 - kPointerSize / 2;
  pointer.Visible = true;
  SetSelectedColor(s.PenColor);
  m_view->update();
}

int Tfrm_KTM_config::SampleSize(int i) { return widthItem(i) ? ItemSample(i).Width : ItemSample(i).Height; }

void Tfrm_KTM_config::ShowColorsOnSamples(const TColorGamma& g) {
  for (TConfigSample& s : m_samples) {
    // The pointer's tag of -1 would index in front of kTagKind.
    if (s.Tag < 0) continue;
    s.PenColor = g[kTagKind[s.Tag]];
    if (!s.ClearBrush) s.BrushColor = s.PenColor;
  }
  if (m_view) m_view->update();
}

void Tfrm_KTM_config::TakeColorsFromSamples() {
  // Starts from the current set, so a kind that kTagKind does not list keeps its colour.
  TColorGamma g = GetCurrentColorGamma();
  for (int i = 0; i < ITEM_COUNT; ++i) g[kTagKind[i]] = ItemSample(i).PenColor;
  SetCurrentColorGamma(g);
}

// Goes over shapes, not items, so both lines of a pair receive the stored size.
void Tfrm_KTM_config::ShowSizesOnSamples(const TEntitySize& s) {
  for (TConfigSample& shape : m_samples)
    if (shape.Tag >= 0) ResizeSampleByTag(shape, s[kTagKind[shape.Tag]]);
  if (m_view) m_view->update();
}

void Tfrm_KTM_config::TakeSizesFromSamples() {
  TEntitySize s = GetCurrentEntitySize();
  for (int i = 0; i < ITEM_COUNT; ++i) s[kTagKind[i]] = SampleSize(i);
  SetCurrentEntitySize(s);
}

// Sets a new width, height or both; a 0 means that dimension stays. A changed height keeps the top
// edge, so the shape grows downwards.
void Tfrm_KTM_config::ResizeSample(TConfigSample& shape, int w, int h) {
  if (w != 0) {
    // Negative when the shape widens. A line at Left 20 going from Width 2 to 6 gives d = -4 and
    // Left 16, and its right edge stays at 22.
    const int d = shape.Width - w;
    shape.Width = w;
    // The right edge stays, except for the marker circle, which keeps its left.
    if (shape.Tag != kMarkerItem) shape.Left += d;
  }
  if (h != 0) shape.Height = h;
}

// Applies a size to the dimension that shows it for the shape's tag. Within tag 0, shpLine2 lies
// flat, so its thickness is the height, while shpLine1 stands upright and takes the width. The
// default covers tags 2, 6, 7 and 8, which take the height.
void Tfrm_KTM_config::ResizeSampleByTag(TConfigSample& shape, int s) {
  switch (shape.Tag) {
    case 0:
      if (std::strcmp(shape.Name, "shpLine2") == 0) ResizeSample(shape, 0, s);
      else ResizeSample(shape, s, 0);
      break;
    case 1:
    case 4:
    case 5:
      ResizeSample(shape, s, 0);
      break;
    case 3:
      ResizeSample(shape, s, s);
      break;
    default:
      ResizeSample(shape, 0, s);
      break;
  }
}

// Resizes just the shape that stands for the item, the one SampleSize reads back. An index outside
// the items, such as -1 for no checked button, is ignored.
void Tfrm_KTM_config::ResizeItemSample(int i, int s) {
  if (i < 0 || i >= ITEM_COUNT) return;
  TConfigSample& shape = ItemSample(i);
  if (i == 3) ResizeSample(shape, s, s);
  else if (widthItem(i)) ResizeSample(shape, s, 0);
  else ResizeSample(shape, 0, s);
}

// Takes effect on the current colour set immediately, unlike a single colour choice, and relies on
// FormClose to undo it on Cancel. The last step moves the colour list to the selected item's new
// colour; sizes are untouched.
void Tfrm_KTM_config::ApplyColorPreset(const TColorGamma& p) {
  SetCurrentColorGamma(p);
  ShowColorsOnSamples(GetCurrentColorGamma());
  SetSelectedColor(ItemSample(SelectedItem()).PenColor);
}

}  // namespace vz::board::ui
