// One sale, one booking, on the lot the clerk saw: every way a cash sale or
// a hammer save could book twice, book on a lot nobody saw, leave a paid
// mark with nothing booked or book another figure than the window showed.
// The classes of cases live in test_one_sale_one_booking_pg/, one a file.

#include "tests/klubbix/test_one_sale_one_booking_pg/Cases.h"

#include <QApplication>
#include <QtTest>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    QTEST_SET_MAIN_SOURCE_PATH
    auto &cases = one_sale::Cases();
    if (cases.empty()) {
        std::fprintf(stderr, "no class of cases registered\n");
        return 1;
    }
    // The files' order, not the linker's.
    std::sort(cases.begin(), cases.end());
    int failures = 0;
    for (const auto &[name, run] : cases) {
        std::printf("Class: %s\n", name.c_str());
        failures += run(argc, argv);
    }
    return failures;
}
