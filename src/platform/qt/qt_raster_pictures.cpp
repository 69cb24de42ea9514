/*
 * Loads raster files into memory and hands out shared decoded images. A path goes through a
 * lookup, a guarded read of the whole file, a size check and only then decoding. Failures are
 * remembered like successes, and the total of decoded bytes is shared by all paths of one source.
 */
#include "platform/qt/qt_raster_pictures.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The bytes of the regular file at path, or nothing. The file is opened
// without waiting (a FIFO would block a plain open) and checked to be a
// regular file before a byte is read.
std::optional<QByteArray> regular_file_bytes(const std::string& path, std::int64_t limit)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    std::optional<QByteArray> bytes;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 && info.st_size <= limit) {
        QByteArray read(static_cast<qsizetype>(info.st_size), Qt::Uninitialized);
        qsizetype done = 0;
        // A read may deliver less than asked, so it repeats until the buffer is full. An error or
        // an early end of file leaves done short, and the partial bytes are discarded.
        while (done < read.size()) {
            const ssize_t got = ::read(fd, read.data() + done, static_cast<std::size_t>(read.size() - done));
            if (got <= 0)
                break;
            done += got;
        }
        if (done == read.size())
            bytes = std::move(read);
    }
    ::close(fd);
    return bytes;
}

} // namespace

std::shared_ptr<const Raster_picture> Qt_raster_source::picture(const std::string& path)
{
    const auto known = pictures_.find(path);
    if (known != pictures_.end())
        return known->second;
    // This enters a null pointer for the path at once, so each early return below leaves the
    // failure on record and the file is not tried again.
    std::shared_ptr<const Qt_raster_picture>& kept = pictures_[path];
    std::optional<QByteArray> bytes = regular_file_bytes(path, max_file_bytes);
    if (!bytes)
        return kept;
    QBuffer buffer(&*bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The size is asked for before decoding, so a small file that claims huge dimensions costs no
    // pixel memory. An image of 8192 x 8192 just meets max_pixels.
    const QSize size = reader.size();
    if (!size.isValid() || static_cast<std::int64_t>(size.width()) * size.height() > max_pixels)
        return kept;
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return kept;
    const std::int64_t image_bytes = image.sizeInBytes();
    // Nothing is evicted to make room: a picture that would pass the limit stays null, while a
    // smaller one may still fit later.
    if (kept_bytes_ + image_bytes > max_kept_bytes)
        return kept;
    kept_bytes_ += image_bytes;
    kept = std::make_shared<const Qt_raster_picture>(std::move(image));
    return kept;
}
