// The floor of a Qt Widgets start on this machine, for the workbench's speed
// figures to be divided by:
//   vz_bench_qt_floor          constructs the application object and ends;
//   vz_bench_qt_floor window   also shows a plain window and ends once its
//                              first paint is done, stamping that moment on
//                              standard error as the workbench does
//                              ("{TIME} <monotonic ms> main window painted").
#include <QApplication>
#include <QEvent>
#include <QTimer>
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

class Window : public QWidget {
 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::Paint && !m_painted) {
      m_painted = true;
      QTimer::singleShot(0, this, [] {
        stamp("main window painted");
        QCoreApplication::exit(0);
      });
    }
    return QWidget::event(e);
  }

 private:
  bool m_painted = false;
};

}  // namespace

int main(int argc, char** argv) {
  stamp("main");
  QApplication app(argc, argv);
  stamp("application ready");
  if (argc < 2 || std::strcmp(argv[1], "window") != 0) return 0;
  Window w;
  w.resize(1024, 700);
  w.setWindowTitle(QStringLiteral("VORTENA"));
  w.show();
  return QApplication::exec();
}
