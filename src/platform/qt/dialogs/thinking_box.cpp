#include "platform/qt/dialogs/thinking_box.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScreen>

#include <algorithm>

namespace {

constexpr int side_padding = 12;
constexpr int height_padding = 6;
constexpr int bar_margin = 8;
constexpr int bar_top = 6;
constexpr int bar_height = 13;

QFont message_font()
{
    // Full hinting puts every glyph on whole pixels, so one measured cell
    // times the length of a message is the message's width.
    QFont font("DejaVu Sans Mono");
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setPixelSize(12);
    return font;
}

// What is not a widget's own input: the box shows, it takes nothing.
void make_inert(QWidget* widget)
{
    widget->setFocusPolicy(Qt::NoFocus);
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
}

} // namespace

TThinking_box::TThinking_box()
    // The tool-tip window type is the one that no platform activates: on X11
    // it is not even handed to the window manager.
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                           Qt::WindowStaysOnTopHint),
      think_msg(new QLabel(this)), barpanel(new QFrame(this)), bar(new QProgressBar(barpanel))
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFont(message_font());
    QPalette text_black = palette();
    text_black.setColor(QPalette::WindowText, Qt::black);
    setPalette(text_black);

    think_msg->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    think_msg->setLineWidth(1);
    think_msg->setAlignment(Qt::AlignCenter);
    think_msg->setText("You should not see this");
    make_inert(think_msg);

    barpanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    barpanel->setLineWidth(1);
    make_inert(barpanel);
    barpanel->hide();

    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    make_inert(bar);

    const QFontMetrics metrics(think_msg->font());
    char_size_ = QSize(metrics.horizontalAdvance(QLatin1Char('8')), metrics.height());
}

void TThinking_box::show(Thinking_anchor anchor, std::string_view message, bool with_bar)
{
    const QString text = QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
    const int width = static_cast<int>(text.size()) * char_size_.width() + side_padding;
    const int message_height = char_size_.height() + height_padding;
    const int height = message_height + (with_bar ? bar_strip_height : 0);

    barpanel->hide();
    if (with_bar) {
        barpanel->setGeometry(0, height - bar_strip_height, width, bar_strip_height);
        bar->setGeometry(bar_margin, bar_top, std::max(0, width - 2 * bar_margin), bar_height);
        shown_pixels_ = -1; // the bar's width may have changed
    }
    setGeometry(placement(anchor, width, height));
    think_msg->setGeometry(0, 0, width, message_height);
    think_msg->setText(text);
    if (with_bar) {
        bar_changed(::bar());
        barpanel->show();
    }

    QWidget::show();
    raise();
    paint_at_once();
}

void TThinking_box::hide()
{
    QWidget::hide();
    barpanel->hide();
}

// The reader steps Position for every block of the file: the bar widget is
// touched only when its filled part grows or shrinks by a pixel. Position may
// pass Max; the bar then stays full.
void TThinking_box::bar_changed(const Thinking_bar& values)
{
    const int max = std::max(1, static_cast<int>(values.Max()));
    const int position = std::min(static_cast<int>(values.Position()), max);
    if (max != shown_max_) {
        shown_max_ = max;
        shown_pixels_ = -1;
        bar->setRange(0, max);
    }
    const long long pixels = static_cast<long long>(position) * std::max(1, bar->width()) / max;
    if (pixels != shown_pixels_) {
        shown_pixels_ = pixels;
        bar->setValue(position); // repaints at once when the filled part changes
    }
}

// Integer halves truncate towards zero, so a box larger than its anchor
// overhangs it evenly.
QRect TThinking_box::placement(Thinking_anchor anchor, int width, int height) const
{
    QPoint origin;
    QSize area;
    if (anchor != nullptr) {
        const auto* widget = static_cast<const QWidget*>(anchor);
        origin = widget->mapToGlobal(QPoint(0, 0));
        area = widget->rect().size();
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        origin = screen->geometry().topLeft();
        area = screen->geometry().size();
    }
    return {origin.x() + (area.width() - width) / 2, origin.y() + (area.height() - height) / 2, width,
            height};
}

// The callers keep the thread busy, so the box paints now: its own repaint and
// whatever the window system needs to show it, but no user input.
void TThinking_box::paint_at_once()
{
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TThinking_box::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void TThinking_box::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void TThinking_box::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}
