// Sound and haptics of a headless run: a recording audio device and fake haptics in place of the
// real ones, so that nothing sounds or rumbles and a script can see what would have. The state
// line gains "sounds" (the sound types started since the last state line, in order, by name) and
// "haptics" (the presets played since then).
#pragma once

class ScriptRunner;

class HeadlessFeedback {
public:
    // Puts the recorders in place; after the engine exists (its end closes the device in use).
    static void Install();
    // Adds the two state sections; each state line takes what was recorded since the last one.
    static void AddStateSections(ScriptRunner& runner);
};
