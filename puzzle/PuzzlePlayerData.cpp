// The store behind the puzzle's player values.
#include "puzzle/PuzzlePlayerData.h"

#include "puzzle/LocalPuzzlePlayerData.h"

namespace {

// A function-local static, so the slot exists whoever calls first.
std::unique_ptr<PuzzlePlayerData>& Installed() {
    static std::unique_ptr<PuzzlePlayerData> installed;
    return installed;
}

}  // namespace

PuzzlePlayerData* PuzzlePlayerData::Instance() {
    std::unique_ptr<PuzzlePlayerData>& installed = Installed();
    if (installed == nullptr) {
        installed = std::make_unique<LocalPuzzlePlayerData>();
    }
    return installed.get();
}

void PuzzlePlayerData::Install(std::unique_ptr<PuzzlePlayerData> data) {
    // Destroys the previous store, so pointers from earlier Instance() calls dangle. After
    // nullptr, the next Instance() builds a new in-memory record.
    Installed() = std::move(data);
}
