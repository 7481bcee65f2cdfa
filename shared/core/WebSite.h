#pragma once
// The product's web site, named by the main program's news pages and by the
// link at the foot of the web result page.

inline constexpr const char *kKlubbixWebSite = "https://www.klubbix.se";
