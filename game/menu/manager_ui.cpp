#include "game/menu/manager_ui.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "game/menu/buy_car_popup.h"
#include "game/menu/manager_main.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"
#include "game/state/scene_names.h"

void manager_Ui::Awake() {
    int high = GameState::GetInt(keys::HighLev);
    if (high >= kLevels) {
        high = kLevels - 1;
        GameState::SetInt(keys::HighLev, high);
    }
    _highLevel = high;
    i = std::max(0, high) / kLevelsPerPage;
    End_pos -= static_cast<float>(i) * kPageWidth;
    if (GameState::GetInt(keys::First) == 0) {
        GameState::SetInt(keys::First, 1);
        GameState::SetFloat(keys::Soundvolume, 1.0f);
    }
}

void manager_Ui::Start() {
    if (GameState::GetInt(keys::Tuning) == 1) {
        GameState::SetInt(keys::Tuning, 0);
        ShowOnly(2);
        return;
    }
    HideDots();
    if (GameState::GetInt(keys::FromGame) != 0)
        ShowOnly(GameState::GetInt(keys::FirstTime) == 1 ? 1 : 0);
    else
        ShowOnly(1);
}

void manager_Ui::AllScreensOff() {
    for (const auto& s : AllScreens)
        if (s) s->SetActive(false);
}

void manager_Ui::ShowOnly(int screen) {
    AllScreensOff();
    if (screen >= 0 && screen < static_cast<int>(AllScreens.size()) &&
        AllScreens[static_cast<size_t>(screen)])
        AllScreens[static_cast<size_t>(screen)]->SetActive(true);
}

int manager_Ui::shownScreen() const {
    for (size_t s = 0; s < AllScreens.size(); ++s)
        if (AllScreens[s] && AllScreens[s]->activeSelf()) return static_cast<int>(s);
    return -1;
}

void manager_Ui::HideDots() {
    for (const auto& d : circles_All)
        if (d) d->SetActive(false);
}

void manager_Ui::Main_Play() {
    auto* cars = gameObject().GetComponent<Manager_Main>();
    if (cars && cars->myotp) {
        if (_buyCarPopup) _buyCarPopup->OpenPopup();
        return;
    }
    ShowOnly(1);
    if (cars) cars->CarSelectedUIEnable();
}

void manager_Ui::modeUI_play() {
    ShowOnly(2);
}

void manager_Ui::Leve_Back() {
    ShowOnly(1);
    if (auto* cars = gameObject().GetComponent<Manager_Main>()) {
        cars->carchange();
        cars->CarSelectedUIEnable();
    }
}

void manager_Ui::backtocarselect() {
    ShowOnly(1);
    if (auto* cars = gameObject().GetComponent<Manager_Main>()) cars->CarSelectUIEnable();
}

void manager_Ui::Settings() {
    ShowOnly(4);
}

void manager_Ui::enableSS() {
    ShowOnly(0);
}

void manager_Ui::Loading_() {
    ShowOnly(3);
}

void manager_Ui::Main_Play_winch() {
    ShowOnly(2);
}

void manager_Ui::startgame() {
    eng::log::Info("startGame");
    ShowOnly(5);
    Invoke("startmygame", 2.0f);
}

void manager_Ui::startmygame() {
    GameState::SetInt(keys::Tuning, 0);
    world().LoadScene(scenes::NewTuning);
}

void manager_Ui::backtostartscreen() {
    GameState::SetInt(keys::Tuning, 0);
    world().LoadScene(scenes::NewTuning);
}

void manager_Ui::Next_() {
    if (i + 1 != no_of_grids) {
        ++i;
        End_pos -= kPageWidth;
    }
    HideDots();
}

void manager_Ui::Previous_() {
    if (i != 0) {
        --i;
        End_pos += kPageWidth;
    }
    HideDots();
}

void manager_Ui::One_Update() {
    if (LevelMain_Scroller) {
        float& x = LevelMain_Scroller->transform().localPosition.x;
        const float d = End_pos - x;
        x = std::abs(d) <= kStripStep ? End_pos : x + (d > 0.0f ? kStripStep : -kStripStep);
    }
    if (i >= 0 && i < static_cast<int>(circles_All.size()) && circles_All[static_cast<size_t>(i)])
        circles_All[static_cast<size_t>(i)]->SetActive(true);
}

void manager_Ui::Register(eng::Registry& registry) {
    registry.Register<manager_Ui>("manager_Ui")
        .Field("AllScreens", &manager_Ui::AllScreens)
        .Field("_buyCarPopup", &manager_Ui::_buyCarPopup)
        .Field("LevelMain_Scroller", &manager_Ui::LevelMain_Scroller)
        .Field("End_pos", &manager_Ui::End_pos)
        .Field("i", &manager_Ui::i)
        .Field("no_of_grids", &manager_Ui::no_of_grids)
        .Field("circles_All", &manager_Ui::circles_All)
        .Field("_highLevel", &manager_Ui::_highLevel)
        .Op("AllScreensOff", &manager_Ui::AllScreensOff)
        .Op("Main_Play", &manager_Ui::Main_Play)
        .Op("modeUI_play", &manager_Ui::modeUI_play)
        .Op("Leve_Back", &manager_Ui::Leve_Back)
        .Op("backtocarselect", &manager_Ui::backtocarselect)
        .Op("Settings", &manager_Ui::Settings)
        .Op("enableSS", &manager_Ui::enableSS)
        .Op("startgame", &manager_Ui::startgame)
        .Op("startmygame", &manager_Ui::startmygame)
        .Op("backtostartscreen", &manager_Ui::backtostartscreen)
        .Op("Loading_", &manager_Ui::Loading_)
        .Op("Main_Play_winch", &manager_Ui::Main_Play_winch)
        .Op("Next_", &manager_Ui::Next_)
        .Op("Previous_", &manager_Ui::Previous_)
        .Op("One_Update", &manager_Ui::One_Update);
}
