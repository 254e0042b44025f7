// The system report: its layout, the command runner (missing programs, commands
// past the wait, NUL bytes), the masked environment, and the help-menu command
// that asks first and copies the report.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QPushButton>

#include "MainWindow.h"
#include "ProgramBuildConfig.h"
#include "SystemCommandTable.h"
#include "SystemInformation.h"
#include "SystemInformationDialog.h"
#include "TestSupport.h"

namespace {

const QString dashLine = QString(80, '-') + "\n";

// Every report section runs a command that appends one line to the marker file.
SystemCommandTable markingTable(const QString& marker)
{
    SystemCommandTable table;
    const QString command = QString("sh -c \"echo run >> '%1'\"").arg(marker);
    for (auto section : {SystemCommandTable::InstalledSoftware, SystemCommandTable::MemoryInformation,
                         SystemCommandTable::CPUInformation, SystemCommandTable::DiskInformation,
                         SystemCommandTable::BasicHardwareInformation, SystemCommandTable::USBInformation,
                         SystemCommandTable::SCSIInformation, SystemCommandTable::PCIInformation})
        table.setCommands(section, {command});
    return table;
}

// Runs the report dialog the way a person would: presses copy, or closes the window.
class ReportPrompt : public ScriptedPrompt
{
public:
    bool copy = true;
    QString shownText;

    int execDialog(QDialog& dialog) override
    {
        ScriptedPrompt::execDialog(dialog);
        auto* report = qobject_cast<SystemInformationDialog*>(&dialog);
        if (!report)
            return QDialog::Rejected;
        shownText = report->reportText();
        dialog.show();
        if (copy)
            QTest::mouseClick(dialog.findChild<QPushButton*>("copyToClipBoardPushButton"), Qt::LeftButton);
        else
            dialog.close();
        return dialog.result();
    }
};

} // namespace

class SystemInformationTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { SystemCommandTable::restoreDefault(); }

    void reportLayoutAndCommands()
    {
        QString folder;
        QVERIFY(makeTestWorkFolder(folder));
        CurrentDir current(folder);
        writeAll("Version_Tarnquill_Veldmark.ini", "v9.8.7 测试版\r\n2030-01-02\r\n");
        qputenv("TQ_TEST_API_TOKEN", "tok-secret-1");
        qputenv("TQ_TEST_PROXY", "http://alice:pw123@proxy.example.invalid:3128/");
        qputenv("TQ_TEST_PLAIN", "visible-value");

        SystemCommandTable table;
        table.waitMilliseconds = 400;
        table.setCommands(SystemCommandTable::InstalledSoftware, {"sh -c \"echo 'pkg-a 1.0'\""});
        table.setCommands(SystemCommandTable::DiskInformation, {"echo disk-one", "echo disk two"});
        table.setCommands(SystemCommandTable::BasicHardwareInformation, {"echo basic"});
        table.setCommands(SystemCommandTable::USBInformation, {"no-such-program-tq --list"});
        table.setCommands(SystemCommandTable::SCSIInformation, {"sh -c \"printf 'abc\\000def'\""});
        table.setCommands(SystemCommandTable::PCIInformation, {"sh -c \"echo $$; exec sleep 10\""});
        SystemCommandTable::install(table);

        QElapsedTimer timer;
        timer.start();
        const QDateTime start(QDate(2031, 5, 6), QTime(7, 8, 9, 10));
        const QString report = SystemInformationDialog::buildReport(start, 4321);
        // Only the sleeper waits, and only as long as the table allows.
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));

        const QStringList lines = report.split('\n');
        QVERIFY(report.endsWith(dashLine));
        QVERIFY(!report.contains('\r'));
        QVERIFY(lines.at(0).startsWith("报告生成时间: "));
        QCOMPARE(lines.mid(1, 8), QStringList({QString(80, '-'), "软件名称: 塔泉笔维德马克",
                                               "二进制版本: v" TQ_PROGRAM_VERSION, "软件版本: v9.8.7 测试版",
                                               "Build类型: Release build", "Compiler版本: " TQ_COMPILER_INFO,
                                               "日期: 2030-01-02", QString(80, '-')}));
        QVERIFY(lines.at(9).startsWith("Qt版本: "));
        QCOMPARE(lines.at(10), QString(80, '-'));
        QVERIFY(lines.at(11).startsWith("buildAbi: "));
        QVERIFY(lines.at(19).startsWith("locale: "));
        QCOMPARE(lines.mid(20, 3), QStringList({QString(80, '-'), "", QString(80, '-')}));
        QVERIFY(lines.at(23).startsWith("applicationFilePath: "));
        QVERIFY(report.contains("\napplicationStartTime: 2031.05.06 07:08:09.010\napplicationElapsedTime: 4321ms\n"));
        QVERIFY(lines.at(32).startsWith("organizationName: Quenloft"));
        QCOMPARE(lines.at(33), QString(80, '-'));
        QCOMPARE(lines.at(34), QString("System Environment:"));

        // The nine sections, in order, each a title line, its content and a dash line.
        const QStringList titles = {"System Environment:", "Installed Software:", "Memory Information:",
                                    "CPU Information:", "Disk Information:", "Basic Hardware Information:",
                                    "USB Information:", "SCSI Information:", "PCI Information:"};
        QStringList contents;
        int at = report.indexOf("\nSystem Environment:\n") + 1;
        for (int i = 0; i < titles.size(); ++i) {
            QVERIFY2(report.mid(at).startsWith(titles.at(i) + "\n"), qPrintable(titles.at(i)));
            const int body = at + titles.at(i).size() + 1;
            const int next = i + 1 < titles.size() ? report.indexOf("\n" + titles.at(i + 1) + "\n", body) + 1
                                                   : report.size();
            QVERIFY(next > 0);
            QVERIFY(report.mid(body, next - body).endsWith(dashLine));
            contents << report.mid(body, next - body - dashLine.size());
            at = next;
        }
        QCOMPARE(contents.at(1), QString("\nsh -c \"echo 'pkg-a 1.0'\"\npkg-a 1.0\n"));
        QCOMPARE(contents.at(2), QString());
        QCOMPARE(contents.at(3), QString());
        QCOMPARE(contents.at(4), QString("\necho disk-one\ndisk-one\n\necho disk two\ndisk two\n"));
        QCOMPARE(contents.at(5), QString("\necho basic\nbasic\n"));
        // A program that is not there leaves its command line only.
        QCOMPARE(contents.at(6), QString("\nno-such-program-tq --list\n"));
        // Output is cut at its first NUL byte.
        QCOMPARE(contents.at(7), QString("\nsh -c \"printf 'abc\\000def'\"\nabc\n"));
        // The sleeper printed its process id, then was stopped; what it wrote is kept.
        const QStringList pci = contents.at(8).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(pci.size(), 2);
        QCOMPARE(pci.at(0), QString("sh -c \"echo $$; exec sleep 10\""));
        QVERIFY(pci.at(1).toLongLong() > 0);
        QVERIFY2(!QFileInfo::exists("/proc/" + pci.at(1)), "the command past the wait was not killed");

        // The environment is there, with secrets masked.
        QVERIFY(contents.at(0).contains("\nTQ_TEST_PLAIN=visible-value\n"));
        QVERIFY(contents.at(0).contains("\nTQ_TEST_API_TOKEN=******\n"));
        QVERIFY(contents.at(0).contains("\nTQ_TEST_PROXY=http://******@proxy.example.invalid:3128/\n"));
        QVERIFY(!report.contains("tok-secret-1"));
        QVERIFY(!report.contains("pw123"));
        for (const char* name : {"TQ_TEST_API_TOKEN", "TQ_TEST_PROXY", "TQ_TEST_PLAIN"})
            qunsetenv(name);
    }

    void runnerLimits()
    {
        // A command that writes without end stops at the output cap.
        SystemCommandTable table;
        table.maxOutputBytes = 4096;
        SystemCommandTable::install(table);
        QElapsedTimer timer;
        timer.start();
        const QString output = SystemInformation::runCommand("yes tarnquill");
        QVERIFY(timer.elapsed() < 2000);
        QVERIFY(output.startsWith("\nyes tarnquill\ntarnquill\ntarnquill\n"));
        QVERIFY(output.size() < 4096 + 200);
        QVERIFY(output.endsWith("(输出过长, 其余部分已略去)\n"));
        // An empty command line and one that ends without a line feed.
        QCOMPARE(SystemInformation::runCommand(""), QString("\n\n"));
        QCOMPARE(SystemInformation::runCommand("printf x"), QString("\nprintf x\nx\n"));
        // Standard input is closed at once: a command that reads it ends without waiting.
        table.waitMilliseconds = 20000;
        SystemCommandTable::install(table);
        timer.restart();
        QCOMPARE(SystemInformation::runCommand("cat"), QString("\ncat\n"));
        QVERIFY(timer.elapsed() < 2000);
    }

    void maskedEnvironment_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "HOME=/home/a" << "HOME=/home/a";
        QTest::newRow("token") << "GITHUB_TOKEN=abc" << "GITHUB_TOKEN=******";
        QTest::newRow("secret") << "aws_secret_access_key=x=y" << "aws_secret_access_key=******";
        QTest::newRow("password") << "DB_PASSWORD=p" << "DB_PASSWORD=******";
        QTest::newRow("key") << "SSH_KEY_FILE=/k" << "SSH_KEY_FILE=******";
        QTest::newRow("auth") << "XAUTHORITY=/x" << "XAUTHORITY=******";
        QTest::newRow("empty secret") << "API_KEY=" << "API_KEY=";
        QTest::newRow("proxy") << "https_proxy=http://u:p@h:8080" << "https_proxy=http://******@h:8080";
        QTest::newRow("proxy user only") << "ALL_PROXY=socks5://bob@h" << "ALL_PROXY=socks5://******@h";
        QTest::newRow("proxy list") << "X=http://a:b@h1 ftp://c@h2"
                                    << "X=http://******@h1 ftp://******@h2";
        QTest::newRow("mail address") << "EMAIL=a@b.example" << "EMAIL=a@b.example";
        QTest::newRow("no equals") << "ODD" << "ODD";
    }
    void maskedEnvironment()
    {
        QFETCH(QString, entry);
        QFETCH(QString, shown);
        QCOMPARE(SystemInformation::maskedEnvironment({entry}), QStringList({shown}));
    }

    void commandAsksFirstAndCopies()
    {
        MainWindow window(nullptr, MainWindow::NoStartUpTimers);
        QString folder;
        QVERIFY(makeTestWorkFolder(folder));
        const QString marker = folder + "/runs.txt";
        SystemCommandTable::install(markingTable(marker));
        MessageCapture capture;

        // Cancel: nothing runs and no dialog is made.
        {
            ReportPrompt prompt;
            prompt.answers << ScriptedPrompt::Answer{QMessageBox::Cancel, false};
            window.systemInformationAct->trigger();
            QCOMPARE(prompt.titles, QStringList({"警告"}));
            QCOMPARE(prompt.texts, QStringList({"获取系统信息将需要10秒到1分钟以上时间, 在此期间您将不能使用软件做任何"
                                                "操作, 请问是否继续?"}));
            QVERIFY(prompt.dialogs.isEmpty());
            QVERIFY(!QFile::exists(marker));
        }

        // OK, then copy: the clipboard holds exactly what was shown; the log only its length.
        {
            QApplication::clipboard()->clear();
            ReportPrompt prompt;
            prompt.answers << ScriptedPrompt::Answer{QMessageBox::Ok, false};
            qputenv("TQ_TEST_LOGGED", "must-not-reach-the-log");
            window.systemInformationAct->trigger();
            qunsetenv("TQ_TEST_LOGGED");
            QCOMPARE(prompt.dialogs, QStringList({"SystemInformationDialog"}));
            QCOMPARE(readAll(marker), QByteArray("run\n").repeated(8));
            QVERIFY(prompt.shownText.contains("TQ_TEST_LOGGED=must-not-reach-the-log"));
            QCOMPARE(QApplication::clipboard()->text(), prompt.shownText);
            QVERIFY(capture.contains(QString("System information copied to the clipboard: %1 characters")
                                         .arg(prompt.shownText.size())));
            QVERIFY(!capture.contains("must-not-reach-the-log"));
            QVERIFY(!capture.messages().contains("取消"));
        }

        // Closing the window counts as cancelled.
        {
            ReportPrompt prompt;
            prompt.copy = false;
            prompt.answers << ScriptedPrompt::Answer{QMessageBox::Ok, false};
            window.systemInformationAct->trigger();
            QCOMPARE(prompt.dialogs.size(), 1);
            QVERIFY(capture.messages().contains("取消"));
        }
    }
};

TQ_TEST_MAIN(SystemInformationTest)
#include "tst_systeminformation.moc"
