#include "platform/data/OdbcDsn.h"

#include <odbcinst.h>
#include <sql.h>

#include <QByteArray>

#include <atomic>

namespace {
QString installerError()
{
    DWORD code = 0;
    char message[SQL_MAX_MESSAGE_LENGTH + 1] = {};
    WORD length = 0;
    if (SQLInstallerError(1, &code, message, sizeof message - 1, &length) == SQL_SUCCESS)
        return QString::fromLocal8Bit(message);
    return QStringLiteral("ODBC installer error");
}

// Restores the installer's config mode whatever way the caller leaves.
class ConfigMode
{
public:
    explicit ConfigMode(UWORD mode)
    {
        SQLGetConfigMode(&previous_);
        SQLSetConfigMode(mode);
    }
    ~ConfigMode() { SQLSetConfigMode(previous_); }
    ConfigMode(const ConfigMode &) = delete;
    ConfigMode &operator=(const ConfigMode &) = delete;

private:
    UWORD previous_ = ODBC_BOTH_DSN;
};
} // namespace

bool WriteUserDataSource(const QString &name, const QString &driver, const DsnAttributes &attributes,
                         QString *error)
{
    ConfigMode mode(ODBC_USER_DSN);
    const QByteArray dsn = name.toUtf8();
    if (!SQLWriteDSNToIni(dsn.constData(), driver.toUtf8().constData())) {
        if (error)
            *error = installerError();
        return false;
    }
    for (const auto &[key, value] : attributes) {
        if (!SQLWritePrivateProfileString(dsn.constData(), key.toUtf8().constData(),
                                          value.toUtf8().constData(), "odbc.ini")) {
            if (error)
                *error = installerError();
            return false;
        }
    }
    return true;
}

namespace {
QString readAttribute(const QString &name, const QString &attribute, UWORD mode)
{
    // An empty section or key makes the installer list names instead.
    if (name.isEmpty() || attribute.isEmpty())
        return {};
    ConfigMode scope(mode);
    // The installer keeps every answer for 20 seconds, keyed by the request
    // and blind to changes of the file; a default no earlier request used
    // makes it read the file again, so a data source edited by hand counts.
    static std::atomic<unsigned long> requests = 0;
    const QByteArray unset = "\x01unset-" + QByteArray::number(++requests);
    QByteArray buffer(4096, '\0');
    const int length = SQLGetPrivateProfileString(name.toUtf8().constData(), attribute.toUtf8().constData(),
                                                  unset.constData(), buffer.data(), buffer.size(), "odbc.ini");
    if (length <= 0)
        return {};
    const QByteArray value(buffer.constData(), qstrnlen(buffer.constData(), buffer.size()));
    if (value == unset)
        return {};
    return QString::fromUtf8(value);
}
} // namespace

QString ReadDataSourceAttribute(const QString &name, const QString &attribute)
{
    return readAttribute(name, attribute, ODBC_BOTH_DSN);
}

QString DataSourceConnectionString(const QString &name, const QString &attributes)
{
    QString text;
    // A name with a brace cannot be put in braces: the driver manager's
    // look-up is all there is then.
    const QString driver = ReadDataSourceAttribute(name, QStringLiteral("Driver"));
    if (!driver.isEmpty() && !driver.contains(u'{') && !driver.contains(u'}'))
        text = QStringLiteral("DRIVER={") + driver + QStringLiteral("};");
    text += QStringLiteral("DSN=") + name;
    if (!attributes.isEmpty())
        text += u';' + attributes;
    return text;
}

bool SetUserDataSourceAttribute(const QString &name, const QString &attribute, const QString &value,
                                QString *error)
{
    if (attribute.isEmpty() || readAttribute(name, QStringLiteral("Driver"), ODBC_USER_DSN).isEmpty()) {
        if (error)
            *error = QStringLiteral("no user data source ") + name;
        return false;
    }
    ConfigMode mode(ODBC_USER_DSN);
    if (!SQLWritePrivateProfileString(name.toUtf8().constData(), attribute.toUtf8().constData(),
                                      value.toUtf8().constData(), "odbc.ini")) {
        if (error)
            *error = installerError();
        return false;
    }
    return true;
}
