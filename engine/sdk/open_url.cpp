/*
 * Filters links, remembers the last accepted one and passes it to SDL only when real opening is
 * switched on.
 */
#include "engine/sdk/open_url.h"

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/web/url.h"

namespace eng::sdk {
namespace {
std::string gLast;
bool gReallyOpen = false;
}  // namespace

bool UrlOpenable(const std::string& url) {
    // Refuses spaces, control characters and non-ASCII bytes.
    for (unsigned char c : url)
        if (c <= ' ' || c >= 0x7f) return false;
    // The prefix is 20 characters long, so at least one more must follow it.
    if (url.rfind("market://details?id=", 0) == 0) return url.size() > 20;
    const auto parsed = web::ParseUrl(url);
    return parsed && parsed->scheme == "https";
}

bool OpenURL(const std::string& url) {
    if (!UrlOpenable(url)) {
        log::Warning("not opening '" + url + "': only https and market links are opened");
        return false;
    }
    // Stored before opening, so it is kept even if SDL fails; refused links never replace it.
    gLast = url;
    log::Info("opening " + url);
    if (gReallyOpen && SDL_OpenURL(url.c_str()) != 0) {
        log::Warning(std::string("cannot open the link: ") + SDL_GetError());
        return false;
    }
    return true;
}

const std::string& LastOpenedURL() {
    return gLast;
}

void SetUrlOpening(bool reallyOpen) {
    gReallyOpen = reallyOpen;
}

}  // namespace eng::sdk
