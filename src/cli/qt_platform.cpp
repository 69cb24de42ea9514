#include "cli/qt_platform.h"

#include "platform/qt/qt_raster_pictures.h"
#include "platform/qt/text/text_faces.h"

#include <QGuiApplication>

#include <cstdio>
#include <memory>

namespace {

// Argument count and texts must outlive the application object.
int app_argc = 1;
char app_name[] = "dxfscope-cli";
char* app_argv[] = {app_name, nullptr};

// Qt's own notes (missing runtime folder and the like) would break the one
// line per reader warning that stderr carries; only its errors get through.
void quiet_qt_messages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

} // namespace

void ensure_qt_platform()
{
    if (QGuiApplication::instance() != nullptr)
        return;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quiet_qt_messages);
    // Never destroyed: the fonts made with it may live as long as the program.
    static QGuiApplication* const application = new QGuiApplication(app_argc, app_argv);
    static_cast<void>(application);
}

Cli_text_measure::Cli_text_measure() = default;
Cli_text_measure::~Cli_text_measure() = default;

double Cli_text_measure::advance(std::string_view font_name, std::string_view utf8)
{
    if (!measure_) {
        ensure_qt_platform();
        measure_ = std::make_unique<Qt_text_measure>();
    }
    return measure_->advance(font_name, utf8);
}

Cli_raster_source::Cli_raster_source() = default;
Cli_raster_source::~Cli_raster_source() = default;

std::shared_ptr<const Raster_picture> Cli_raster_source::picture(const std::string& path)
{
    if (!source_) {
        ensure_qt_platform();
        source_ = std::make_unique<Qt_raster_source>();
    }
    return source_->picture(path);
}
