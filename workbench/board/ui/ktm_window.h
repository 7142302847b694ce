#pragma once
// The board window: the operation list on the left, the board area in the
// middle with the dimension strip under it, the status line with its lamp
// at the bottom and the toolbar of zoom, visibility and configuration
// commands on the right. What it shows is the GUI-free window state.

#include "workbench/board/board_window.h"
#include "workbench/board/ui/board_canvas_qt.h"
#include "workbench/board/ui/board_scroll_box.h"

#include <QTimer>
#include <QWidget>

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QToolBar;
class QWidget;

namespace vz::board::ui {

/// A picture of the board's canvas that writes itself as PNG.
class QtPictureBitmap : public TPictureBitmap {
 public:
  void SetSize(int width, int height) override { m_bitmap.SetSize(width, height); }
  int Width() const override { return m_bitmap.Width(); }
  int Height() const override { return m_bitmap.Height(); }
  TBoardCanvas& Canvas() override { return m_bitmap.Canvas(); }
  bool SaveToPNG(const std::string& fileName) override;
  const QImage& Image() { return m_bitmap.Image(); }

 private:
  QtBoardBitmap m_bitmap;
};

class DimStripWidget;
class Tfrm_KTM_config;
class KtmEntityPopupMenu;
class Tfrm_objects_manage_tools;
class Tfrm_base_bien_rzra_edit;
class Tfrm_MakeDims;

class Tfrm_KTM : public QWidget, public TKtmWindow {
 public:
  static constexpr int DESIGN_WIDTH = 1366;
  static constexpr int DESIGN_HEIGHT = 794;
  /// The room kept for the window manager's frame while it is not known yet
  /// (the first showing): the sides and the title bar.
  static constexpr int FRAME_RESERVE_WIDTH = 16;
  static constexpr int FRAME_RESERVE_HEIGHT = 40;
  /// The first size and place: the design size bounded by the available
  /// area of the screen the window opens on, the frame inside that area.
  static QRect FirstGeometry(const QRect& area, const QSize& frame, const QPoint& at);
  /// The palette's first place: the window's frame and the right panel (in
  /// the window) give it, the screen's available area bounds it.
  static QPoint PaletteFirstPlace(const QRect& window, const QRect& rightPanel, const QSize& palette,
                                  const QRect& screen);
  explicit Tfrm_KTM(QWidget* parent = nullptr);
  ~Tfrm_KTM() override;

  TKtmScrollBox* ScrollBox() override { return m_box; }
  std::unique_ptr<TPictureBitmap> CreatePicture() override;
  void ShowWindow() override;
  void HideWindow() override { hide(); }

  KtmScrollBoxWidget* VORScrollBox() const { return m_box; }
  QListWidget* rgOpers() const { return m_opers; }
  QLabel* statusText() const { return m_statusText; }
  /// The popup of the entities' identifier labels.
  KtmEntityPopupMenu* PopupMenu_KTM() const { return m_popup; }
  /// The tool palette of the board's commands.
  Tfrm_objects_manage_tools* ToolsPalette() const { return m_palette; }
  /// The palette button: placed beside the right toolbar on its first use, then toggled.
  void ac_ToolBarExecute();
  /// The main window's office command and the configuration window (set by their owners).
  std::function<void()> OnLoadOffice, OnShowConfig, OnShowMainForm;
  /// The CAD exchange window, shown modally once the exchange has started (set by its owner).
  std::function<void()> OnShowCADExchange;
  /// The board's help page (F1), opened as the main window's board page opens it (set by its owner).
  std::function<void()> OnShowHelp;

 protected:
  void operListChanged() override;
  void switchesChanged() override;
  void statusChanged() override;
  void stripChanged() override;
  void statusTimerChanged(bool on) override;
  void showCADExchangeWindow() override;
  void keyPressEvent(QKeyEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  /// A toolbar button: its own name, its action's name, caption and hint.
  QAction* addCommand(QToolBar* bar, const char* button, const char* action, const char* caption, const char* hint,
                      std::function<void()> run);
  KtmScrollBoxWidget* m_box = nullptr;
  QListWidget* m_opers = nullptr;
  DimStripWidget* m_strip = nullptr;
  Tfrm_KTM_config* m_config = nullptr;
  KtmEntityPopupMenu* m_popup = nullptr;
  Tfrm_objects_manage_tools* m_palette = nullptr;
  Tfrm_base_bien_rzra_edit* m_params = nullptr;
  Tfrm_MakeDims* m_makeDims = nullptr;
  QToolBar* m_right = nullptr;
  QToolBar* m_second = nullptr;
  QLabel* m_lamp = nullptr;
  QLabel* m_statusText = nullptr;
  QAction *m_acSurfIDs = nullptr, *m_acDims = nullptr, *m_acBiens = nullptr, *m_acStrip = nullptr;
  /// Bounds the window by its screen: on the first showing only (the
  /// pictures of a run without windows keep the design size).
  void fitIntoScreen();
  /// Fits the board again when its area is not the one it was fitted into.
  void refitBoardToArea();
  QTimer m_statusTimer;
  bool m_updatingList = false;
  bool m_shownOnce = false;
};

}  // namespace vz::board::ui
