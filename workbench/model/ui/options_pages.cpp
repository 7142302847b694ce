// The three pages of the options window: every control whose object name is
// an option key is registered for the binding under its logical class.

#include "workbench/model/ui/options_window.h"

#include "workbench/model/options_dialog.h"
#include "workbench/model/options_table.h"
#include "workbench/os/dialog_service.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>

namespace vz::model::ui {

namespace {

/// The hint of the optimisation flags, in the window and in its own window.
const char* const kOptflHint =
    "Оптимизация выполняется автоматически, если в таблице \"Технология\" задано более одного начала размера\n"
    "(дополнительные начала - в строках ниже, с пустым полем конца размера).\n"
    "Рекомендуемые флаги: 3, 5 и 7.";

QLabel* label(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

// Makes the memo used for both surface lists, BIENBASELIST and zagSURFACES. It is only named here:
// the caller binds it as "TMemo" and keeps the pointer, because the constructor later installs the
// window's key filter on it.
QPlainTextEdit* surfListMemo(const char* name, QWidget* parent) {
  auto* m = new QPlainTextEdit(parent);
  m->setObjectName(name);
  // A list of surfaces on one line: the window's key filter keeps returns out.
  m->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // The height is fixed and lines wrap at the widget's width, so a long list scrolls inside the
  // box instead of pushing the column down.
  m->setFixedHeight(48);
  return m;
}

}  // namespace

// The captions of the optimisation flags. A flag is known by its position, so the order must stay:
// the printed number is the index plus one, and flags 3, 5 and 7 of the hint are items 2, 4 and 6.
// The flags window receives these captions by copying them from the OPTFL group, and ticks travel
// between the two by index.
QStringList optflItems() {
  return {"1. Вес чертежного размера определяется квалитетом, а не допуском",
          "2 .Вес колебания припуска определяется квалитетом, а не допуском",
          "3. Вес технологического размера определяется квалитетом, а не допуском",
          "4. Максимальные оценки для цепей, замыкаемых чертежными размерами    ",
          "5. Максимальные оценки для цепей, замыкаемых колебаниями припусков    ",
          "6. Приоритет цепей чертежных размеров над колебаниями припусков    ",
          "7. Оптимизация по кратчайшим цепям, замыкаемым чертежными размерами"};
}

// Decodes the UTF-8 literal once for both users, the OPTFL group of the page and its copy in the
// flags window, so that the two tooltips can't drift apart.
QString optflHint() { return QString::fromUtf8(kOptflHint); }

// Makes a check box whose object name is the option key. It starts as a child of the window;
// putting it into a page's layout moves it under the widget that owns the layout, and so it is
// greyed together with that panel. bind hands the same pointer back, which lets callers create and
// place the box in one expression.
QCheckBox* Tfrm_all_Options::checkBox(const char* name, const QString& caption) {
  auto* c = new QCheckBox(caption, this);
  c->setObjectName(name);
  return bind(c, "TCheckBox");
}

namespace {

/// The range of a spin edit, from the one table of ranges the load holds
/// the options to; every spin edit of the window has one.
const TOptionRange& rangeOf(const char* name) {
  // The options section is searched before the Novaril one, so a key found in both would take its
  // range from the first.
  for (const std::string_view section : {OPT_SECTION_OPTIONS, OPT_SECTION_NOVARIL})
    if (const TOptionRange* r = Option_Range(section, name)) return *r;
  // A key without a range is reported and the window still gets built, with the fallback entry
  // below. That entry is static because the function returns a reference, which must outlive the
  // call.
  vz::os::softAssert(false, std::string("the options window's spin edit has no range: ") + name);
  static const TOptionRange none{"", "", 0, 0, 1, 0};
  return none;
}

}  // namespace

// Makes a whole-number edit held to the range of its key. The bounds are cast to int, so a
// fractional bound would lose its fraction. Without setRange the box would keep Qt's default of 0
// to 99 and clamp larger values loaded into it.
QSpinBox* Tfrm_all_Options::spin(const char* name) {
  const TOptionRange& r = rangeOf(name);
  auto* s = new QSpinBox(this);
  s->setObjectName(name);
  s->setRange(static_cast<int>(r.Min), static_cast<int>(r.Max));
  return bind(s, "TSpinEdit");
}

// Makes a fractional edit whose range, step and number of decimals come from the same table entry,
// so a change there reaches the window without touching the page code.
QDoubleSpinBox* Tfrm_all_Options::floatSpin(const char* name) {
  const TOptionRange& r = rangeOf(name);
  auto* s = new QDoubleSpinBox(this);
  s->setObjectName(name);
  // The C locale keeps the decimal point a dot whatever the user's regional settings are. The
  // value moves as text, and a comma would make that text depend on the machine.
  s->setLocale(QLocale::c());
  s->setRange(r.Min, r.Max);
  s->setSingleStep(r.Step);
  s->setDecimals(r.Decimals);
  return bind(s, "TFloatSpinEdit");
}

// Builds the first page in two equal columns and binds its option controls on the way. It also
// fills the members for the runout panels, BIENBASELIST, NOTES and several buttons, so it has to
// run before the constructor connects signals or any enabling rule is applied.
QWidget* Tfrm_all_Options::buildVortenaPage() {
  auto* page = new QWidget(this);
  page->setObjectName("tsVortena");
  auto* cols = new QHBoxLayout(page);
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  cols->addLayout(left, 1);
  cols->addLayout(right, 1);

  // Free deviations of the part and of the blank.
  auto* free = new QGroupBox(" Неуказанные отклонения размеров ", page);
  auto* freeLay = new QGridLayout(free);
  // The group spans two grid rows, beside the part's row and the blank's row. Its item index, 0
  // for ISO and 1 for OCT, is what ISO_OCT_change_FREEDOP passes on to get the value lists of the
  // two combo boxes.
  freeLay->addWidget(bind(new TRadioGroupBox("ISO_OCT", "Система", {"ISO", "OCT"}, 2, free), "TRadioGroup"), 0, 0, 2,
                     1);
  auto* freeDop = new QComboBox(free);
  freeDop->setObjectName("FREEDOP");
  // Both boxes are editable because their value is free text that need not be in the list. This
  // lets ISO_OCT_change_FREEDOP exchange the list and put the old text back even when the new list
  // lacks it.
  freeDop->setEditable(true);
  auto* freeZag = new QComboBox(free);
  freeZag->setObjectName("FREEDOP_ZAG");
  freeZag->setEditable(true);
  freeLay->addWidget(label("Деталь", free), 0, 1);
  freeLay->addWidget(bind(freeDop, "TComboBox"), 0, 2);
  freeLay->addWidget(label(" Заготовка ", free), 1, 1);
  freeLay->addWidget(bind(freeZag, "TComboBox"), 1, 2);
  freeLay->addWidget(checkBox("DETAIL_3D_TYPE", "Тело\nвращения  "), 0, 3, 2, 1);
  left->addWidget(free);
  // The value of this group is the item index, not the caption: "Все" is 0, the caption "0" is 1
  // and the caption "8" is 9.
  left->addWidget(bind(new TRadioGroupBox("NOMDIR", "№ направления расчета",
                                          {"Все", "0", "1", "2", "3", "4", "5", "6", "7", "8"}, 5, page),
                       "TRadioGroup"));

  // Runouts: the switch, the part's and the blank's panels, the bases.
  left->addWidget(checkBox("PRINBIEN", "Учет отклонений расположения в расчетах"));
  // Builds one runout panel and appends it to the left column, so the order of the calls is the
  // order on the screen. The first row holds the mode box, its value and the class, the second the
  // base surface. The panel is returned because PRINBIENChange greys it as a whole.
  auto runoutPanel = [&](const char* mode, const char* value, const char* cls, const char* base,
                         const QString& valueLabel, const QString& baseLabel) {
    auto* p = new QWidget(page);
    auto* g = new QGridLayout(p);
    g->setContentsMargins(0, 0, 0, 0);
    // The box has no caption of its own; the label in the next column serves as one, which keeps
    // the second row's label aligned with it.
    g->addWidget(checkBox(mode, ""), 0, 0);
    g->addWidget(label(valueLabel, p), 0, 1);
    g->addWidget(floatSpin(value), 0, 2);
    g->addWidget(bind(new TRadioGroupBox(cls, "", {"H ", "K ", "L "}, 3, p), "TRadioGroup"), 0, 3);
    g->addWidget(label(baseLabel, p), 1, 1);
    g->addWidget(spin(base), 1, 2);
    left->addWidget(p);
    return p;
  };
  // The four keys differ between part and blank only in DET and ZAG. BIEN_DET_MODEChange and
  // BIEN_ZAG_MODEChange look the value and class controls up by these names, so a renamed key must
  // be changed there too.
  m_pnlBienDet =
      runoutPanel("BIEN_DET_MODE", "BIEN_DET_VALUE", "BIEN_DET_CLASS_HKL", "BIEN_DET_BASE",
                  "Точность неуказанных \nбиений ДЕТАЛИ", "Базовая поверхность для \nнеуказанных биений ДЕТАЛИ");
  m_pnlBienZag = runoutPanel("BIEN_ZAG_MODE", "BIEN_ZAG_VALUE", "BIEN_ZAG_CLASS_HKL", "BIEN_ZAG_BASE",
                             "Точность неуказанных\nбиений ЗАГОТОВКИ   ",
                             "Базовая поверхность для \nнеуказанных биений ЗАГОТОВКИ");
  m_pnlTechBien = new QGroupBox("Технология механообработки", page);
  auto* tech = new QVBoxLayout(m_pnlTechBien);
  // The panel of the bases is nested in the technology group, which also holds the chuck classes.
  // Disabling the outer group therefore greys the list, its automatic switch and the chuck classes
  // together.
  m_pnlBienBase = new QWidget(m_pnlTechBien);
  auto* baseLay = new QVBoxLayout(m_pnlBienBase);
  baseLay->setContentsMargins(0, 0, 0, 0);
  baseLay->addWidget(label("Список возможных баз операционных биений", m_pnlBienBase));
  BIENBASELIST = bind(surfListMemo("BIENBASELIST", m_pnlBienBase), "TMemo");
  baseLay->addWidget(BIENBASELIST);
  baseLay->addWidget(checkBox("AUTOGENERBIENBASE", "Автогенерация баз операционных биений"));
  tech->addWidget(m_pnlBienBase);
  // The items run from the tightest class to the coarsest, so index 0 stands for 0.02 and index 3
  // for 0.08. Reordering them would change the meaning of a stored index.
  auto* patron = bind(
      new TRadioGroupBox("BIEN_PATRON_CLASS", "ПАТРОНЫ ТОКАРНЫЕ ГОСТ 1654-86 (нар. Ø 400..500 мм)",
                         {"А-0.02 (особо высокая)", "В-0.03 (высокая)", "П-0.05 (повышенная)", "Н-0.08 (нормальная)."},
                         2, m_pnlTechBien),
      "TRadioGroup");
  patron->setToolTip(
      "Классы точности токарных патронов по ГОСТ 1654-86: А - особо высокая, В - высокая, П - повышенная, Н - "
      "нормальная");
  tech->addWidget(patron);
  left->addWidget(m_pnlTechBien);

  left->addWidget(label("Заметки к проекту", page));
  NOTES = bind(new QTextEdit(page), "TRichMemo");
  NOTES->setObjectName("NOTES");
  // Formatting in pasted text is dropped, so the notes hold plain text.
  NOTES->setAcceptRichText(false);
  // The notes carry the only stretch factor in the left column and so take the height that the
  // other widgets leave over.
  left->addWidget(NOTES, 1);
  btn_NotesImage = new QPushButton("Просмотр графической картинки", page);
  left->addWidget(btn_NotesImage);

  // What the report holds, and the calculation's parameters.
  auto* report = new QGroupBox("Включить в состав протокола расчета:", page);
  auto* rep = new QGridLayout(report);
  // The position in this array decides the place in the grid, two boxes to a row.
  const std::pair<const char*, const char*> prints[] = {{"PRININFO", "Цех, шифр, разработчик"},
                                                        {"PRINDAN", "Данные чертежа и технологии"},
                                                        {"PRINPARAMS", "Параметры размерного расчета"},
                                                        {"PRINEQV", "Уравнения размерных цепей"},
                                                        {"PRINCONTR", "Поверочные расчеты"},
                                                        {"PRINWARN", "Предупреждения системы"},
                                                        {"PRINCHEM", "Графическую схему"},
                                                        {"PRINNOTES", "Заметки к данному проекту"}};
  int i = 0;
  for (const auto& [name, caption] : prints) {
    QCheckBox* c = checkBox(name, caption);
    // Index 4, PRINCONTR, lands in row 2, column 0, and index 7, PRINNOTES, in row 3, column 1.
    rep->addWidget(c, i / 2, i % 2);
    ++i;
  }
  // The warnings box shows its option but can't be changed by the user, and none of the window's
  // enabling rules switches it on again. The lookup goes by object name, so it must follow the
  // loop that creates the box.
  control("PRINWARN")->setEnabled(false);
  QSpinBox* dec = spin("GRCHEMEDECVALUE");
  dec->setToolTip("Коэф.уменьшения размера графической схемы при отрисовке в протоколе расчета");
  // Row 3 is the row of PRINCHEM, index 6 in the array above, so the reduction factor stands in
  // line with the graphic scheme it applies to. A new entry before PRINCHEM may move that box to
  // another row.
  rep->addWidget(dec, 3, 2);
  right->addWidget(report);
  auto* who = new QFormLayout;
  for (const auto& [name, caption] :
       {std::pair{"PARTNUMBER", "Шифр ДЕТАЛИ"}, std::pair{"WORKSHOP", "ЦЕХ"}, std::pair{"TPDESIGNER", "Технолог"}}) {
    // The caption is the form row's own label. The control bound as "TLabeledEdit" is just the
    // line edit, so the caption never becomes part of the value.
    auto* e = new QLineEdit(page);
    e->setObjectName(name);
    who->addRow(caption, bind(e, "TLabeledEdit"));
  }
  right->addLayout(who);

  auto* params = new QGroupBox("Параметры расчета", page);
  auto* par = new QFormLayout(params);
  par->addRow("Число звеньев цепи, с которого идет вероятностный расчет", spin("LGAUSS"));
  par->addRow("Коэффициент расширения допусков размеров ", floatSpin("ZKPR"));
  par->addRow("Погрешность технологических расчетов (%) ", floatSpin("POGR"));
  par->addRow(checkBox("APROXDOP", "Округление допусков"));
  // A box and a spin edit share one row here; adding them as a layout lets the pair span both
  // columns of the form.
  auto* nom = new QHBoxLayout;
  nom->addWidget(checkBox("APROXNOM", "Округление номиналов до знака"));
  nom->addWidget(spin("NOMFORMATSIZE"));
  par->addRow(nom);
  right->addWidget(params);

  auto* modes = new QGroupBox("Режимы поверочного и проектного расчетов", page);
  auto* mod = new QVBoxLayout(modes);
  mod->addWidget(checkBox("IMPORTTTR", "Загрузка результатов расчета в таблицу \"Технология\""));
  mod->addWidget(checkBox("USEGRIDZMINVALUE", "Учитывать в поверочном расчете заданные значения Zmin"));
  // The number printed in each caption equals the item index, 0 to 3, so the ticks can be read as
  // warning levels. An item inserted in the middle would shift the levels after it.
  mod->addWidget(bind(new TCheckGroupBox("NOTPRINWARNLEVEL", "Запрет выдачи предупреждений в протокол при расчетах   ",
                                         {"0 - Информационные сообщения о контексте размерного расчета",
                                          "1 - Предупреждения, связанные с влиянием параметров расчета",
                                          "2 - Предупреждения, предвосхищающие ошибочную ситуацию",
                                          "3 - Рекомендации, связанные с парированием ошибок"},
                                         1, modes),
                      "TCheckGroup"));
  auto* calcMode = new QHBoxLayout;
  btn_CalcModeSelectBitBtn = new QPushButton("Режимы расчета", modes);
  btn_CalcModeSelectBitBtn->setObjectName("btn_CalcModeSelectBitBtn");
  calcMode->addWidget(btn_CalcModeSelectBitBtn);
  calcMode->addWidget(
      label(" Установка специальных режимов проектного расчета\n в разрезе набора операций технологии "
            "механообработки.\n Номиналы и отклонения р-ов, минимальный припуск, квалитет.",
            modes));
  mod->addLayout(calcMode);
  // These buttons hold no option themselves. The flags they refer to live in the OPTFL group of
  // the third page: the first button opens a window that edits a copy of that group, the second
  // shows the example picture.
  auto* opt = new QHBoxLayout;
  btn_OptimizationFlags = new QPushButton("☰", modes);
  btn_OptimizationFlags->setObjectName("btn_OptimizationFlags");
  btn_OptimizationSample = new QPushButton("Эскиз фрагмента оптимизации", modes);
  btn_OptimizationSample->setObjectName("btn_OptimizationSample");
  opt->addWidget(btn_OptimizationFlags);
  opt->addWidget(btn_OptimizationSample);
  opt->addWidget(label("Оптимизация технологической размерной структуры", modes));
  mod->addLayout(opt);
  right->addWidget(modes);
  right->addStretch(1);
  return page;
}

// Builds the second page: contour sequences and dimension display on the left, result display,
// blank and graphics settings on the right. It sets zagSURFACES and btn_MAKE_ZAG_FROM_TKR, which
// PLAN_USETTRZAGClick uses on each show of the window.
QWidget* Tfrm_all_Options::buildNovarilPage() {
  auto* page = new QWidget(this);
  page->setObjectName("tsNovaril_TM");
  auto* cols = new QHBoxLayout(page);
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  cols->addLayout(left, 1);
  cols->addLayout(right, 1);

  // The five contour sequences: switch, list, copies and angle.
  auto* seq = new QGridLayout;
  seq->addWidget(label("Копии", page), 0, 2);
  seq->addWidget(label("  Угол  ", page), 0, 3);
  // Row 0 holds the column headings, so sequence n sits in row n + 1. The keys are put together
  // from the number: for n = 3 they are cb_CONTOUR_SEQ3, CONTOUR_SEQ3, ed_SEQ3_NUMCOPY and
  // ed_SEQ3_ANG.
  for (int n = 0; n <= 4; ++n) {
    const QByteArray num = QByteArray::number(n);
    auto* cb = new QCheckBox(QString::number(n) + ":", page);
    cb->setObjectName("cb_CONTOUR_SEQ" + num);
    seq->addWidget(bind(cb, "TCheckBox"), n + 1, 0);
    auto* e = new QLineEdit(page);
    e->setObjectName("CONTOUR_SEQ" + num);
    seq->addWidget(bind(e, "TEdit"), n + 1, 1);
    // Sequence 0 has a switch and a list but no copies or angle, so no controls are made for those
    // keys.
    if (n == 0) continue;
    for (const char* part : {"_NUMCOPY", "_ANG"}) {
      auto* x = new QLineEdit(page);
      x->setObjectName("ed_SEQ" + num + part);
      x->setMaximumWidth(60);
      // The character after the underscore picks the column: 'N' of _NUMCOPY gives 2, 'A' of _ANG
      // gives 3. A further suffix would need its own case, or it would fall into one of these two
      // cells.
      seq->addWidget(bind(x, "TEdit"), n + 1, part[1] == 'N' ? 2 : 3);
    }
  }
  left->addLayout(seq);
  left->addWidget(
      checkBox("CONTOUR_MAKE", "Использовать описание КОНТУРОВ детали (список поверхностей через запятые)"));
  left->addWidget(checkBox("CONTOURASLIST", "Использовать КОНТУР только как перечень поверхностей"));

  auto* dims = new QGroupBox("Визуализация модели размеров на КТМ", page);
  auto* dl = new QVBoxLayout(dims);
  // DIM_MAKE is the master switch of this group although it stands last: DIM_MAKEChange greys the
  // other three boxes and the two spin edits below by its state.
  for (const auto& [name, caption] :
       {std::pair{"DIM_MODE", "Разнесенная простановка"}, std::pair{"DIM_EXT", "Размещение только за контуром"},
        std::pair{"DIM_OVR", "Допускать перекрытие детали размерами"},
        std::pair{"DIM_MAKE", "Формировать графику размеров"}})
    dl->addWidget(checkBox(name, caption));
  auto* height = new QGroupBox("Параметры высоты и размещения", dims);
  auto* hl = new QFormLayout(height);
  hl->addRow("Интервал между размерами", floatSpin("DIM_TXT"));
  hl->addRow("Число слоев размерных линий", spin("DIM_LAY"));
  dl->addWidget(height);
  left->addWidget(dims);
  left->addWidget(checkBox("TOPOLOGY_CONTROL", "Проверка топологии при расчетах"));
  left->addStretch(1);

  auto* show = new QGroupBox("Отображение результатов расчета на графических моделях", page);
  auto* sl = new QVBoxLayout(show);
  // The box of the 3-D model after a calculation carries the option the
  // post-calculation display reads, so the user can really set it.
  for (const auto& [name, caption] :
       {std::pair{"PLAN_DRAW", "Визуализация результатов расчета этапов обработки"},
        std::pair{"KTM_CALC0_DRAW", "Формирование КТМ после расчета даже без КОНТУРОВ"},
        std::pair{"OPENSCAD_SHOWAFTERCALC", "Сразу загружать в OpenSCAD результаты расчетов 2 и 3"},
        std::pair{"KTM_SHOWAFTERCALC", "Сразу загружать размерный каркас в плато КТМ"}})
    sl->addWidget(checkBox(name, caption));
  right->addWidget(show);
  // The item index goes to Zag_Enabling, which decides whether the surface list and the button
  // below can be used. Both stand outside the group box, so they are enabled one by one and not
  // through a parent.
  right->addWidget(bind(new TRadioGroupBox("PLAN_USETTRZAG", "Заготовка",
                                           {"Использовать ЗАГОТОВКУ из таблицы \"Технология\"",
                                            "Задать состав ЗАГОТОВКИ списком поверхностей"},
                                           1, page),
                        "TRadioGroup"));
  // The member is kept for the key filter and for the background colour, which PLAN_USETTRZAGClick
  // changes along with the enabled state.
  zagSURFACES = bind(surfListMemo("zagSURFACES", page), "TMemo");
  right->addWidget(zagSURFACES);
  btn_MAKE_ZAG_FROM_TKR = new QPushButton("Задать ЗАГОТОВКУ по чертежу ДЕТАЛИ", page);
  btn_MAKE_ZAG_FROM_TKR->setObjectName("btn_MAKE_ZAG_FROM_TKR");
  right->addWidget(btn_MAKE_ZAG_FROM_TKR);

  auto* gs = new QGroupBox("Настройки собственной графической системы КТМ", page);
  auto* gl = new QVBoxLayout(gs);
  for (const auto& [name, caption] :
       {std::pair{"GS_USESURFCOORDS",
                  "Заменять расчетные размерные координаты на эскизах координатами из таблицы \"Поверхности\""},
        std::pair{"GS_SELTAMODEABLE", "Разрешить режим \"Селта\" для всех таблиц"},
        std::pair{"GS_USESURFEXTGEOM", "Разрешить использовать расширенную геометрию в таблице \"Поверхности\""},
        std::pair{"GS_SURFNODUPLICAT", "Запретить дубликаты номеров поверхностей"},
        std::pair{"GS_SURFNOLINKDIMFRAME", "Запретить поверхности, не участвующие в размерных расчетах"},
        std::pair{"GS_CHECKOPERUSTANOV", "Проверять наличие секции описания установов в составе операций"}})
    gl->addWidget(checkBox(name, caption));
  right->addWidget(gs);
  right->addStretch(1);
  return page;
}

// Builds the third page around the OPTFL group, which owns the optimisation flags.
// btn_OptimizationFlagsClick reads captions and ticks from this group and writes ticks back to it,
// finding it by name, so the flags window works without this page ever having been opened.
QWidget* Tfrm_all_Options::buildSystemPage() {
  auto* page = new QWidget(this);
  page->setObjectName("tsSystemUse");
  auto* lay = new QVBoxLayout(page);
  auto* optfl = bind(new TCheckGroupBox("OPTFL", "Оптимизация размерных связей. Параметры:", optflItems(), 1, page),
                     "TCheckGroup");
  optfl->setToolTip(optflHint());
  lay->addWidget(optfl);
  lay->addStretch(1);
  return page;
}

}  // namespace vz::model::ui
