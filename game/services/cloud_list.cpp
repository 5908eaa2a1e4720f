#include "game/services/cloud_api.h"

std::string CloudAPI::_ConvertSplitString(const std::optional<std::vector<std::string>>& items) {
    std::string text;
    if (!items) return text;
    for (const std::string& item : *items) {
        text += item;
        text += ':';
    }
    return text;
}

// Every non-empty text is split, short ones too: "7:" is one owned truck,
// and must come back as one.
std::vector<std::string> CloudAPI::_ConvertList(const std::optional<std::string>& text) {
    std::vector<std::string> items;
    if (!text) return items;
    size_t start = 0;
    for (size_t i = 0; i <= text->size(); ++i) {
        if (i < text->size() && (*text)[i] != ':') continue;
        if (i > start) items.push_back(text->substr(start, i - start));
        start = i + 1;
    }
    return items;
}
