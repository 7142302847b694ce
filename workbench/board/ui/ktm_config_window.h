#pragma once
// The modal window in which the user picks the colour and the size of the
// nine primitive kinds the board draws, switches between the two preset
// colour sets and sets the board's two switches. A small sample drawing
// shows the choices at once; OK makes them current, Cancel puts back what
// was current when the window opened.

#include "workbench/board/color_sets.h"

#include <QDialog>

#include <array>
#include <string>
#include <vector>

class QCheckBox;
class QListWidget;
class QRadioButton;
class QButtonGroup;
class QSpinBox;

namespace vz::board::ui {

/// The Russian name of a toolkit colour name; an unknown name comes back unchanged.
std::string GetRussianColorAlias(const std::string& sLazColorName);

/// One sample of the drawing: its place, colours and the tag of the item it stands for.
struct TConfigSample {
  enum Form { Rect, Triangle, Circle, DottedLine };
  const char* Name;
  int Tag;
  Form Shape;
  int Left, Top, Width, Height;
  TColor PenColor = 0, BrushColor = 0;
  bool ClearBrush = false;
  bool Visible = true;
};

class Tfrm_KTM_config : public QDialog {
 public:
  static constexpr int ITEM_COUNT = 9;
  explicit Tfrm_KTM_config(QWidget* parent = nullptr);

  /// The sample of the given component name (the tests and the drawing look them up).
  TConfigSample& Sample(const char* name);
  QButtonGroup* RgEntityList() const { return m_items; }
  QSpinBox* speEntitySize() const { return m_size; }
  QListWidget* lboxColor() const { return m_colors; }
  QCheckBox* cbDrawDETAILlines() const { return m_detail; }
  QCheckBox* cbTMARdiamDrawEnd() const { return m_diamEnd; }
  int SelectedItem() const;

  void SelectItem(int i);
  void ApplyColorPreset(const TColorGamma& p);
  /// Picks a colour of the list by its value, adding it as a custom entry when missing.
  void SetSelectedColor(TColor c);
  TColor SelectedColor() const;
  /// A press on the sample drawing at a point of it.
  void SamplePressed(int x, int y);

 protected:
  void showEvent(QShowEvent* e) override;
  void done(int r) override;

 private:
  friend class SampleView;
  void FormShow();
  void FormClose(int result);
  void RgEntityListClick(int item);
  void speEntitySizeChange(int value);
  void lboxColorSelectionChange();
  int SampleSize(int i);
  TConfigSample& ItemSample(int i) { return m_samples[m_itemSample[i]]; }
  void ShowColorsOnSamples(const TColorGamma& g);
  void TakeColorsFromSamples();
  void ShowSizesOnSamples(const TEntitySize& s);
  void TakeSizesFromSamples();
  void ResizeSample(TConfigSample& shape, int w, int h);
  void ResizeSampleByTag(TConfigSample& shape, int s);
  void ResizeItemSample(int i, int s);
  void fillColorList();

  std::vector<TConfigSample> m_samples;
  std::array<int, ITEM_COUNT> m_itemSample{};
  std::array<int, ITEM_COUNT> m_designHeight{};
  TColorGamma m_backupGamma{};
  TEntitySize m_backupSize{};
  bool m_backupDetail = true, m_backupDiamEnd = false;
  bool m_sizeUpdating = false, m_colorUpdating = false;
  std::string m_colorText, m_sizeText;
  QWidget* m_view = nullptr;
  QButtonGroup* m_items = nullptr;
  QSpinBox* m_size = nullptr;
  QListWidget* m_colors = nullptr;
  QCheckBox *m_detail = nullptr, *m_diamEnd = nullptr;
};

}  // namespace vz::board::ui
