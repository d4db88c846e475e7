// Rows of places and the moves between them.
#include "screens/input/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <numeric>

// Groups points into rows and picks the next point for an arrow. Rows sorts indices by height,
// cuts them into rows and sorts each by x; Move builds these rows afresh on every call, so no
// state is kept between moves. Left and right use the rows joined into one list, up and down use
// them separately.
std::vector<std::vector<int>> FocusNavigator::Rows(const std::vector<Vector2>& places) {
    std::vector<int> order(places.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&places](int a, int b) {
        return places[static_cast<std::size_t>(a)].y < places[static_cast<std::size_t>(b)].y;
    });
    std::vector<std::vector<int>> rows;
    float rowTop = 0;
    for (const int index : order) {
        const float y = places[static_cast<std::size_t>(index)].y;
        // Height is measured from the row's first place, not from the previous one, so small steps
        // cannot add up. Heights 0, 0.6 and 1.2 give one row of two, then a new row.
        if (rows.empty() || y - rowTop > ROW_TOLERANCE) {
            rows.emplace_back();
            rowTop = y;
        }
        rows.back().push_back(index);
    }
    for (auto& row : rows) {
        std::stable_sort(row.begin(), row.end(), [&places](int a, int b) {
            return places[static_cast<std::size_t>(a)].x < places[static_cast<std::size_t>(b)].x;
        });
    }
    return rows;
}

int FocusNavigator::Move(const std::vector<Vector2>& places, int from, Direction direction) {
    if (places.empty()) {
        return -1;
    }
    const std::vector<std::vector<int>> rows = Rows(places);
    if (from < 0 || from >= static_cast<int>(places.size())) {
        return rows.front().front();
    }
    std::vector<int> reading;
    for (const auto& row : rows) {
        reading.insert(reading.end(), row.begin(), row.end());
    }
    const int count = static_cast<int>(reading.size());
    const int at = static_cast<int>(std::find(reading.begin(), reading.end(), from) - reading.begin());
    if (direction == Direction::LEFT) {
        // Adding count - 1 avoids a negative remainder: from position 0 of 5, (0 + 4) % 5 gives 4,
        // the last.
        return reading[static_cast<std::size_t>((at + count - 1) % count)];
    }
    if (direction == Direction::RIGHT) {
        return reading[static_cast<std::size_t>((at + 1) % count)];
    }
    int row = 0;
    // This needs no end check: `from` is in range here and Rows puts each index in exactly one
    // row.
    while (std::find(rows[static_cast<std::size_t>(row)].begin(), rows[static_cast<std::size_t>(row)].end(),
                     from) == rows[static_cast<std::size_t>(row)].end()) {
        ++row;
    }
    const int rowCount = static_cast<int>(rows.size());
    // With a single row the target is that same row, so the focus stays put unless another place
    // shares its x.
    const int target = direction == Direction::UP ? (row + rowCount - 1) % rowCount : (row + 1) % rowCount;
    const float x = places[static_cast<std::size_t>(from)].x;
    int best = -1;
    for (const int index : rows[static_cast<std::size_t>(target)]) {
        // Strictly nearer wins, so between two equally near the left one stays chosen.
        if (best < 0 || std::fabs(places[static_cast<std::size_t>(index)].x - x) <
                            std::fabs(places[static_cast<std::size_t>(best)].x - x)) {
            best = index;
        }
    }
    return best;
}
