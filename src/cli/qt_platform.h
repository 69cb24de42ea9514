#pragma once

#include "platform/raster_pictures.h"
#include "platform/text_measure.h"

#include <memory>

class Qt_text_measure;
class Qt_raster_source;

// The Qt platform the command line needs for fonts: started on first use,
// on the offscreen platform unless QT_QPA_PLATFORM names another, with Qt's
// own notes kept off stderr. Lives until the program ends.
void ensure_qt_platform();

// Text widths from the platform's fonts. The platform starts only when a
// text is first measured, so a drawing without texts never waits for it.
class Cli_text_measure : public Text_measure {
public:
    Cli_text_measure();
    ~Cli_text_measure() override;
    double advance(std::string_view font_name, std::string_view utf8) override;

private:
    std::unique_ptr<Qt_text_measure> measure_;
};

// Pictures from Qt's image readers; the platform starts with the first one.
class Cli_raster_source : public Raster_source {
public:
    Cli_raster_source();
    ~Cli_raster_source() override;
    std::shared_ptr<const Raster_picture> picture(const std::string& path) override;

private:
    std::unique_ptr<Qt_raster_source> source_;
};
