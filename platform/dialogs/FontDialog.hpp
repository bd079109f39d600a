#pragma once
#include "platform/app/ModalService.hpp"
#include <utility>

class QWidget;

namespace platform {

// A font dialog with a font of its own: it opens on the font last confirmed in it, whatever the font of
// the control that it serves.
class FontDialog {
public:
    explicit FontDialog(FontChoice initial) : font_(std::move(initial)) {}

    const FontChoice& Font() const { return font_; }

    // Shows the dialog on its font; on OK its font becomes the one chosen and the result is true.
    bool Execute(QWidget* parent) {
        FontChoice chosen;
        if (!modal().chooseFont(parent, font_, chosen))
            return false;
        font_ = chosen;
        return true;
    }

private:
    FontChoice font_;
};

} // namespace platform
