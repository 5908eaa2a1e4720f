#include "game/state/game_state.h"

#include "engine/core/check.h"
#include "engine/prefs/pref_store.h"

// The app binds the store before the first scene wakes; a read before that is
// a programming error, so it asserts, and in release reads the default.

int GameState::GetInt(const std::string& key, int def) {
    ENG_ASSERT(store_, "GameState used before the store is bound");
    return store_ ? store_->GetInt(key, def) : def;
}

float GameState::GetFloat(const std::string& key, float def) {
    ENG_ASSERT(store_, "GameState used before the store is bound");
    return store_ ? store_->GetFloat(key, def) : def;
}

std::string GameState::GetString(const std::string& key, const std::string& def) {
    ENG_ASSERT(store_, "GameState used before the store is bound");
    return store_ ? store_->GetString(key, def) : def;
}

void GameState::SetInt(const std::string& key, int value) {
    ENG_ASSERT(store_, "GameState used before the store is bound");
    if (store_) store_->SetInt(key, value);
}

void GameState::SetFloat(const std::string& key, float value) {
    ENG_ASSERT(store_, "GameState used before the store is bound");
    if (store_) store_->SetFloat(key, value);
}

void GameState::SetString(const std::string& key, const std::string& value) {
    ENG_ASSERT(store_, "GameState used before the store is bound");
    if (store_) store_->SetString(key, value);
}

bool GameState::HasKey(const std::string& key) {
    ENG_ASSERT(store_, "GameState used before the store is bound");
    return store_ && store_->HasKey(key);
}
