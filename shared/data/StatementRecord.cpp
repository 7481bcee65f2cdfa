#include "shared/data/StatementRecord.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSet>

namespace {

class Record
{
public:
    Record() : folder_(qEnvironmentVariable(kStatementRecordVariable)) {}

    bool on() const { return !folder_.isEmpty(); }

    void write(const QJsonObject &entry)
    {
        QByteArray line = QJsonDocument(entry).toJson(QJsonDocument::Compact);
        QMutexLocker lock(&mutex_);
        if (broken_ || written_.contains(line))
            return;
        if (!file_.isOpen()) {
            QDir().mkpath(folder_);
            file_.setFileName(
                QDir(folder_).filePath(QStringLiteral("statements-%1.jsonl").arg(QCoreApplication::applicationPid())));
            if (!file_.open(QIODevice::WriteOnly | QIODevice::Append)) {
                qWarning("Cannot write the statement record %s: %s", qPrintable(file_.fileName()),
                         qPrintable(file_.errorString()));
                broken_ = true;
                return;
            }
        }
        written_.insert(line);
        // Whole lines, at once: a process that ends abruptly leaves every
        // statement before it.
        line += '\n';
        file_.write(line);
        file_.flush();
    }

private:
    const QString folder_;
    QMutex mutex_;
    bool broken_ = false;
    QSet<QByteArray> written_;
    QFile file_;
};

Record &record()
{
    static Record kept;
    return kept;
}

thread_local int unrecorded = 0;

} // namespace

UnrecordedStatements::UnrecordedStatements()
{
    ++unrecorded;
}

UnrecordedStatements::~UnrecordedStatements()
{
    --unrecorded;
}

void RecordRanStatement(const QString &common)
{
    if (unrecorded == 0 && record().on())
        record().write({{QStringLiteral("sql"), common}});
}

void RecordRanListRows(const QStringList &columns, const QString &from)
{
    if (unrecorded == 0 && record().on())
        record().write(
            {{QStringLiteral("columns"), QJsonArray::fromStringList(columns)}, {QStringLiteral("from"), from}});
}
