#pragma once
// The readings of this system that the system report shows. Every operation is
// static: each runs the command lines the installed SystemCommandTable gives for
// its section and returns, per command, "\n", the command line, "\n" and what
// the command wrote to standard output.

#include <QObject>
#include <QString>
#include <QStringList>

#include "SystemCommandTable.h"

class SystemInformation : public QObject
{
    Q_OBJECT
public:
    explicit SystemInformation(QObject* parent = nullptr);

    static QString getCPUInformation();
    static QString getMemoryInformation();
    static QString getPCIInformation();
    static QString getBasicHardwareInformation();
    static QString getDiskInformation();
    static QString getSCSIInformation();
    static QString getUSBInformation();
    static QString getInstalledSoftware();
    static QString getDriverList();

    // Not available here: each logs a warning and returns an empty string.
    static QString getCPULoad();
    static QString getMemoryLoad();
    static QString getNetworkLoad();
    static QString getNetworkStatus();
    static QString getTaskList();

    // All commands of one section of the installed table, one after the other.
    static QString runSection(SystemCommandTable::Section section);
    // One command line, started without a shell (a double-quoted part is one
    // argument), its standard input closed at once and its standard error
    // dropped. Output is decoded as UTF-8 up to its first NUL byte. A program
    // that cannot start contributes the echoed command line only; one that
    // outlives the table's wait is killed and what it wrote so far is kept.
    static QString runCommand(const QString& commandLine);

    // The process environment as "name=value" entries with the values of
    // names holding TOKEN, SECRET, PASSWORD, KEY or AUTH masked, and the user
    // and password inside any URL ("http://user:pass@proxy") masked.
    static QStringList maskedEnvironment(const QStringList& entries);
};
