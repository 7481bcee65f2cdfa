// The FTP publisher as a program the test can kill in the middle of an
// upload: it opens the publisher window on the test's data source (HOME and
// ODBCINI come from the test), logs in to 127.0.0.1:<port> and starts the
// upload. At the first data sent it prints "uploading" and stops there, its
// event loop held, until it is killed.
//
//   ftp_upload_probe <port> <user> <password>

#include "platform/ftp/FtpControl.h"
#include "platform/ui/MessageBox.h"
#include "webpublish/ftp/frmFTP.h"

#include <QApplication>
#include <QLineEdit>
#include <QThread>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 3)
        return 2;
    SetMessageHook([](const ShownMessage &message) {
        std::printf("message %s\n", message.text.toUtf8().constData());
        std::fflush(stdout);
        return QMessageBox::Ok;
    });
    klubbixftp::frmFTP window;
    window.FTP->setAccessPort(args[0].toUShort());
    window.Form_Load();
    window.tboxHostName->setText(QStringLiteral("127.0.0.1"));
    window.tboxLoginName->setText(args[1]);
    window.tboxPassword->setText(args[2]);
    window.tboxWorkingDirectory->clear();
    QObject::connect(window.FTP, &platform::FtpControl::DataControlPacketSent, [] {
        std::puts("uploading");
        std::fflush(stdout);
        for (;;)
            QThread::sleep(1);
    });
    window.Command2_Click();
    std::puts("finished");
    return 0;
}
