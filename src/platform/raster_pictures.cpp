/*
 * Forwards picture requests to one program-wide source, held as a plain pointer that must outlive
 * its last use here.
 */
#include "platform/raster_pictures.h"

namespace {

Raster_source* installed_source = nullptr;

} // namespace

void install_raster_source(Raster_source* source)
{
    installed_source = source;
}

std::shared_ptr<const Raster_picture> raster_picture(const std::string& path)
{
    if (installed_source == nullptr || path.empty())
        return nullptr;
    return installed_source->picture(path);
}
