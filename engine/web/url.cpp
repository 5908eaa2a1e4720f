#include "engine/web/url.h"

#include <algorithm>
#include <cctype>

namespace eng::web {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

}  // namespace

std::optional<Url> ParseUrl(std::string_view text) {
    const size_t colon = text.find("://");
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    Url url;
    url.scheme = Lower(text.substr(0, colon));
    if (!std::all_of(url.scheme.begin(), url.scheme.end(),
                     [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; }))
        return std::nullopt;
    std::string_view after = text.substr(colon + 3);
    const size_t end = after.find_first_of("/?#");
    std::string_view authority = after.substr(0, end);
    if (authority.find('@') != std::string_view::npos) return std::nullopt;  // no credentials in URLs
    std::string_view host = authority, port;
    if (!host.empty() && host.front() == '[') {
        const size_t close = host.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        port = host.substr(close + 1);
        host = host.substr(1, close - 1);
    } else if (const size_t c = host.rfind(':'); c != std::string_view::npos) {
        port = host.substr(c);
        host = host.substr(0, c);
    }
    if (host.empty()) return std::nullopt;
    if (!port.empty() &&
        (port.size() < 2 || port.front() != ':' ||
         !std::all_of(port.begin() + 1, port.end(), [](unsigned char c) { return std::isdigit(c); })))
        return std::nullopt;
    for (unsigned char c : host)
        if (c <= ' ' || c >= 0x7f) return std::nullopt;
    url.host = Lower(host);
    url.rest = std::string(port) + std::string(end == std::string_view::npos ? "" : after.substr(end));
    return url;
}

bool IsLoopbackHost(std::string_view host) {
    if (host == "localhost" || host == "::1") return true;
    // 127.0.0.0/8, written as four decimal parts.
    if (host.substr(0, 4) != "127.") return false;
    int parts = 0, digits = 0;
    for (char c : host) {
        if (c == '.') {
            if (digits == 0) return false;
            ++parts;
            digits = 0;
        } else if (c >= '0' && c <= '9' && ++digits <= 3) {
        } else {
            return false;
        }
    }
    return parts == 3 && digits > 0;
}

bool UrlAllowed(std::string_view text, std::string& error) {
    const auto url = ParseUrl(text);
    if (!url) return error = "not a URL", false;
    if (url->scheme == "https") return true;
    if (url->scheme == "http" && IsLoopbackHost(url->host)) return true;
    if (url->scheme == "http") return error = "plain http is only for this machine; use https", false;
    return error = "scheme '" + url->scheme + "' is not fetched", false;
}

bool RedirectAllowed(std::string_view from, std::string_view to, std::string& error) {
    if (!UrlAllowed(to, error)) return error = "redirect refused: " + error, false;
    const auto a = ParseUrl(from), b = ParseUrl(to);
    if (!a || !b || a->scheme != b->scheme) return error = "redirect refused: it changes the scheme", false;
    // The settings name the hosts the game talks to; a reply does not add one.
    if (a->host != b->host)
        return error = "redirect refused: it leaves " + a->host + " for another host", false;
    return true;
}

std::string JoinUrl(std::string_view base, std::string_view path) {
    while (!base.empty() && base.back() == '/')
        base.remove_suffix(1);
    return std::string(base) + std::string(path);
}

}  // namespace eng::web
