// Text from outside (file names, values, words read from files) on its way
// to a terminal. A control byte could clear the screen or retitle the
// window, so every byte that is not printable is shown as an escape instead:
// \n, \t, \r, \\ and \xHH. Valid UTF-8 letters stay as they are; C1 control
// characters and malformed sequences are escaped byte by byte.
#pragma once

#include <string>
#include <string_view>

namespace kvhost {

std::string Printable(std::string_view text);

// "kvhost: MESSAGE" on stderr, escaped as above.
void Warn(std::string_view message);

}  // namespace kvhost
