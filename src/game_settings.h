#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sdkwire {

// The values of the Oversea edition that belong to one game (its Facebook, AdMob, AppsFlyer, LINE
// and Naver identities, its age rating and its versions), which a team sets per game. They are no
// secrets, so a settings file holding them is meant to be committed with the game.
struct GameSettings {
    std::map<std::string, std::string, std::less<>> values;  // by setting name, the ones set

    const std::string* find(std::string_view name) const;
};

// One game setting: its name and the check its value must pass.
struct GameSetting {
    std::string_view name;
    std::string_view form;  // what the value must be, for the message that refuses it
    bool (*valid)(std::string_view value);
};

// Every game setting, in the order the README lists them.
const std::vector<GameSetting>& game_settings();

// Reads each game setting from the environment or, where that is unset or empty, from the
// settings file: the one named by SDKWIRE_SETTINGS_FILE, else sdkwire.env in `game_root` where
// that file exists; the file is in the credentials file's .env form. Throws Error, naming the
// setting and its value (they are no secrets), for a value not of its form; naming the file and
// the line for a line that sets a credential (credentials are kept out of version control, in
// the credentials file or the environment) or no game setting.
GameSettings load_game_settings(const std::string& game_root);

}  // namespace sdkwire
