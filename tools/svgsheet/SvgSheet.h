// Contact sheet of SVG artwork: each file rasterized by SDL_image (the same nanosvg path the
// game uses) into a grid cell on the game's navy backdrop, with its asset key underneath.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct SvgSheetOptions {
    std::filesystem::path root;    // folder scanned recursively for .svg files
    std::filesystem::path output;  // PNG written here
    int cellSize = 160;            // each SVG is fitted inside a square of this size
    int columns = 8;
    std::uint32_t backdrop = 0x0B0C16;  // the popup backdrop colour, opaque
    std::filesystem::path labelFont;    // empty or missing: the sheet has no labels
    int labelSize = 13;
};

struct SvgSheetResult {
    int drawn = 0;
    std::vector<std::string> failures;  // one line per file that did not load
    bool written = false;
};

// Files under `root` ending in .svg, sorted so that a sheet always lists them in one order.
std::vector<std::filesystem::path> FindSvgFiles(const std::filesystem::path& root);

// Never throws; every file that fails to load is logged and marked on the sheet with a red cell.
SvgSheetResult BuildSvgSheet(const SvgSheetOptions& options);
