// The system report: its layout, the command runner (missing programs, commands
// past the wait, NUL bytes, endless output), the masked environment, and the
// help-menu command that asks first and copies the report.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPushButton>

#include "MainWindow.h"
#include "ProgramBuildConfig.h"
#include "SystemCommandTable.h"
#include "SystemInformation.h"
#include "SystemInformationDialog.h"
#include "TestSupport.h"

namespace {

const QString dashes(80, '-');

// Runs the report dialog the way a person would: presses copy, or closes the window.
class ReportPrompt : public ScriptedPrompt
{
public:
    bool copy = true;
    QString shownText;
    int execDialog(QDialog& dialog) override
    {
        ScriptedPrompt::execDialog(dialog);
        shownText = static_cast<SystemInformationDialog&>(dialog).reportText();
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
        SystemCommandTable table;
        table.waitMilliseconds = 400;
        table.setCommands(SystemCommandTable::InstalledSoftware, {"sh -c \"echo 'pkg-a 1.0'\""});
        table.setCommands(SystemCommandTable::DiskInformation, {"echo disk-one", "echo disk two"});
        table.setCommands(SystemCommandTable::BasicHardwareInformation, {"printf basic"});
        table.setCommands(SystemCommandTable::USBInformation, {"no-such-program-tq --list"});
        table.setCommands(SystemCommandTable::SCSIInformation, {"sh -c \"printf 'abc\\000def'\""});
        table.setCommands(SystemCommandTable::PCIInformation, {"sh -c \"echo $$; exec sleep 10\""});
        SystemCommandTable::install(table);

        QElapsedTimer timer;
        timer.start();
        const QString report = SystemInformationDialog::buildReport(QDateTime(QDate(2031, 5, 6), QTime(7, 8, 9, 10)), 4321);
        // Only the sleeper waits, and only as long as the table allows.
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(!report.contains('\r'));

        // The head: each line's label (and some whole lines), in order.
        const QStringList head = {"报告生成时间: ", dashes, "软件名称: 塔泉笔维德马克", "二进制版本: v" TQ_PROGRAM_VERSION,
            "软件版本: v9.8.7 测试版", "Build类型: Release build", "Compiler版本: " TQ_COMPILER_INFO,
            "日期: 2030-01-02", dashes, "Qt版本: " QT_VERSION_STR, dashes, "buildAbi: ", "buildCpuArchitecture: ",
            "currentCpuArchitecture: ", "kernelVersion: ", "prettyProductName: ", "productType: ",
            "productVersion: ", "machineHostName: ", "locale: ", dashes, "", dashes, "applicationFilePath: ",
            "applicationName: 塔泉笔维德马克", "applicationPid: ", "applicationStartTime: 2031.05.06 07:08:09.010",
            "applicationElapsedTime: 4321ms", "applicationVersion: ", "arguments: ", "libraryPaths: ",
            "organizationDomain: ", "organizationName: Quenloft", dashes, "System Environment:"};
        const QStringList lines = report.split('\n');
        for (int i = 0; i < head.size(); ++i)
            QVERIFY2(head.at(i).isEmpty() ? lines.at(i).isEmpty() : lines.at(i).startsWith(head.at(i)),
                     qPrintable(lines.at(i)));

        // The nine sections, in order: a title line, the content, a dash line.
        const QStringList titles = {"System Environment:", "Installed Software:", "Memory Information:",
                                    "CPU Information:", "Disk Information:", "Basic Hardware Information:",
                                    "USB Information:", "SCSI Information:", "PCI Information:"};
        QStringList contents;
        int at = report.indexOf("\nSystem Environment:\n") + 1;
        for (int i = 0; i < titles.size(); ++i) {
            QVERIFY(report.mid(at).startsWith(titles.at(i) + "\n"));
            const int body = at + titles.at(i).size() + 1;
            at = i + 1 < titles.size() ? report.indexOf("\n" + titles.at(i + 1) + "\n", body) + 1 : report.size();
            QVERIFY(at > body && report.mid(body, at - body).endsWith(dashes + "\n"));
            contents << report.mid(body, at - body - dashes.size() - 1);
        }
        QCOMPARE(contents.mid(1, 6), QStringList({"\nsh -c \"echo 'pkg-a 1.0'\"\npkg-a 1.0\n", "", "",
                                                  "\necho disk-one\ndisk-one\n\necho disk two\ndisk two\n",
                                                  // an unfinished last line still ends before the dash line
                                                  "\nprintf basic\nbasic\n",
                                                  // a program that is not there leaves its command line only
                                                  "\nno-such-program-tq --list\n"}));
        // Output is cut at its first NUL byte.
        QCOMPARE(contents.at(7), QString("\nsh -c \"printf 'abc\\000def'\"\nabc\n"));
        // The sleeper printed its process id and was then stopped; what it wrote is kept.
        const QStringList pci = contents.at(8).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(pci.size(), 2);
        QVERIFY(pci.at(1).toLongLong() > 0);
        QVERIFY2(!QFileInfo::exists("/proc/" + pci.at(1)), "the command past the wait was not killed");

        // The environment is there, with secrets masked.
        QVERIFY(contents.at(0).contains("\nTQ_TEST_API_TOKEN=******\n"));
        QVERIFY(contents.at(0).contains("\nTQ_TEST_PROXY=http://******@proxy.example.invalid:3128/\n"));
        QVERIFY(contents.at(0).contains("\nHOME=" + qEnvironmentVariable("HOME") + "\n"));
        QVERIFY(!report.contains("tok-secret-1") && !report.contains("pw123"));
        qunsetenv("TQ_TEST_API_TOKEN");
        qunsetenv("TQ_TEST_PROXY");
    }

    void runnerLimitsAndMasking()
    {
        // A command that writes without end stops at the output cap.
        SystemCommandTable table;
        table.maxOutputBytes = 4096;
        table.waitMilliseconds = 20000;
        SystemCommandTable::install(table);
        QElapsedTimer timer;
        timer.start();
        const QString output = SystemInformation::runCommand("yes tarnquill");
        QVERIFY(output.startsWith("\nyes tarnquill\ntarnquill\ntarnquill\n"));
        QVERIFY(output.size() < 4096 + 100);
        QVERIFY(output.endsWith("(输出过长, 其余部分已略去)\n"));
        // Standard input is closed at once: a command that reads it ends without waiting.
        QCOMPARE(SystemInformation::runCommand("cat"), QString("\ncat\n"));
        QVERIFY(timer.elapsed() < 2000);
        QCOMPARE(SystemInformation::runCommand(""), QString("\n\n"));

        const QStringList entries = {"HOME=/home/a", "GITHUB_TOKEN=abc", "aws_secret_access_key=x=y",
            "DB_PASSWORD=p", "SSH_KEY_FILE=/k", "XAUTHORITY=/x", "API_KEY=", "https_proxy=http://u:p@h:8080",
            "ALL_PROXY=socks5://bob@h", "X=http://a:b@h1 ftp://c@h2", "EMAIL=a@b.example", "ODD"};
        const QStringList shown = {"HOME=/home/a", "GITHUB_TOKEN=******", "aws_secret_access_key=******",
            "DB_PASSWORD=******", "SSH_KEY_FILE=******", "XAUTHORITY=******", "API_KEY=",
            "https_proxy=http://******@h:8080", "ALL_PROXY=socks5://******@h", "X=http://******@h1 ftp://******@h2",
            "EMAIL=a@b.example", "ODD"};
        QCOMPARE(SystemInformation::maskedEnvironment(entries), shown);
    }

    void commandAsksFirstAndCopies()
    {
        MainWindow window(nullptr, MainWindow::NoStartUpTimers);
        QString folder;
        QVERIFY(makeTestWorkFolder(folder));
        // Every section's command leaves a line in the marker file.
        const QString marker = folder + "/runs.txt";
        SystemCommandTable table;
        for (int section = SystemCommandTable::InstalledSoftware; section <= SystemCommandTable::DriverList; ++section)
            table.setCommands(SystemCommandTable::Section(section), {QString("sh -c \"echo run >> '%1'\"").arg(marker)});
        SystemCommandTable::install(table);
        MessageCapture capture;
        {
            // Cancel: nothing runs and no dialog is made.
            ReportPrompt prompt;
            prompt.answers << ScriptedPrompt::Answer{QMessageBox::Cancel, false};
            window.systemInformationAct->trigger();
            QCOMPARE(prompt.titles, QStringList({"警告"}));
            QCOMPARE(prompt.texts, QStringList({"获取系统信息将需要10秒到1分钟以上时间, 在此期间您将不能使用软件做任何"
                                                "操作, 请问是否继续?"}));
            QVERIFY(prompt.dialogs.isEmpty());
            QVERIFY(!QFile::exists(marker));
        }
        {
            // OK, then copy: the clipboard holds exactly what was shown; the log only its length.
            ReportPrompt prompt;
            prompt.answers << ScriptedPrompt::Answer{QMessageBox::Ok, false};
            qputenv("TQ_TEST_LOGGED", "must-not-reach-the-log");
            window.systemInformationAct->trigger();
            qunsetenv("TQ_TEST_LOGGED");
            QCOMPARE(prompt.dialogs, QStringList({"SystemInformationDialog"}));
            QCOMPARE(readAll(marker), QByteArray("run\n").repeated(8)); // the driver list is not in the report
            QVERIFY(prompt.shownText.contains("TQ_TEST_LOGGED=must-not-reach-the-log"));
            QCOMPARE(QApplication::clipboard()->text(), prompt.shownText);
            QVERIFY(capture.contains(
                QString("System information copied to the clipboard: %1 characters").arg(prompt.shownText.size())));
            QVERIFY(!capture.contains("must-not-reach-the-log"));
            QVERIFY(!capture.messages().contains("取消"));
        }
        {
            // Closing the window counts as cancelled.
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
