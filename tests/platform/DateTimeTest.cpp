/*
 * Checks how dates and times become text, how C date formats translate into the program's own
 * letters and separator, how integers are parsed and how the clock can be set. Dates and times
 * depend on process-wide state: the LC_TIME locale, the date settings and the clock, so a fixture
 * saves it before a test and puts it back after. Tests for a named locale compile it with
 * localedef and are skipped where that fails. Translated date formats are also compared with what
 * strftime writes for the same day.
 */
#include "platform/text/DateTime.hpp"
#include "platform/base/Error.hpp"
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using platform::DateSettings;
using platform::TimeFormat;

namespace {

// Every test starts in the C locale with the program-wide settings and the clock put back afterwards.
class DateTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A null locale name only queries. The result is copied into a string because a later
        // setlocale call may overwrite the buffer it points to.
        savedLocale_ = std::setlocale(LC_TIME, nullptr);
        std::setlocale(LC_TIME, "C");
        savedSettings_ = platform::dateSettings();
    }
    void TearDown() override {
        // Removed before the locale is restored, so that the saved name is no longer looked up in
        // the test's folder.
        unsetenv("LOCPATH");
        std::setlocale(LC_TIME, savedLocale_.c_str());
        platform::dateSettings() = savedSettings_;
        platform::Clock::useSystemTime();
    }

    // Compiles a locale from the system's locale sources into a folder of the test's own and makes it the
    // LC_TIME in force; false when this system cannot.
    bool useGeneratedLocale(const QString& source, const QString& charmap) {
        const QString localedef = QStandardPaths::findExecutable(QStringLiteral("localedef"));
        if (localedef.isEmpty() || !localeDir_.isValid())
            return false;
        // Serves both as the name of the compiled folder and as the locale name, for example
        // "de_DE.ISO-8859-1".
        const QString name = source + u'.' + charmap;
        QProcess process;
        process.start(localedef,
                      {QStringLiteral("-i"), source, QStringLiteral("-f"), charmap, localeDir_.filePath(name)});
        // Also returns false if the program did not start. The exit status is not consulted;
        // whether the locale is usable is decided by the setlocale call below.
        if (!process.waitForFinished(60000))
            return false;
        // Has to be set before setlocale, which searches this folder for the name.
        setenv("LOCPATH", localeDir_.path().toLocal8Bit().constData(), 1);
        return std::setlocale(LC_TIME, name.toLocal8Bit().constData()) != nullptr;
    }

private:
    std::string savedLocale_;
    DateSettings savedSettings_;
    // Holds the compiled locale until the fixture is destroyed, which is after TearDown has
    // switched away from it.
    QTemporaryDir localeDir_;
};

// The day, 14, cannot pass for a month, so a swapped day and month shows up in the text.
const QDate saturday14December2002(2002, 12, 14);

// Takes the separator first, then the short date format. Tests that hand FormatDate a format of
// its own leave the second one empty.
DateSettings settings(const char* separator, const char* format) {
    return {QString::fromUtf8(separator), QString::fromUtf8(format)};
}

TEST_F(DateTimeTest, FormatDateWritesEachLetterInTheCLocale) {
    struct Case {
        const char* format;
        const char* separator;
        QDate date;
        const char* expected;
    };
    // A slash stands for the separator, so "mm/dd/yyyy" with a blank gives "12 14 2002" and
    // "dd/mm" with an empty separator gives "1412". The number of letters picks the form: d is 5,
    // dd is 05, ddd is Sat, dddd is Saturday, and capitals mean the same. Other characters, such
    // as dots, are copied. Quoted text is copied too, with its letters and slashes untouched, and
    // an unclosed quote reaches to the end.
    const Case cases[] = {
        {"mm/dd/yyyy", " ", saturday14December2002, "12 14 2002"},
        {"dd/mm/yyyy", "/", saturday14December2002, "14/12/2002"},
        {"ddd", "/", saturday14December2002, "Sat"},
        {"dddd", "/", saturday14December2002, "Saturday"},
        {"mmm", "/", saturday14December2002, "Dec"},
        {"mmmm", "/", saturday14December2002, "December"},
        {"yy", "/", saturday14December2002, "02"},
        {"dddd/mmm/yy", " ", saturday14December2002, "Saturday Dec 02"},
        {"mmmm/ddd/yy", " ", saturday14December2002, "December Sat 02"},
        {"d/m/yy", ".", QDate(2009, 3, 5), "5.3.09"},
        {"dd/mm/yyyy", "-", QDate(2009, 3, 5), "05-03-2009"},
        {"mmmm ddd", "/", QDate(2009, 3, 1), "March Sun"},
        {"yyyy", "/", QDate(987, 6, 1), "0987"},
        {"DD/MM/YYYY", "/", saturday14December2002, "14/12/2002"},
        {"dd/mm", "", saturday14December2002, "1412"},
        {"dd/mm", " - ", saturday14December2002, "14 - 12"},
        {"yyyy.mm.dd", "/", saturday14December2002, "2002.12.14"},
        {"'day' d, \"m/y\" mm", "/", saturday14December2002, "day 14, m/y 12"},
        {"'unclosed d", "/", saturday14December2002, "unclosed d"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::FormatDate(QString::fromUtf8(c.format), c.date, settings(c.separator, "")),
                  QString::fromUtf8(c.expected))
            << c.format << " with '" << c.separator << "'";
}

TEST_F(DateTimeTest, WeekdayInPlaceOfTheDayGivesEverySaturdayOfAMonthTheSameText) {
    const DateSettings blank = settings(" ", "dddd/mm/yyyy");
    // These days are all Saturdays, and the format has no day number to tell them apart.
    for (int day : {7, 21, 28})
        EXPECT_EQ(platform::FormatDate(blank.ShortDateFormat, QDate(2002, 12, day), blank),
                  QStringLiteral("Saturday 12 2002"));
    EXPECT_EQ(platform::FormatDate(blank.ShortDateFormat, QDate(2002, 12, 13), blank),
              QStringLiteral("Friday 12 2002"));
}

TEST_F(DateTimeTest, FormatDateRefusesAnInvalidDate) {
    EXPECT_THROW(platform::FormatDate(QStringLiteral("dd/mm/yyyy"), QDate(), settings("/", "")), platform::Error);
}

TEST_F(DateTimeTest, DateToStrFollowsTheProgramWideSettingsInForce) {
    platform::dateSettings() = settings("/", "dd/mm/yyyy");
    EXPECT_EQ(platform::DateToStr(saturday14December2002), QStringLiteral("14/12/2002"));
    platform::dateSettings() = settings(" ", "mm/dd/yyyy");
    EXPECT_EQ(platform::DateToStr(saturday14December2002), QStringLiteral("12 14 2002"));
    // Replaces the settings made above. The C locale's date format is %m/%d/%y, hence the
    // two-digit year.
    platform::loadSystemDateSettings();
    EXPECT_EQ(platform::dateSettings(), settings("/", "mm/dd/yy"));
    EXPECT_EQ(platform::DateToStr(saturday14December2002), QStringLiteral("12/14/02"));
}

// The translated format must write a date as the C library writes it with the original.
TEST_F(DateTimeTest, CDateFormatsTranslateIntoLettersAndASeparator) {
    struct Case {
        const char* cFormat;
        const char* separator;
        const char* shortDateFormat;
    };
    // The first text between two fields gives the separator, and wherever that character returns
    // it becomes a slash: "%d.%m.%Y." ends in one for its last dot. A real slash beside another
    // separator is quoted so that it stays a slash, as in "%d|%m/%Y". In "de" the d is quoted,
    // since a bare d would be written as the day, while e has no meaning and stays bare. %C%y
    // joins into yyyy, %-d becomes a single d, and a format without a separator gets "/".
    const Case cases[] = {
        {"%m/%d/%y", "/", "mm/dd/yy"},
        {"%d.%m.%Y", ".", "dd/mm/yyyy"},
        {"%Y-%m-%d", "-", "yyyy/mm/dd"},
        {"%-d/%-m/%y", "/", "d/m/yy"},
        {"%d. %m. %y", ".", "dd/ mm/ yy"},
        {"%d.%m.%Y.", ".", "dd/mm/yyyy/"},
        {"%d %b, %Y", " ", "dd/mmm,/yyyy"},
        {"%A %d %B %Y", " ", "dddd/dd/mmmm/yyyy"},
        {"%D", "/", "mm/dd/yy"},
        {"%F", "-", "yyyy/mm/dd"},
        {"%Oy/%Om/%Od", "/", "yy/mm/dd"},
        {"%C%y %b %d %a", " ", "yyyy/mmm/dd/ddd"},
        {"%Y年%m月%d日", "年", "yyyy/mm月dd日"},
        {"%d de %B de %Y", " ", "dd/\"d\"e/mmmm/\"d\"e/yyyy"},
        {"%d|%m/%Y", "|", "dd/mm\"/\"yyyy"},
        {"%Y%m%d", "/", "yyyymmdd"},
    };
    // Years count from 1900, months from 0 and weekdays from Sunday, so 11 is December and 6 is
    // Saturday. strftime does not work out the weekday from the date; it has to be set to match
    // for %a and %A.
    std::tm tm{};
    tm.tm_year = 2002 - 1900;
    tm.tm_mon = 11;
    tm.tm_mday = 14;
    tm.tm_wday = 6;
    for (const Case& c : cases) {
        const DateSettings translated = platform::dateSettingsFromCFormat(QString::fromUtf8(c.cFormat));
        EXPECT_EQ(translated, settings(c.separator, c.shortDateFormat)) << c.cFormat;

        // strftime returns 0 when the text does not fit, which the assertion below catches.
        char written[64];
        // The C library, given the table's format, is what the translation is checked against.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        ASSERT_GT(std::strftime(written, sizeof written, c.cFormat, &tm), 0u) << c.cFormat;
#pragma GCC diagnostic pop
        EXPECT_EQ(platform::FormatDate(translated.ShortDateFormat, saturday14December2002, translated),
                  QString::fromUtf8(written))
            << c.cFormat;
    }
}

TEST_F(DateTimeTest, TimeToStrUsesTheLongTimeFormatOfTheCLocale) {
    EXPECT_EQ(platform::TimeToStr(QTime(14, 5, 9)), QStringLiteral("14:05:09"));
    // Milliseconds are cut off, not rounded: 999 of them still give second 00.
    EXPECT_EQ(platform::TimeToStr(QTime(0, 0, 0, 999)), QStringLiteral("00:00:00"));
    EXPECT_THROW(platform::TimeToStr(QTime()), platform::Error);
}

TEST_F(DateTimeTest, FormatTimeFollowsTwelveAndTwentyFourHourFormats) {
    struct Case {
        TimeFormat format;
        QTime time;
        const char* expected;
    };
    // The members are the format, the twelve-hour format that %r stands for, and the texts for
    // morning and afternoon.
    const TimeFormat usStyle{QStringLiteral("%r"), QStringLiteral("%I:%M:%S %p"), QStringLiteral("AM"),
                             QStringLiteral("PM")};
    // Swaps the format and keeps the rest, so %r and %p still have their texts.
    const auto withFormat = [&](const char* format) {
        TimeFormat copy = usStyle;
        copy.Format = QString::fromUtf8(format);
        return copy;
    };
    // Midnight and noon are both hour 12: 0:30 gives "12:30:00 AM" and 12:00 gives "12:00:00 PM".
    // %l, %-I and %k write the hour 9 without a leading zero or blank, and %P writes the marker in
    // small letters. %Z yields nothing and takes the blank beside it along, at either end. When
    // the twelve-hour format is empty, %r falls back to hours, minutes, seconds and marker.
    const Case cases[] = {
        {usStyle, QTime(14, 5, 9), "02:05:09 PM"},
        {usStyle, QTime(0, 30, 0), "12:30:00 AM"},
        {usStyle, QTime(12, 0, 0), "12:00:00 PM"},
        {withFormat("%l:%M:%S %p"), QTime(9, 5, 3), "9:05:03 AM"},
        {withFormat("%-I:%M:%S %P"), QTime(21, 5, 3), "9:05:03 pm"},
        {withFormat("%p %I:%M:%S"), QTime(14, 5, 9), "PM 02:05:09"},
        {withFormat("%Z %I:%M:%S %p"), QTime(14, 5, 9), "02:05:09 PM"},
        {withFormat("%I:%M:%S %p %Z"), QTime(14, 5, 9), "02:05:09 PM"},
        {withFormat("%T"), QTime(9, 5, 3), "09:05:03"},
        {withFormat("%k:%M:%S"), QTime(9, 5, 3), "9:05:03"},
        {withFormat("%H.%M.%S"), QTime(9, 5, 3), "09.05.03"},
        {withFormat("%H时%M分%S秒"), QTime(14, 5, 9), "14时05分09秒"},
        {withFormat("%OH:%OM:%OS"), QTime(14, 5, 9), "14:05:09"},
        {{QStringLiteral("%r"), QString(), QStringLiteral("am"), QStringLiteral("pm")}, QTime(14, 5, 9), "02:05:09 pm"},
        // A format that names itself ends rather than loops.
        {withFormat("%X"), QTime(14, 5, 9), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::FormatTime(c.time, c.format), QString::fromUtf8(c.expected))
            << c.format.Format.toStdString() << " at " << c.time.toString().toStdString();
}

TEST_F(DateTimeTest, GermanLocaleGivesItsNamesSeparatorAndTime) {
    // A Latin-1 locale, so the names must be decoded from a codeset that is not UTF-8 ("März").
    if (!useGeneratedLocale(QStringLiteral("de_DE"), QStringLiteral("ISO-8859-1")))
        GTEST_SKIP() << "the de_DE locale cannot be generated here";
    const DateSettings none = settings("/", "");
    EXPECT_EQ(platform::FormatDate(QStringLiteral("dddd, d. mmmm yyyy"), saturday14December2002, none),
              QStringLiteral("Samstag, 14. Dezember 2002"));
    EXPECT_EQ(platform::FormatDate(QStringLiteral("ddd mmmm mmm"), QDate(2002, 3, 1), none),
              QStringLiteral("Fr März Mär"));

    // systemDateSettings returns what the locale asks for; DateToStr follows it once
    // loadSystemDateSettings has put it into force.
    EXPECT_EQ(platform::systemDateSettings(), settings(".", "dd/mm/yyyy"));
    platform::loadSystemDateSettings();
    EXPECT_EQ(platform::DateToStr(saturday14December2002), QStringLiteral("14.12.2002"));
    EXPECT_EQ(platform::TimeToStr(QTime(14, 5, 9)), QStringLiteral("14:05:09"));
}

TEST_F(DateTimeTest, AmericanLocaleWritesATwelveHourTime) {
    if (!useGeneratedLocale(QStringLiteral("en_US"), QStringLiteral("ISO-8859-1")))
        GTEST_SKIP() << "the en_US locale cannot be generated here";
    EXPECT_EQ(platform::TimeToStr(QTime(14, 5, 9)), QStringLiteral("02:05:09 PM"));
    EXPECT_EQ(platform::TimeToStr(QTime(0, 5, 9)), QStringLiteral("12:05:09 AM"));
    // This locale has a four-digit year where the C locale has two.
    EXPECT_EQ(platform::systemDateSettings(), settings("/", "mm/dd/yyyy"));
}

TEST(StrToIntTest, ConvertsDecimalAndHexadecimalNumbers) {
    struct Case {
        const char* text;
        int expected;
    };
    // Leading blanks and one sign may come before the number, and $, x or 0x marks hexadecimal, so
    // "-$10" is -16. Hexadecimal digits fill 32 bits: $80000000 is the smallest int and $FFFFFFFF
    // is -1. Leading zeros do not count towards that width. The smallest int is written as a
    // difference because 2147483648 does not fit an int literal.
    const Case cases[] = {
        {"7", 7},
        {" 7", 7},
        {"   007", 7},
        {"-5", -5},
        {"+5", 5},
        {"0", 0},
        {"-0", 0},
        {"$20", 32},
        {"x1F", 31},
        {"X1f", 31},
        {"0x1F", 31},
        {"0Xff", 255},
        {"-$10", -16},
        {"+x10", 16},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"$7FFFFFFF", 2147483647},
        {"$80000000", -2147483647 - 1},
        {"$FFFFFFFF", -1},
        {"$000000000001", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::StrToInt(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(StrToIntTest, RefusesWhatIsNotANumberWithTheTextInTheMessage) {
    // Blanks are accepted in front only, not behind, inside or after a sign, and a tab is no
    // blank. The last entry is a full-width digit, which is refused although Unicode counts it as
    // a digit.
    const char* const malformed[] = {"",    " ",   "7 ",  "1a",   "abc", "0x",  "$",   "-",    "+",   "x", "\t7",
                                     "1 2", "--5", "- 5", "0x-1", "$$1", "1e3", "1.0", "00x1", "x 1", "１"};
    // One past either end of int, a hexadecimal number of nine digits, and one too large for a
    // signed 64-bit integer.
    const char* const outOfRange[] = {"2147483648", "-2147483649", "$100000000", "12345678901234567890"};
    std::vector<const char*> cases(std::begin(malformed), std::end(malformed));
    cases.insert(cases.end(), std::begin(outOfRange), std::end(outOfRange));
    for (const char* text : cases) {
        const QString input = QString::fromUtf8(text);
        try {
            platform::StrToInt(input);
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const platform::Error& error) {
            // The text is quoted as it was given, blanks included, and a number out of range gets
            // the same message as a malformed one.
            EXPECT_EQ(error.text(), u'\'' + input + QStringLiteral("' is not a valid integer value"));
        }
    }
}

TEST_F(DateTimeTest, ClockGivesTheMomentATestSetsAndOtherwiseTheSystemTime) {
    const QDateTime moment(saturday14December2002, QTime(14, 5, 9));
    // From here the clock stands still, so the three readings below agree.
    platform::Clock::setNow(moment);
    EXPECT_EQ(platform::Clock::now(), moment);
    EXPECT_EQ(platform::Clock::today(), saturday14December2002);
    EXPECT_EQ(platform::Clock::time(), QTime(14, 5, 9));

    platform::Clock::useSystemTime();
    // The system clock moves on between calls, so the reading is checked to lie between one taken
    // before it and one taken after.
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = platform::Clock::now();
    EXPECT_LE(before, now);
    EXPECT_LE(now, QDateTime::currentDateTime());
}

} // namespace
