#pragma once

#include <string>

namespace eng {
class PrefStore;
}

// The game's persistent state: typed get (with and without a default), typed
// set and has-key over the device's preference store, and nothing more. Reads
// of an absent key, or of a key holding another type, give the default. Writes
// are seen at once and reach the disk at the end of the frame.
class GameState {
  public:
    static void Bind(eng::PrefStore* store) { store_ = store; }
    static eng::PrefStore* store() { return store_; }

    static int GetInt(const std::string& key, int def = 0);
    static float GetFloat(const std::string& key, float def = 0.0f);
    static std::string GetString(const std::string& key, const std::string& def = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);

  private:
    static inline eng::PrefStore* store_ = nullptr;
};
