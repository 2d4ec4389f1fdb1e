#pragma once
// Windows-1252 text of the records and screens to and from Qt's strings. Only the Qt backend
// converts; everything below it keeps single bytes.
#include <QString>
#include <string>

namespace corvane {

QString FromCp1252(const std::string& bytes);
// Characters Windows-1252 cannot hold become "?".
std::string ToCp1252(const QString& text);
// One character; '?' when it has no Windows-1252 byte.
char ToCp1252Char(QChar c);

}  // namespace corvane
