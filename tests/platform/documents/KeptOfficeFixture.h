#pragma once
// What the tests of the office kept running for the program share: a world
// of their own, whose office profile is new, and the real office.

#include "platform/documents/KeptOffice.h"
#include "tests/support/TestEnvironment.h"

#include <QString>
#include <QTest>

class KeptOfficeFixture
{
protected:
    TestEnvironment env;
    QString realOffice;

    QString file(const QString &name) const { return env.root() + u'/' + name; }

    // In initTestCase: the real office, or a skip where LibreOffice is not
    // installed; the profile is the test's own.
    void findRealOffice()
    {
        realOffice = CurrentOfficePrograms().office;
        if (realOffice.isEmpty())
            QSKIP("LibreOffice is not installed");
        QVERIFY(OfficeProfile(QStringLiteral("office")).startsWith(env.home()));
    }
};
