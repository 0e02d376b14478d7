#pragma once

// The preview (SDKWIRE_PREVIEW=1): a run that does its work in memory, writes nothing, and shows
// what it would change as unified diffs that `patch -p1` applies from the game root.

#include <string>

#include "platform/fs/recording_disk.h"
#include "record/redaction.h"

namespace sdkwire {

// Whether the environment asks for a preview: SDKWIRE_PREVIEW=1, and no other value.
bool preview_wanted();

// The game root: the folder that holds both the engine's sources and its generated project, the
// engine iOS folder's textual parent taken three times (for the engine iOS folder
// /w/game/native/engine/ios, /w/game). Every file a run changes lies beneath it by its text; the
// empty text stands for the working folder.
std::string game_root(const std::string& engine_ios_path);

// The path relative to the game root, by text; a path that does not lie beneath it, as it is.
std::string path_in_game(const std::string& root, const std::string& path);

// What the preview prints once the run is done: for each file the run replaced with other
// content, in the order it first replaced them, a unified diff against the file as it is now
// ("--- a/<path in game>", "+++ b/<path in game>", three lines of context; credential values as
// their markers); then one line for each staging folder copied: entries copied, entries removed
// and bytes copied.
std::string preview_text(const RecordingDisk& disk, const std::string& root, const Redaction& redaction);

}  // namespace sdkwire
