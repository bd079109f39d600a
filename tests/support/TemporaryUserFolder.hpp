#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// Points one of the user's base folders (named by an XDG variable) at a fresh temporary folder while the
// object lives, so that a test has a customer store or a data folder of its own.
class TemporaryUserFolder {
public:
    explicit TemporaryUserFolder(const char* variable)
        : variable_(variable), hadValue_(qEnvironmentVariableIsSet(variable)), saved_(qgetenv(variable)) {
        qputenv(variable_, QFile::encodeName(dir_.path()));
    }
    ~TemporaryUserFolder() {
        if (hadValue_)
            qputenv(variable_, saved_);
        else
            qunsetenv(variable_);
    }
    TemporaryUserFolder(const TemporaryUserFolder&) = delete;
    TemporaryUserFolder& operator=(const TemporaryUserFolder&) = delete;

    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    const char* variable_;
    bool hadValue_;
    QByteArray saved_;
};

// The user's configuration folder, which holds the customer store.
class TemporaryConfigHome : public TemporaryUserFolder {
public:
    TemporaryConfigHome() : TemporaryUserFolder("XDG_CONFIG_HOME") {}
    QString storeFile() const { return path() + QStringLiteral("/Ostvald/Harbelind/customers.db"); }
};

// The user's data folder, which holds the pages unless a customer chose another folder.
class TemporaryDataHome : public TemporaryUserFolder {
public:
    TemporaryDataHome() : TemporaryUserFolder("XDG_DATA_HOME") {}
    QString storeDirectory() const { return path() + QStringLiteral("/Ostvald/Harbelind"); }
};
