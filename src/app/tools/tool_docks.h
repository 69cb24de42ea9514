#pragma once

#include "tools/entity_properties.h"

#include <QDockWidget>

#include <functional>

#include <string>
#include <vector>

class QLineEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

// The properties of the entity picked: one row per property, the values
// selectable; Ctrl+C or Copy puts the selected rows (all when none are
// selected) on the clipboard as "name<TAB>value" lines.
class Properties_dock : public QDockWidget {
public:
    explicit Properties_dock(QWidget* parent);

    void show_rows(const std::vector<Property_row>& rows);
    void clear_rows();
    QString rows_text(bool selected_only) const;
    void copy_rows() const;

    QTableWidget* table;
    QPushButton* copy_button;
};

// The measure tool's read-out: the lines measure_lines gives, in a read-only
// text the user can select, with a Copy button for all of it.
class Measure_dock : public QDockWidget {
public:
    explicit Measure_dock(QWidget* parent);

    void show_lines(const std::vector<std::string>& lines, const QString& hint);
    QString text() const;

    QLabel* hint_label;
    QPlainTextEdit* readout;
    QPushButton* copy_button;
};

// The find bar: the text to look for, where the current hit is among them,
// and buttons for the next and previous hits. Enter steps on, Shift+Enter
// back; Esc closes the bar.
class Find_bar : public QWidget {
public:
    explicit Find_bar(QWidget* parent);

    std::function<void(bool forward)> OnStep;
    std::function<void()> OnClose;

    void show_count(int position, int count, bool searched);
    void open();

    QLineEdit* query;
    QLabel* count_label;
    QToolButton* previous_button;
    QToolButton* next_button;
    QToolButton* close_button;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
