/*
 * Builds the tracking tool window: a narrow column with the read-out and options, and beside it a
 * description box that is visible only in extended form. The constructor measures the captions and
 * fixes the column's width; whole_width derives the window's width from it, both at the start and
 * when T_extendedClick switches size. Showing the window sets the description's tab stops, and
 * closing it runs OnClose. The window does no searching itself.
 */
#include "app/tracking/tracking_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetricsF>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextOption>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int panel2_width = 109;

QLabel* make_label(const char* caption, QWidget* parent)
{
    auto* label = new QLabel(caption, parent);
    label->setMinimumWidth(0);
    return label;
}

} // namespace

// Members are initialised in the order the class declares them, so Panel1 and Panel2 must stay
// declared first: the widgets after them take them as parents.
TTrackingForm::TTrackingForm(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint), Panel1(new QFrame(this)),
      Panel2(new QFrame(Panel1)), Label1(make_label("X", Panel2)), Label8(make_label("Y", Panel2)),
      Label9(make_label("Z", Panel2)), Label10(make_label("Points", Panel2)),
      Tr_X(make_label("000000.000", Panel2)), Tr_Y(make_label("000000.000", Panel2)),
      Tr_Z(make_label("000000.000", Panel2)), Tr_P(make_label("0", Panel2)),
      R_nearest(new QRadioButton("Nearest point test", Panel2)),
      R_inside(new QRadioButton("Inside Poly test", Panel2)),
      T_extended(new QCheckBox("Extended info", Panel2)), T_info_box(new QPlainTextEdit(Panel1)),
      Units_title(make_label("Units", Panel2)), Tr_units(make_label("", Panel2))
{
    setObjectName("TrackingForm");
    setWindowTitle("TrackingForm");
    // The children inherit this font, so it has to be set before their captions are measured
    // below.
    QFont small_font = font();
    small_font.setPixelSize(11);
    setFont(small_font);

    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Sunken);
    Panel1->setLineWidth(2);
    Panel2->setFrameShape(QFrame::NoFrame);
    Panel2->setFixedWidth(panel2_width);

    auto* readout = new QGridLayout;
    readout->setContentsMargins(0, 0, 0, 0);
    readout->setHorizontalSpacing(4);
    readout->setVerticalSpacing(0);
    const QLabel* titles[] = {Label1, Label8, Label9, Label10};
    QLabel* values[] = {Tr_X, Tr_Y, Tr_Z, Tr_P};
    for (int row = 0; row < 4; ++row) {
        readout->addWidget(const_cast<QLabel*>(titles[row]), row, 0);
        readout->addWidget(values[row], row, 1);
    }
    readout->addWidget(Units_title, 4, 0);
    readout->addWidget(Tr_units, 4, 1);
    // Starts with the unit row hidden, until a unit is given.
    show_units({});
    readout->setColumnStretch(1, 1);

    auto* options = new QVBoxLayout(Panel2);
    options->setSpacing(0);
    options->addLayout(readout);
    options->addWidget(R_nearest);
    options->addWidget(R_inside);
    options->addWidget(T_extended);
    options->addStretch(1);
    // The two radio buttons share a parent, so Qt lets only one of them be checked.
    R_nearest->setChecked(true);
    // The captions only just fit the panel's width.
    for (QWidget* option : {static_cast<QWidget*>(R_nearest), static_cast<QWidget*>(R_inside),
                            static_cast<QWidget*>(T_extended)})
        option->setStyleSheet("spacing: 2px;");
    options->setContentsMargins(1, 2, 0, 2);
    // Fonts wider than the form's own would cut the captions: the panel
    // grows to the widest.
    int widest = 0;
    // Measured after the style sheet is set, because the spacing is part of the size hint.
    for (QWidget* option : {static_cast<QWidget*>(R_nearest), static_cast<QWidget*>(R_inside),
                            static_cast<QWidget*>(T_extended)})
        widest = std::max(widest, option->sizeHint().width());
    // A widest caption of 100 leaves the panel at 109; one of 120 makes it 121.
    Panel2->setFixedWidth(std::max(panel2_width, widest + 1));

    T_info_box->setReadOnly(true);
    T_info_box->setFrameShape(QFrame::NoFrame);
    T_info_box->setBackgroundRole(QPalette::Button);
    QPalette box_palette = T_info_box->palette();
    // Painting the text area in the button colour makes the read-only box look like part of the
    // panel.
    box_palette.setColor(QPalette::Base, box_palette.color(QPalette::Button));
    T_info_box->setPalette(box_palette);
    T_info_box->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The window's width decides the description's, never the other way.
    T_info_box->setMinimumSize(1, 1);
    T_info_box->hide();

    auto* frame = new QHBoxLayout(Panel1);
    frame->setContentsMargins(2, 2, 2, 2);
    frame->setSpacing(0);
    // The stretch of 0 here and 1 for the box gives all extra width to the description.
    frame->addWidget(Panel2, 0, Qt::AlignLeft);
    frame->addWidget(T_info_box, 1);

    auto* whole = new QVBoxLayout(this);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addWidget(Panel1);

    // clicked comes only from the user; checking the box from code does not resize the window.
    connect(T_extended, &QCheckBox::clicked, this, [this] { T_extendedClick(); });

    resize(whole_width(), small_height);
}

int TTrackingForm::whole_width() const
{
    // The title bar holds the title, often in bold, beside an icon and
    // three buttons, each about a line high and wide.
    QFont title_font = QApplication::font();
    title_font.setBold(true);
    const QFontMetrics title(title_font);
    const int title_width = title.horizontalAdvance(windowTitle()) + 9 * title.height();
    // Takes the largest of three needs: the base width, the base width plus what the panel has
    // grown, and the title. A panel of 121 asks for 121 + 128 - 109 = 140.
    return std::max({small_width, Panel2->width() + small_width - panel2_width, title_width});
}

// Hides the caption together with the value, so no lone title is left behind.
void TTrackingForm::show_units(const QString& units)
{
    Tr_units->setText(units);
    Units_title->setVisible(!units.isEmpty());
    Tr_units->setVisible(!units.isEmpty());
}

void TTrackingForm::T_extendedClick()
{
    if (T_extended->isChecked()) {
        // Widens by 312 - 128 = 184 over the small form, so a grown panel takes no room from the
        // description: 140 becomes 324. The height stays as the user left it.
        resize(std::max(extended_width, whole_width() + extended_width - small_width), height());
        T_info_box->show();
    } else {
        // Hidden before the resize, so the layout no longer counts the box when the window
        // shrinks. Here the height goes back to small_height too.
        T_info_box->hide();
        resize(whole_width(), small_height);
    }
}

void TTrackingForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

void TTrackingForm::closeEvent(QCloseEvent* event)
{
    // Closing only hides the window; tracking stops with it.
    event->accept();
    // Runs before Qt hides the window, which happens once closeEvent has returned.
    FormClose();
}

// Tab stops at 32, 48 and 64 dialog units, a dialog unit being a quarter of
// the average character width, so the columns of a description line up.
void TTrackingForm::FormShow()
{
    // With an average character width of 6 a dialog unit is 1.5, which puts the stops at 48, 72
    // and 96.
    const qreal dialog_unit = QFontMetricsF(T_info_box->font()).averageCharWidth() / 4;
    // Changes a copy of the present option, so its other settings are kept.
    QTextOption option = T_info_box->document()->defaultTextOption();
    option.setTabArray({32 * dialog_unit, 48 * dialog_unit, 64 * dialog_unit});
    T_info_box->document()->setDefaultTextOption(option);
}

void TTrackingForm::FormClose()
{
    // Calling an empty std::function would throw, and setting OnClose is optional.
    if (OnClose)
        OnClose();
}
