#pragma once
// Windows-1252 text of the records, screens and reports to and from Qt's strings. Only the
// Qt windows and the page drawing convert; everything below them keeps single bytes.
#include <QString>
#include <string>
#include <string_view>

namespace corvane {

QString FromCp1252(std::string_view bytes);
// Characters Windows-1252 cannot hold become "?".
std::string ToCp1252(const QString& text);
// One character; '?' when it has no Windows-1252 byte.
char ToCp1252Char(QChar c);

}  // namespace corvane
