#include "customers/KeyUnit.hpp"
#include "platform/Fonts.hpp"
#include "platform/Handlers.hpp"
#include "platform/Help.hpp"
#include "platform/Windows.hpp"

TKeyForm* KeyForm = nullptr;

TKeyForm::TKeyForm(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setFont(platform::makeFont(QStringLiteral("Arial"), -13, true));
    UpDown1->setAssociate(MagicNComboBox);
    UpDown1->setRange(0, 999);
    platform::fixClientSize(this, QSize(301, 223));
    platform::setHelpContext(this, 7);
    platform::bind(BitBtn1, &QPushButton::clicked, this, &TKeyForm::BitBtn1Click);
    platform::bind(BitBtn3, &QPushButton::clicked, this, &TKeyForm::BitBtn3Click);
    platform::bind(BitBtn2, &QPushButton::clicked, this, &TKeyForm::BitBtn2Click);
    platform::bind(HidePassword, &QCheckBox::toggled, this, &TKeyForm::HidePasswordClick);
}

void TKeyForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    platform::runHandler([this] { FormShow(); });
}

void TKeyForm::BitBtn1Click() {}

void TKeyForm::BitBtn3Click() {}

void TKeyForm::FormShow() {}

void TKeyForm::HidePasswordClick() {}

void TKeyForm::BitBtn2Click() {}
