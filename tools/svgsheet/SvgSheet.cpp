// Contact sheet of SVG artwork rasterized through SDL_image, for reviewing the shipped art.
#include "tools/svgsheet/SvgSheet.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <memory>
#include <system_error>

#include "engine/core/Log.h"

namespace {

// Draws every SVG below a folder into one grid image and saves it as a PNG. BuildSvgSheet lists
// the files, opens the label font if it can, sizes the sheet from the file count, then rasterizes,
// places and labels one file per cell. A file that fails leaves a message and a coloured cell and
// the rest go on. Surfaces and fonts sit in owning pointers with SDL deleters, so each early
// return frees them.
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// SDL_ttf fonts must be closed before TTF_Quit. The font lives inside BuildSvgSheet, so it is gone
// by the time the caller shuts the library down.
struct FontDeleter {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};
using FontPtr = std::unique_ptr<TTF_Font, FontDeleter>;

constexpr int kPadding = 12;
constexpr std::uint32_t kFailColor = 0xB0303A;

// A shade above the backdrop, so that each picture's bounds show without changing the surface it is judged
// on.
std::uint32_t CellColorFor(std::uint32_t backdrop) {
    // Each channel moves 6 percent of its way to 255, rounded down: 0x0B0C16 becomes 0x191A23. No
    // channel can pass 255, so none carries into its neighbour.
    std::uint32_t cell = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const std::uint32_t channel = (backdrop >> shift) & 0xFF;
        cell |= (channel + (255 - channel) * 6 / 100) << shift;
    }
    return cell;
}

// Colours are 0xRRGGBB throughout; SDL packs them for the surface and makes them opaque where it
// has alpha.
Uint32 MapRgb(const SDL_Surface* surface, std::uint32_t rgb) {
    return SDL_MapRGB(surface->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// With root art, art/ui/star.svg gives ui/star. The work is on the path text alone, and the
// forward slashes matter because BuildSvgSheet splits the key at them.
std::string AssetKeyOf(const std::filesystem::path& root, const std::filesystem::path& file) {
    std::filesystem::path relative = file.lexically_relative(root);
    relative.replace_extension();
    return relative.generic_string();
}

// nanosvg quietly skips what it cannot draw, so an empty result is the only sign of a broken file.
bool HasVisiblePixel(SDL_Surface* surface) {
    // Converting first fixes the byte order as R, G, B, A on every host, so alpha is at offset 3
    // of each pixel. Rows are stepped by pitch because they may carry padding.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        return false;
    }
    bool visible = false;
    SDL_LockSurface(rgba.get());
    for (int y = 0; y < rgba->h && !visible; ++y) {
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            if (row[x * 4 + 3] != 0) {
                visible = true;
                break;
            }
        }
    }
    SDL_UnlockSurface(rgba.get());
    return visible;
}

SurfacePtr RasterizeSvg(const std::filesystem::path& file, int size, std::string& error) {
    SDL_RWops* source = SDL_RWFromFile(file.string().c_str(), "rb");
    if (source == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    SurfacePtr image(IMG_LoadSizedSVG_RW(source, size, size));
    // The loader leaves the stream open, so it is closed here, before the result is tested, to
    // cover success and failure alike.
    SDL_RWclose(source);
    if (!image) {
        error = IMG_GetError();
        return nullptr;
    }
    if (!HasVisiblePixel(image.get())) {
        error = "rasterized to a fully transparent image";
        return nullptr;
    }
    return image;
}

void DrawLabel(SDL_Surface* sheet, TTF_Font* font, const std::string& text, SDL_Color color, int centerX,
               int top, int maxWidth) {
    // Callers pass the font and text unchecked: the font is null when labels are off, and the
    // folder text is empty for files directly under the root.
    if (font == nullptr || text.empty()) {
        return;
    }
    SurfacePtr label(TTF_RenderUTF8_Blended(font, text.c_str(), color));
    if (!label) {
        return;
    }
    // Long names keep their end, which is the part that tells files apart.
    SDL_Rect source{std::max(0, label->w - maxWidth), 0, std::min(label->w, maxWidth), label->h};
    // Centring uses the clipped width. A label 200 wide in a space of 172 is read from x = 28 and
    // fills the space exactly.
    SDL_Rect target{centerX - source.w / 2, top, source.w, source.h};
    SDL_BlitSurface(label.get(), &source, sheet, &target);
}

}  // namespace

std::vector<std::filesystem::path> FindSvgFiles(const std::filesystem::path& root) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    std::filesystem::recursive_directory_iterator it(root, error);
    if (error) {
        Log::Error("svgsheet: cannot read the folder " + root.string() + ": " + error.message());
        return files;
    }
    for (const auto& entry : it) {
        // The comparison is case-sensitive, so a file ending in .SVG is not listed.
        if (entry.is_regular_file() && entry.path().extension() == ".svg") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

SvgSheetResult BuildSvgSheet(const SvgSheetOptions& options) {
    SvgSheetResult result;
    const std::vector<std::filesystem::path> files = FindSvgFiles(options.root);
    if (files.empty()) {
        Log::Error("svgsheet: no .svg files under " + options.root.string());
        return result;
    }

    // Labels are optional: if the font cannot be opened the pointer stays empty, the line height
    // becomes 0 and the rows close up.
    FontPtr font;
    if (!options.labelFont.empty()) {
        font.reset(TTF_OpenFont(options.labelFont.string().c_str(), options.labelSize));
        if (!font) {
            Log::Warning("svgsheet: no labels, cannot open the font " + options.labelFont.string() + ": " +
                         TTF_GetError());
        }
    }
    const int lineHeight = font ? TTF_FontLineSkip(font.get()) : 0;
    // Fewer files than columns narrows the sheet. The upper bound is at least 1 because an empty
    // list has already returned; clamp needs its bounds in order.
    const int columns = std::clamp(options.columns, 1, static_cast<int>(files.size()));
    // Rounds up: 17 files in 8 columns give (17 + 7) / 8 = 3 rows.
    const int rows = (static_cast<int>(files.size()) + columns - 1) / columns;
    // This is the step from one cell to the next, not the filled width. With a cell size of 160
    // the step is 184 and the fill 172, leaving a gap of 12. Eight columns make 8 * 184 + 12 =
    // 1484, so the right margin equals the left.
    const int cellWidth = options.cellSize + 2 * kPadding;
    const int cellHeight = options.cellSize + 2 * kPadding + 2 * lineHeight;

    SurfacePtr sheet(SDL_CreateRGBSurfaceWithFormat(
        0, columns * cellWidth + kPadding, rows * cellHeight + kPadding, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!sheet) {
        Log::Error(std::string("svgsheet: cannot create the sheet surface: ") + SDL_GetError());
        return result;
    }
    SDL_FillRect(sheet.get(), nullptr, MapRgb(sheet.get(), options.backdrop));

    for (std::size_t i = 0; i < files.size(); ++i) {
        const int column = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        const int left = kPadding + column * cellWidth;
        const int top = kPadding + row * cellHeight;
        SDL_Rect cell{left, top, cellWidth - kPadding, options.cellSize + kPadding};

        std::string error;
        SurfacePtr image = RasterizeSvg(files[i], options.cellSize, error);
        const std::string key = AssetKeyOf(options.root, files[i]);
        if (image) {
            SDL_FillRect(sheet.get(), &cell, MapRgb(sheet.get(), CellColorFor(options.backdrop)));
            // Blending lets the cell colour show through the picture's transparent parts.
            SDL_SetSurfaceBlendMode(image.get(), SDL_BLENDMODE_BLEND);
            // A picture that is not square comes out smaller than the cell size on one side, so it
            // is centred by its real size.
            SDL_Rect target{left + (cell.w - image->w) / 2, top + (cell.h - image->h) / 2, image->w,
                            image->h};
            SDL_BlitSurface(image.get(), nullptr, sheet.get(), &target);
            ++result.drawn;
        } else {
            SDL_FillRect(sheet.get(), &cell, MapRgb(sheet.get(), kFailColor));
            result.failures.push_back(files[i].string() + ": " + error);
            Log::Error("svgsheet: cannot rasterize " + files[i].string() + ": " + error);
        }

        // The key ui/star splits into the name star and the folder ui. Without a slash the whole
        // key is the name.
        const std::size_t slash = key.rfind('/');
        const std::string name = slash == std::string::npos ? key : key.substr(slash + 1);
        const std::string folder = slash == std::string::npos ? "" : key.substr(0, slash);
        // Two lines of text fit between this point and the next row, with 10 pixels to spare.
        const int labelTop = top + cell.h + 2;
        DrawLabel(sheet.get(), font.get(), name, SDL_Color{255, 255, 255, 255}, left + cell.w / 2, labelTop,
                  cell.w);
        DrawLabel(sheet.get(), font.get(), folder, SDL_Color{150, 154, 200, 255}, left + cell.w / 2,
                  labelTop + lineHeight, cell.w);
    }

    // On failure the counts and messages gathered so far are still returned; only written stays
    // false.
    if (IMG_SavePNG(sheet.get(), options.output.string().c_str()) != 0) {
        Log::Error("svgsheet: cannot write " + options.output.string() + ": " + IMG_GetError());
        return result;
    }
    result.written = true;
    return result;
}
