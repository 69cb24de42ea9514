/*
 * Feeds lines from a file or from memory through the same chunk and block positions. fetch_chunk
 * fills a chunk of 16 blocks, or points at one in memory, and fill_buffer hands out its next
 * block. Lines are cut from that block, and assembled in line_ only when they cross its end or
 * hold a stray CR. file_offset_ counts the bytes handed out; marks are built on it, and memory is
 * read at it. A negative file_ means that the input is memory.
 */
#include "dxf_read/pairs/dxf_line_source.h"

#include "platform/errors.h"
#include "platform/progress.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The bar's position and maximum are passed as 16-bit numbers, so larger counts are cut to this
// before narrowing.
constexpr std::int64_t bar_limit = 65535;

} // namespace

DXF_line_source::DXF_line_source(const std::string& file_name, Thinking_bar& progress_bar)
    : file_name_(file_name), progress_bar_(progress_bar)
{
    // Without O_NONBLOCK opening a FIFO would wait for a writer; a regular
    // file reads the same either way.
    file_ = ::open(file_name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file_ < 0)
        throw io_error_from_errno("Cannot open", file_name);
    struct stat info = {};
    if (::fstat(file_, &info) != 0 || S_ISDIR(info.st_mode)) {
        // fstat succeeds on a directory, so errno is set by hand. After a failed fstat the zeroed
        // info is no directory, and the errno of fstat stands.
        if (S_ISDIR(info.st_mode))
            errno = EISDIR;
        // Built before the close, which may change errno.
        const Io_error error = io_error_from_errno("Cannot open", file_name);
        ::close(file_);
        throw error;
    }
    if (!S_ISREG(info.st_mode)) {
        // A device, FIFO or socket may never end, and cannot go back to a mark.
        ::close(file_);
        throw Io_error("Cannot open " + file_name + ": not a regular file");
    }
    line_.reserve(max_line_length);
    chunk_storage_ = std::make_unique<char[]>(blocks_per_chunk * block_size);
    chunk_ = chunk_storage_.get();
    // No bytes are in the buffer yet, so the first next_line goes on to a block read.
    buffer_ = chunk_;
    start_progress(static_cast<std::int64_t>(info.st_size));
}

DXF_line_source::DXF_line_source(std::span<const char> bytes, Thinking_bar& progress_bar)
    : file_name_("(memory)"), memory_(bytes), progress_bar_(progress_bar)
{
    line_.reserve(max_line_length);
    chunk_ = memory_.data();
    buffer_ = chunk_;
    start_progress(static_cast<std::int64_t>(memory_.size()));
}

void DXF_line_source::start_progress(std::int64_t size)
{
    progress_bar_.set_Position(0);
    // A rest smaller than a block is not counted: 10000 bytes give 2.
    const std::int64_t blocks = size / block_size;
    progress_bar_.set_Max(static_cast<std::uint16_t>(std::min(blocks, bar_limit)));
}

DXF_line_source::~DXF_line_source()
{
    // The file was only read: a failing close loses nothing, so it is not
    // reported (and a destructor must not throw).
    if (file_ >= 0)
        ::close(file_);
}

void DXF_line_source::take_chunk_from_memory()
{
    const auto offset = static_cast<std::size_t>(file_offset_);
    // At or past the end nothing is left, and the empty chunk makes fill_buffer report the end.
    const std::size_t left = offset < memory_.size() ? memory_.size() - offset : 0;
    chunk_ = memory_.data() + (offset < memory_.size() ? offset : memory_.size());
    chunk_bytes_ = static_cast<std::int32_t>(std::min<std::size_t>(left, blocks_per_chunk * block_size));
    chunk_pos_ = 0;
}

void DXF_line_source::fetch_chunk()
{
    if (file_ < 0) {
        take_chunk_from_memory();
        return;
    }
    std::int32_t fetched = 0;
    const std::int32_t chunk_size = blocks_per_chunk * block_size;
    // A read may bring fewer bytes than asked; going on until the chunk is full or the file ends
    // keeps the blocks whole.
    while (fetched < chunk_size) {
        const ssize_t got =
            ::read(file_, chunk_storage_.get() + fetched, static_cast<std::size_t>(chunk_size - fetched));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw io_error_from_errno("Cannot read", file_name_);
        }
        if (got == 0)
            break;
        fetched += static_cast<std::int32_t>(got);
    }
    chunk_bytes_ = fetched;
    chunk_pos_ = 0;
}

bool DXF_line_source::fill_buffer()
{
    // Taken before file_offset_ moves on, because mark_position adds the place in the block to the
    // block's start.
    block_start_ = file_offset_;
    if (chunk_pos_ >= chunk_bytes_)
        fetch_chunk();
    const std::int32_t delivered = std::min(block_size, chunk_bytes_ - chunk_pos_);
    buffer_ = chunk_ + chunk_pos_;
    chunk_pos_ += delivered;
    file_offset_ += delivered;
    bytes_in_buffer_ = delivered;
    buffer_pos_ = 0;
    status_ = delivered == 0 ? -1 : 0;
    const std::int64_t position = progress_bar_.Position();
    progress_bar_.set_Position(static_cast<std::uint16_t>(std::min(position + 1, bar_limit)));
    return status_ == 0;
}

void DXF_line_source::append_dropping_cr(const char* bytes, std::int32_t count)
{
    for (std::int32_t i = 0; i < count; ++i) {
        // A dropped CR does not count towards the limit. Bytes over the limit are passed over, so
        // the rest of a long line is not taken for the next one.
        if (bytes[i] != '\r' && static_cast<std::int32_t>(line_.size()) < line_limit_)
            line_.push_back(bytes[i]);
    }
    // Set again after each append, since growing may have moved the string's storage.
    line_data_ = line_.data();
    line_length_ = static_cast<std::int32_t>(line_.size());
}

bool DXF_line_source::take_line_dropping_cr(const char* start, std::int32_t length)
{
    line_.clear();
    append_dropping_cr(start, length);
    // Steps over the line as it lies in the block, CRs and LF included, not by the shorter length
    // kept.
    buffer_pos_ += length + 1;
    ++line_number_;
    return status_ == 0;
}

bool DXF_line_source::next_line_across_blocks()
{
    line_.clear();
    // If the input ends at once nothing is appended, and the view would still show the previous
    // line.
    line_data_ = line_.data();
    line_length_ = 0;
    for (;;) {
        // With 10 bytes left in one block and 5 before the LF in the next, the line is joined in
        // two rounds and buffer_pos_ ends at 6.
        if (buffer_pos_ >= bytes_in_buffer_ && !fill_buffer()) {
            ++line_number_;
            return false;
        }
        const char* start = buffer_ + buffer_pos_;
        const std::int32_t available = bytes_in_buffer_ - buffer_pos_;
        const auto* line_end =
            static_cast<const char*>(std::memchr(start, '\n', static_cast<std::size_t>(available)));
        const auto taken = line_end != nullptr ? static_cast<std::int32_t>(line_end - start) : available;
        append_dropping_cr(start, taken);
        if (line_end != nullptr) {
            buffer_pos_ += taken + 1;
            ++line_number_;
            return status_ == 0;
        }
        buffer_pos_ = bytes_in_buffer_;
    }
}

void DXF_line_source::set_line(std::string_view text)
{
    // The text may lie in line_ itself; assign copies as if from a copy.
    line_.assign(text.data(), std::min<std::size_t>(text.size(), static_cast<std::size_t>(line_limit_)));
    line_data_ = line_.data();
    line_length_ = static_cast<std::int32_t>(line_.size());
}

std::string DXF_line_source::leading_bytes(std::size_t count) const
{
    if (file_ < 0)
        return std::string(memory_.data(), std::min(count, memory_.size()));
    std::string bytes(count, '\0');
    ssize_t got = -1;
    do
        got = ::pread(file_, bytes.data(), count, 0);
    while (got < 0 && errno == EINTR);
    // A failed read gives an empty string here, not an exception.
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return bytes;
}

std::string DXF_line_source::all_bytes() const
{
    if (file_ < 0)
        return std::string(memory_.data(), memory_.size());
    std::string bytes;
    char block[block_size];
    // Reads until pread gives nothing, so the result does not depend on the size found at opening.
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(file_, block, sizeof block, at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw io_error_from_errno("Cannot read", file_name_);
        if (got == 0)
            return bytes;
        bytes.append(block, static_cast<std::size_t>(got));
        at += got;
    }
}

void DXF_line_source::read_instead(std::span<const char> bytes)
{
    if (file_ >= 0)
        ::close(file_);
    // Turns every later read to memory and keeps the destructor from closing the file again.
    // chunk_storage_ is kept, so a line still viewed in it stays readable.
    file_ = -1;
    memory_ = bytes;
    chunk_ = memory_.data();
    buffer_ = chunk_;
    chunk_bytes_ = 0;
    chunk_pos_ = 0;
    bytes_in_buffer_ = 0;
    buffer_pos_ = 0;
    file_offset_ = 0;
    block_start_ = 0;
    mark_ = 0;
    line_number_ = 0;
    status_ = 0;
    start_progress(static_cast<std::int64_t>(memory_.size()));
}

void DXF_line_source::rewind_to_mark()
{
    // The system's position may be a whole chunk ahead of the lines taken, so it has to go back as
    // well.
    if (file_ >= 0 && ::lseek(file_, static_cast<off_t>(mark_), SEEK_SET) < 0)
        throw io_error_from_errno("Cannot seek in", file_name_);
    file_offset_ = mark_;
    block_start_ = mark_;
    // The chunk and block hold bytes from another offset; emptied, they force a fetch at the mark.
    chunk_bytes_ = 0;
    chunk_pos_ = 0;
    bytes_in_buffer_ = 0;
    buffer_pos_ = 0;
}
