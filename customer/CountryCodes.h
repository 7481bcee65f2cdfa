#pragma once
// The fixed list of international calling codes that the telephone and fax
// labels of the customer window show: "<country> +<code> " a line.

#include <QStringList>

namespace customer {

QStringList CountryCodeLines();

} // namespace customer
