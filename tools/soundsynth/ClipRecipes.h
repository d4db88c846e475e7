// The game's sound clips, each rendered from a recipe of tones, struck modes and filtered noise.
// A recipe gives the raw mix at its own level; SoundRender sets every clip to one loudness.
#pragma once

#include <string>
#include <vector>

#include "tools/soundsynth/SynthVoices.h"

struct ClipRecipe {
    std::string name;  // the asset name: the file is data/Audio/<name>.wav
    std::string what;  // one line, for the tool's listing
    SynthVoices::Signal (*render)(double rate);
};

// In the order the tool writes them.
const std::vector<ClipRecipe>& ClipRecipes();
