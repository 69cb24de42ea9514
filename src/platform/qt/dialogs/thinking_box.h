#pragma once

#include "platform/progress.h"

#include <QSize>
#include <QWidget>

class QFrame;
class QLabel;
class QProgressBar;

// The small borderless box that tells what a long operation is doing while it
// keeps the one thread busy: one line of text in a fixed-pitch font and, on
// request, a progress bar under it. It is never activated, never takes the
// focus and ignores clicks. Its show paints it at once, since the callers do
// not return to the event loop until they are done.
class TThinking_box : public QWidget, public Progress_box {
public:
    TThinking_box();

    // Progress_box: centred on the anchor's client area (a QWidget*), or on
    // the screen without one.
    void show(Thinking_anchor anchor, std::string_view message, bool with_bar) override;
    void hide() override;
    void bar_changed(const Thinking_bar& values) override;

    // Width and height of one character cell of the message font, measured
    // once at creation.
    QSize thinking_char_size() const { return char_size_; }

    QLabel* think_msg;
    QFrame* barpanel;
    QProgressBar* bar;

    static constexpr int bar_strip_height = 24;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QRect placement(Thinking_anchor anchor, int width, int height) const;
    void paint_at_once();

    QSize char_size_;
    int shown_max_ = -1;
    long long shown_pixels_ = -1;
};
