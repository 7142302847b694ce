#pragma once
// The pick window of the kernel's graph files: one of the listed graphs and
// an output format; "Загрузить" hands the choice to the GUI-free pick.

#include "graphview/graph_pick.h"

#include <QButtonGroup>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <functional>
#include <string>
#include <vector>

namespace vz::graphview::ui {

/// The Graphviz logo: a small drawn graph; a click opens the licence page.
class GraphvizLogo : public QLabel {
  Q_OBJECT
 public:
  explicit GraphvizLogo(QWidget* parent = nullptr);
 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
};

/// The tool dialog of the configuration button (tests replace it).
using OpenFileDialogFn = std::function<std::string(QWidget* parent, const std::string& title, const std::string& dir)>;
void setOpenToolDialog(OpenFileDialogFn fn);

inline constexpr std::string_view GRAPHVIZ_LICENCE_URL = "https://graphviz.org/license/";

class Tfrm_GraphViz : public QDialog {
  Q_OBJECT
 public:
  explicit Tfrm_GraphViz(QWidget* parent = nullptr);

  /// Refills the graph list, selects the first and shows the window modally.
  GraphPickChoice pick(const std::vector<GraphFileItem>& items);

  QGroupBox* graphs() const { return rgGV; }
  QGroupBox* formats() const { return rgEXTlist; }
  QPushButton* loadButton() const { return btLoad; }
  QToolButton* configButton() const { return sbConfig; }
  int selectedGraph() const { return m_graphButtons->checkedId(); }
  int selectedFormat() const { return m_formatButtons->checkedId(); }

  void sbConfigClick();
  void imgGraphVizClick();

 private:
  void FormCreate();
  void rebuildHint();

  QGroupBox* rgGV = nullptr;
  QButtonGroup* m_graphButtons = nullptr;
  QGroupBox* rgEXTlist = nullptr;
  QButtonGroup* m_formatButtons = nullptr;
  QPushButton* btLoad = nullptr;
  QPushButton* btCancel = nullptr;
  GraphvizLogo* imgGraphViz = nullptr;
  QLabel* lGraphViz = nullptr;
  QToolButton* sbConfig = nullptr;
  std::string ConfigHintBase;
};

/// Creates the pick window over the main window and installs it as the
/// pick of Select_and_Show_Graph_Files; returns it.
Tfrm_GraphViz* installGraphPickWindow(QWidget* mainWindow);

}  // namespace vz::graphview::ui
