#pragma once
#include "ProgramFixture.hpp"
#include "cipher/Cipher.hpp"
#include "customers/KeyUnit.hpp"
#include "journal/FormatUnit.hpp"
#include "journal/MainUnit.hpp"
#include "journal/PageFile.hpp"
#include "journal/Session.hpp"
#include "platform/store/PasswordHash.hpp"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A program with an open session and a store directory of its own, as identification leaves them.
class PageSessionFixture : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        ASSERT_TRUE(store_.isValid());
        platform::setFastHashingForTests(true);
        FormatForm->StoreDirectory->setText(store_.path());
    }

    // Opens the session through the identification dialog, then points the store directory at this
    // test's own folder.
    void openSession(const QString& customer, const QString& password, int magicNumber) {
        (*modal)->onModal<TKeyForm>([=](TKeyForm& form) {
            form.LabeledEdit1->setText(customer);
            form.LabeledEdit2->setText(password);
            form.MagicNComboBox->setText(QString::number(magicNumber));
            form.BitBtn1->click();
        });
        MainForm->Openanothersession1->trigger();
        ASSERT_EQ(CurrentCustomer, customer);
        FormatForm->StoreDirectory->setText(store_.path());
        (*modal)->shown.clear();
    }

    QString storePath(const QString& name) const { return QDir(store_.path()).filePath(name); }

    // The page file's text, deciphered with the session's key.
    static QString decipheredPage(const QString& path) {
        const std::u32string page = ReadPageText(path).toStdU32String();
        return QString::fromStdU32String(cipher::DecodeWithKey<char32_t>(page, SessionKey));
    }

    static QString enciphered(const QString& text, const QString& password, int magicNumber) {
        const std::string key = cipher::MakeSessionKey(password.toStdU32String(), magicNumber);
        return QString::fromStdU32String(cipher::EncodeWithKey<char32_t>(text.toStdU32String(), key));
    }

    static void writeFile(const QString& path, const QByteArray& content) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        ASSERT_EQ(file.write(content), content.size());
    }

    static QByteArray fileContent(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Presses "Save", which the writing area's changes enabled.
    void save() {
        ASSERT_TRUE(MainForm->SaveButton->isEnabled());
        MainForm->SaveButton->click();
    }

    QTemporaryDir store_;
};

// The page text the example session saves: date line, time line, then the writing area's lines.
inline const QString ExamplePage = QStringLiteral("12 14 2002\r\n14:05:09\r\nDear diary\r\n");
