#include "platform/qtforms/offscreen_screen.h"

#include <sys/mman.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cerrno>
#include <charconv>
#include <optional>

namespace corvane {
namespace {

// The screen's description until Qt has read it (-1: none), and QT_QPA_PLATFORM as it was before
// (nothing where it was not set).
int g_description = -1;
std::optional<QByteArray> g_platform_before;

bool WriteAll(int fd, const QByteArray& bytes) {
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

}  // namespace

bool UseOffscreenScreen(int width, int height) {
    DropScreenDescription();
    // A file in memory, in no folder: no other user's file can stand in its place, and the system
    // frees it when the program ends, however it ends. Qt opens it by the name the system gives
    // this process's descriptor of it; a program started from this one does not inherit it.
    const int fd = ::memfd_create("corvane-screen", MFD_CLOEXEC);
    if (fd < 0) return false;
    const QByteArray json = QStringLiteral(
        R"({"screens": [{"name": "screen-1", "x": 0, "y": 0, "width": %1, "height": %2, "dpi": 96, "dpr": 1}]})")
        .arg(width).arg(height).toUtf8();
    if (!WriteAll(fd, json)) {
        ::close(fd);
        return false;
    }
    g_description = fd;
    g_platform_before.reset();
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) g_platform_before = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=/proc/self/fd/" + QByteArray::number(fd));
    return true;
}

void DropScreenDescription() {
    if (g_description < 0) return;
    ::close(g_description);
    g_description = -1;
    if (g_platform_before) {
        qputenv("QT_QPA_PLATFORM", *g_platform_before);
    } else {
        qunsetenv("QT_QPA_PLATFORM");
    }
    g_platform_before.reset();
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
