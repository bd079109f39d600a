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

void WriteCustomerPassword(platform::Registry& registry, const QString& password) {
    registry.WriteString(PasswordValue, platform::HashPassword(password));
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
