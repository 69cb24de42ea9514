/*
 * Builds the whole text of a reading error before the base class gets it, since Exception takes
 * the finished message in its constructor.
 */
#include "dxf_read/dxf_read_exception.h"

namespace {

std::string text_with_line_number(const std::string& message, std::int64_t line_number)
{
    if (line_number < 0)
        return message;
    return message + "\r\nError occured at or near line number " + std::to_string(line_number);
}

} // namespace

DXF_read_exception::DXF_read_exception(const std::string& message, std::int64_t line_number)
    : Exception(text_with_line_number(message, line_number))
{
}
