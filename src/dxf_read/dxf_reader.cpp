/*
 * Turns the lines of a DXF source into pairs of group code and value, and converts values to
 * numbers. next_group_code reads both lines of a pair and leaves the value as the source's current
 * line, where the conversions find it until the next read. A conversion that fails leaves by an
 * exception, so no caller receives a made-up 0.
 */
#include "dxf_read/dxf_reader.h"

#include "database/dxf_layer.h"
#include "dxf_read/abstract_entity.h"
#include "dxf_read/pairs/dxf_numbers.h"
#include "platform/progress.h"

#include <utility>

DXF_Reader::DXF_Reader(const std::string& file_name) : source_(file_name, bar()), file_name_(file_name) {}

DXF_Reader::DXF_Reader(std::span<const char> bytes, std::string name)
    : source_(bytes, bar()), file_name_(std::move(name))
{
}

// Defined here, where DXF_Layer is complete, because destroying the unique_ptrs of layers_ needs
// the full type.
DXF_Reader::~DXF_Reader() = default;

std::int32_t DXF_Reader::next_group_code()
{
    if (pair_pushed_back_) {
        pair_pushed_back_ = false;
        return group_code_;
    }
    if (source_.next_line()) {
        std::int32_t code = -2;
        int status = parse_dxf_integer(source_.line(), code);
        // Blanks after the code, as some writers leave them.
        if (status != 0 && !options_.classic && parse_lenient_group_code(source_.line(), code))
            status = 0;
        source_.set_status(status);
        group_code_ = code;
    }
    // A code that did not parse gives a nonzero status, so its value line is left unread and the
    // caller gets -2.
    if (source_.status() != 0 || !source_.next_line())
        group_code_ = -2;
    return group_code_;
}

void DXF_Reader::raise(const std::string& message) const
{
    // For a binary file the position goes into the text here, and -1 keeps the exception from
    // adding a line number.
    if (!binary_bytes_.empty())
        throw DXF_read_exception(message + "\r\nError occured at or near " + position_text(line_number()),
                                 -1);
    throw DXF_read_exception(message, source_.line_number());
}

double DXF_Reader::value_as_real() const
{
    double value = 0;
    if (options_.classic) {
        if (!parse_dxf_real(source_.line(), value))
            raise("Invalid Floating point conversion");
    } else if (!parse_nearest_real(source_.line(), value) && !parse_lenient_real(source_.line(), value)) {
        pass_over_value(Value_cause::real);
    }
    return value;
}

std::int32_t DXF_Reader::value_as_integer() const
{
    std::int32_t value = 0;
    if (parse_dxf_integer(source_.line(), value) != 0) {
        if (options_.classic)
            raise("Invalid Integer conversion");
        if (!parse_lenient_integer(source_.line(), value))
            pass_over_value(Value_cause::integer);
    }
    return value;
}

bool DXF_Reader::next_pair(std::int32_t& code, std::string& value)
{
    code = next_group_code();
    if (code < 0)
        return false;
    value.assign(source_.line());
    return true;
}

bool DXF_Reader::next_real_pair(std::int32_t& code, double& real)
{
    code = next_group_code();
    if (code < 0)
        return false;
    real = value_as_real();
    return true;
}

bool DXF_Reader::next_point(Point3D& point)
{
    std::int32_t code = 0;
    do {
        code = next_group_code();
        if (code < 0)
            return false;
    } while (code != 10);
    point.x = value_as_real();
    return next_real_pair(code, point.y);
}

void DXF_Reader::push_back_pair(std::int32_t code, std::string_view text)
{
    // There is room for one pair: a second call before the next read replaces the first pair,
    // which is lost.
    group_code_ = code;
    source_.set_line(text);
    pair_pushed_back_ = true;
}

Layer_sequence DXF_Reader::take_layers()
{
    // Both hold indices into layers_, which is empty after the exchange.
    first_layer_index_.clear();
    last_entity_layer_ = -1;
    return std::exchange(layers_, {});
}
