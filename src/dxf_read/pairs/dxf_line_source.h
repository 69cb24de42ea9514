#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

class Thinking_bar;

// Cuts a file, or bytes already in memory, into lines. The file is read in
// blocks of 4096 bytes into one buffer allocated once; bytes in memory are
// taken in blocks of the same size where they lie. A line keeps at most its
// first 255 bytes in a fixed array, so reading a line allocates nothing. A
// line ends at LF or CR LF; any other CR is dropped. Each block read steps the
// progress bar by one.
class DXF_line_source {
public:
    static constexpr int block_size = 4096;
    static constexpr int max_line_length = 255;
    static constexpr int blocks_per_chunk = 16;
    // The extended reading takes long lines whole, up to this many bytes
    // (a bound, so that no file can exhaust memory with one line).
    static constexpr int max_extended_line_length = 1 << 20;

    // Opens the existing file for reading only and sets the bar's Position to
    // 0 and its Max to the number of whole blocks (at most 65535). Throws
    // Io_error with the system's text when the file cannot be opened.
    DXF_line_source(const std::string& file_name, Thinking_bar& progress_bar);
    // Reads the bytes where they lie, by the same rules as a file of them;
    // they must outlive the source. Sets the bar as for a file.
    DXF_line_source(std::span<const char> bytes, Thinking_bar& progress_bar);
    ~DXF_line_source();
    DXF_line_source(const DXF_line_source&) = delete;
    DXF_line_source& operator=(const DXF_line_source&) = delete;

    // Takes the next block of the file. Sets status to 0, or to -1 when no
    // byte came.
    // Returns true when bytes came. Throws Io_error when the read fails.
    bool fill_buffer();

    // Reads the next line into line(); counts it, also when it fails. True
    // when a line end was reached and status is 0. The bytes of a line that
    // the end of the file cut short stay in line(), but the result is false.
    bool next_line()
    {
        // Most lines lie whole in the current block and hold no CR but the
        // one before their LF: they are used where they lie, without a copy.
        const char* start = buffer_ + buffer_pos_;
        const char* const end = buffer_ + bytes_in_buffer_;
        std::int32_t length = 0;
        int carriage_returns = 0;
        if (find_line_end(start, end, length, carriage_returns)) {
            if (carriage_returns > 1)
                return take_line_dropping_cr(start, length);
            const std::int32_t kept = length - carriage_returns;
            line_data_ = start;
            line_length_ = kept < line_limit_ ? kept : line_limit_;
            buffer_pos_ += length + 1;
            ++line_number_;
            return status_ == 0;
        }
        return next_line_across_blocks();
    }

    std::string_view line() const { return {line_data_, static_cast<std::size_t>(line_length_)}; }
    // Replaces the line (a put-back pair's value), cut to the limit.
    void set_line(std::string_view text);
    // Lines are cut to this many bytes: 255 unless set otherwise.
    void set_line_limit(std::int32_t limit) { line_limit_ = limit; }

    // 0 reading, -1 end of file, positive: the last group-code line failed to
    // convert at that 1-based position. A block read that delivers bytes sets
    // it back to 0.
    std::int32_t status() const { return status_; }
    void set_status(std::int32_t status) { status_ = status; }

    // Lines read so far, counting failed reads and lines read again after a
    // rewind.
    std::int64_t line_number() const { return line_number_; }

    // Up to count bytes from the very start of the input, without moving the
    // reading position; fewer when the input is shorter or cannot be read
    // there.
    std::string leading_bytes(std::size_t count) const;

    // Every byte of the input, without moving the reading position. Throws
    // Io_error when the file cannot be read.
    std::string all_bytes() const;
    // Goes on reading the given bytes from their start, as if they were the
    // file (line numbers and progress start again); they must outlive the
    // source.
    void read_instead(std::span<const char> bytes);

    // Remembers the offset of the next byte not yet taken.
    void mark_position() { mark_ = block_start_ + buffer_pos_; }
    // Goes on reading at the remembered offset; the next line read starts
    // with a block read. Throws Io_error when the seek fails.
    void rewind_to_mark();

private:
    // The offset of the first LF in [start, end), and in carriage_returns 0
    // when no CR comes before it, 1 when one comes right before it, more when
    // others come; false when there is no LF.
    static bool find_line_end(const char* start, const char* end, std::int32_t& length, int& carriage_returns)
    {
        const char* p = start;
#if defined(__SSE2__)
        // Sixteen bytes at a time while sixteen remain: a line is rarely
        // longer, and most DXF lines are far shorter.
        const __m128i lf = _mm_set1_epi8('\n');
        const __m128i cr = _mm_set1_epi8('\r');
        for (; end - p >= 16; p += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const auto lf_bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf)));
            const auto cr_bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, cr)));
            if (lf_bits != 0) {
                const int offset = std::countr_zero(lf_bits);
                const unsigned cr_before = cr_bits & ((1u << offset) - 1);
                if (cr_before != 0)
                    carriage_returns += cr_before == 1u << (offset - 1) ? 1 : 2;
                length = static_cast<std::int32_t>(p - start) + offset;
                return true;
            }
            if (cr_bits != 0)
                carriage_returns = 2;
        }
#endif
        for (; p != end; ++p) {
            if (*p == '\n') {
                length = static_cast<std::int32_t>(p - start);
                if (carriage_returns == 1 && p[-1] != '\r')
                    carriage_returns = 2;
                return true;
            }
            carriage_returns += *p == '\r';
        }
        return false;
    }

    void fetch_chunk();
    void take_chunk_from_memory();
    void start_progress(std::int64_t size);
    bool take_line_dropping_cr(const char* start, std::int32_t length);
    bool next_line_across_blocks();
    void append_dropping_cr(const char* bytes, std::int32_t count);

    std::string file_name_;
    int file_ = -1;
    std::int32_t bytes_in_buffer_ = 0;
    std::int32_t buffer_pos_ = 0;
    std::int32_t status_ = 0;
    // The file is fetched from the system a chunk of blocks at a time (one
    // allocation, fewer system calls); buffer_ is the current block in it.
    // For bytes in memory the chunk lies in them and nothing is allocated.
    std::unique_ptr<char[]> chunk_storage_;
    const char* chunk_ = nullptr;
    std::span<const char> memory_;
    std::int32_t chunk_bytes_ = 0;
    std::int32_t chunk_pos_ = 0;
    const char* buffer_ = nullptr;
    std::int64_t line_number_ = 0;
    // The line read last: in the buffer where it lay whole, else assembled
    // in line_ (its room, once grown, kept for the next).
    std::string line_;
    const char* line_data_ = nullptr;
    std::int32_t line_length_ = 0;
    std::int32_t line_limit_ = max_line_length;
    Thinking_bar& progress_bar_;
    std::int64_t file_offset_ = 0;
    std::int64_t block_start_ = 0;
    std::int64_t mark_ = 0;
};
