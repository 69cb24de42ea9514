#pragma once

#include <memory>
#include <string>

// A raster picture decoded by the platform (its pixels stay with it).
class Raster_picture {
public:
    virtual ~Raster_picture() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
};

// Decodes the raster files images name. The program installs one that asks
// the platform's image readers; without one, no picture is ever found and
// images show as frames.
class Raster_source {
public:
    virtual ~Raster_source() = default;
    // The picture of the file at path, or null when it cannot be read (not
    // there, no regular file, too large, not a picture).
    virtual std::shared_ptr<const Raster_picture> picture(const std::string& path) = 0;
};

// Installs the source raster_picture asks (nullptr: none). Not owned.
void install_raster_source(Raster_source* source);

std::shared_ptr<const Raster_picture> raster_picture(const std::string& path);
