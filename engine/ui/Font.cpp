// Opening faces lazily; SDL_ttf is started on first use.
#include "engine/ui/Font.h"

#include "engine/core/Log.h"

Font::~Font() {
    // Faces can only be closed while SDL_ttf is running. If it was shut down before this font
    // goes, the closing calls are skipped.
    if (TTF_WasInit() != 0) {
        for (auto& [size, face] : faces) {
            TTF_CloseFont(face);
        }
    }
}

std::shared_ptr<Font> Font::LoadAsset(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        Log::Error("Font file missing: " + file.string());
        return nullptr;
    }
    return std::make_shared<Font>(file);
}

// Sizes below 1 share the face for size 1. Faces already opened are looked up before `failed` is
// checked, so they stay usable after a failure, while any size not yet opened then returns null
// without another attempt or log line.
TTF_Font* Font::AtSize(int pixelSize) {
    if (pixelSize < 1) {
        pixelSize = 1;
    }
    if (const auto it = faces.find(pixelSize); it != faces.end()) {
        return it->second;
    }
    if (failed) {
        return nullptr;
    }
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        Log::Error(std::string("Cannot start the text renderer: ") + TTF_GetError());
        failed = true;
        return nullptr;
    }
    TTF_Font* face = TTF_OpenFont(path.string().c_str(), pixelSize);
    if (face == nullptr) {
        Log::Error("Cannot open the font " + path.string() + ": " + TTF_GetError());
        failed = true;
        return nullptr;
    }
    faces[pixelSize] = face;
    return face;
}
