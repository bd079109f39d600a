/*
 * Writes dates and times of day as text after the C library's LC_TIME, reads integers from text
 * and tells the current time. Strftime-style formats go through readConversion: appendDateParts
 * rewrites a date format into the d, m and y runs that FormatDate understands, while appendTime
 * writes a time directly. DateToStr uses the shared settings in dateSettings(), which stay as they
 * were until loaded again or assigned; TimeToStr asks the locale at each call. Clock answers from
 * the moment kept in fixedNow() when one is set, and from the system otherwise.
 */
#include "platform/text/DateTime.hpp"
#include "platform/base/Error.hpp"
#include <algorithm>
#include <cstdint>
#include <langinfo.h>
#include <optional>
#include <vector>

namespace platform {
namespace {

// glibc keeps every LC_TIME text also as a wide string, which spares converting from the locale's codeset.
QString timeLocaleText(int item) {
    // For the _NL_W items passed in here nl_langinfo returns wide characters behind a char
    // pointer, and the cast restores their type. An item of the narrow kind would be misread. The
    // text is copied, so it outlives a change of locale.
    return QString::fromWCharArray(reinterpret_cast<const wchar_t*>(nl_langinfo(static_cast<nl_item>(item))));
}

QString dayName(QDate date, bool abbreviated) {
    // Qt counts Monday as 1 to Sunday as 7, but the locale's names begin with Sunday: the
    // remainder turns 7 into 0 and leaves Wednesday at 3, the fourth name.
    const int sundayFirst = date.dayOfWeek() % 7;
    return timeLocaleText((abbreviated ? _NL_WABDAY_1 : _NL_WDAY_1) + sundayFirst);
}

QString monthName(QDate date, bool abbreviated) {
    return timeLocaleText((abbreviated ? _NL_WABMON_1 : _NL_WMON_1) + date.month() - 1);
}

QString twoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// Folds ASCII letters alone, so format letters and hexadecimal digits match the same way under
// every locale.
char16_t asciiLower(QChar c) {
    const char16_t u = c.unicode();
    return u >= u'A' && u <= u'Z' ? static_cast<char16_t>(u - u'A' + u'a') : u;
}

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// One run of a format letter: `length` repeats of d, m or y.
QString datePiece(char16_t letter, qsizetype length, QDate date) {
    switch (letter) {
    case u'd':
        if (length == 1)
            return QString::number(date.day());
        if (length == 2)
            return twoDigits(date.day());
        return dayName(date, length == 3);
    case u'm':
        if (length == 1)
            return QString::number(date.month());
        if (length == 2)
            return twoDigits(date.month());
        return monthName(date, length == 3);
    default:
        // A negative year has a negative remainder in C++; adding 100 and reducing again keeps the
        // result within 0 to 99, so 2024 gives 24 and -5 gives 95.
        if (length <= 2)
            return twoDigits((date.year() % 100 + 100) % 100);
        return QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
    }
}

// A strftime conversion with the flags and modifiers that may lead it ("%-d", "%Ey", "%_5H").
struct Conversion {
    QChar letter;
    // The last flag read, or a null QChar when there was none, for which both tests below are
    // false.
    QChar flag;

    bool unpadded() const { return flag == u'-' || flag == u'_'; }
    bool zeroPadded() const { return flag == u'0'; }
};

// Reads the conversion whose "%" stands before `pos` and moves `pos` past it; none when the text ends first.
std::optional<Conversion> readConversion(QStringView format, qsizetype& pos) {
    Conversion conversion;
    // A leading 0 is taken as a flag, not as part of the width: "%05d" sets the flag to 0, passes
    // over the 5 and returns the letter d. Of several flags the last one wins.
    while (pos < format.size() && QStringView(u"-_0^#").contains(format[pos]))
        conversion.flag = format[pos++];
    while (pos < format.size() && isAsciiDigit(format[pos]))
        ++pos;
    if (pos < format.size() && (format[pos] == u'E' || format[pos] == u'O'))
        ++pos;
    if (pos == format.size())
        return std::nullopt;
    conversion.letter = format[pos++];
    return conversion;
}

// A piece of a translated date format: format letters for a field, or one character written as it is.
struct DatePart {
    bool isField;
    QString text;
};

// Appends the fields and single characters of `cFormat` in order: "%d.%m.%Y" gives dd, ".", mm,
// ".", yyyy. %D and %F are expanded by a nested call on a fixed format that contains neither, so
// the recursion ends after one level.
void appendDateParts(QStringView cFormat, std::vector<DatePart>& parts) {
    bool centuryPending = false;
    qsizetype pos = 0;
    while (pos < cFormat.size()) {
        const QChar c = cFormat[pos++];
        if (c != u'%') {
            parts.push_back({false, QString(c)});
            continue;
        }
        const std::optional<Conversion> conversion = readConversion(cFormat, pos);
        if (!conversion) {
            parts.push_back({false, QStringLiteral("%")});
            break;
        }
        const auto field = [&](const char* letters) { parts.push_back({true, QString::fromLatin1(letters)}); };
        switch (conversion->letter.unicode()) {
        case u'd':
            field(conversion->unpadded() ? "d" : "dd");
            break;
        case u'e':
            field(conversion->zeroPadded() ? "dd" : "d");
            break;
        case u'm':
            field(conversion->unpadded() ? "m" : "mm");
            break;
        case u'y':
            field(centuryPending ? "yyyy" : "yy");
            break;
        case u'Y':
            field("yyyy");
            break;
        case u'C':
            // The century only ever stands right before a two-digit year: together they are the full year.
            centuryPending = true;
            // Skips the reset below the switch, so that the flag lasts until the next conversion:
            // "%C%y" becomes the single field yyyy. By itself %C adds no part.
            continue;
        case u'a':
            field("ddd");
            break;
        case u'A':
            field("dddd");
            break;
        case u'b':
        case u'h':
            field("mmm");
            break;
        case u'B':
            field("mmmm");
            break;
        case u'D':
            appendDateParts(u"%m/%d/%y", parts);
            break;
        case u'F':
            appendDateParts(u"%Y-%m-%d", parts);
            break;
        case u'n':
            parts.push_back({false, QStringLiteral("\n")});
            break;
        case u't':
            parts.push_back({false, QStringLiteral("\t")});
            break;
        case u'%':
            parts.push_back({false, QStringLiteral("%")});
            break;
        default:
            break; // nothing a date format can say
        }
        centuryPending = false;
    }
}

// The characters that FormatDate gives a meaning, which dateSettingsFromCFormat therefore has to
// quote. The two functions must agree on this set.
bool hasDateMeaning(QChar c) {
    const char16_t lower = asciiLower(c);
    return lower == u'd' || lower == u'm' || lower == u'y' || c == u'/' || c == u'\'' || c == u'"';
}

QString hourText(int hour, bool leadingZero) {
    return leadingZero ? twoDigits(hour) : QString::number(hour);
}

void appendTime(QString& out, QStringView format, QTime time, const TimeFormat& names, int depth) {
    // %r and %X name other formats; a locale whose formats name each other must not loop.
    const auto appendNamed = [&](QStringView named) {
        if (depth < 3)
            appendTime(out, named, time, names, depth + 1);
    };
    // Hours 0 and 12 are both written as 12, and 13 becomes 1. For the day part, midnight counts
    // as morning and noon as afternoon.
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    const QString& dayPart = time.hour() < 12 ? names.AmText : names.PmText;
    qsizetype pos = 0;
    while (pos < format.size()) {
        const QChar c = format[pos++];
        if (c != u'%') {
            out += c;
            continue;
        }
        const std::optional<Conversion> conversion = readConversion(format, pos);
        if (!conversion) {
            out += u'%';
            break;
        }
        switch (conversion->letter.unicode()) {
        case u'H':
            out += hourText(time.hour(), !conversion->unpadded());
            break;
        case u'k':
            out += hourText(time.hour(), conversion->zeroPadded());
            break;
        case u'I':
            out += hourText(hour12, !conversion->unpadded());
            break;
        case u'l':
            out += hourText(hour12, conversion->zeroPadded());
            break;
        case u'M':
            out += twoDigits(time.minute());
            break;
        case u'S':
            out += twoDigits(time.second());
            break;
        case u'p':
            out += dayPart;
            break;
        case u'P':
            out += dayPart.toLower();
            break;
        case u'r':
            // A locale without a twelve-hour clock may leave FormatAmPm empty; the fixed format
            // keeps %r from vanishing then.
            appendNamed(names.FormatAmPm.isEmpty() ? QStringView(u"%I:%M:%S %p") : QStringView(names.FormatAmPm));
            break;
        case u'X':
            appendNamed(names.Format);
            break;
        case u'T':
            appendNamed(u"%H:%M:%S");
            break;
        case u'R':
            appendNamed(u"%H:%M");
            break;
        case u'n':
            out += u'\n';
            break;
        case u't':
            out += u'\t';
            break;
        case u'%':
            out += u'%';
            break;
        default:
            break; // zone names and date fields have no place in a time of day
        }
    }
}

// Empty means that Clock follows the system's time. The local static is created at first use, so
// it is ready even for callers that run during static initialisation.
std::optional<QDateTime>& fixedNow() {
    static std::optional<QDateTime> moment;
    return moment;
}

} // namespace

// The system's settings are read once, at the first call. The reference is to the one shared
// object, so an assignment through it changes what later DateToStr calls write.
DateSettings& dateSettings() {
    static DateSettings settings = systemDateSettings();
    return settings;
}

DateSettings systemDateSettings() {
    return dateSettingsFromCFormat(timeLocaleText(_NL_WD_FMT));
}

void loadSystemDateSettings() {
    dateSettings() = systemDateSettings();
}

DateSettings dateSettingsFromCFormat(const QString& cFormat) {
    std::vector<DatePart> parts;
    appendDateParts(cFormat, parts);

    // The "/" remains when nothing stands between two fields: "%Y%m%d" becomes yyyymmdd, which
    // makes no use of it.
    DateSettings settings{QStringLiteral("/"), QString()};
    bool fieldBefore = false;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].isField) {
            fieldBefore = true;
        } else if (fieldBefore && std::any_of(parts.begin() + static_cast<std::ptrdiff_t>(i), parts.end(),
                                              [](const DatePart& part) { return part.isField; })) {
            settings.DateSeparator = parts[i].text;
            break;
        }
    }
    // Each occurrence of the separator becomes "/", a trailing one too: "%d.%m.%Y." gives
    // dd/mm/yyyy/. This test comes before the quoting ones, or a separator that is itself "/"
    // would be quoted and no longer follow DateSeparator. A double quote cannot stand inside
    // double quotes, so it goes into single ones.
    for (const DatePart& part : parts) {
        if (part.isField)
            settings.ShortDateFormat += part.text;
        else if (part.text == settings.DateSeparator)
            settings.ShortDateFormat += u'/';
        else if (part.text == u"\"")
            settings.ShortDateFormat += QStringLiteral("'\"'");
        else if (hasDateMeaning(part.text.front()))
            settings.ShortDateFormat += u'"' + part.text + u'"';
        else
            settings.ShortDateFormat += part.text;
    }
    return settings;
}

QString FormatDate(const QString& format, QDate date, const DateSettings& settings) {
    if (!date.isValid())
        throw Error(QStringLiteral("Invalid date"));
    QString out;
    qsizetype pos = 0;
    while (pos < format.size()) {
        const QChar c = format[pos];
        const char16_t letter = asciiLower(c);
        if (letter == u'd' || letter == u'm' || letter == u'y') {
            // A run ignores case, so "Dd" has length 2. Lengths above 4 are capped because
            // datePiece has no longer forms.
            qsizetype length = 1;
            while (pos + length < format.size() && asciiLower(format[pos + length]) == letter)
                ++length;
            out += datePiece(letter, std::min<qsizetype>(length, 4), date);
            pos += length;
        } else if (c == u'/') {
            out += settings.DateSeparator;
            ++pos;
        } else if (c == u'\'' || c == u'"') {
            // Only the same kind of quote closes the text. Without one the rest of the format is
            // written: `end` is the size, `pos` lands one past it and the loop stops.
            const qsizetype close = format.indexOf(c, pos + 1);
            const qsizetype end = close < 0 ? format.size() : close;
            out += QStringView(format).mid(pos + 1, end - pos - 1);
            pos = end + 1;
        } else {
            out += c;
            ++pos;
        }
    }
    return out;
}

QString DateToStr(QDate date) {
    return FormatDate(dateSettings().ShortDateFormat, date, dateSettings());
}

TimeFormat systemTimeFormat() {
    return {timeLocaleText(_NL_WT_FMT), timeLocaleText(_NL_WT_FMT_AMPM), timeLocaleText(_NL_WAM_STR),
            timeLocaleText(_NL_WPM_STR)};
}

QString FormatTime(QTime time, const TimeFormat& format) {
    if (!time.isValid())
        throw Error(QStringLiteral("Invalid time"));
    QString out;
    appendTime(out, format.Format, time, format, 0);
    // Left-out zone names leave their blank behind.
    return out.trimmed();
}

QString TimeToStr(QTime time) {
    return FormatTime(time, systemTimeFormat());
}

int StrToInt(const QString& text) {
    const auto invalid = [&] { return Error(QStringLiteral("'%1' is not a valid integer value").arg(text)); };
    const qsizetype size = text.size();
    qsizetype pos = 0;
    while (pos < size && text[pos] == u' ')
        ++pos;
    bool negative = false;
    if (pos < size && (text[pos] == u'+' || text[pos] == u'-'))
        negative = text[pos++] == u'-';
    int base = 10;
    // The prefix follows the sign, so "-$10" is -16. A lone "0" has no x after it and is read as a
    // decimal digit.
    if (pos < size && (text[pos] == u'$' || asciiLower(text[pos]) == u'x')) {
        base = 16;
        pos += 1;
    } else if (pos + 1 < size && text[pos] == u'0' && asciiLower(text[pos + 1]) == u'x') {
        base = 16;
        pos += 2;
    }
    // Empty text, blanks alone, a bare sign and a bare prefix all arrive here.
    if (pos == size)
        throw invalid();

    // A negative decimal reaches one further than a positive one: "-2147483648" fits, "2147483648"
    // does not. Since the limit is checked after each digit, the magnitude has at most 32 bits
    // before the next multiplication and cannot overflow 64.
    const std::uint64_t limit = base == 16 ? 0xFFFFFFFFu : (negative ? 0x80000000u : 0x7FFFFFFFu);
    std::uint64_t magnitude = 0;
    for (; pos < size; ++pos) {
        const char16_t c = asciiLower(text[pos]);
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        if (digit < 0)
            throw invalid();
        magnitude = magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        if (magnitude > limit)
            throw invalid();
    }
    // Negating as unsigned wraps where a signed negation would overflow: 0x80000000 stays as it is
    // and reads as -2147483648, and "-$FFFFFFFF" gives 1.
    std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
    if (negative)
        bits = 0u - bits;
    return static_cast<std::int32_t>(bits);
}

QDateTime Clock::now() {
    return fixedNow() ? *fixedNow() : QDateTime::currentDateTime();
}

// today() and time() each ask now() again, so two calls can fall on either side of midnight. Take
// both from one now() when they must belong together.
QDate Clock::today() {
    return now().date();
}

QTime Clock::time() {
    return now().time();
}

void Clock::setNow(const QDateTime& moment) {
    fixedNow() = moment;
}

void Clock::useSystemTime() {
    fixedNow().reset();
}

} // namespace platform
