#include "game/controls/music_manager.h"

#include "engine/core/log.h"
#include "engine/data/registry.h"

void MusicManager::OpenGamePlay() {
    eng::log::Info("music: gameplay");
}

void MusicManager::OpenMainMenu() {
    eng::log::Info("music: main menu");
}

void MusicManager::Register(eng::Registry& registry) {
    registry.Register<MusicManager>("MusicManager")
        .Op("OpenGamePlay", &MusicManager::OpenGamePlay)
        .Op("OpenMainMenu", &MusicManager::OpenMainMenu);
}
