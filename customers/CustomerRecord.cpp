#include "customers/CustomerRecord.hpp"
#include "cipher/Cipher.hpp"
#include "platform/store/PasswordHash.hpp"
#include <string>

namespace {

const QString PasswordValue = QStringLiteral("Pw");

} // namespace

QString CustomersKeyPath() {
    return QStringLiteral("\\Software\\Ostvald\\Harbelind\\Customers");
}

QString CustomerKeyPath(const QString& customerId) {
    const std::u32string id = customerId.toStdU32String();
    return CustomersKeyPath() + u'\\' + QString::fromStdU32String(cipher::EncodeWithPhrase<char32_t>(id));
}

bool PasswordFits(platform::Registry& registry, const QString& typedPassword) {
    return platform::VerifyPassword(registry.ReadString(PasswordValue), typedPassword);
}

bool IsNewCustomerIdAllowed(const QString& customerId) {
    const std::u32string id = customerId.toStdU32String();
    for (std::size_t i = 0; i < id.size(); ++i) {
        const char32_t c = id[i];
        if (c == U'\\' || QChar::category(c) == QChar::Other_Control || (c == U'/' && i < 3))
            return false;
    }
    return true;
}

bool IsNewPasswordAllowed(const QString& password) {
    for (const char32_t c : password.toStdU32String())
        if (c != U'?' && cipher::windows1252Byte(c) == '?')
            return false;
    return true;
}

void WriteCustomerPassword(platform::Registry& registry, const QString& password) {
    registry.WriteString(PasswordValue, platform::HashPassword(password));
}

RecordCreation CreateCustomerRecord(platform::Registry& registry, const QString& path, const QString& password) {
    // Hashing takes its time; done first, it leaves nothing written when it fails or the program ends in it.
    const QString hash = platform::HashPassword(password);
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

platform::PruneOutcome DeleteCustomerRecord(platform::Registry& registry, const QString& path) {
    const platform::PruneOutcome outcome = registry.PruneKey(path);
    if (outcome != platform::PruneOutcome::KeyRemoved)
        return outcome;
    // A backslash ID created the keys between the customers' key and its own; left empty, they would
    // stand for records of customers that do not exist.
    const QString customers = CustomersKeyPath() + u'\\';
    if (!path.startsWith(customers, Qt::CaseInsensitive))
        return outcome;
    for (qsizetype end = path.lastIndexOf(u'\\'); end >= customers.size(); end = path.lastIndexOf(u'\\', end - 1)) {
        if (!registry.DeleteEmptyKey(path.left(end)))
            break;
    }
    return outcome;
}
