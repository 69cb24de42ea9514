#pragma once

#include <string>
#include <string_view>

// A text read from a file, made safe to print on a terminal as one line: shown
// as display_text shows it, with CR and LF as spaces and every other control
// character escaped (\x1b; \u0085 for the C1 controls), so that no byte of a
// file can move the cursor, retitle the window or reprogram the terminal.
std::string terminal_line(std::string_view bytes);
