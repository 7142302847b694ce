#pragma once
// The small stay-on-top palette from which the engineer starts making
// entities on the board: one column of make commands and one of spare
// buttons. The board window gives it its first place and toggles it; after
// the first showing it stays where and as large as the user left it.

#include "workbench/board/board_actions.h"

#include <QWidget>

#include <functional>

class QToolBar;
class QToolButton;

namespace vz::board::ui {

class Tfrm_objects_manage_tools : public QWidget {
 public:
  /// What the make buttons run, in their order top to bottom.
  struct TCommands {
    std::function<void()> ToolBar, MakeSurf, MakeDim, MakeDim_XTO_COAT, MakeBien, MakeTechBase, MakeRzRa, MakeDims;
  };
  /// The board's own commands for every make button, looked up at each press
  /// so that the palette holds no reference to the set of commands.
  static TCommands BoardCommands() {
    return {[] { KtmActions().ac_ToolBarExecute(); },  [] { KtmActions().ac_MakeSurfExecute(); },
            [] { KtmActions().ac_MakeDimExecute(); },  [] { KtmActions().ac_MakeDim_XTO_COATExecute(); },
            [] { KtmActions().ac_MakeBienExecute(); }, [] { KtmActions().ac_MakeTechBaseExecute(); },
            [] { KtmActions().ac_MakeRzRaExecute(); }, [] { KtmActions().ac_MakeDimsExecute(); }};
  }

  explicit Tfrm_objects_manage_tools(QWidget* parent = nullptr);

  TCommands Commands;
  /// The visibility the board window remembers while it is hidden itself.
  bool wasVisible = false;

  /// Where the first showing puts the palette (the board window computes it).
  void Place_Tools_Palette(int left, int top);
  /// True until the palette has been shown once.
  bool FirstShow() const { return m_firstShow; }
  /// The size the first showing gives the palette, with its frame where the
  /// frame is known.
  QSize FirstFrameSize() const;
  /// Shows a hidden palette and hides a shown one.
  void Toggle();

  QToolBar* tbMake() const { return m_make; }
  QToolBar* tbOther() const { return m_other; }
  QToolButton* Button(const char* objectName) const;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void FormShow();
  QSize firstSize() const;
  void addButton(QToolBar* bar, const char* name, const char* text, const char* hint, std::function<void()> run);

  QToolBar* m_make = nullptr;
  QToolBar* m_other = nullptr;
  int m_firstLeft = 0, m_firstTop = 0;
  bool m_firstShow = true;
};

}  // namespace vz::board::ui
