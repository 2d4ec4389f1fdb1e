#pragma once
// Report text is single bytes in the Windows-1252 code page; Qt draws Unicode.
#include <QString>
#include <string_view>

namespace corvane {

QString FromWindows1252(std::string_view bytes);

}  // namespace corvane
