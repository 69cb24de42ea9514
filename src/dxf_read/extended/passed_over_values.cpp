#include "dxf_read/dxf_reader.h"

#include "platform/prompts.h"

namespace {

// By cause, as the classic reading names them.
constexpr std::string_view cause_texts[] = {"Invalid Integer conversion",
                                            "Invalid Floating point conversion"};

} // namespace

void DXF_Reader::pass_over_value(int cause) const
{
    Passed_over_values& values = passed_over_values_[static_cast<std::size_t>(cause)];
    if (values.count++ == 0)
        values.first_line = line_number();
    throw Unconvertible_value{};
}

void DXF_Reader::report_passed_over_values()
{
    // Once per cause, however many there were: a damaged file can hold
    // millions, and the rest of each entity was kept.
    for (std::size_t cause = 0; cause < passed_over_values_.size(); ++cause) {
        const Passed_over_values& values = passed_over_values_[cause];
        if (values.count == 0)
            continue;
        const std::string what =
            values.count == 1
                ? "1 value not read, left at its default ("
                : std::to_string(values.count) + " values not read, left at their defaults (the first at ";
        prompts().plain_message_box(std::string(cause_texts[cause]) + ": " + what +
                                    position_text(values.first_line) + ")");
    }
}
