/*
 * Converts text bytes from a legacy code page to UTF-8 through iconv. A caller first turns the
 * drawing's code page name into an iconv name, then passes that name along with each text. The
 * second step reuses converters cached per thread, and hands the bytes to display_text when the
 * name is empty, no converter opens or the conversion fails.
 */
#include "geometry/code_page_text.h"

#include "geometry/display_text.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>
#include <vector>

namespace {

struct Code_page {
    const char* dxf_name;
    const char* iconv_name;
};

// The pages DXF headers name, as glibc's iconv knows them.
constexpr std::array code_pages{
    Code_page{"ANSI_874", "CP874"},   Code_page{"ANSI_932", "CP932"},   Code_page{"ANSI_936", "GBK"},
    Code_page{"ANSI_949", "CP949"},   Code_page{"ANSI_950", "BIG5"},    Code_page{"ANSI_1250", "CP1250"},
    Code_page{"ANSI_1251", "CP1251"}, Code_page{"ANSI_1253", "CP1253"}, Code_page{"ANSI_1254", "CP1254"},
    Code_page{"ANSI_1255", "CP1255"}, Code_page{"ANSI_1256", "CP1256"}, Code_page{"ANSI_1257", "CP1257"},
    Code_page{"ANSI_1258", "CP1258"}, Code_page{"DOS437", "CP437"},     Code_page{"DOS850", "CP850"},
    Code_page{"DOS852", "CP852"},     Code_page{"DOS855", "CP855"},     Code_page{"DOS857", "CP857"},
    Code_page{"DOS860", "CP860"},     Code_page{"DOS861", "CP861"},     Code_page{"DOS863", "CP863"},
    Code_page{"DOS864", "CP864"},     Code_page{"DOS865", "CP865"},     Code_page{"DOS866", "CP866"},
    Code_page{"DOS869", "CP869"},     Code_page{"DOS932", "CP932"},     Code_page{"GB2312", "GBK"},
    Code_page{"BIG5", "BIG5"},        Code_page{"KSC5601", "CP949"},    Code_page{"JOHAB", "JOHAB"},
};

// iconv_open reports failure with this value, not with a null handle.
const iconv_t no_converter = reinterpret_cast<iconv_t>(-1);

// The converters opened so far, closed when the program ends.
struct Open_converters {
    Open_converters() = default;
    // A copy would hold the same handles, and both destructors would close them.
    Open_converters(const Open_converters&) = delete;
    Open_converters& operator=(const Open_converters&) = delete;
    ~Open_converters()
    {
        for (const auto& [name, converter] : by_name)
            if (converter != no_converter)
                iconv_close(converter);
    }
    std::vector<std::pair<std::string, iconv_t>> by_name;
};

// One converter per page, opened at its first use and kept: texts are
// converted again at every paint.
iconv_t converter_for(const std::string& iconv_name)
{
    // Per thread: a converter keeps state between calls, and pictures paint on
    // several threads.
    thread_local Open_converters converters;
    for (const auto& [name, converter] : converters.by_name)
        if (name == iconv_name)
            return converter;
    const iconv_t converter = iconv_open("UTF-8", iconv_name.c_str());
    // A failed open is stored too, so a page iconv does not know is tried once per thread instead
    // of at every text.
    converters.by_name.emplace_back(iconv_name, converter);
    return converter;
}

} // namespace

std::string iconv_name_of_code_page(std::string_view dwg_code_page)
{
    std::string upper(dwg_code_page);
    // The table's names are upper case, so ansi_1251 still finds CP1251. The lambda takes an
    // unsigned char because toupper is undefined for negative values other than EOF.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    for (const Code_page& page : code_pages)
        if (upper == page.dxf_name)
            return page.iconv_name;
    return {};
}

std::string text_in_code_page(std::string_view bytes, const std::string& iconv_name)
{
    if (iconv_name.empty())
        return display_text(bytes);
    const iconv_t converter = converter_for(iconv_name);
    if (converter == no_converter)
        return display_text(bytes);
    iconv(converter, nullptr, nullptr, nullptr, nullptr); // back to the initial state
    // UTF-8 needs at most four bytes per code point, so a 10 byte text gets room for 44. Should
    // that run out, iconv returns -1 and the fallback below applies.
    std::string out(bytes.size() * 4 + 4, '\0');
    std::string in(bytes);
    char* in_at = in.data();
    std::size_t in_left = in.size();
    char* out_at = out.data();
    std::size_t out_left = out.size();
    const std::size_t result = iconv(converter, &in_at, &in_left, &out_at, &out_left);
    // Invalid or cut-off input ends here as well. The partial output is dropped, so one rule reads
    // the whole text.
    if (result == static_cast<std::size_t>(-1))
        return display_text(bytes);
    out.resize(out.size() - out_left);
    return out;
}
