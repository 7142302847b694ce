#pragma once
// The graph view window: shows one DOT file as a picture laid out by
// Graphviz, copies it to the clipboard and exports it through the export
// dialog. All it does is the GUI-free GraphVizualization; this only shows it.

#include "graphview/graph_view.h"

#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace vz::graphview::ui {

class Tfrm_graphviz_saveas;

/// The shown picture; reports presses in its own pixels.
class GraphImage : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;
 signals:
  void pressed(QPoint pixel);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
};

struct GraphViewOptions {
  int loadAttempts = 2;                                ///< the workbench tries twice, the converter once
  bool bringToFront = true;                            ///< the converter's window does not raise itself again
  std::vector<std::string> libraries = GRAPHVIZ_LIBS;  ///< the files the binding opens
};

class Tfrm_GraphVizualization : public QWidget {
  Q_OBJECT
 public:
  /// Creation loads the libraries; when that fails the message has been shown
  /// and the application is asked to end with the status -13.
  explicit Tfrm_GraphVizualization(GraphViewOptions options = {}, QWidget* parent = nullptr);
  /// Over a view whose libraries are loaded and whose file is drawn already
  /// (the converter does that before its GUI starts): the first show only
  /// shows that drawing, later shows redraw.
  Tfrm_GraphVizualization(std::unique_ptr<GraphVizualization> drawn, GraphViewOptions options,
                          QWidget* parent = nullptr);
  ~Tfrm_GraphVizualization() override;

  bool created() const { return m_model->hasContext(); }
  GraphVizualization& model() { return *m_model; }
  Tfrm_graphviz_saveas* saveAsDialog() const { return m_saveAs; }
  QImage picture() const { return m_picture; }
  /// The node name of the last press on the picture (empty: none).
  const std::string& lastPressedNode() const { return m_lastPressed; }

  void Draw_DOT_FILE();
  void Export_DOT_FILE_To_Format(const std::string& fileName, const std::string& format);
  void img_GraphVizMouseDown(QPoint pixel);
  void sb_CopyClippboardClick();
  void sb_ExportSaveAsClick();

  /// The exit status the application is asked to end with on a failed creation.
  static constexpr int CREATE_FAILED_STATUS = -13;
  /// The height of the row of the copy and export buttons above the picture;
  /// the window grows by it so that the whole picture stays in sight.
  static constexpr int BUTTON_ROW_HEIGHT = 28;
  QToolButton* copyButton() const { return sb_CopyClippboard; }
  QToolButton* exportButton() const { return sb_ExportSaveAs; }
  /// The picture as it stands in the window.
  QLabel* pictureLabel() const { return img_GraphViz; }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void buildWidgets();
  void FormCreate();
  void FormShow();
  void showDrawing();

  GraphViewOptions m_options;
  std::unique_ptr<GraphVizualization> m_model;
  bool m_drawnBeforeShow = false;
  Tfrm_graphviz_saveas* m_saveAs = nullptr;
  QScrollArea* sb_Image = nullptr;
  GraphImage* img_GraphViz = nullptr;
  QToolButton* sb_CopyClippboard = nullptr;
  QToolButton* sb_ExportSaveAs = nullptr;
  QImage m_picture;
  std::string m_lastPressed;
};

}  // namespace vz::graphview::ui
