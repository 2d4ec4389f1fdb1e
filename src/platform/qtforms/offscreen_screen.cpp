#include "platform/qtforms/offscreen_screen.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QtGlobal>
#include <charconv>

namespace corvane {

bool UseOffscreenScreen(int width, int height) {
    const QString path = QDir::temp().filePath(
        QStringLiteral("corvane-screen-%1x%2-%3.json").arg(width).arg(height).arg(QCoreApplication::applicationPid()));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const QByteArray json = QStringLiteral(
        R"({"screens": [{"name": "screen-1", "x": 0, "y": 0, "width": %1, "height": %2, "dpi": 96, "dpr": 1}]})")
        .arg(width).arg(height).toUtf8();
    if (file.write(json) != json.size()) return false;
    file.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + path.toUtf8());
    return true;
}

bool ParseScreenSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    auto number = [](const char* first, const char* last, int& out) {
        auto [end, ec] = std::from_chars(first, last, out);
        return ec == std::errc() && end == last && first != last && out >= 320 && out <= 10000;
    };
    int w = 0, h = 0;
    if (!number(text.data(), text.data() + x, w) || !number(text.data() + x + 1, text.data() + text.size(), h)) return false;
    width = w;
    height = h;
    return true;
}

}  // namespace corvane
