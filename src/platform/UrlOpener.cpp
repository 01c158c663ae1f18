#include "DefaultUrlOpener.h"
#include "Platform.h"

#include <utility>

namespace platform {
namespace {

// The one replaceable piece of the layer, so that tests can record the
// addresses instead of starting a mail program or a browser.
UrlOpener &currentOpener()
{
    static UrlOpener opener = &defaultUrlOpener;
    return opener;
}

} // namespace

void openUrl(const QString &target)
{
    currentOpener()(target);
}

UrlOpener setUrlOpener(UrlOpener opener)
{
    if (!opener)
        opener = &defaultUrlOpener;
    return std::exchange(currentOpener(), std::move(opener));
}

} // namespace platform
