/*
 * Watches form a stack linked through outer_ from a static innermost pointer; each constructor
 * pushes and each destructor pops, so watches must end in reverse order of their start.
 */
#include "platform/files/open_watch.h"

#include <utility>

namespace corvane {
namespace {

OpenWatch*& Innermost() {
    static OpenWatch* watch = nullptr;
    return watch;
}

}  // namespace

OpenWatch::OpenWatch(std::function<void(const std::string& path)> opening)
    : opening_(std::move(opening)), outer_(Innermost()) {
    Innermost() = this;
}

OpenWatch::~OpenWatch() { Innermost() = outer_; }

void OpenWatch::Opening(const std::string& path) {
    for (OpenWatch* w = Innermost(); w; w = w->outer_) w->opening_(path);
}

}  // namespace corvane
