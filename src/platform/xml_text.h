#pragma once

#include <string>
#include <string_view>

// Appends UTF-8 text as XML character data, fit for element content and for
// attribute values in double quotes: markup characters are escaped, and the
// characters XML 1.0 cannot carry in any form are dropped (the control
// characters other than tab, line feed and carriage return, and U+FFFE and
// U+FFFF).
void append_xml_text(std::string& out, std::string_view utf8);
