#include "webpublish/ftp/UploadNumbers.h"

#include <QLocale>
#include <QRegularExpression>

namespace klubbixftp {
namespace {

// numerator / denominator, rounded to the nearest whole number, halves to even.
qint64 DivideHalfEven(qint64 numerator, qint64 denominator)
{
    qint64 quotient = numerator / denominator;
    const qint64 twiceRest = 2 * (numerator % denominator);
    if (twiceRest > denominator || (twiceRest == denominator && quotient % 2 != 0))
        ++quotient;
    return quotient;
}

} // namespace

QString FileSizeText(qint64 bytes)
{
    return QStringLiteral("Filstorlek i kB: ") + QString::number(DivideHalfEven(std::max<qint64>(bytes, 0), 1000));
}

int ProgressPercent(qint64 done, qint64 total)
{
    if (total <= 0 || done <= 0)
        return 0;
    return int(std::min<qint64>(DivideHalfEven(done * 100, total), 100));
}

QString SnapshotName(const QString &databaseFile, QTime now)
{
    // Seconds since midnight with hundredths, as a single-precision number
    // prints: at most seven significant digits.
    const float seconds = float(now.msecsSinceStartOfDay() / 10) / 100.0f;
    QLocale locale = QLocale::system();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return databaseFile + locale.toString(double(seconds), 'g', 7);
}

bool IsSnapshotName(const QString &databaseFile, const QString &path)
{
    if (!path.startsWith(databaseFile))
        return false;
    // Digits, perhaps with decimals behind whatever separator the number
    // form of the day used, perhaps a "-n".
    static const QRegularExpression seconds(QStringLiteral("^[0-9]+([^0-9-][0-9]+)?(-[0-9]+)?$"));
    return seconds.match(QStringView(path).mid(databaseFile.size())).hasMatch();
}

} // namespace klubbixftp
