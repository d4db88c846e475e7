// Reading text assets with a size guard.
#include "engine/assets/TextAsset.h"

#include <fstream>
#include <string>

#include "engine/core/Log.h"

// Reads a whole file into one string, with the size cap applied before the file is opened and the
// read held to the size that was reported. A failure at any step is logged and gives null. An
// empty extension passes too, so a file without one can be a text asset.
bool TextAsset::AcceptsExtension(std::string_view extension) {
    return extension == ".json" || extension == ".txt" || extension == ".csv" || extension.empty();
}

std::shared_ptr<TextAsset> TextAsset::LoadAsset(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) {
        Log::Error("Cannot read " + file.string() + ": " + error.message());
        return nullptr;
    }
    if (size > MAX_BYTES) {
        Log::Error("Refusing " + file.string() + ": " + std::to_string(size) + " bytes is too large");
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("Cannot open " + file.string());
        return nullptr;
    }
    // Read with the cap too: the file may have grown since its size was asked.
    std::string content(static_cast<std::size_t>(size), '\0');
    in.read(content.data(), static_cast<std::streamsize>(content.size()));
    // A file that shrank since its size was asked delivers fewer bytes; without the cut the text
    // would end in zero bytes.
    content.resize(static_cast<std::size_t>(in.gcount()));
    // Reading exactly the expected count does not reach end of file, so one more byte has to be
    // tried.
    if (in.peek() != std::char_traits<char>::eof()) {
        Log::Error("Refusing " + file.string() + ": it grew while it was read");
        return nullptr;
    }
    return std::make_shared<TextAsset>(std::move(content));
}
