#include "shared/core/ObjectNumbers.h"

#include "platform/core/Numbers.h"
#include "shared/core/modLang.h"

#include <cmath>

QString ObjectNumberText(double number) { return DoubleToSwedishText(number); }

QString ObjectNumberStatementText(QStringView shownText)
{
    QString text = shownText.toString();
    text.replace(u',', u'.');
    return text;
}

QString ObjectNumberStatementText(double number) { return ObjectNumberStatementText(ObjectNumberText(number)); }

std::optional<double> ParseObjectNumber(QStringView text) { return ParseSwedishNumber(text.trimmed()); }

bool IsShowableObjectNumber(double number)
{
    if (!(number > 0) || !std::isfinite(number))
        return false;
    // A number the shown form can only write with an exponent, or only
    // rounded, would name another number in every other form.
    const QString shown = ObjectNumberText(number);
    return !shown.contains(u'E') && ParseSwedishNumber(shown) == number;
}

QString SeveralObjectsWithNumberText(double number)
{
    return Translate(QStringLiteral("Flera objekt i auktionen har samma objektnummer. Inget har ändrats. Objektnr:"))
           + u' ' + ObjectNumberText(number);
}

QString ObjectFileName(QStringView shownText, QStringView extension)
{
    if (shownText.isEmpty() || shownText.size() > kObjectFileNameDigits)
        return {};
    QString name(kObjectFileNameDigits - shownText.size(), u'0');
    name.append(shownText).append(extension);
    name.replace(u',', u'_');
    return name;
}

QString ObjectFileName(double number, QStringView extension)
{
    return ObjectFileName(ObjectNumberText(number), extension);
}

double NextFreeObjectNumber(std::optional<double> largest) { return largest ? *largest + 1 : 1; }

double NextNumberAfterStored(double stored) { return stored + 1; }

// Both list proposals start from 0 and only move up, so an auction whose
// numbers all lie at or below zero is proposed 1, as an empty one.
double NextNumberOnOpening(std::optional<double> largest)
{
    if (!largest || *largest <= 0)
        return 1;
    return VbInt(*largest) + 1;
}

double NextNumberOnReload(std::optional<double> largest)
{
    if (!largest || *largest <= 0)
        return 1;
    return RoundHalfEven(*largest) + 1;
}
