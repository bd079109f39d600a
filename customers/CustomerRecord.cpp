#include "customers/CustomerRecord.hpp"
#include "cipher/Cipher.hpp"
#include "platform/base/Error.hpp"
#include "platform/store/PasswordHash.hpp"
#include <string>

namespace {

const QString PasswordValue = QStringLiteral("Pw");

} // namespace

QString CustomerRecord::customersKeyPath() {
    return QStringLiteral("\\Software\\Ostvald\\Harbelind\\Customers");
}

QString CustomerRecord::keyPath(const QString& customerId) {
    const std::u32string id = customerId.toStdU32String();
    return customersKeyPath() + u'\\' + QString::fromStdU32String(cipher::EncodeWithPhrase<char32_t>(id));
}

bool CustomerRecord::isNewIdAllowed(const QString& customerId) {
    const std::u32string id = customerId.toStdU32String();
    for (std::size_t i = 0; i < id.size(); ++i) {
        const char32_t c = id[i];
        if (c == U'\\' || QChar::category(c) == QChar::Other_Control || (c == U'/' && i < 3))
            return false;
    }
    return true;
}

bool CustomerRecord::isNewPasswordAllowed(const QString& password) {
    for (const char32_t c : password.toStdU32String())
        if (c != U'?' && cipher::windows1252Byte(c) == '?')
            return false;
    return true;
}

RecordCreation CustomerRecord::create(const QString& customerId, const QString& password) {
    const QString path = keyPath(customerId);
    // Hashing takes its time; done first, it leaves nothing written when it fails or the program ends in it.
    const QString hash = platform::HashPassword(password);
    platform::Registry registry;
    platform::Registry::WriteTransaction write(registry);
    if (registry.KeyExists(path))
        return RecordCreation::AlreadyThere;
    // A key that cannot be made leaves no key current, so that the write fails instead of landing elsewhere.
    if (!registry.OpenKey(path, true))
        registry.CloseKey();
    registry.WriteString(PasswordValue, hash);
    write.Commit();
    return RecordCreation::Created;
}

std::optional<CustomerRecord> CustomerRecord::find(const QString& customerId) {
    CustomerRecord record(customerId);
    if (!record.found_)
        return std::nullopt;
    return record;
}

CustomerRecord::CustomerRecord(const QString& customerId)
    : customerId_(customerId), path_(keyPath(customerId)), found_(registry_.OpenKey(path_, false)) {}

bool CustomerRecord::passwordFits(const QString& typedPassword) {
    return platform::VerifyPassword(registry_.ReadString(PasswordValue), typedPassword);
}

platform::PruneOutcome CustomerRecord::remove() {
    const platform::PruneOutcome outcome = registry_.PruneKey(path_);
    if (outcome != platform::PruneOutcome::KeyRemoved)
        return outcome;
    // A backslash ID created the keys between the customers' key and its own; left empty, they would
    // stand for records of customers that do not exist.
    const QString customers = customersKeyPath() + u'\\';
    for (qsizetype end = path_.lastIndexOf(u'\\'); end >= customers.size(); end = path_.lastIndexOf(u'\\', end - 1)) {
        if (!registry_.DeleteEmptyKey(path_.left(end)))
            break;
    }
    return outcome;
}

bool CustomerRecord::holds(const RecordValue& value) {
    return registry_.ValueExists(QString::fromLatin1(value.name));
}

QVariant CustomerRecord::read(const RecordValue& value) {
    const QString name = QString::fromLatin1(value.name);
    switch (value.kind) {
    case ValueKind::String:
        return registry_.ReadString(name);
    case ValueKind::Integer:
        return registry_.ReadInteger(name);
    case ValueKind::Boolean:
        return registry_.ReadBool(name);
    }
    return {};
}

void CustomerRecord::replace(const std::vector<std::pair<RecordValue, QVariant>>& values) {
    platform::Registry::WriteTransaction write(registry_);
    // Looked for again inside the transaction: another running copy may have removed it since.
    if (!registry_.OpenKey(path_, false))
        throw platform::Error(QStringLiteral("The customer ") + customerId_ +
                              QStringLiteral(" no longer exists; nothing was saved."));
    for (const auto& [value, content] : values) {
        const QString name = QString::fromLatin1(value.name);
        switch (value.kind) {
        case ValueKind::String:
            registry_.WriteString(name, content.toString());
            break;
        case ValueKind::Integer:
            registry_.WriteInteger(name, content.toInt());
            break;
        case ValueKind::Boolean:
            registry_.WriteBool(name, content.toBool());
            break;
        }
    }
    write.Commit();
}
