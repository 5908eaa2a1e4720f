#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng::web {

struct Url {
    std::string scheme;  // lower case
    std::string host;    // lower case, without brackets
    std::string rest;    // ":port/path?query", as given
};

std::optional<Url> ParseUrl(std::string_view text);
bool IsLoopbackHost(std::string_view host);
// Whether the game may fetch `url`: https anywhere, plain http only to this
// machine (the tests' servers). False with the reason in `error`.
bool UrlAllowed(std::string_view url, std::string& error);
// Whether a redirect from `from` to `to` may be followed: allowed, with the
// same scheme (never from https down to http, never to file: or others) and
// to the same host (any port).
bool RedirectAllowed(std::string_view from, std::string_view to, std::string& error);
// `base` (scheme, host, port; a trailing slash or none) joined with `path` ("/vx/...").
std::string JoinUrl(std::string_view base, std::string_view path);

}  // namespace eng::web
