#include "game/services/report_text.h"

#include "engine/web/form.h"

std::vector<std::string> SplitReplyLines(std::string_view text) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\r' && text[i] != '\n') continue;
        if (i > start) pieces.emplace_back(text.substr(start, i - start));
        start = i + 1;
    }
    return pieces;
}

std::string InstallReportBody(const std::string& country, const std::string& code) {
    return eng::web::FormEncode({{"COUNTRY", country}, {"C_CODE", code}, {"MPLATFORM", "ANDROID"}});
}

// A country name or code as a person would write it: text without control
// characters. A reply of anything else is no location, and nothing is kept.
bool IsPlainText(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f) return false;
    // Valid UTF-8, so the stored text shows (and posts) as what it is.
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = s[i];
        const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        i += n;
    }
    return true;
}
