// DateTime: civil-calendar arithmetic on day numbers, ISO-like parsing and custom texts.
#include "core/time/DateTime.h"

#include <array>
#include <cstdio>

#include "core/time/DeviceClock.h"

namespace {

constexpr int64_t kTicksPerDay = TimeSpan::TicksPerDay;

/// Days since 0001-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int y, int m, int d) {
    // Counts years from March, so January and February belong to the year before and the leap day
    // comes last, where it cannot shift the other months.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Day within the March-based year, with March as month 0. The factor 153/5 reproduces the
    // 31/30 pattern of month lengths: for April 1 it gives (153 * 1 + 2) / 5 = 31, the days of
    // March.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Each 400-year era has 146097 days. For 2024-03-01, era is 5, yoe 24 and doe 8766, so the
    // result is 730485 + 8766 - 306 = 738945; 0001-01-01 gives 0.
    return era * 146097 + doe - 306; // 306: days from 0000-03-01 to 0001-01-01
}

// Exact inverse of DaysFromCivil: it moves to the March-based count, splits off the era, then the
// year, then the month. Day 738945 becomes 739251, era 5 and doe 8766, which leads back to
// 2024-03-01.
void CivilFromDays(int64_t days, int& y, int& m, int& d) {
    days += 306;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t doe = days - era * 146097;
    // Takes out the leap days passed so far before dividing by 365, otherwise the last days of a
    // cycle would fall into the next year. For doe 8766 this is (8766 - 6) / 365 = 24.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February were counted in the preceding March-based year, so they get their
    // calendar year back here.
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// Keeps tick sums within 0..MaxTicks. The upper test subtracts from MaxTicks rather than adding to
// base, so the comparison itself cannot overflow. Base 5 with delta -10 gives 0.
int64_t Saturate(int64_t base, int64_t delta) {
    if (delta > 0 && base > DateTime::MaxTicks - delta) return DateTime::MaxTicks;
    if (delta < 0 && base < -delta) return 0;
    return base + delta;
}

// Indexed by the DayOfWeek value, so Sunday must stay first. ToString cuts the short forms from
// the first three bytes, which works because the names are ASCII.
constexpr std::array<const char*, 7> kDayNames = {"Sunday", "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 12> kMonthNames = {"January", "February", "March",     "April",   "May",      "June",
                                                     "July",    "August",   "September", "October", "November", "December"};

// Zeros go between the sign and the digits, and a longer number is not cut: (-5, 3) gives "-005",
// (2024, 1) gives "2024".
std::string Padded(int64_t v, int width) {
    std::string s = std::to_string(v < 0 ? -v : v);
    if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), '0');
    return v < 0 ? "-" + s : s;
}

// Forward-only cursor over the text being parsed. It views the characters without owning them, so
// the text must outlive it. A failed Number() keeps the digits it consumed; TryParse gives up on
// any such failure and needs no way back.
class Reader {
public:
    explicit Reader(std::string_view t) : _t(t) {}
    bool Done() const { return _p >= _t.size(); }
    // The end of the text reads as '\0', so callers can test for a character without checking
    // Done() first.
    char Peek() const { return Done() ? '\0' : _t[_p]; }
    bool Eat(char c) {
        if (Peek() != c) return false;
        ++_p;
        return true;
    }
    /// Exactly `minDigits`..`maxDigits` decimal digits.
    bool Number(int minDigits, int maxDigits, int& out, int* count = nullptr) {
        int n = 0;
        out = 0;
        // Stops at maxDigits even if more digits follow; the next expected separator then fails to
        // match, which is how a five-digit year is refused. The largest maximum used here is 7,
        // which fits an int.
        while (n < maxDigits && !Done() && _t[_p] >= '0' && _t[_p] <= '9') {
            out = out * 10 + (_t[_p++] - '0');
            ++n;
        }
        if (count) *count = n;
        return n >= minDigits;
    }
    void SkipDigits() {
        while (!Done() && _t[_p] >= '0' && _t[_p] <= '9') ++_p;
    }

private:
    std::string_view _t;
    size_t _p = 0;
};

} // namespace

// Century years are leap only when divisible by 400: 2000 is, 1900 is not.
bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Returns 0 for an impossible month instead of reading outside the table; no day can pass a
    // limit of 0.
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool DateTime::IsValidDate(int year, int month, int day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind)
    : _kind(kind) {
    // A constructor has no way to report failure without throwing, so bad fields collapse to tick
    // 0 while the requested kind is kept. Second 60 counts as bad, so leap seconds are not
    // representable.
    if (!IsValidDate(year, month, day) || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 59 || millisecond < 0 || millisecond > 999) {
        _ticks = 0;
        return;
    }
    _ticks = DaysFromCivil(year, month, day) * kTicksPerDay + hour * TimeSpan::TicksPerHour +
             minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
             millisecond * TimeSpan::TicksPerMillisecond;
}

DateTime DateTime::UtcNow() {
    // One microsecond is 10 ticks of 100 ns.
    return DateTime(UnixEpochTicks + DeviceClock::Get().UtcMicros() * 10, DateTimeKind::Utc);
}

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

DateTime DateTime::FromUnixMilliseconds(int64_t millis, DateTimeKind kind) {
    return DateTime(Saturate(UnixEpochTicks, millis * TimeSpan::TicksPerMillisecond), kind);
}

int DateTime::Year() const {
    int y, m, d;
    CivilFromDays(_ticks / kTicksPerDay, y, m, d);
    return y;
}
int DateTime::Month() const {
    int y, m, d;
    CivilFromDays(_ticks / kTicksPerDay, y, m, d);
    return m;
}
int DateTime::Day() const {
    int y, m, d;
    CivilFromDays(_ticks / kTicksPerDay, y, m, d);
    return d;
}
int DateTime::DayOfYear() const {
    // Difference of day numbers from January 1, plus one so that January 1 is day 1. For
    // 2024-03-01 it is 60 + 1 = 61.
    return static_cast<int>(_ticks / kTicksPerDay - DaysFromCivil(Year(), 1, 1)) + 1;
}

DateTime DateTime::AddTicks(int64_t ticks) const { return DateTime(Saturate(_ticks, ticks), _kind); }

DateTime DateTime::AddMonths(int months) const {
    int y, m, d;
    CivilFromDays(_ticks / kTicksPerDay, y, m, d);
    // Months are counted on one zero-based line, so carrying across years is plain division.
    // December 2024 plus 1 is 24300, which splits into year 2025 and month index 0.
    const int64_t total = static_cast<int64_t>(y) * 12 + (m - 1) + months;
    const int64_t ny = total / 12;
    // Has to come before the remainder is used: a negative total would give a negative month
    // index.
    if (ny < 1) return DateTime(0, _kind);
    if (ny > 9999) return DateTime(MaxTicks, _kind);
    const int nm = static_cast<int>(total % 12) + 1;
    // Clamps to the length of the target month, so January 31, 2024 plus one month is February 29.
    // The lost days do not come back: one more month gives March 29, not 31.
    const int nd = std::min(d, DaysInMonth(static_cast<int>(ny), nm));
    return DateTime(DaysFromCivil(static_cast<int>(ny), nm, nd) * kTicksPerDay + _ticks % kTicksPerDay, _kind);
}

DateTime DateTime::ToUniversalTime() const {
    if (_kind == DateTimeKind::Utc) return *this;
    // Uses the offset the device has now, not the one in force on the date held. The cast widens
    // to 64 bits before negating and multiplying. With an offset of 32400, local 09:00 becomes
    // 00:00 UTC.
    return DateTime(Saturate(_ticks, -int64_t(DeviceClock::LocalOffsetSeconds()) * TimeSpan::TicksPerSecond),
                    DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (_kind == DateTimeKind::Local) return *this;
    return DateTime(Saturate(_ticks, int64_t(DeviceClock::LocalOffsetSeconds()) * TimeSpan::TicksPerSecond),
                    DateTimeKind::Local);
}

std::optional<DateTime> DateTime::TryParse(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    Reader r(text);
    int year, month, day;
    if (!r.Number(4, 4, year)) return std::nullopt;
    // The first separator is remembered and demanded again, so "2024-03/01" is refused.
    const char sep = r.Peek();
    if (sep != '-' && sep != '/') return std::nullopt;
    r.Eat(sep);
    if (!r.Number(1, 2, month) || !r.Eat(sep) || !r.Number(1, 2, day)) return std::nullopt;
    // Checked before any day number is computed, since DaysFromCivil does not validate its input
    // and would turn February 30 into a date in March.
    if (!IsValidDate(year, month, day)) return std::nullopt;
    int hour = 0, minute = 0, second = 0;
    int64_t fractionTicks = 0;
    if (r.Eat('T') || r.Eat(' ')) {
        if (!r.Number(1, 2, hour) || !r.Eat(':') || !r.Number(1, 2, minute)) return std::nullopt;
        if (r.Eat(':')) {
            if (!r.Number(1, 2, second)) return std::nullopt;
            if (r.Eat('.') || r.Eat(',')) {
                int digits = 0, value = 0;
                if (!r.Number(1, 7, value, &digits)) return std::nullopt;
                fractionTicks = value;
                // Scales the fraction to seven digits, i.e. ticks. ".123" is read as 123 with 3
                // digits, and four multiplications give 1230000 ticks, or 123 ms.
                for (int i = digits; i < 7; ++i) fractionTicks *= 10;
                r.SkipDigits(); // finer than 100 ns is dropped
            }
        }
        if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    }
    const int64_t ticks = DaysFromCivil(year, month, day) * kTicksPerDay + hour * TimeSpan::TicksPerHour +
                          minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond + fractionTicks;
    // Without a zone the text names no definite instant, so its fields are kept unshifted.
    if (r.Done()) return DateTime(ticks, DateTimeKind::Unspecified);

    int offsetMinutes = 0;
    if (r.Eat('Z') || r.Eat('z')) {
        offsetMinutes = 0;
    } else {
        const char sign = r.Peek();
        if (sign != '+' && sign != '-') return std::nullopt;
        r.Eat(sign);
        int hh = 0, mm = 0, count = 0;
        // Reads "09" and "0900" with one call and tells them apart by the digit count. "0530"
        // arrives as 530 and splits into hh 5 and mm 30; three digits are refused below.
        if (!r.Number(2, 4, hh, &count)) return std::nullopt;
        if (count == 4) {
            mm = hh % 100;
            hh /= 100;
        } else if (count == 2 && r.Eat(':')) {
            if (!r.Number(2, 2, mm)) return std::nullopt;
        } else if (count != 2) {
            return std::nullopt;
        }
        if (hh > 14 || mm > 59) return std::nullopt;
        offsetMinutes = (hh * 60 + mm) * (sign == '-' ? -1 : 1);
    }
    if (!r.Done()) return std::nullopt;
    // A zone ahead of UTC is subtracted: 13:05 at +09:00 is 04:05 UTC. The instant is then moved
    // to device-local time.
    const DateTime utc(Saturate(ticks, -int64_t(offsetMinutes) * TimeSpan::TicksPerMinute), DateTimeKind::Utc);
    return utc.ToLocalTime();
}

std::string DateTime::ToString(std::string_view format) const {
    // Short standard names are replaced by custom patterns and run through the same loop. "u"
    // converts to UTC first, so the literal Z it prints is true of the value.
    if (format.empty()) format = "MM/dd/yyyy HH:mm:ss";
    else if (format == "o" || format == "O") format = "yyyy-MM-dd'T'HH:mm:ss.fffffffK";
    else if (format == "s") format = "yyyy-MM-dd'T'HH:mm:ss";
    else if (format == "u") return ToUniversalTime().ToString("yyyy-MM-dd HH:mm:ss'Z'");

    int y, mo, d;
    CivilFromDays(_ticks / kTicksPerDay, y, mo, d);
    std::string out;
    for (size_t i = 0; i < format.size();) {
        const char c = format[i];
        // Counts equal neighbouring characters, because the length of a run selects the form: M,
        // MM, MMM and MMMM all differ.
        size_t run = 1;
        while (i + run < format.size() && format[i + run] == c) ++run;
        const int n = static_cast<int>(run);
        switch (c) {
        // Only exactly two letters shorten the year: 2024 gives "24" for yy and "2024" for y or
        // yyyy.
        case 'y': out += n == 2 ? Padded(y % 100, 2) : Padded(y, n); break;
        case 'M':
            if (n >= 4) out += kMonthNames[static_cast<size_t>(mo - 1)];
            else if (n == 3) out += std::string(kMonthNames[static_cast<size_t>(mo - 1)]).substr(0, 3);
            else out += Padded(mo, n);
            break;
        case 'd':
            if (n >= 4) out += kDayNames[static_cast<size_t>(DayOfWeek())];
            else if (n == 3) out += std::string(kDayNames[static_cast<size_t>(DayOfWeek())]).substr(0, 3);
            else out += Padded(d, n);
            break;
        case 'H': out += Padded(Hour(), std::min(n, 2)); break;
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        case 'h': out += Padded(Hour() % 12 == 0 ? 12 : Hour() % 12, std::min(n, 2)); break;
        case 'm': out += Padded(Minute(), std::min(n, 2)); break;
        case 's': out += Padded(Second(), std::min(n, 2)); break;
        case 'f':
        case 'F': {
            // Pads the part below a second to seven digits and then cuts, so digits are truncated,
            // not rounded. 50 ms is 500000 ticks, padded to "0500000", and fff prints "050".
            std::string f = Padded(_ticks % TimeSpan::TicksPerSecond, 7).substr(0, std::min<size_t>(run, 7));
            if (c == 'F') {
                while (!f.empty() && f.back() == '0') f.pop_back();
                // When F leaves no digits, the decimal point already written is taken back, so a
                // whole second does not end in a dot.
                if (f.empty() && !out.empty() && out.back() == '.') out.pop_back();
            }
            out += f;
            break;
        }
        case 't': out += n == 1 ? (Hour() < 12 ? "A" : "P") : (Hour() < 12 ? "AM" : "PM"); break;
        case 'K':
            if (_kind == DateTimeKind::Utc) {
                out += 'Z';
            } else if (_kind == DateTimeKind::Local) {
                const int off = DeviceClock::LocalOffsetSeconds() / 60;
                // The sign is split off before dividing, so the minutes do not come out negative:
                // -330 prints as "-05:30". An Unspecified kind prints nothing for K.
                const int a = off < 0 ? -off : off;
                out += (off < 0 ? '-' : '+') + Padded(a / 60, 2) + ':' + Padded(a % 60, 2);
            }
            break;
        case '\\':
            // Prints the next character literally. The jump of 2 ignores the run length, so in a
            // row of backslashes each pair yields one; a lone trailing backslash prints nothing.
            if (i + 1 < format.size()) out += format[i + 1];
            i += 2;
            continue;
        case '\'':
        case '"': {
            size_t close = format.find(c, i + 1);
            // An unclosed quote makes the rest of the format literal.
            if (close == std::string_view::npos) close = format.size();
            out += format.substr(i + 1, close - i - 1);
            i = close + 1;
            continue;
        }
        default: out.append(run, c); break;
        }
        i += run;
    }
    return out;
}

std::string FormatValue(const DateTime& time, std::string_view format) { return time.ToString(format); }
