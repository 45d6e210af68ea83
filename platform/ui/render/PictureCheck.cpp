#include "platform/ui/render/PictureCheck.h"

#include "platform/gfx/Contrast.h"
#include "platform/ui/MediaTime.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/kit/Toast.h"
#include "platform/ui/render/PictureContrast.h"
#include "platform/ui/render/PictureSurvey.h"
#include "platform/ui/render/Screenshot.h"
#include "platform/ui/render/TextFit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ui::render {

namespace {

// Overlaps within a point are anti-aliasing and rounding, not a fault.
constexpr double kSlack = 1;
// The share of a text's ink (its glyphs' cores, beside their softened edges) or of an icon's shape
// (its symbol, beside the plate it may stand on) that has to stand out.
constexpr double kShare = 0.1;
// The least room between a bordered field's border and its text.
constexpr double kFieldInset = 3;
// Channels this close (of 1) are one colour.
constexpr double kSameColour = 0.04;
// What an icon of 3:1 keeps when faded to half, as a disabled control's picture is drawn.
constexpr double kFadedIconContrast = 1.5;
// A ground a text lies on that holds this part of its area is one it is read on.
constexpr double kGroundPart = 0.25;

bool meets(const Rect& shared) {
    return shared.width() > kSlack && shared.height() > kSlack;
}

bool within(const Rect& inner, const Rect& outer) {
    return outer.insetBy(-kSlack, -kSlack).contains(inner);
}

bool related(const View* a, const View* b) {
    return a && b && (a == b || a->isDescendantOf(b) || b->isDescendantOf(a));
}

// A toast tells of what just happened over whatever the screen shows, for a few seconds, on purpose:
// what it covers is no fault, though its own text is held to the contrast.
// The view itself or its nearest ancestor of that kind; none when no such view holds it.
template <class Kind> const Kind* enclosing(const View* view) {
    for (; view; view = view->superview().get()) {
        if (const auto* found = dynamic_cast<const Kind*>(view)) {
            return found;
        }
    }
    return nullptr;
}

bool isNotice(const View* view) {
    return enclosing<kit::Toast>(view) != nullptr;
}

std::string ratio(double value) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f:1", std::floor(value * 10) / 10);
    return text;
}

std::string hex(Color colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<unsigned>(std::lround(colour.red * 255)),
                  static_cast<unsigned>(std::lround(colour.green * 255)),
                  static_cast<unsigned>(std::lround(colour.blue * 255)));
    return text;
}

bool sameColour(std::optional<Color> measured, Color colour) {
    return measured && std::abs(measured->red - colour.red) <= kSameColour &&
           std::abs(measured->green - colour.green) <= kSameColour &&
           std::abs(measured->blue - colour.blue) <= kSameColour;
}

std::string percent(double share) {
    return std::to_string(static_cast<int>(std::lround(share * 100))) + "%";
}

class Checker {
public:
    Checker(const PictureSurvey& survey, const gfx::Image& shown, const gfx::Image& behind)
        : survey_(survey), shown_(shown), behind_(behind), hidden_(survey.items.size(), false) {}

    std::vector<Finding> run() {
        for (const SurveyItem& item : survey_.items) {
            if (item.kind == SurveyItem::Kind::Control || item.kind == SurveyItem::Kind::Cover) {
                continue;
            }
            if (dimmed(item)) {
                if (item.isText()) {
                    checkBehindDimming(item);
                }
                continue;
            }
            const Sight sight = sightOf(item);
            if (sight == Sight::Hidden) {
                hidden_[item.order] = true;
                continue;
            }
            if (sight == Sight::Covered) {
                if (!item.isText() && mostlyShown(item)) {
                    checkUncoveredContrast(item);
                }
                continue;
            }
            if (item.isText()) {
                checkPlace(item);
            }
            if (item.kind == SurveyItem::Kind::Field) {
                checkInset(item);
            }
            if (mostlyShown(item)) {
                checkContrast(item, iconPixels(item));
            }
        }
        checkOverlaps();
        checkControlOverlaps();
        return std::move(found_);
    }

private:
    // A text scrolled mostly out of its list is not read there; what shows of it is too little to measure.
    static bool mostlyShown(const SurveyItem& item) {
        const Rect shown = item.visible();
        return !shown.isEmpty() &&
               shown.width() * shown.height() >= item.rect.width() * item.rect.height() / 2;
    }

    bool dimmed(const SurveyItem& item) const { return item.order < survey_.dimmedBelow; }

    void report(Rule rule, const SurveyItem& item, std::string detail, double measured = 0) {
        found_.push_back(Finding{rule, item.subject, std::move(detail),
                                 item.visible().isEmpty() ? item.frame : item.visible(), item.view, measured});
    }

    enum class Sight { Clear, Covered, Hidden };

    // How a person sees the item: a field as a whole (it is typed into), a text by its ink. Hidden:
    // clipped away or wholly under an opaque view; covered (and, for a text, reported): partly under
    // one, or a text under a translucent one.
    Sight sightOf(const SurveyItem& item) {
        const Rect area =
            item.kind == SurveyItem::Kind::Field ? item.frame.intersection(item.clip) : item.visible();
        if (area.isEmpty()) {
            return Sight::Hidden;
        }
        const Layers above = layersAbove(item, area);
        if (above.hidden >= kOpaqueCover) {
            if (item.editing) {
                report(Rule::Covered, item, "has the keyboard but lies under " + above.top->subject);
            }
            return Sight::Hidden;
        }
        // An icon may stand partly under a panel, or show faintly through a translucent one (a map's
        // pin where the track passes under the controls), which is no fault; a text is cut there.
        if (!item.isText()) {
            return above.partly || above.through || !picturesAbove(item, area).empty() ? Sight::Covered
                                                                                        : Sight::Clear;
        }
        if (above.partly) {
            report(Rule::Covered, item, "is partly hidden under " + above.partly->subject);
        } else if (above.through) {
            report(Rule::Covered, item, showsThrough(above));
        }
        return above.partly || above.through ? Sight::Covered : Sight::Clear;
    }

    // The controls and icons painted above the icon over its area (a map's pin under the map's buttons).
    std::vector<Rect> picturesAbove(const SurveyItem& icon, const Rect& area) const {
        std::vector<Rect> found;
        for (std::size_t order = icon.order + 1; order < survey_.items.size(); ++order) {
            const SurveyItem& above = survey_.items[order];
            if ((above.kind == SurveyItem::Kind::Icon || above.kind == SurveyItem::Kind::Control) &&
                !related(above.view, icon.view) && meets(above.rect.intersection(area))) {
                found.push_back(above.rect);
            }
        }
        return found;
    }

    // An icon partly under other views is read by what is left of it, half of it or more: that part
    // must stand out. One mostly covered is not read (a map's point under a panel but for a sliver of
    // its rim); one wholly under a translucent panel shows faintly through it on purpose.
    void checkUncoveredContrast(const SurveyItem& icon) {
        const Rect area = icon.visible();
        const Layers layers = layersAbove(icon, area);
        if (layers.top) {
            return;
        }
        std::vector<Rect> over = picturesAbove(icon, area);
        for (std::size_t order = icon.order + 1; order < survey_.items.size(); ++order) {
            const SurveyItem& cover = survey_.items[order];
            if (cover.kind == SurveyItem::Kind::Cover && !related(cover.view, icon.view) &&
                meets(cover.rect.intersection(area))) {
                over.push_back(cover.rect);
            }
        }
        const double scale = shown_.scale();
        const ShapePixels inShape = iconPixels(icon);
        const ShapePixels left = [inShape, over = std::move(over), scale](int x, int y) {
            const Point point{(x + 0.5) / scale, (y + 0.5) / scale};
            return inShape(x, y) && std::ranges::none_of(over, [&](const Rect& r) { return r.contains(point); });
        };
        const std::size_t shownLeft = pixelsInShape(shown_, area, left);
        if (shownLeft > 0 && shownLeft * 2 >= pixelsInShape(shown_, area, inShape)) {
            checkContrast(icon, left);
        }
    }

    // The covers painted above the item over its area: how much of it those that
    // span the whole area hide together, the topmost of them, and one that hides only part of it or
    // lets it show through.
    struct Layers {
        double hidden = 0;
        const SurveyItem* top = nullptr;
        const SurveyItem* partly = nullptr;
        const SurveyItem* through = nullptr;
    };
    Layers layersAbove(const SurveyItem& item, const Rect& area) const {
        Layers layers;
        for (std::size_t order = item.order + 1; order < survey_.items.size(); ++order) {
            const SurveyItem& cover = survey_.items[order];
            if (cover.kind != SurveyItem::Kind::Cover || related(cover.view, item.view) ||
                isNotice(cover.view) || !meets(cover.rect.intersection(area))) {
                continue;
            }
            if (within(area, cover.rect)) {
                layers.hidden = 1 - (1 - layers.hidden) * (1 - cover.opacity);
                layers.top = &cover;
            } else if (cover.opacity >= kOpaqueCover) {
                layers.partly = layers.partly ? layers.partly : &cover;
            } else {
                layers.through = layers.through ? layers.through : &cover;
            }
        }
        if (!layers.through && layers.hidden > 0 && layers.hidden < kOpaqueCover) {
            layers.through = layers.top;
        }
        return layers;
    }

    static std::string showsThrough(const Layers& above) {
        const double opacity = above.through == above.top ? above.hidden : above.through->opacity;
        return "shows through " + above.through->subject + " (" + percent(opacity) + " opaque) above it";
    }

    // A text behind the dimming of an alert or a sheet is not to be read, but it must not show
    // through what stands on the dimming (the alert's box).
    void checkBehindDimming(const SurveyItem& text) {
        SurveyItem onDimming = text;
        onDimming.order = survey_.dimmedBelow;
        const Layers above = layersAbove(onDimming, text.visible());
        if (above.through && above.hidden < kOpaqueCover) {
            report(Rule::Covered, text, showsThrough(above));
        }
    }

    // Which ways the ink reaches beyond an edge.
    struct Cut {
        bool across = false;
        bool down = false;
    };
    static Cut cutBy(const Rect& ink, const Rect& edge) {
        return {ink.minX() < edge.minX() - kSlack || ink.maxX() > edge.maxX() + kSlack,
                ink.minY() < edge.minY() - kSlack || ink.maxY() > edge.maxY() + kSlack};
    }
    // A list scrolled part of the way shows its rows cut at its edge, and so does one that runs to
    // the screen's edge or past it.
    static bool scrollsThatWay(const Boundary& around, Cut cut) {
        return around.clips && (!cut.across || around.scrollsAcross) && (!cut.down || around.scrollsDown);
    }

    void checkPlace(const SurveyItem& text) {
        const Rect ink = text.rect;
        if (ink.isEmpty()) {
            return;
        }
        const Cut offScreen = cutBy(ink, survey_.bounds);
        if ((offScreen.across || offScreen.down) &&
            std::ranges::none_of(text.boundaries,
                                 [&](const Boundary& around) { return scrollsThatWay(around, offScreen); })) {
            report(Rule::Outside, text, "runs off the screen");
            return;
        }
        for (const Boundary& around : text.boundaries) {
            const Cut cut = cutBy(ink, around.rect);
            if (!cut.across && !cut.down) {
                continue;
            }
            if (!around.clips) {
                report(Rule::Outside, text, "is drawn outside its scroll view");
                return;
            }
            if (!scrollsThatWay(around, cut)) {
                report(Rule::Outside, text,
                       around.isScrollView ? "is cut by the edge of its scroll view"
                                           : "is cut by the edge of a view that clips it");
                return;
            }
        }
    }

    void checkInset(const SurveyItem& field) {
        if (!field.bordered || field.rect.isEmpty()) {
            return;
        }
        if (field.rect.minX() - field.frame.minX() < kFieldInset ||
            field.frame.maxX() - field.rect.maxX() < kFieldInset) {
            report(Rule::FieldInset, field, "touches its field's border");
        }
    }

    // An icon measured over the pixels of its shape given; a text over its ink, against the weakest
    // ground it lies on too (a text half on a dark band is not read there). A disabled control's
    // title is dimmed on purpose but still read, to know what the control would do: it is held to
    // the contrast of large text; its picture, faded to half, to what an icon that meets its own
    // contrast keeps when faded so.
    void checkContrast(const SurveyItem& item, const ShapePixels& inShape) {
        const Rect region = item.visible();
        const ShapePixels counted = outsideNotices(item);
        std::optional<ShapeContrast> reached;
        if (item.kind == SurveyItem::Kind::Icon) {
            const ShapePixels shape = [&](int x, int y) { return counted(x, y) && inShape(x, y); };
            if (!shapeContrast(shown_, behind_, region, counted, kShare)) {
                return; // wholly under a toast
            }
            reached = shapeContrast(shown_, behind_, region, shape, kShare);
            const auto onPlate = symbolOnPlate(shown_, region, shape, kShare);
            if (onPlate && (!reached || onPlate->ratio > reached->ratio)) {
                reached = onPlate;
            }
        } else {
            const ShapePixels differing = differingPixels(shown_, behind_);
            const ShapePixels ink = [&](int x, int y) { return counted(x, y) && differing(x, y); };
            reached = shapeContrast(shown_, behind_, region, ink, kShare);
            if (!reached && !shapeContrast(shown_, behind_, region, counted, kShare)) {
                return; // wholly under a toast
            }
            if (reached) {
                const auto ground =
                    weakestGround(shown_, behind_, region, ink, kShare, kGroundPart, reached->shown, counted);
                if (ground && ground->ratio < reached->ratio) {
                    reached = ground;
                }
            }
        }
        const bool icon = item.kind == SurveyItem::Kind::Icon;
        const double needed = icon && item.inactive                  ? kFadedIconContrast
                              : icon || item.large || item.inactive ? gfx::kLargeTextContrast
                                                                    : gfx::kBodyTextContrast;
        if (!reached) {
            report(Rule::Contrast, item,
                   "cannot be told from what lies behind it (needs " + ratio(needed) + "; on " +
                       hex(colorAt(behind_, region.center())) + ")",
                   1);
            return;
        }
        const ShapeContrast value = *reached;
        if (value.ratio < needed) {
            report(Rule::Contrast, item,
                   "stands out " + ratio(value.ratio) + " from what lies behind it (needs " + ratio(needed) +
                       "; " + hex(value.shown) + " on " + hex(value.behind) + ")",
                   value.ratio);
        }
    }

    // The pixels of the picture outside the toasts above the item: what a toast covers is not read
    // beneath it, nor is the toast's box a ground of the item.
    ShapePixels outsideNotices(const SurveyItem& item) const {
        std::vector<Rect> notices;
        for (std::size_t order = item.order + 1; order < survey_.items.size(); ++order) {
            const SurveyItem& cover = survey_.items[order];
            if (cover.kind == SurveyItem::Kind::Cover && isNotice(cover.view) && !related(cover.view, item.view)) {
                notices.push_back(cover.rect);
            }
        }
        const double scale = shown_.scale();
        return [notices = std::move(notices), scale](int x, int y) {
            const Point point{(x + 0.5) / scale, (y + 0.5) / scale};
            return std::ranges::none_of(notices, [&](const Rect& notice) { return notice.contains(point); });
        };
    }

    // The pixels of the picture where the icon's own picture is opaque.
    ShapePixels iconPixels(const SurveyItem& icon) const {
        if (!icon.image) {
            return {};
        }
        const gfx::Image& image = *icon.image;
        const double scale = shown_.scale();
        const Rect drawn = icon.rect;
        return [&image, drawn, scale](int x, int y) {
            const double u = ((x + 0.5) / scale - drawn.x()) / drawn.width();
            const double v = ((y + 0.5) / scale - drawn.y()) / drawn.height();
            const int px = static_cast<int>(u * image.pixelWidth());
            const int py = static_cast<int>(v * image.pixelHeight());
            return (image.pixelARGB(px, py) >> 24) >= 0x80;
        };
    }

    bool coveredBetween(const SurveyItem& lower, const SurveyItem& upper, const Rect& shared) const {
        for (std::size_t order = lower.order + 1; order < upper.order; ++order) {
            const SurveyItem& cover = survey_.items[order];
            if (cover.kind == SurveyItem::Kind::Cover && cover.opacity >= kOpaqueCover &&
                within(shared, cover.rect)) {
                return true;
            }
        }
        return false;
    }

    bool seen(const SurveyItem& item) const { return !dimmed(item) && !hidden_[item.order]; }

    void checkOverlaps() {
        std::vector<const SurveyItem*> texts;
        std::vector<const SurveyItem*> controls;
        for (const SurveyItem& item : survey_.items) {
            if (item.isText() && seen(item) && !item.visible().isEmpty()) {
                texts.push_back(&item);
            } else if (item.kind == SurveyItem::Kind::Control && !dimmed(item) && !item.rect.isEmpty()) {
                controls.push_back(&item);
            }
        }
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const SurveyItem& text = *texts[i];
            if (isNotice(text.view)) {
                continue; // a toast's text lies over the screen on purpose
            }
            for (std::size_t j = 0; j < i; ++j) {
                const SurveyItem& other = *texts[j];
                const Rect shared = text.visible().intersection(other.visible());
                if (meets(shared) && !related(text.view, other.view) &&
                    !coveredBetween(other, text, shared)) {
                    report(Rule::Overlap, text, "is drawn over \"" + other.subject + "\"");
                    break;
                }
            }
            for (const SurveyItem* control : controls) {
                const Rect shared = text.visible().intersection(control->rect);
                if (!meets(shared) || related(text.view, control->view)) {
                    continue;
                }
                const bool above = text.order > control->order;
                if (!coveredBetween(above ? *control : text, above ? text : *control, shared)) {
                    report(Rule::Overlap, text,
                           (above ? "is drawn over " : "lies under ") + control->subject);
                    break;
                }
            }
        }
    }

    // Two controls laid over each other (a button over another's picture): the one beneath cannot be
    // told from the one above, nor tapped where they meet.
    void checkControlOverlaps() {
        std::vector<const SurveyItem*> controls;
        for (const SurveyItem& item : survey_.items) {
            if (item.kind == SurveyItem::Kind::Control && !dimmed(item) && !item.rect.isEmpty()) {
                controls.push_back(&item);
            }
        }
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const SurveyItem& upper = *controls[i];
            for (std::size_t j = 0; j < i; ++j) {
                const SurveyItem& lower = *controls[j];
                const Rect shared = upper.rect.intersection(lower.rect);
                if (meets(shared) && !related(upper.view, lower.view) && !coveredBetween(lower, upper, shared)) {
                    report(Rule::Overlap, upper, "is drawn over " + lower.subject);
                    break;
                }
            }
        }
    }

    const PictureSurvey& survey_;
    const gfx::Image& shown_;
    const gfx::Image& behind_;
    std::vector<bool> hidden_;
    std::vector<Finding> found_;
};

} // namespace

const char* ruleName(Rule rule) {
    switch (rule) {
    case Rule::CutText:
        return "cut text";
    case Rule::Outside:
        return "outside";
    case Rule::Covered:
        return "covered";
    case Rule::Overlap:
        return "overlap";
    case Rule::Contrast:
        return "contrast";
    case Rule::FieldInset:
        return "field inset";
    }
    return "?";
}

bool Exemption::allows(const Finding& finding) const {
    if (rule != finding.rule || (rule == Rule::Contrast && finding.measured < atLeast)) {
        return false;
    }
    if (within) {
        return finding.view && (finding.view == within || finding.view->isDescendantOf(within));
    }
    if (barTint) {
        const auto* bar = enclosing<NavigationBar>(finding.view);
        return bar && sameColour(bar->barTintColor(), *barTint);
    }
    return subject == finding.subject;
}

std::string describe(const Finding& finding) {
    char place[64];
    std::snprintf(place, sizeof place, " at (%.0f, %.0f, %.0f x %.0f)", finding.where.x(), finding.where.y(),
                  finding.where.width(), finding.where.height());
    return std::string(ruleName(finding.rule)) + ": \"" + finding.subject + "\" " + finding.detail + place;
}

std::vector<Finding> checkPicture(View& root, const std::vector<Exemption>& exemptions) {
    const gfx::ImagePtr picture = Screenshot::image(root);
    return checkPicture(root, *picture, exemptions);
}

std::vector<Finding> checkPicture(View& root, const gfx::Image& picture,
                                  const std::vector<Exemption>& exemptions) {
    root.layoutIfNeeded();
    const double now = currentMediaTime();
    ScreenshotOptions without;
    without.scale = picture.scale();
    without.mediaTime = now;
    without.withTextsAndIcons = false;
    const gfx::ImagePtr behind = Screenshot::image(root, without);
    std::vector<Finding> found = Checker(PictureSurvey::of(root, now), picture, *behind).run();
    for (const CutText& cut : cutTexts(root)) {
        char sizes[96];
        std::snprintf(sizes, sizeof sizes, "needs %.0f x %.0f in %.0f x %.0f", cut.needed.width,
                      cut.needed.height, cut.room.width, cut.room.height);
        found.push_back({Rule::CutText, cut.text, sizes,
                         cut.view->convertRectToView(cut.view->bounds(), nullptr), cut.view});
    }
    std::erase_if(found, [&](const Finding& finding) {
        return std::ranges::any_of(exemptions,
                                   [&](const Exemption& exemption) { return exemption.allows(finding); });
    });
    return found;
}

} // namespace ui::render
