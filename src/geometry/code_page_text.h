#pragma once

#include <string>
#include <string_view>

// Texts of files older than R2007 are in the code page the header's
// $DWGCODEPAGE names (ANSI_1251, ANSI_932, DOS866, ...). The conversion
// library's name for such a page, or empty when it is the default rule's
// (Windows-1252, or UTF-8 when valid) or unknown.
std::string iconv_name_of_code_page(std::string_view dwg_code_page);

// The bytes as UTF-8, read in that code page (a name iconv_name_of_code_page
// gave); the default display rule where the name is empty or the bytes do not
// convert.
std::string text_in_code_page(std::string_view bytes, const std::string& iconv_name);
