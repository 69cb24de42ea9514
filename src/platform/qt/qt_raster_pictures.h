#pragma once

#include "platform/raster_pictures.h"

#include <QImage>

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>

// A picture decoded by Qt's image readers.
class Qt_raster_picture : public Raster_picture {
public:
    explicit Qt_raster_picture(QImage image) : image_(std::move(image)) {}
    int width() const override { return image_.width(); }
    int height() const override { return image_.height(); }
    const QImage& image() const { return image_; }

private:
    QImage image_;
};

// Reads raster files with Qt's image readers, each path once. Only regular
// files are read (a device or FIFO the path names is refused unopened for
// reading), at most max_file_bytes of them, and pictures of at most
// max_pixels; what cannot be read stays so for the source's life.
class Qt_raster_source : public Raster_source {
public:
    static constexpr std::int64_t max_file_bytes = 256LL << 20;
    static constexpr std::int64_t max_pixels = 64LL << 20;
    // Decoded pixels kept at most; pictures past it are not read.
    static constexpr std::int64_t max_kept_bytes = 1LL << 30;

    std::shared_ptr<const Raster_picture> picture(const std::string& path) override;

private:
    std::unordered_map<std::string, std::shared_ptr<const Qt_raster_picture>> pictures_;
    std::int64_t kept_bytes_ = 0;
};
