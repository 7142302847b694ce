// The floor of a Qt Widgets start on this machine, for the workbench's speed
// figures to be divided by:
//   vz_bench_qt_floor          constructs the application object and ends;
//   vz_bench_qt_floor window   also shows a plain window and ends once its
//                              first paint is done, stamping that moment on
//                              standard error as the workbench does
//                              ("{TIME} <monotonic ms> main window painted");
//   vz_bench_qt_floor tables   the same with a window of the workbench's
//                              shape instead: its size, six tables of the
//                              size of an example's in tabs, six menus and
//                              two toolbars.
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <time.h>

namespace {

void stamp(const char* phase) {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  std::fprintf(stderr, "{TIME} %.3f %s\n", static_cast<double>(ts.tv_sec) * 1000.0 + ts.tv_nsec / 1.0e6, phase);
  std::fflush(stderr);
}

template <class Base>
class Window : public Base {
 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::Paint && !m_painted) {
      m_painted = true;
      QTimer::singleShot(0, this, [] {
        stamp("main window painted");
        QCoreApplication::exit(0);
      });
    }
    return Base::event(e);
  }

 private:
  bool m_painted = false;
};

/// Rows and columns of the six tables (with their header row and column)
/// as the shaft example fills them.
struct Shape {
  const char* caption;
  int rows, cols;
};
constexpr Shape kTables[] = {{"Поверхности", 16, 12}, {"Чертеж", 20, 14}, {"Технология", 40, 16},
                             {"Этапы", 8, 10},        {"Результаты", 30, 8}, {"Плато", 12, 6}};

void fillTables(QMainWindow& w) {
  auto* tabs = new QTabWidget(&w);
  for (const Shape& s : kTables) {
    auto* model = new QStandardItemModel(s.rows, s.cols, tabs);
    for (int r = 0; r < s.rows; ++r)
      for (int c = 0; c < s.cols; ++c)
        model->setItem(r, c, new QStandardItem(r == 0 ? QStringLiteral("Заголовок %1").arg(c)
                                                      : QStringLiteral("%1.%2").arg(r * 10 + c).arg(c)));
    auto* view = new QTableView(tabs);
    view->setModel(model);
    tabs->addTab(view, QString::fromUtf8(s.caption));
  }
  w.setCentralWidget(tabs);
  const QStyle::StandardPixmap icons[] = {QStyle::SP_FileIcon, QStyle::SP_DialogOpenButton,
                                          QStyle::SP_DialogSaveButton, QStyle::SP_FileDialogContentsView,
                                          QStyle::SP_FileDialogDetailedView};
  for (int m = 0; m < 6; ++m) {
    QMenu* menu = w.menuBar()->addMenu(QStringLiteral("Меню %1").arg(m + 1));
    for (int a = 0; a < 8; ++a) menu->addAction(QStringLiteral("Команда %1.%2").arg(m + 1).arg(a + 1));
  }
  for (int t = 0; t < 2; ++t) {
    QToolBar* bar = w.addToolBar(QStringLiteral("Панель %1").arg(t + 1));
    for (QStyle::StandardPixmap i : icons) bar->addAction(w.style()->standardIcon(i), QStringLiteral("Кнопка"));
  }
}

}  // namespace

int main(int argc, char** argv) {
  stamp("main");
  QApplication app(argc, argv);
  stamp("application ready");
  if (argc >= 2 && std::strcmp(argv[1], "tables") == 0) {
    Window<QMainWindow> w;
    fillTables(w);
    w.resize(1200, 760);
    w.setWindowTitle(QStringLiteral("VORTENA"));
    w.show();
    return QApplication::exec();
  }
  if (argc < 2 || std::strcmp(argv[1], "window") != 0) return 0;
  Window<QWidget> w;
  w.resize(1024, 700);
  w.setWindowTitle(QStringLiteral("VORTENA"));
  w.show();
  return QApplication::exec();
}
