/*
 * Routes each view to the painter for its kind by trying dynamic_casts in a fixed order. Content
 * is painted beneath subviews, the overlay above them, and overflow reports what may be drawn
 * outside the bounds. When the renderer does not draw texts and icons, labels are skipped. Image
 * views and buttons then paint only pictures for which iconOf finds no icon, and text fields get
 * only their border.
 */
#include "platform/ui/render/ContentPainter.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/render/BarPainter.h"
#include "platform/ui/render/ControlPainter.h"
#include "platform/ui/render/Icons.h"
#include "platform/ui/render/PickerPainter.h"
#include "platform/ui/render/TablePainter.h"
#include "platform/ui/render/TextPainter.h"
#include "platform/ui/render/ViewRenderer.h"

#include <typeinfo>

namespace ui::render {

void ContentPainter::paintContent(View& view) {
    const bool all = renderer_.drawsTextsAndIcons();
    // The chain stops at the first kind the view casts to, so a view deriving from an earlier
    // listed kind is painted only as that kind.
    if (auto* label = dynamic_cast<Label*>(&view)) {
        if (all) {
            paintLabel(cr_, *label);
        }
    } else if (auto* image = dynamic_cast<ImageView*>(&view)) {
        // Without text-and-icon drawing, a picture that iconOf recognizes at the media time is
        // left out; any other picture still paints.
        if (all || !iconOf(*image, renderer_.mediaTime())) {
            paintImageView(cr_, *image, renderer_.mediaTime());
        }
    } else if (auto* button = dynamic_cast<Button*>(&view)) {
        // The button's background picture is painted regardless; only its own picture depends on
        // the icon test.
        paintButton(cr_, *button, all || !iconOf(*button, renderer_.mediaTime()));
    } else if (auto* field = dynamic_cast<TextField*>(&view)) {
        all ? paintTextField(cr_, *field) : paintTextFieldBorder(cr_, *field);
    } else if (auto* toggle = dynamic_cast<Switch*>(&view)) {
        paintSwitch(cr_, *toggle);
    } else if (auto* bar = dynamic_cast<NavigationBar*>(&view)) {
        paintNavigationBar(cr_, *bar);
    } else if (auto* toolbar = dynamic_cast<Toolbar*>(&view)) {
        paintToolbar(cr_, *toolbar);
    } else if (auto* picker = dynamic_cast<PickerView*>(&view)) {
        paintPickerView(cr_, *picker, renderer_);
    } else if (auto* datePicker = dynamic_cast<DatePicker*>(&view)) {
        paintDatePicker(cr_, *datePicker);
    } else if (auto* cell = dynamic_cast<TableViewCell*>(&view)) {
        paintCellBackground(cr_, *cell);
    }
}

void ContentPainter::paintOverlay(View& view) {
    if (auto* cell = dynamic_cast<TableViewCell*>(&view)) {
        paintCellOverlay(cr_, *cell);
    } else if (auto* alert = dynamic_cast<AlertView*>(&view)) {
        paintAlertSeparators(cr_, *alert);
    }
}

Rect ContentPainter::overflow(const View& view) {
    // Asked for every view outside the clip (a map's thousands of pins, all of one kind): whether a
    // kind can paint outside its bounds is remembered for the kind last asked about, since a failed
    // dynamic_cast walks the whole class tree.
    thread_local const std::type_info* lastKindWithin = nullptr;
    const std::type_info& kind = typeid(view);
    // A hit means this exact dynamic type already failed all three casts, so the empty result is
    // returned without casting again.
    if (&kind == lastKindWithin) {
        return {};
    }
    if (const auto* label = dynamic_cast<const Label*>(&view)) {
        return labelTextArea(*label);
    }
    if (const auto* button = dynamic_cast<const Button*>(&view)) {
        return buttonImageArea(*button);
    }
    if (const auto* bar = dynamic_cast<const NavigationBar*>(&view)) {
        return navigationBarArea(*bar);
    }
    // Only a kind that matched none of the three casts is remembered, since a label's, button's or
    // bar's area depends on the instance. With one slot per thread, two alternating kinds both go
    // through the casts on every call.
    lastKindWithin = &kind;
    return {};
}

} // namespace ui::render
