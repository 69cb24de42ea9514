#pragma once

#include <QColor>
#include <QWidget>

#include <vector>

class DXF_Layer;
class DXF_Object;
class QCheckBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The viewer's layer list: every layer of the drawing with its colour and a
// check box that shows or hides it (checked as the file left it), "Show all",
// the choice of a dark background, remembered between runs, and whether lines
// show their lineweights. It changes
// the layers' shown flags itself and tells the window by its signals.
class Layer_panel : public QWidget {
    Q_OBJECT

public:
    explicit Layer_panel(QWidget* parent = nullptr);

    // Lists the drawing's layers afresh (none for no drawing). The layers are
    // borrowed until the next call.
    void show_layers(const DXF_Object* drawing);

    bool dark_background() const;
    bool lineweights() const;

    // The colour a layer's swatch shows on the background chosen.
    static QColor layer_swatch_colour(const DXF_Layer& layer, bool dark);

    // The background of the drawing area for the choice made.
    static QColor background_colour(bool dark);

    QListWidget* layer_list;
    QPushButton* show_all_button;
    QCheckBox* dark_background_box;
    QCheckBox* lineweights_box;

signals:
    // A layer was shown or hidden: the picture, the fit and the tracking
    // follow what is shown.
    void visibility_changed();
    void background_changed(bool dark);
    void lineweights_changed();

private:
    void item_changed(QListWidgetItem* item);
    void show_all();
    void paint_swatches();

    std::vector<DXF_Layer*> layers_;
    bool filling_ = false;
};
