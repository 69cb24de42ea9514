#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QRadioButton;

// The small always-on-top tool window of mouse tracking: the point found, the
// number of points of the entity found, the search mode and, on request, the
// entity's description. Closing it only hides it.
class TTrackingForm : public QWidget {
public:
    explicit TTrackingForm(QWidget* owner = nullptr);

    // Widens the window and shows the description, or returns it to its
    // small size.
    void T_extendedClick();

    // Shows the drawing's unit under the read-out; hidden while empty (as
    // after the classic reading).
    void show_units(const QString& units);

    // Run when the user closes the window.
    std::function<void()> OnClose;

    QFrame* Panel1;
    QFrame* Panel2;
    QLabel* Label1;
    QLabel* Label8;
    QLabel* Label9;
    QLabel* Label10;
    QLabel* Tr_X;
    QLabel* Tr_Y;
    QLabel* Tr_Z;
    QLabel* Tr_P;
    QRadioButton* R_nearest;
    QRadioButton* R_inside;
    QCheckBox* T_extended;
    QPlainTextEdit* T_info_box;
    QLabel* Units_title;
    QLabel* Tr_units;

    static constexpr int small_width = 128;
    static constexpr int small_height = 140;
    static constexpr int extended_width = 312;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormShow();
    void FormClose();
    // The small width, wide enough for the options' captions and the title.
    int whole_width() const;
};
