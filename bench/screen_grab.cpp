// Pictures of the screen for before/after comparisons of the windows:
//   vz_bench_screen_grab grab OUT.png        the whole screen of $DISPLAY
//   vz_bench_screen_grab compare A.png B.png the number of pixels that differ
//                                            (exit status 0 when none)
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "grab") == 0) {
    QGuiApplication app(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || !screen->grabWindow(0).save(QString::fromLocal8Bit(argv[2]), "PNG")) {
      std::fprintf(stderr, "no picture of the screen written to %s\n", argv[2]);
      return 2;
    }
    return 0;
  }
  if (argc == 4 && std::strcmp(argv[1], "compare") == 0) {
    const QImage a = QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_ARGB32);
    const QImage b = QImage(QString::fromLocal8Bit(argv[3])).convertToFormat(QImage::Format_ARGB32);
    if (a.isNull() || b.isNull() || a.size() != b.size()) {
      std::printf("pictures differ in size or could not be read\n");
      return 1;
    }
    long differ = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) differ += a.pixel(x, y) != b.pixel(x, y);
    std::printf("%ld pixels differ\n", differ);
    return differ ? 1 : 0;
  }
  std::fprintf(stderr, "usage: %s grab OUT.png | compare A.png B.png\n", argv[0]);
  return 2;
}
