/*
 * Formats wall instants as local-time text and reads such text back, both driven by one pattern
 * language. In it, runs of y, M, d, H, h, m, s, a and E are fields, while quoted text and every
 * other character are literal. formatDate takes the local calendar fields from localtime_r and
 * writes each token. parseDate tokenizes the pattern, lets DateReader consume the text field by
 * field into Fields, checks them in validate, and turns the local calendar time into an instant
 * with instantOfLocalTime. Text left over after the last token fails the parse.
 */
#include "platform/core/Dates.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <ctime>
#include <span>
#include <vector>

namespace core {

namespace {

// A pattern split into fields (a run of one letter) and literal text.
struct Token {
    char letter = 0; // 0 for literal text
    std::size_t width = 0;
    std::string literal;
};

// Consecutive literal characters gather into one token, while each run of one field letter is its
// own token. For example, "yyyy-MM-dd 'at' HH" gives yyyy, "-", MM, "-", dd, " at ", HH.
std::vector<Token> tokenize(const std::string& pattern) {
    std::vector<Token> tokens;
    const auto addLiteral = [&tokens](char c) {
        if (tokens.empty() || tokens.back().letter != 0)
            tokens.push_back(Token{});
        tokens.back().literal.push_back(c);
    };
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '\'') {
            // Two quotes in a row, inside or outside quoted text, stand for one quote: "o''clock"
            // and "'o''clock'" both give o'clock.
            if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                addLiteral('\'');
                i += 2;
                continue;
            }
            for (++i; i < pattern.size(); ++i) {
                if (pattern[i] == '\'') {
                    if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                        addLiteral('\'');
                        ++i;
                        continue;
                    }
                    break;
                }
                addLiteral(pattern[i]);
            }
            // Steps past the closing quote. An unclosed quote runs to the end of the pattern; this
            // then leaves i past the end, which ends the loop.
            ++i;
        } else if (std::string_view("yMdHhmsaE").find(c) != std::string_view::npos) {
            std::size_t width = 1;
            while (i + width < pattern.size() && pattern[i + width] == c)
                ++width;
            tokens.push_back(Token{c, width, {}});
            i += width;
        } else {
            addLiteral(c);
            ++i;
        }
    }
    return tokens;
}

constexpr std::array<const char*, 7> shortWeekdays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 2> meridiems = {"AM", "PM"};
constexpr std::array<const char*, 7> longWeekdays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                     "Thursday", "Friday", "Saturday"};

// Zeros go between the sign and the digits: padded(-5, 3) gives "-005". A value wider than width
// is never cut.
std::string padded(long long value, std::size_t width) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (digits.size() < width)
        digits.insert(0, width - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

// Rounds toward the past, so an instant half a second before the epoch is second -1, not 0.
std::time_t secondsSinceEpoch(WallTime time) {
    return static_cast<std::time_t>(
        std::chrono::floor<std::chrono::seconds>(time.time_since_epoch()).count());
}

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static constexpr std::array<int, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[static_cast<std::size_t>(month - 1)];
}

// The fields read from a text; what the pattern does not give is 2000-01-01 00:00:00, as on the
// phone platform. An hour of "h" is 12 AM when the pattern has no "a".
struct Fields {
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    // -1 means the pattern had no "h"; validate then keeps hour as H gave it.
    int hour12 = -1;
    bool pm = false;
    int minute = 0;
    int second = 0;
    // -1 means no weekday was read, so parseDate skips the weekday check.
    int weekday = -1;
};

class DateReader {
public:
    DateReader(const std::string& text, const std::vector<Token>& tokens) : text_(text), tokens_(tokens) {}

    std::optional<Fields> read() {
        Fields fields;
        for (std::size_t i = 0; i < tokens_.size(); ++i) {
            const Token& token = tokens_[i];
            if (token.letter == 0) {
                if (text_.compare(at_, token.literal.size(), token.literal) != 0)
                    return std::nullopt;
                at_ += token.literal.size();
                continue;
            }
            if (!readField(token, nextIsNumber(i), fields))
                return std::nullopt;
        }
        if (at_ != text_.size())
            return std::nullopt;
        return fields;
    }

private:
    // True only when the next token is a numeric field with no literal between, the one case where
    // digits alone cannot show where a field ends.
    bool nextIsNumber(std::size_t index) const {
        return index + 1 < tokens_.size() && tokens_[index + 1].letter != 0 &&
               tokens_[index + 1].letter != 'a' && tokens_[index + 1].letter != 'E';
    }

    // Up to maxDigits digits; exactly width when a number follows with nothing between.
    std::optional<int> number(std::size_t width, std::size_t maxDigits, bool exact) {
        // Without a following number, a field reads greedily up to the larger of its width and
        // maxDigits; with one, it reads exactly width. For "yyyyMMdd" and "20240131", yyyy takes
        // exactly 2024, MM exactly 01, and dd, being last, up to two digits, giving 31.
        const std::size_t most = exact ? width : std::max(width, maxDigits);
        std::size_t count = 0;
        int value = 0;
        while (count < most && at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
            value = value * 10 + (text_[at_] - '0');
            ++at_;
            ++count;
        }
        if (count == 0 || (exact && count != width))
            return std::nullopt;
        return value;
    }

    // Matches case-insensitively and answers the index of the first name that fits, so "pm" and
    // "PM" both give 1.
    std::optional<int> word(std::span<const char* const> names) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string_view name = names[i];
            // Skips a name longer than the remaining text, so the comparison never reads past the
            // end.
            if (text_.size() - at_ < name.size())
                continue;
            bool same = true;
            for (std::size_t k = 0; k < name.size(); ++k)
                same = same && std::tolower(static_cast<unsigned char>(text_[at_ + k])) ==
                                   std::tolower(static_cast<unsigned char>(name[k]));
            if (same) {
                at_ += name.size();
                return static_cast<int>(i);
            }
        }
        return std::nullopt;
    }

    bool readField(const Token& token, bool numberFollows, Fields& fields) {
        std::optional<int> value;
        switch (token.letter) {
        case 'y':
            // Two-letter years always read exactly two digits, whatever follows.
            if (token.width == 2) {
                value = number(2, 2, true);
                // Two-digit years: 69-99 are the 1900s, 00-68 the 2000s.
                if (value)
                    fields.year = *value + (*value >= 69 ? 1900 : 2000);
                return value.has_value();
            }
            value = number(token.width, 4, numberFollows);
            if (value)
                fields.year = *value;
            return value.has_value();
        case 'M':
            // Widths above 2 are read as 2, so "MMM" still wants a number, not a month name.
            value = number(std::min<std::size_t>(token.width, 2), 2, numberFollows);
            if (value)
                fields.month = *value;
            return value.has_value();
        case 'd':
            value = number(std::min<std::size_t>(token.width, 2), 2, numberFollows);
            if (value)
                fields.day = *value;
            return value.has_value();
        case 'H':
            value = number(std::min<std::size_t>(token.width, 2), 2, numberFollows);
            if (value)
                fields.hour = *value;
            return value.has_value();
        case 'h':
            value = number(std::min<std::size_t>(token.width, 2), 2, numberFollows);
            if (value)
                fields.hour12 = *value;
            return value.has_value();
        case 'm':
            value = number(std::min<std::size_t>(token.width, 2), 2, numberFollows);
            if (value)
                fields.minute = *value;
            return value.has_value();
        case 's':
            value = number(std::min<std::size_t>(token.width, 2), 2, numberFollows);
            if (value)
                fields.second = *value;
            return value.has_value();
        case 'a':
            value = word(meridiems);
            if (value)
                fields.pm = *value == 1;
            return value.has_value();
        case 'E':
            // Four or more E read full weekday names, fewer read the three-letter ones; formatDate
            // makes the same choice.
            value = word(token.width >= 4 ? longWeekdays : shortWeekdays);
            if (value)
                fields.weekday = *value;
            return value.has_value();
        default:
            return false;
        }
    }

    const std::string& text_;
    const std::vector<Token>& tokens_;
    std::size_t at_ = 0;
};

// Also turns a 12-hour reading into hour: 12 AM gives 0, 12 PM gives 12, 1 PM gives 13, and an h
// outside 1 to 12 fails. Hours, minutes and seconds are checked only from above, since number
// never yields a negative value.
bool validate(Fields& fields) {
    if (fields.hour12 >= 0) {
        if (fields.hour12 < 1 || fields.hour12 > 12)
            return false;
        fields.hour = fields.hour12 % 12 + (fields.pm ? 12 : 0);
    }
    // WallTime counts nanoseconds, which reach only the years 1678 to 2262.
    if (fields.year < 1678 || fields.year > 2261)
        return false;
    // Day limits follow the month and the leap year: 2024-02-29 passes, 2023-02-29 fails.
    return fields.month >= 1 && fields.month <= 12 && fields.day >= 1 &&
           fields.day <= daysInMonth(fields.year, fields.month) && fields.hour <= 23 && fields.minute <= 59 &&
           fields.second <= 59;
}

// Days from 1970-01-01 to the day of the proleptic Gregorian calendar.
long long daysSinceEpoch(int year, int month, int day) {
    const std::chrono::year_month_day date{std::chrono::year{year},
                                           std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    return std::chrono::sys_days{date}.time_since_epoch().count();
}

// 0 Sunday to 6 Saturday.
int weekdayOf(long long daysSinceEpoch) {
    return static_cast<int>(
        std::chrono::weekday{std::chrono::sys_days{std::chrono::days{daysSinceEpoch}}}.c_encoding());
}

// Seconds east of UTC of the process's zone at the instant.
long long utcOffsetAt(std::time_t instant) {
    std::tm local{};
    // If localtime_r fails, the offset is taken as 0 and the time is read as UTC.
    return localtime_r(&instant, &local) ? local.tm_gmtoff : 0;
}

// The instant whose local time reads `wall` (seconds of the local calendar since 1970-01-01), as
// mktime reads a time with no daylight-saving hint: of a time the clocks passed twice, one of the
// two; of one they skipped, the time as the offset before the change reads it. Not through mktime,
// which reads the zone again at every call and so writes the C library's zone state from every
// thread that reads a date.
std::time_t instantOfLocalTime(long long wall) {
    // The offset read at the wall time taken as UTC gives a first guess; the offset at that guess
    // gives the instant, unless the wall time lies where the clocks skipped (no instant reads it).
    const auto first = static_cast<std::time_t>(wall - utcOffsetAt(static_cast<std::time_t>(wall)));
    const long long offset = utcOffsetAt(first);
    const auto second = static_cast<std::time_t>(wall - offset);
    // Trace for a zone moving from offset 0 to 3600 at instant T, with the skipped wall time W = T
    // + 1800. The offset at W is 3600, so first = T - 1800; the offset there is 0, so second = T +
    // 1800. The offset at second is 3600, not 0, so the later guess, T + 1800, is returned: W read
    // with the offset before the change. When no change is near, the offsets agree and second is
    // returned at once.
    if (utcOffsetAt(second) == offset)
        return second;
    return std::max(first, second);
}

} // namespace

std::string formatDate(WallTime time, const std::string& pattern) {
    const std::time_t seconds = secondsSinceEpoch(time);
    std::tm local{};
    // A time localtime_r cannot convert gives an empty text.
    if (!localtime_r(&seconds, &local))
        return {};
    const long long year = static_cast<long long>(local.tm_year) + 1900;
    std::string text;
    for (const Token& token : tokenize(pattern)) {
        // Numeric fields other than the year print 1 or 2 digits at least: "d" writes 5, while
        // "dd" and "ddd" both write 05.
        const std::size_t width = std::min<std::size_t>(token.width, 2);
        switch (token.letter) {
        case 0:
            text += token.literal;
            break;
        case 'y':
            // "yy" gives the last two digits (2024 gives 24). Any other count pads the full year
            // to that width, so "y" gives 2024 and "yyyyy" gives 02024.
            text += token.width == 2 ? padded(year % 100, 2) : padded(year, token.width);
            break;
        case 'M':
            text += padded(local.tm_mon + 1, width);
            break;
        case 'd':
            text += padded(local.tm_mday, width);
            break;
        case 'H':
            text += padded(local.tm_hour, width);
            break;
        case 'h':
            // Hour 0 prints as 12 and hour 13 as 1, matching how validate reads them back.
            text += padded(local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12, width);
            break;
        case 'm':
            text += padded(local.tm_min, width);
            break;
        case 's':
            text += padded(local.tm_sec, width);
            break;
        case 'a':
            text += local.tm_hour < 12 ? "AM" : "PM";
            break;
        case 'E':
            text +=
                (token.width >= 4 ? longWeekdays : shortWeekdays)[static_cast<std::size_t>(local.tm_wday)];
            break;
        default:
            break;
        }
    }
    return text;
}

std::optional<WallTime> parseDate(const std::string& text, const std::string& pattern) {
    const std::vector<Token> tokens = tokenize(pattern);
    std::optional<Fields> fields = DateReader(text, tokens).read();
    if (!fields || !validate(*fields))
        return std::nullopt;
    const long long days = daysSinceEpoch(fields->year, fields->month, fields->day);
    // A weekday in the text must be the date's own: "Mon 2024-01-01" passes, "Tue 2024-01-01"
    // fails.
    if (fields->weekday >= 0 && weekdayOf(days) != fields->weekday)
        return std::nullopt;
    // Seconds of the local calendar since 1970-01-01, counted as if the zone were UTC;
    // instantOfLocalTime then applies the zone.
    const long long wall = days * 86400 + fields->hour * 3600 + fields->minute * 60 + fields->second;
    return WallTime(std::chrono::duration_cast<Duration>(std::chrono::seconds(instantOfLocalTime(wall))));
}

} // namespace core
