// Opening a local file with the desktop: the desktop's opener (xdg-open) is
// watched, and when it ends saying that no program took the file the user is
// told so, with the file's full path.

#include "platform/ui/Desktop.h"
#include "tests/support/Messages.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

class DesktopTest : public QObject
{
    Q_OBJECT
    QTemporaryDir dir_;
    QByteArray path_;
    MessageFixture messages_;

    // An xdg-open of the test's own on PATH: runs `body` as a shell script.
    void fakeOpener(const QByteArray &body)
    {
        QFile script(dir_.filePath("bin/xdg-open"));
        QVERIFY(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write("#!/bin/sh\n" + body + "\n");
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(QDir(dir_.path()).mkpath("bin"));
        path_ = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(dir_.filePath("bin")));
        messages_.install();
    }
    void cleanupTestCase() { qputenv("PATH", path_); }
    void init() { messages_.clear(); }

    void aFileNoProgramOpensIsNamed_data()
    {
        QTest::addColumn<QByteArray>("opener"); // the script, or empty: no opener at all
        QTest::addColumn<bool>("handedOver");
        QTest::addColumn<bool>("told");
        QTest::newRow("a program opened it") << QByteArray("exit 0") << true << false;
        QTest::newRow("no program for the file") << QByteArray("echo 'no method available' >&2; exit 3") << true
                                                 << true;
        QTest::newRow("the opener is killed") << QByteArray("kill -9 $$") << true << true;
        QTest::newRow("no opener installed") << QByteArray() << false << true;
    }
    void aFileNoProgramOpensIsNamed()
    {
        QFETCH(QByteArray, opener);
        QFETCH(bool, handedOver);
        QFETCH(bool, told);
        QFile::remove(dir_.filePath("bin/xdg-open"));
        if (!opener.isEmpty())
            fakeOpener("echo \"$1\" > '" + QFile::encodeName(dir_.filePath("asked")) + "'\n" + opener);
        QFile::remove(dir_.filePath("asked"));
        const QString file = dir_.filePath("Export Vårauktion.xlsx");
        QVERIFY(QFile(file).open(QIODevice::WriteOnly));

        QCOMPARE(OpenFileOrSay(file), handedOver);
        if (handedOver) {
            // The opener is watched, never waited for: its verdict comes
            // from the event loop.
            // The opener's shell makes the file before it writes the line:
            // wait for the line, not the file.
            const auto asked = [this] {
                QFile f(dir_.filePath("asked"));
                return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
            };
            QTRY_COMPARE_WITH_TIMEOUT(asked(), file, 30000);
        }
        if (told) {
            QTRY_COMPARE_WITH_TIMEOUT(messages_.texts().size(), 1, 30000);
            QVERIFY2(messages_.texts()[0].endsWith("\n" + file), qPrintable(messages_.texts()[0]));
            QCOMPARE(messages_.texts()[0], FileNotOpenedText(file));
        } else {
            // The opener ended well: after its end nothing more is said.
            QTRY_VERIFY_WITH_TIMEOUT(
                QApplication::instance()->findChildren<QObject *>(QString::fromLatin1(kDesktopOpenerWatchName)).isEmpty(),
                30000);
            QVERIFY(messages_.texts().isEmpty());
        }
    }
};

QTEST_MAIN(DesktopTest)
#include "test_desktop.moc"
