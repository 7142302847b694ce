#pragma once
// The print preview window: the pages of a document as the printer would
// give them, page moves, and zoom by percentage, page width or full page.

#include <QDialog>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPrinter;
class QPrintPreviewWidget;
class QPushButton;

namespace vz::runs::ui {

/// A zoom text of the box: a mode or a percentage from 10 to 500.
struct PreviewZoom {
  enum Kind { Percent, PageWidth, FullPage } kind = Percent;
  int percent = 100;
};
/// The zoom a box text asks for; none for a number outside 10..500.
std::optional<PreviewZoom> parsePreviewZoom(const QString& text);

class Tfrm_Preview : public QDialog {
 public:
  explicit Tfrm_Preview(QWidget* parent = nullptr);
  ~Tfrm_Preview() override;

  /// The printing object and the painter of its pages; the preview goes to page 1.
  void setPrinting(QPrinter* printer, std::function<void(QPrinter*)> paint);
  int pageCount() const;
  int currentPage() const;

  QComboBox* cmb = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button3 = nullptr;
  QPushButton* Button4 = nullptr;
  QLabel* Label1 = nullptr;
  QPrintPreviewWidget* rvpp = nullptr;

  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void cmbExit();
  void rvppZoomChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void showPageNumber();
  /// The box follows the zoom of the preview control in front.
  void followZoom();
  std::function<void(QPrinter*)> m_paint;
};

}  // namespace vz::runs::ui
