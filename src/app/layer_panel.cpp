/*
 * Shows a drawing's layers as rows with check boxes and writes the user's ticks straight into the
 * layers' shown flags. Row i of the list widget and layers_[i] stand for the same layer, so the
 * two are filled and cleared together. A tick passes through item_changed, which emits
 * visibility_changed only when a flag really flips. While the code sets the boxes itself, filling_
 * mutes that path. The dark background box stores its choice, repaints the swatches and then
 * signals.
 */
#include "app/layer_panel.h"

#include "database/dxf_layer.h"
#include "database/dxf_object.h"
#include "entities/styles/aci_palette.h"
#include "geometry/display_text.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {

constexpr int swatch_side = 12;
const char* const organisation = "dxfscope";
const char* const application = "dxfscope";
const char* const dark_background_key = "view/dark_background";

// Red is the lowest byte, green the next and blue the third, so 0x0000FF becomes pure red and
// 0xFF0000 pure blue.
QColor screen_to_qcolor(Screen_colour colour)
{
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

// The gray outline covers pixels 1 to 10 of the 12, because a rectangle drawn with a one pixel pen
// is a pixel larger than its given width of 9. That leaves a one pixel rim of the background
// around it.
QIcon swatch(const QColor& colour, const QColor& background)
{
    QPixmap pixmap(swatch_side, swatch_side);
    pixmap.fill(background);
    QPainter painter(&pixmap);
    painter.setPen(Qt::gray);
    painter.setBrush(colour);
    painter.drawRect(1, 1, swatch_side - 3, swatch_side - 3);
    return QIcon(pixmap);
}

} // namespace

Layer_panel::Layer_panel(QWidget* parent) : QWidget(parent)
{
    setObjectName("Layer_panel");
    layer_list = new QListWidget(this);
    layer_list->setObjectName("Layer_list");
    layer_list->setSelectionMode(QAbstractItemView::NoSelection);
    show_all_button = new QPushButton("Show all", this);
    show_all_button->setObjectName("Show_all");
    dark_background_box = new QCheckBox("Dark background", this);
    dark_background_box->setObjectName("Dark_background");
    // The stored choice is applied before toggled is connected, so starting up neither writes the
    // setting nor emits background_changed. The owner reads the starting state from
    // dark_background().
    dark_background_box->setChecked(
        QSettings(organisation, application).value(dark_background_key, false).toBool());

    // Off at every start, as CAD programs show lines until asked otherwise.
    lineweights_box = new QCheckBox("Lineweights", this);
    lineweights_box->setObjectName("Lineweights");

    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(2, 2, 2, 2);
    rows->setSpacing(2);
    rows->addWidget(layer_list, 1);
    rows->addWidget(show_all_button);
    rows->addWidget(dark_background_box);
    rows->addWidget(lineweights_box);

    // The list reports changes to icons and tips here as well as ticks, so item_changed has to
    // sort out which ones matter.
    connect(layer_list, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { item_changed(item); });
    connect(show_all_button, &QPushButton::clicked, this, [this] { show_all(); });
    connect(dark_background_box, &QCheckBox::toggled, this, [this](bool dark) {
        QSettings(organisation, application).setValue(dark_background_key, dark);
        paint_swatches();
        emit background_changed(dark);
    });
    connect(lineweights_box, &QCheckBox::toggled, this, [this] { emit lineweights_changed(); });
}

bool Layer_panel::lineweights() const
{
    return lineweights_box->isChecked();
}

bool Layer_panel::dark_background() const
{
    return dark_background_box->isChecked();
}

QColor Layer_panel::layer_swatch_colour(const DXF_Layer& layer, bool dark)
{
    // A true colour of 0 or more wins, 0 being black; a negative one means the layer has none and
    // its colour index decides.
    const Screen_colour colour = layer.true_colour >= 0 ? true_colour_screen(layer.true_colour)
                                                        : aci_screen_colour(layer.layer_colour);
    // Only exact black is swapped, as it would vanish on the dark background; a near black such as
    // 0x010101 stays as it is.
    if (dark && colour == 0x000000)
        return Qt::white;
    return screen_to_qcolor(colour);
}

QColor Layer_panel::background_colour(bool dark)
{
    return dark ? QColor(0x21, 0x28, 0x30) : QColor(Qt::white);
}

void Layer_panel::show_layers(const DXF_Object* drawing)
{
    // Creating and filling the items fires itemChanged before a row has its layer in layers_, so
    // the handler is muted until both are complete.
    filling_ = true;
    layer_list->clear();
    layers_.clear();
    if (drawing) {
        for (const auto& layer : drawing->layer_lists()) {
            auto* item = new QListWidgetItem(QString::fromStdString(display_text(shown_layer_name(*layer))),
                                             layer_list);
            // The flags leave out selecting and editing; the check box is all the user can change
            // in a row.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(layer->shown ? Qt::Checked : Qt::Unchecked);
            // Frozen is tested first, so a layer that is both frozen and off gets the frozen tip.
            if (layer->hidden_in_file())
                item->setToolTip(layer->frozen ? "Frozen in the file" : "Off in the file");
            layers_.push_back(layer.get());
        }
    }
    paint_swatches();
    filling_ = false;
}

// Needs one layer for each row. When the dark box calls this, filling_ is false and setting an
// icon does reach item_changed, which then stops because the box and the shown flag already agree.
void Layer_panel::paint_swatches()
{
    const bool dark = dark_background();
    for (int i = 0; i < layer_list->count(); ++i)
        layer_list->item(i)->setIcon(swatch(layer_swatch_colour(*layers_[static_cast<std::size_t>(i)], dark),
                                            background_colour(dark)));
}

void Layer_panel::item_changed(QListWidgetItem* item)
{
    if (filling_)
        return;
    // The row is -1 for an item that is not in the list, hence the test before it is used as an
    // index.
    const int row = layer_list->row(item);
    if (row < 0 || static_cast<std::size_t>(row) >= layers_.size())
        return;
    const bool shown = item->checkState() == Qt::Checked;
    DXF_Layer& layer = *layers_[static_cast<std::size_t>(row)];
    // Stops changes that are not ticks, such as a new icon, from making the window redraw.
    if (layer.shown == shown)
        return;
    layer.shown = shown;
    emit visibility_changed();
}

void Layer_panel::show_all()
{
    // Without the guard each box ticked below would run item_changed; with it the whole batch
    // gives a single signal.
    filling_ = true;
    bool changed = false;
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        // Read before the flag is overwritten on the next step. If no layer was hidden, changed
        // stays false and nothing is emitted.
        changed = changed || !layers_[i]->shown;
        layers_[i]->shown = true;
        layer_list->item(static_cast<int>(i))->setCheckState(Qt::Checked);
    }
    filling_ = false;
    if (changed)
        emit visibility_changed();
}
