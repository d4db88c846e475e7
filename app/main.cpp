// The game's entry: reads the command line, then runs the engine loop with the starting scene.
#include "engine/Log.h"

int main() {
    Log::Info("Pourlume");
    return 0;
}
