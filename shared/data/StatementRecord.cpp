/*
 * Writes each distinct statement that ran, and each row listing, as one compact JSON line to a
 * file of this process in the folder named by the kStatementRecordVariable environment variable;
 * with that variable empty, nothing is recorded. One Record, made on first use, holds the file, a
 * mutex and the lines already written. While an UnrecordedStatements lives, its thread records
 * nothing. A file that cannot be opened ends recording for the process.
 */
#include "shared/data/StatementRecord.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QRegularExpression>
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
        // Duplicates are whole serialized lines, so an identical entry is written once per
        // process.
        if (broken_ || written_.contains(line))
            return;
        // Opened on the first entry, so a process that records nothing makes neither folder nor
        // file.
        if (!file_.isOpen()) {
            QDir().mkpath(folder_);
            file_.setFileName(QDir(folder_).filePath(RecordFileOfThisProcess()));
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

// Nesting count of live UnrecordedStatements on this thread; recording needs zero.
thread_local int unrecorded = 0;

} // namespace

QString RecordFileOfThisProcess()
{
    // The program's name, so that the check can tell a test's statements
    // from those of the programs it started.
    QString program = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget().section(u'/', -1);
    // For example "my-app.bin" becomes "my_app_bin", giving "statements-my_app_bin-1234.jsonl".
    program.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")), QStringLiteral("_"));
    // The link target is empty when /proc/self/exe cannot be read.
    if (program.isEmpty())
        program = QStringLiteral("program");
    return QStringLiteral("statements-%1-%2.jsonl").arg(program).arg(QCoreApplication::applicationPid());
}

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
