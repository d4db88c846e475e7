// The text form of dates in the player record: "yyyy/MM/dd HH:mm:ss", local time, to the second.
#pragma once

#include <string>
#include <string_view>

#include "framework/CustomDateTime.h"

class StoredDateTime {
public:
    // The date a missing or unreadable entry reads as: year 1, January 1, 00:00:00.
    static CustomDateTime::DateTime MinValue();

    // Milliseconds are dropped; a year outside 1 ... 9999 gives a text that reads back as MinValue.
    static std::string Format(CustomDateTime::DateTime time);

    // Only the exact form parses (four-digit year, two digits for every other part, a real
    // calendar date and time of day); anything else, the empty text included, is MinValue.
    static CustomDateTime::DateTime Parse(std::string_view text);
};
