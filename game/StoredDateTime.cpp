// Dates are written and read field by field so that nothing depends on the C library's locale.
#include "game/StoredDateTime.h"

#include <chrono>
#include <cstdio>
#include <optional>

namespace {

// Turns a date into a fixed-width text and back. Format writes the fields zero-padded, and Parse
// accepts a text only after checking its length, its separators, its digits and finally the ranges
// of the values. PATTERN is the shape Parse checks against, with d standing for a digit, so it
// must change together with the format string in Format and the offsets in Parse. Failure is
// reported as MinValue, which a caller cannot tell from a stored date of that same value.
constexpr std::string_view PATTERN = "dddd/dd/dd dd:dd:dd";

// The caller must make sure that at + count lies within text, as no bound is checked here. Signs
// and blanks are refused, and "07" gives 0 * 10 + 7 = 7.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t count) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

CustomDateTime::DateTime StoredDateTime::MinValue() {
    return CustomDateTime::Make(1, 1, 1);
}

std::string StoredDateTime::Format(CustomDateTime::DateTime time) {
    using namespace std::chrono;
    // floor rounds towards the past, also before 1970, so the time of day left over is never
    // negative: half a second before 1970 began falls on 1969/12/31 at 23:59:59.
    const auto day = floor<days>(time);
    const year_month_day date(day);
    const hh_mm_ss<seconds> clock(floor<seconds>(time - day));
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d/%02u/%02u %02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return buffer;
}

CustomDateTime::DateTime StoredDateTime::Parse(std::string_view text) {
    // This test comes first because the fixed offsets below index the text without further checks.
    if (text.size() != PATTERN.size()) {
        return MinValue();
    }
    for (std::size_t i = 0; i < PATTERN.size(); ++i) {
        if (PATTERN[i] != 'd' && text[i] != PATTERN[i]) {
            return MinValue();
        }
    }
    const auto year = Digits(text, 0, 4);
    const auto month = Digits(text, 5, 2);
    const auto day = Digits(text, 8, 2);
    const auto hour = Digits(text, 11, 2);
    const auto minute = Digits(text, 14, 2);
    const auto second = Digits(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second) {
        return MinValue();
    }
    const std::chrono::year_month_day date{std::chrono::year(*year),
                                           std::chrono::month(static_cast<unsigned>(*month)),
                                           std::chrono::day(static_cast<unsigned>(*day))};
    // Digits yields no negative values, so upper bounds are enough for the time. Year 0 needs its
    // own test because chrono accepts it, while ok() refuses days such as 2023/02/29.
    if (*year < 1 || !date.ok() || *hour > 23 || *minute > 59 || *second > 59) {
        return MinValue();
    }
    return CustomDateTime::Make(*year, static_cast<unsigned>(*month), static_cast<unsigned>(*day), *hour,
                                *minute, *second);
}
