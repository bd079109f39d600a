#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace platform {

// The settings every date follows when it is turned into text. In ShortDateFormat a "/" stands for
// DateSeparator, whatever that is at the time of formatting.
struct DateSettings {
    QString DateSeparator;
    QString ShortDateFormat;

    bool operator==(const DateSettings&) const = default;
};

// The program-wide settings. Until something sets them they hold the system's, as the LC_TIME in force
// at the first call gave them.
DateSettings& dateSettings();

// The system's date settings, from the C library's LC_TIME in force (its D_FMT).
DateSettings systemDateSettings();

// Makes the system's date settings the program-wide ones: at start and after the user's settings changed.
void loadSystemDateSettings();

// Translates a C library date format such as "%d.%m.%Y" into format letters with "/" standing for the
// separator ("dd/mm/yyyy") and that separator ("."): the first character written between two fields.
DateSettings dateSettingsFromCFormat(const QString& cFormat);

// Writes `date` after `format`. Letters, in either case: d and dd the day of the month without and with
// a leading zero, ddd and dddd the abbreviated and full weekday name, m and mm the month without and with
// a leading zero, mmm and mmmm the abbreviated and full month name (longer runs of d or m count as four),
// y and yy the year in two digits, yyy and more in four; "/" the settings' separator; text in '...' or
// "..." as it stands; any other character as it is. Names come from the LC_TIME in force. Throws Error
// for an invalid date.
QString FormatDate(const QString& format, QDate date, const DateSettings& settings);

// `date` under the program-wide settings.
QString DateToStr(QDate date);

// What the C library's LC_TIME says about writing a time of day.
struct TimeFormat {
    QString Format;     // T_FMT, the long time format
    QString FormatAmPm; // T_FMT_AMPM, what "%r" stands for
    QString AmText;
    QString PmText;
};

// The time format of the LC_TIME in force.
TimeFormat systemTimeFormat();

// Writes `time` after the strftime-style `format.Format`: hours with or without a leading zero as the
// conversion asks (%H %I with, %k %l without), minutes and seconds with two digits, the morning or
// afternoon text for %p (%P in small letters), %r %T %R as the C library defines them. Zone names and
// anything a time of day does not have are left out. Throws Error for an invalid time.
QString FormatTime(QTime time, const TimeFormat& format);

// `time` in the system's long time format.
QString TimeToStr(QTime time);

// Leading blanks, then an optional "+" or "-", then decimal digits, or "$", "x", "X", "0x" or "0X" and
// hexadecimal digits, and nothing after them. Decimal values must fit a signed 32-bit integer; hexadecimal
// ones must fit 32 bits and are taken as the bits of one (so "$FFFFFFFF" is -1). Anything else throws
// Error("'<text>' is not a valid integer value").
int StrToInt(const QString& text);

// The one source of "now" for the whole program. Tests set a fixed moment; otherwise it is the system's
// local time.
class Clock {
public:
    static QDateTime now();
    static QDate today();
    static QTime time();

    // Fixes now() at `moment` until useSystemTime().
    static void setNow(const QDateTime& moment);
    static void useSystemTime();
};

} // namespace platform
