// The house as its includes draw it: the platform stand-ins include nothing
// outside platform/, no two rooms include each other, directly or round a
// longer way, and the document builders reach neither the connection nor
// the program's globals: they build from the rows and terms they are given
// (shared/data/DocumentData.h reads those). A room is a folder that builds one library or program
// (platform/ui, shared/data, documents, klubbix, webpublish/ftp, ...).
// The checker itself is tried on small trees first, so that a rule that
// could never fail is caught too.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

const QStringList kRooms{"platform", "shared", "documents", "klubbix", "customer", "display", "webpublish", "dbmove"};

// The room of a path below the repository root: the first two folders for
// the split trees (platform/ui, shared/data, webpublish/ftp), else the first.
QString RoomOf(const QString &path)
{
    const QStringList parts = path.split(u'/');
    const bool split = parts.first() == u"platform" || parts.first() == u"shared" || parts.first() == u"webpublish";
    return split && parts.size() > 2 ? parts[0] + u'/' + parts[1] : parts.first();
}

using Sources = QList<QPair<QString, QStringList>>; // file, the headers it includes

struct Include
{
    QString file; // the including file, relative to the root
    QString header;
};

// Every `#include "folder/..."` of the sources below the rooms of `root`.
QList<Include> ReadIncludes(const QString &root)
{
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s+"([^"]+/[^"]+)")re"),
                                            QRegularExpression::MultilineOption);
    QList<Include> found;
    for (const QString &room : kRooms) {
        QDirIterator it(root + u'/' + room, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            for (const QRegularExpressionMatch &m : include.globalMatch(text))
                found.append({QDir(root).relativeFilePath(path), m.captured(1)});
        }
    }
    return found;
}

// "file includes header" for every include from platform/ to another tree.
QStringList UpwardIncludes(const QList<Include> &includes)
{
    QStringList up;
    for (const Include &i : includes)
        if (i.file.startsWith(u"platform/") && !i.header.startsWith(u"platform/"))
            up << i.file + QStringLiteral(" includes ") + i.header;
    return up;
}

// "file includes header" for every include of documents/ that reaches the
// connection or the program's globals.
QStringList DocumentsReachingGlobals(const QList<Include> &includes)
{
    static const QStringList kGlobals{"shared/data/modAccessHandler.h", "shared/data/modFilSparning.h",
                                      "shared/data/modHelpFunktions.h", "shared/core/CurrentAuction.h"};
    QStringList found;
    for (const Include &i : includes)
        if (i.file.startsWith(u"documents/") && kGlobals.contains(i.header))
            found << i.file + QStringLiteral(" includes ") + i.header;
    return found;
}

// The arrows between rooms.
QMap<QString, QSet<QString>> RoomArrows(const QList<Include> &includes)
{
    QMap<QString, QSet<QString>> arrows;
    for (const Include &i : includes) {
        const QString from = RoomOf(i.file);
        const QString to = RoomOf(i.header);
        if (from != to)
            arrows[from].insert(to);
    }
    return arrows;
}

// A circle of rooms ("a -> b -> a"), or empty when there is none.
QString FindCircle(const QMap<QString, QSet<QString>> &arrows)
{
    QMap<QString, int> state; // 1: on the current path, 2: done
    QStringList path;
    std::function<QString(const QString &)> visit = [&](const QString &room) -> QString {
        state[room] = 1;
        path.append(room);
        QStringList next(arrows.value(room).cbegin(), arrows.value(room).cend());
        next.sort();
        for (const QString &to : std::as_const(next)) {
            if (state.value(to) == 1)
                return (path.mid(path.indexOf(to)) << to).join(QStringLiteral(" -> "));
            if (state.value(to) == 0)
                if (const QString circle = visit(to); !circle.isEmpty())
                    return circle;
        }
        path.removeLast();
        state[room] = 2;
        return {};
    };
    for (auto it = arrows.cbegin(); it != arrows.cend(); ++it)
        if (state.value(it.key()) == 0)
            if (const QString circle = visit(it.key()); !circle.isEmpty())
                return circle;
    return {};
}

void WriteSource(const QString &root, const QString &path, const QStringList &headers)
{
    QDir().mkpath(QFileInfo(root + u'/' + path).absolutePath());
    QFile file(root + u'/' + path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    for (const QString &header : headers)
        file.write("#include \"" + header.toUtf8() + "\"\n");
}

} // namespace

class TestIncludeLayers : public QObject
{
    Q_OBJECT

private slots:
    void checkerFindsWhatItLooksFor_data()
    {
        QTest::addColumn<Sources>("sources");
        QTest::addColumn<QStringList>("upward");
        QTest::addColumn<QString>("circle");
        QTest::addColumn<QStringList>("documentsGlobals");
        QTest::newRow("clean house")
            << Sources{{"platform/ui/Grid.cpp", {"platform/ui/Grid.h", "platform/core/Numbers.h"}},
                       {"shared/ui/Form.cpp", {"platform/ui/Grid.h", "shared/core/modLang.h"}},
                       {"klubbix/main/frmStart.cpp", {"shared/ui/Form.h", "documents/Buyer.h"}},
                       {"documents/Buyer.cpp", {"shared/data/DocumentData.h", "platform/ui/MessageBox.h"}}}
            << QStringList{} << QString() << QStringList{};
        QTest::newRow("platform reaching up")
            << Sources{{"platform/ui/Grid.cpp", {"shared/ui/Twips.h"}}, {"shared/core/Rules.cpp", {}}}
            << QStringList{"platform/ui/Grid.cpp includes shared/ui/Twips.h"} << QString() << QStringList{};
        QTest::newRow("circle round three rooms")
            << Sources{{"shared/data/Store.cpp", {"documents/Buyer.h"}},
                       {"documents/Buyer.cpp", {"klubbix/payments/Desk.h"}},
                       {"klubbix/payments/Desk.cpp", {"shared/data/Store.h"}}}
            << QStringList{} << QStringLiteral("documents -> klubbix -> shared/data -> documents") << QStringList{};
        QTest::newRow("platform and shared round each other")
            << Sources{{"platform/ui/MessageBox.cpp", {"shared/core/Notice.h"}},
                       {"shared/core/Notice.cpp", {"platform/ui/MessageBox.h"}}}
            << QStringList{"platform/ui/MessageBox.cpp includes shared/core/Notice.h"}
            << QStringLiteral("platform/ui -> shared/core -> platform/ui") << QStringList{};
        QTest::newRow("document builder reading the connection")
            << Sources{{"documents/Buyer.cpp", {"shared/data/modAccessHandler.h", "shared/core/Money.h"}},
                       {"documents/Card.cpp", {"shared/core/CurrentAuction.h"}}}
            << QStringList{} << QString()
            << QStringList{"documents/Buyer.cpp includes shared/data/modAccessHandler.h",
                           "documents/Card.cpp includes shared/core/CurrentAuction.h"};
    }

    void checkerFindsWhatItLooksFor()
    {
        QFETCH(Sources, sources);
        QFETCH(QStringList, upward);
        QFETCH(QString, circle);
        QFETCH(QStringList, documentsGlobals);
        QTemporaryDir root;
        for (const auto &[path, headers] : sources)
            WriteSource(root.path(), path, headers);
        const QList<Include> includes = ReadIncludes(root.path());
        QCOMPARE(UpwardIncludes(includes), upward);
        QCOMPARE(FindCircle(RoomArrows(includes)), circle);
        QStringList globals = DocumentsReachingGlobals(includes);
        globals.sort();
        QCOMPARE(globals, documentsGlobals);
    }

    void platformIncludesNothingAbove()
    {
        const QList<Include> includes = ReadIncludes(QStringLiteral(KLUBBIX_SOURCE_DIR));
        QVERIFY2(includes.size() > 100, "the sources were not found");
        const QStringList up = UpwardIncludes(includes);
        QVERIFY2(up.isEmpty(), qPrintable(up.join(u'\n')));
    }

    void documentBuildersReachNoGlobals()
    {
        const QStringList found = DocumentsReachingGlobals(ReadIncludes(QStringLiteral(KLUBBIX_SOURCE_DIR)));
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }

    void noCircleBetweenRooms()
    {
        const QMap<QString, QSet<QString>> arrows = RoomArrows(ReadIncludes(QStringLiteral(KLUBBIX_SOURCE_DIR)));
        QVERIFY(arrows.contains(QStringLiteral("shared/ui")));
        const QString circle = FindCircle(arrows);
        QVERIFY2(circle.isEmpty(), qPrintable(circle));
    }
};

QTEST_GUILESS_MAIN(TestIncludeLayers)
#include "test_include_layers.moc"
