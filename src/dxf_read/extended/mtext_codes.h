#pragma once

#include <string>
#include <string_view>
#include <vector>

// The lines of a multi-line text with its inline format codes removed: \P
// (and \N, a column break) end a line; \~ is a space; \\, \{ and \} are the
// characters themselves; braces, the codes with an argument up to ';' (\f,
// \H, \C, \T, \Q, \W, \A, \p and kin) and the switches \L, \O, \K (and their
// lower-case ends) go; \S a^b; becomes a/b; \U+XXXX becomes the character in
// UTF-8. Other bytes are kept as they are.
std::vector<std::string> mtext_lines(std::string_view text);
