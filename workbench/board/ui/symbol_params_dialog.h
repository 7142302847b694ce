#pragma once
// The parameters of a base, runout or roughness sign: its kind and the
// surfaces it refers to, shown, and its value, typed through the numeric
// key filter. The dialog only shows the GUI-free state and writes the value
// back into it when the user confirms.

#include "workbench/board/entity_dialogs.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace vz::board::ui {

class Tfrm_base_bien_rzra_edit : public QDialog {
 public:
  explicit Tfrm_base_bien_rzra_edit(QWidget* parent = nullptr);

  /// Shows the state modally; on "Установить" the typed value goes back
  /// into it and true comes back.
  bool Edit(TBaseBienRzRaDialog& state);
  /// The controls take the state's texts (Edit does it before showing).
  void Load(const TBaseBienRzRaDialog& state);

  QLineEdit* edObjectID() const { return m_id; }
  QLineEdit* edSurfNR() const { return m_nr; }
  QLineEdit* edSurfKR() const { return m_kr; }
  QLineEdit* edObjectNom() const { return m_nom; }
  QPushButton* bbSetParams() const { return m_set; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QLineEdit *m_id = nullptr, *m_nr = nullptr, *m_kr = nullptr, *m_nom = nullptr;
  QPushButton* m_set = nullptr;
};

}  // namespace vz::board::ui
