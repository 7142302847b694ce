/*
 * Paints and times a splash window whose two pictures are drawn in code instead of being loaded.
 * Show_Logo picks the fade direction, creates the window if there is none, shows it and stamps the
 * start time; Wait_Logo waits relative to that stamp, and Free_Logo destroys the window. The fade
 * runs separately, begun by showEvent and advanced by a timer. The window pointer, alpha,
 * direction and times live in shellUiState(), so these functions all work on one shared splash.
 */
#include "workbench/shell/ui/splash.h"

#include "workbench/model/part_records.h"
#include "workbench/os/process.h"
#include "workbench/shell/ui/shell_ui_state.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>
#include <cmath>

namespace vz::shell::ui {

namespace {

constexpr int kDesignWidth = 640;
constexpr int kDesignHeight = 320;
constexpr int kBorder = 7;
constexpr int kImage2Height = 84;

QPixmap splashPicture(int w, int h) {
  QPixmap pm(w, h);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(0, 0, w, h);
  g.setColorAt(0, QColor(18, 52, 96));
  g.setColorAt(1, QColor(40, 110, 160));
  p.fillRect(pm.rect(), g);
  p.setPen(QColor(230, 240, 250));
  QFont f = p.font();
  f.setBold(true);
  // Font sizes and text bands are fractions of the height, so the lettering scales with the
  // window. For h = 258 the title is 64 pixels high in a band from 32 to 118, and the subtitle is
  // 25 pixels high in a band starting at 129, so the two bands do not overlap.
  f.setPixelSize(h / 4);
  p.setFont(f);
  p.drawText(QRect(0, h / 8, w, h / 3), Qt::AlignCenter, QStringLiteral("VORTENA"));
  f.setBold(false);
  f.setPixelSize(h / 10);
  p.setFont(f);
  p.drawText(QRect(0, h / 2, w, h / 6), Qt::AlignCenter, QStringLiteral("Новарил ТМ: размерный анализ технологии"));
  return pm;
}

QPixmap bottomPicture(int w) {
  QPixmap pm(w, kImage2Height);
  pm.fill(QColor(240, 244, 248));
  QPainter p(&pm);
  p.setPen(QColor(40, 60, 90));
  const QString text =
      QString::fromUtf8(vz::model::detail::GET_VORTENA_NAME_AND_VERSION_FOR_VORTENA_OPT_UTF8().c_str()) + "\n" +
      QString::fromUtf8(vz::model::detail::GET_MIRSEL_COPYRIGHTS_UTF8().c_str());
  p.drawText(pm.rect().adjusted(8, 0, -8, 0), Qt::AlignCenter | Qt::TextWordWrap, text);
  return pm;
}

}  // namespace

// steady_clock is not moved by changes of the system time, so the difference taken in Wait_Logo
// cannot jump. Only differences between two calls mean anything.
std::int64_t tickCountMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

Tfrm_logo::Tfrm_logo() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("frm_logo"));
  // FormCreate: the height becomes a third of the screen's, proportions kept.
  int w = kDesignWidth, h = kDesignHeight;
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    // On a screen 1080 pixels high the factor is 0.33 / (320 / 1080) = 1.11375, which turns 640 x
    // 320 into 713 x 356. Without a primary screen the design size stays.
    const double factor = LOGO_ScreenHeightShare / (static_cast<double>(h) / screen->geometry().height());
    w = static_cast<int>(std::lround(w * factor));
    h = static_cast<int>(std::lround(h * factor));
  }
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kBorder, kBorder, kBorder, kBorder);
  layout->setSpacing(0);
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  // The bottom strip keeps its fixed 84 pixels, so this picture takes up all the scaling: 356 - 14
  // - 84 = 258 pixels high in the example above.
  Image1->setPixmap(splashPicture(w - 2 * kBorder, h - 2 * kBorder - kImage2Height));
  Image2 = new QLabel(this);
  Image2->setObjectName(QStringLiteral("Image2"));
  Image2->setAlignment(Qt::AlignCenter);
  Image2->setPixmap(bottomPicture(w - 2 * kBorder));
  layout->addWidget(Image1);
  layout->addWidget(Image2);
  setFixedSize(w, h);
  setStyleSheet(QStringLiteral("Tfrm_logo { background: #123460; }"));
  Timer1 = new QTimer(this);
  QObject::connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  // Centring uses rect(), so it has to follow setFixedSize.
  if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
}

// Sets the starting opacity before the window appears: 0 for a fade in, 254 for a fade out. The
// direction must therefore be stored before show() is called.
void Tfrm_logo::showEvent(QShowEvent* event) {
  auto& st = shellUiState();
  st.LOGO_Alpha = st.LOGO_FadeDirection < 0 ? 254 : 0;
  setWindowOpacity(st.LOGO_Alpha / 255.0);
  st.LOGO_AlphaStep = 7;
  Timer1->start(7);
  QWidget::showEvent(event);
}

void Tfrm_logo::Timer1Timer() {
  auto& st = shellUiState();
  const int next = st.LOGO_Alpha + st.LOGO_AlphaStep * st.LOGO_FadeDirection;
  // The last step that would reach or cross a limit is dropped. Fading in goes 7, 14 and so on up
  // to 252, fading out goes from 254 down to 2; later ticks change nothing.
  if (next >= 254 || next <= 0) return;
  st.LOGO_Alpha = next;
  setWindowOpacity(st.LOGO_Alpha / 255.0);
  update();
}

void Show_Logo(int milliseconds) {
  auto& st = shellUiState();
  // Set ahead of show(), because showEvent reads it. The sign only chooses the direction: -2000
  // fades out and still gives a minimum time of 2000 ms.
  st.LOGO_FadeDirection = milliseconds < 0 ? -1 : 1;
  if (!st.frm_logo) st.frm_logo = new Tfrm_logo();
  st.frm_logo->show();
  st.LOGO_MinShowMs = milliseconds == 0 ? LOGO_DefaultMinShowMs : std::abs(milliseconds);
  st.LOGO_StartTick = tickCountMs();
}

void Wait_Logo() {
  auto& st = shellUiState();
  const std::int64_t elapsed = tickCountMs() - st.LOGO_StartTick;
  // With a minimum of 1500 ms, 400 ms elapsed gives a wait of 1100, while 1600 ms elapsed gives
  // the flat 1000.
  const int wait = elapsed < st.LOGO_MinShowMs ? static_cast<int>(st.LOGO_MinShowMs - elapsed) : 1000;
  vz::os::ProcessMessages_and_Sleep(wait);
}

void Free_Logo() {
  delete shellUiState().frm_logo;
  // The reset pointer makes the next Show_Logo build a new window; calling this with no window is
  // harmless, since deleting null does nothing.
  shellUiState().frm_logo = nullptr;
}

}  // namespace vz::shell::ui
