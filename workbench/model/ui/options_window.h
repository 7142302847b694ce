#pragma once
// The options window: three pages of controls named after the option keys,
// bound to the options table by those names. Values go into the controls
// when a project is opened (and right after the window is made) and come
// back into the table whenever the window loses the focus. The window adds
// the enabling rules, the key filter of the two surface-list memos and its
// commands (the blank from the drawing, the calculation modes, the
// optimisation flags and example, the notes window).

#include "workbench/model/ui/options_controls.h"

#include <QDialog>

#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTextEdit;

namespace vz::model::ui {

/// What the window's commands need from the windows above it; an empty
/// entry means that part of the workbench is not there.
struct TOptionsWindowSeams {
  /// The technology table replaced from a dimension record file: rows taken, -1 when none.
  std::function<int(const std::string& file)> ReplaceTTRFromFile;
  /// The main window shows its technology table again and brings its page to the front.
  std::function<void()> ShowTTRPage;
  /// The notes window linked to the notes memo and shown.
  std::function<void()> ShowNotesWindow;
  /// The notes window linked to the notes memo and given the project's picture.
  std::function<void(const std::string& projectFile)> LoadNotes;
};

/// The items and the hint of the optimisation flags.
QStringList optflItems();
QString optflHint();

class Tfrm_optimization_flags : public QDialog {
 public:
  explicit Tfrm_optimization_flags(QWidget* parent = nullptr);
  TCheckGroupBox* cg_OptimizationFlagsAlienFrm = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

class Tfrm_image_optimization : public QDialog {
 public:
  explicit Tfrm_image_optimization(QWidget* parent = nullptr);
};

class Tfrm_all_Options : public QDialog {
 public:
  explicit Tfrm_all_Options(QWidget* parent = nullptr);
  ~Tfrm_all_Options() override;

  /// The binding's view of the controls.
  TOptionsForm& optionsForm() { return m_controls.form(); }
  /// The control of that option key or component name.
  QWidget* control(const char* name) const;

  // Handlers.
  void FormShowRules();
  void DIM_MAKEChange();
  void PRINBIENChange();
  void BIEN_ZAG_MODEChange();
  void BIEN_DET_MODEChange();
  void PLAN_USETTRZAGClick();
  void ISO_OCT_change_FREEDOP();
  void btn_CalcModeBitBtnClick();
  /// The optimisation flags window; `showModal` (tests) replaces its exec.
  void btn_OptimizationFlagsClick(const std::function<int(Tfrm_optimization_flags&)>& showModal = nullptr);
  void btn_OptimizationSampleClick();
  void act_MAKE_ZAG_FROM_TKRExecute();
  void act_Notes_RTF_IMGExecute();
  /// After a project is opened: the notes window and the project's picture.
  void Notes_RTF_IMG_Load_FirstTime(const std::string& FileName);
  /// Every control's value into the table (both sections).
  void unloadToTable();

  /// Set by the main window each time it is shown.
  std::function<void()> OnCalcModeClick;
  TOptionsWindowSeams seams;

  QTabWidget* pcOPTONS_and_NOVARIL_TM = nullptr;
  QTextEdit* NOTES = nullptr;
  QPlainTextEdit* BIENBASELIST = nullptr;
  QPlainTextEdit* zagSURFACES = nullptr;
  QPushButton* btn_CalcModeSelectBitBtn = nullptr;
  QPushButton* btn_MAKE_ZAG_FROM_TKR = nullptr;
  QPushButton* btn_OptimizationFlags = nullptr;
  QPushButton* btn_OptimizationSample = nullptr;
  QPushButton* btn_NotesImage = nullptr;
  Tfrm_optimization_flags* frm_optimization_flags = nullptr;
  Tfrm_image_optimization* frm_image_optimization = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The pages, each built in its own file part.
  QWidget* buildVortenaPage();
  QWidget* buildNovarilPage();
  QWidget* buildSystemPage();
  /// Registers a control for the binding under its logical class.
  template <typename W>
  W* bind(W* widget, const char* cls) {
    m_controls.add(widget, cls);
    return widget;
  }
  QCheckBox* checkBox(const char* name, const QString& caption);
  /// The spin edits of an option, with the limits of the options table's range.
  QSpinBox* spin(const char* name);
  QDoubleSpinBox* floatSpin(const char* name);
  bool ticked(const char* name) const;

  OptionsControlSet m_controls;
  QWidget *m_pnlBienDet = nullptr, *m_pnlBienZag = nullptr, *m_pnlBienBase = nullptr, *m_pnlTechBien = nullptr;
};

}  // namespace vz::model::ui
