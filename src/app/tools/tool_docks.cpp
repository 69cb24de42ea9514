/*
 * Builds the panels for reading properties, taking measurements and finding text. None of them
 * holds drawing data: the caller pushes in rows, lines or counts, and they are kept only as the
 * text of the widgets. Copying reads that text back, so the clipboard gets what is on show. The
 * find bar does no searching itself; its buttons and keys call OnStep and OnClose, and the caller
 * answers through show_count.
 */
#include "app/tools/tool_docks.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Only the stretching widget gets a factor of 1, so it takes the spare height while the others
// keep their own. Adding a widget to the layout also moves it from the dock to the new body, which
// then owns it.
QWidget* stacked(QWidget* parent, std::initializer_list<QWidget*> widgets, QWidget* stretching)
{
    auto* body = new QWidget(parent);
    auto* rows = new QVBoxLayout(body);
    rows->setContentsMargins(2, 2, 2, 2);
    rows->setSpacing(2);
    for (QWidget* widget : widgets)
        rows->addWidget(widget, widget == stretching ? 1 : 0);
    return body;
}

} // namespace

// ---- Properties_dock ----

Properties_dock::Properties_dock(QWidget* parent)
    : QDockWidget("Properties", parent), table(new QTableWidget(0, 2, this)),
      copy_button(new QPushButton("Copy", this))
{
    setObjectName("Properties_dock");
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable |
                QDockWidget::DockWidgetClosable);
    table->setObjectName("Properties_table");
    table->setHorizontalHeaderLabels({"Property", "Value"});
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setWordWrap(false);
    // Rows are sized from the table's font with 4 pixels to spare, which is tighter than the usual
    // default.
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 4);
    // The widget context limits the shortcut to when the table itself has the focus, so Ctrl+C
    // keeps its meaning in other text fields.
    auto* copy = new QShortcut(QKeySequence::Copy, table, nullptr, nullptr, Qt::WidgetShortcut);
    connect(copy, &QShortcut::activated, this, [this] { copy_rows(); });
    connect(copy_button, &QPushButton::clicked, this, [this] { copy_rows(); });
    copy_button->setToolTip("Copy the selected rows, or all of them (Ctrl+C in the table)");
    setWidget(stacked(this, {table, copy_button}, table));
}

void Properties_dock::show_rows(const std::vector<Property_row>& rows)
{
    // Rows beyond the new count are dropped with their items. In the rows that stay, setItem
    // deletes the old item and the table owns the new one.
    table->setRowCount(static_cast<int>(rows.size()));
    for (int i = 0; i < table->rowCount(); ++i) {
        const Property_row& row = rows[static_cast<std::size_t>(i)];
        table->setItem(i, 0, new QTableWidgetItem(QString::fromStdString(row.name)));
        table->setItem(i, 1, new QTableWidgetItem(QString::fromStdString(row.value)));
    }
    // Only the names are fitted, because the last column stretches over the remaining width.
    table->resizeColumnToContents(0);
}

void Properties_dock::clear_rows()
{
    table->setRowCount(0);
}

// Gives one line per row with a tab between name and value and no line break at the end: rows
// Layer, 0 and Colour, 7 give "Layer<TAB>0", a break, then "Colour<TAB>7". An empty table gives an
// empty text.
QString Properties_dock::rows_text(bool selected_only) const
{
    QStringList lines;
    for (int i = 0; i < table->rowCount(); ++i) {
        // Testing the first column is enough, since the table selects whole rows. The item exists
        // because show_rows fills both columns of its rows.
        if (selected_only && !table->item(i, 0)->isSelected())
            continue;
        lines << table->item(i, 0)->text() + "\t" + table->item(i, 1)->text();
    }
    return lines.join("\n");
}

void Properties_dock::copy_rows() const
{
    // No selection turns the filter off. With an empty table the clipboard is still replaced, by
    // an empty text.
    const bool any_selected = !table->selectedItems().isEmpty();
    QApplication::clipboard()->setText(rows_text(any_selected));
}

// ---- Measure_dock ----

Measure_dock::Measure_dock(QWidget* parent)
    : QDockWidget("Measure", parent), hint_label(new QLabel(this)), readout(new QPlainTextEdit(this)),
      copy_button(new QPushButton("Copy", this))
{
    setObjectName("Measure_dock");
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable |
                QDockWidget::DockWidgetClosable);
    hint_label->setWordWrap(true);
    readout->setObjectName("Measure_readout");
    readout->setReadOnly(true);
    // Must follow setReadOnly, which chooses interaction flags of its own. The keyboard flag lets
    // the user select with the cursor keys too.
    readout->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // A long line scrolls sideways instead of breaking, so one line of the measurement stays one
    // line on screen.
    readout->setLineWrapMode(QPlainTextEdit::NoWrap);
    connect(copy_button, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(readout->toPlainText()); });
    copy_button->setToolTip("Copy the measurement");
    setWidget(stacked(this, {hint_label, readout, copy_button}, readout));
}

void Measure_dock::show_lines(const std::vector<std::string>& lines, const QString& hint)
{
    QStringList text;
    for (const std::string& line : lines)
        text << QString::fromStdString(line);
    // Replaces the former text, and with it any selection the user had made; no lines leave the
    // read-out empty.
    readout->setPlainText(text.join("\n"));
    hint_label->setText(hint);
}

QString Measure_dock::text() const
{
    return readout->toPlainText();
}

// ---- Find_bar ----

Find_bar::Find_bar(QWidget* parent)
    : QWidget(parent), query(new QLineEdit(this)), count_label(new QLabel(this)),
      previous_button(new QToolButton(this)), next_button(new QToolButton(this)),
      close_button(new QToolButton(this))
{
    setObjectName("Find_bar");
    query->setObjectName("Find_text");
    query->setPlaceholderText("Find text (Enter: next, Shift+Enter: previous)");
    query->setClearButtonEnabled(true);
    // Keys typed go to the line edit, not to the bar around it, so the bar has to filter them
    // there to see Enter and Esc.
    query->installEventFilter(this);
    previous_button->setText("Previous");
    next_button->setText("Next");
    close_button->setText("Close");
    close_button->setToolTip("Close the find bar (Esc)");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(new QLabel("Find:", this));
    row->addWidget(query, 1);
    row->addWidget(count_label);
    row->addWidget(previous_button);
    row->addWidget(next_button);
    row->addWidget(close_button);
    // The callbacks are looked up at the click, so the owner may set them after construction. The
    // test is needed because calling an empty std::function throws.
    connect(previous_button, &QToolButton::clicked, this, [this] {
        if (OnStep)
            OnStep(false);
    });
    connect(next_button, &QToolButton::clicked, this, [this] {
        if (OnStep)
            OnStep(true);
    });
    connect(close_button, &QToolButton::clicked, this, [this] {
        if (OnClose)
            OnClose();
    });
}

// Selecting the old text lets the user type a new search straight over it, or press Enter to go on
// with the old one.
void Find_bar::open()
{
    show();
    query->setFocus(Qt::ShortcutFocusReason);
    query->selectAll();
}

// Tells "no search yet" (blank) from "searched without a hit". The position is printed as given,
// so it has to count from 1: 3 and 12 read "3 of 12". It is ignored when the count is 0.
void Find_bar::show_count(int position, int count, bool searched)
{
    if (!searched)
        count_label->clear();
    else if (count == 0)
        count_label->setText("not found");
    else
        count_label->setText(QString("%1 of %2").arg(position).arg(count));
}

bool Find_bar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == query && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Return is the main key and Enter the one on the number pad; Qt reports them apart.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Without Shift the masked value is zero and its negation true, which means forward.
            if (OnStep)
                OnStep(!(key->modifiers() & Qt::ShiftModifier));
            // The key is used up even when no callback is set, so it reaches neither the line edit
            // nor the window around it.
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            if (OnClose)
                OnClose();
            return true;
        }
    }
    // Other keys and events go on to the line edit, otherwise nothing could be typed.
    return QWidget::eventFilter(watched, event);
}
