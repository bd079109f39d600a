#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// Points the user's configuration folder at a fresh temporary folder while the object lives, so that a
// test has a customer store of its own.
class TemporaryConfigHome {
public:
    TemporaryConfigHome()
        : hadValue_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")), saved_(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.path()));
    }
    ~TemporaryConfigHome() {
        if (hadValue_)
            qputenv("XDG_CONFIG_HOME", saved_);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    TemporaryConfigHome(const TemporaryConfigHome&) = delete;
    TemporaryConfigHome& operator=(const TemporaryConfigHome&) = delete;

    QString path() const { return dir_.path(); }
    QString storeFile() const { return dir_.path() + QStringLiteral("/Ostvald/Harbelind/customers.db"); }

private:
    QTemporaryDir dir_;
    bool hadValue_;
    QByteArray saved_;
};
