// The clipboard stands in for the share sheet; the log says what became of each share.
#include "platform/share/LocalShareService.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"

void LocalShareService::Share(const std::string& subject, const std::string& text) {
    const Engine* engine = Engine::Instance();
    if (engine == nullptr || engine->IsHeadless()) {
        Log::Info("Share \"" + subject + "\" not copied: a headless run has no clipboard");
        return;
    }
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        Log::Warning("Share \"" + subject + "\": cannot copy the text to the clipboard: " + SDL_GetError());
        return;
    }
    Log::Info("Share \"" + subject + "\": the text is on the clipboard");
}
