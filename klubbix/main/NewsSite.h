#pragma once
// The product's web site: the address in the main window's status notice,
// the news banner and the news page of each interface language.

#include "shared/core/WebSite.h"

#include <QString>

namespace klubbix {

// The news page of an interface language (1-based, as gblLanguageIndex).
inline QString NewsPageAddress(int languageIndex)
{
    return QString::fromLatin1(kKlubbixWebSite) + QStringLiteral("/sweden/uppdateringar/klubbix_") +
           QString::number(languageIndex) + QStringLiteral(".htm");
}

// The narrow news banner across the top of the main window.
inline QString NewsBannerAddress()
{
    return QString::fromLatin1(kKlubbixWebSite) + QStringLiteral("/sweden/uppdateringar/banner.htm");
}

} // namespace klubbix
