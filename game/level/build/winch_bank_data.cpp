#include "game/level/build/winch_bank_data.h"

#include "engine/data/json_reader.h"

// Apart from the building, so the level-file fuzz target reads banks without a world.
void ReadWinchBanks(eng::JsonSection& level, std::vector<WinchBankData>& out) {
    if (!level.Has("winch")) {
        level.Find("winch");
        return;
    }
    const nlohmann::json& banks = level.List("winch", 1, 8, "a list of banks");
    for (size_t i = 0; i < banks.size(); ++i) {
        eng::JsonSection b(banks[i], eng::JsonPath(level.At("winch"), i));
        WinchBankData bank;
        bank.at = b.Number("at", 0.0f, 1.0e5f);
        bank.height = b.Number("height", 1.0f, 20.0f, bank.height);
        bank.slope = b.Number("slope", 10.0f, 60.0f, bank.slope);
        bank.top = b.Number("top", 6.0f, 60.0f, bank.top);
        bank.descent = b.Number("descent", 5.0f, 30.0f, bank.descent);
        bank.offset = b.Number("offset", -20.0f, 20.0f, bank.offset);
        b.Done();
        out.push_back(bank);
    }
}
