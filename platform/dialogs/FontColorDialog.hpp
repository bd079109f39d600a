#pragma once
#include "platform/app/ModalService.hpp"
#include <QDialog>

class QComboBox;
class QFontDialog;

namespace platform {

// The desktop's font dialog: face, style, size and the effects underline and strike-out, with a colour.
class FontColorDialog : public QDialog {
    Q_OBJECT
public:
    explicit FontColorDialog(const FontChoice& current, QWidget* parent = nullptr);

    FontChoice choice() const;

    QFontDialog* fontPart() const { return fonts_; }
    QComboBox* colourList() const { return colours_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QFontDialog* fonts_;
    QComboBox* colours_;
};

} // namespace platform
