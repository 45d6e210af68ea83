/*
 * Lets a painter skip drawing a group of views when nothing they depend on has changed, by reusing
 * pixels from an earlier frame. drawOrCopy folds what it reads of the views into a StateHash and
 * pairs it with the transform, the clip and the pixel box in a Key. It then looks up the owner's
 * Entry in a short per-thread list. The kept pixels are copied in when the key matches, every view
 * and picture is still alive, and the pixels beneath are those they were drawn over. Otherwise the
 * draw callback runs, and pixels are kept only for a state the previous frame also had.
 */
#include "platform/ui/render/KeptPicture.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/render/FrameDemand.h"

#include <algorithm>
#include <bit>
#include <cairo.h>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <typeinfo>
#include <vector>

namespace ui::render {

namespace {

// What the renderer reads of the views, folded into one number, and what its pointers point to: held
// weakly, so that a number made with a view or picture that is gone since is not taken for one made
// with another that came to its address.
class StateHash {
public:
    // Each value is XORed in, multiplied and its high bits folded down, so the result depends on
    // the order of the adds as well as on the values.
    void add(std::uint64_t value) {
        value_ = (value_ ^ value) * 0x100000001b3ULL;
        value_ ^= value_ >> 29;
    }
    // A double goes in by its bits, so 0.0 and -0.0 differ, and so do NaNs with different bits.
    void add(double value) { add(std::bit_cast<std::uint64_t>(value)); }
    void add(bool value) { add(static_cast<std::uint64_t>(value)); }
    void add(const void* pointer) {
        add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pointer)));
    }
    void add(const Color& color) {
        add(color.red);
        add(color.green);
        add(color.blue);
        add(color.alpha);
    }

    // A hidden view adds only its address, its dynamic type and the hidden flag, and its subtree
    // is not read. Each subview is hashed with its own presentation at the same media time.
    void addView(const View::Ptr& pointer, const Presentation& shown, double mediaTime) {
        const View& view = *pointer;
        views_.push_back(pointer);
        add(static_cast<const void*>(&view));
        add(static_cast<std::uint64_t>(typeid(view).hash_code()));
        add(view.isHidden());
        if (view.isHidden()) {
            return;
        }
        add(shown.center.x);
        add(shown.center.y);
        for (const double entry : {shown.transform.a, shown.transform.b, shown.transform.c, shown.transform.d,
                                   shown.transform.tx, shown.transform.ty}) {
            add(entry);
        }
        add(shown.alpha);
        add(shown.cornerRadius);
        const Rect bounds = view.bounds();
        add(bounds.x());
        add(bounds.y());
        add(bounds.width());
        add(bounds.height());
        add(static_cast<std::uint64_t>(view.contentMode()));
        // The presence of a background goes in before its value, so no background and one equal to
        // Color{} hash differently.
        add(view.backgroundColor().has_value());
        add(view.backgroundColor().value_or(Color{}));
        const Layer& layer = view.layer();
        add(layer.masksToBounds());
        add(layer.cornerRadius());
        add(layer.borderWidth());
        add(layer.borderColor());
        add(layer.shadowColor());
        add(layer.shadowOpacity());
        add(layer.shadowOffset().width);
        add(layer.shadowOffset().height);
        add(layer.shadowRadius());
        if (const auto* image = dynamic_cast<const ImageView*>(&view)) {
            const ImagePtr picture = image->displayedImage(mediaTime);
            // The picture's address is hashed, and the picture is kept weakly unless it repeats
            // the last one kept, so a run of views showing one picture stores it once.
            add(static_cast<const void*>(picture.get()));
            if (picture && (images_.empty() || images_.back().lock() != picture)) {
                images_.push_back(picture);
            }
        }
        // The subview count goes in before the subviews, so the same views under different parents
        // give different numbers.
        add(static_cast<std::uint64_t>(view.subviews().size()));
        for (const View::Ptr& subview : view.subviews()) {
            addView(subview, Presentation::of(*subview, mediaTime), mediaTime);
        }
    }

    std::uint64_t value() const { return value_; }
    std::vector<std::weak_ptr<const View>> takeViews() { return std::move(views_); }
    std::vector<std::weak_ptr<const gfx::Image>> takeImages() { return std::move(images_); }

private:
    std::uint64_t value_ = 0xcbf29ce484222325ULL;
    std::vector<std::weak_ptr<const View>> views_;
    std::vector<std::weak_ptr<const gfx::Image>> images_;
};

template <typename T> bool allAlive(const std::vector<std::weak_ptr<T>>& pointers) {
    return std::none_of(pointers.begin(), pointers.end(),
                        [](const auto& pointer) { return pointer.expired(); });
}

// Pixels of the target surface, from its left and top.
struct PixelBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

// Everything a drawing of the views depends on besides the pixels beneath.
struct Key {
    std::uint64_t state = 0;
    double matrix[6] = {};
    std::vector<double> clip;
    PixelBox box;
    bool withTextsAndIcons = true;

    // Clip rectangles compare in order and as exact doubles, so the same region listed another way
    // counts as a change.
    bool operator==(const Key& other) const {
        return state == other.state && std::equal(std::begin(matrix), std::end(matrix), other.matrix) &&
               clip == other.clip && box == other.box && withTextsAndIcons == other.withTextsAndIcons;
    }
};

// The state last drawn for an owner, and its pixels once kept (none while its state changes).
struct Entry {
    std::weak_ptr<const View> owner;
    Key key;
    std::vector<std::weak_ptr<const View>> views;
    std::vector<std::weak_ptr<const gfx::Image>> images;
    std::vector<std::uint32_t> beneath;
    std::vector<std::uint32_t> drawn;
};

// A map on screen and one being pushed or popped over it.
constexpr std::size_t kEntries = 2;

// Per thread, as the drawing that fills them.
std::vector<Entry>& entries() {
    // Each thread has its own list, so a drawing on another thread neither sees nor changes it.
    // drawOrCopy keeps at most kEntries in it, dropping the oldest first.
    thread_local std::vector<Entry> kept;
    return kept;
}

thread_local int copiesMade = 0;

// The drawing's target, when its pixels can be read and written as they are drawn.
cairo_surface_t* readableTarget(cairo_t* cr) {
    // The group target is where the drawing lands now, inside any pushed group. Only an image
    // surface in ARGB32 or RGB24 with no device offset or scale qualifies, because its rows are
    // read below as 4-byte pixels from (0, 0).
    cairo_surface_t* target = cairo_get_group_target(cr);
    if (cairo_surface_status(target) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) {
        return nullptr;
    }
    const cairo_format_t format = cairo_image_surface_get_format(target);
    double offsetX = 0, offsetY = 0, scaleX = 1, scaleY = 1;
    cairo_surface_get_device_offset(target, &offsetX, &offsetY);
    cairo_surface_get_device_scale(target, &scaleX, &scaleY);
    if ((format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) || offsetX != 0 || offsetY != 0 ||
        scaleX != 1 || scaleY != 1) {
        return nullptr;
    }
    return target;
}

// The user space, the clip and the pixels the clip reaches; none when the space is turned or the
// clip is not made of rectangles.
std::optional<Key> keyOf(cairo_t* cr, cairo_surface_t* target) {
    Key key;
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    // Only scaling and translation are accepted; all six entries go into the key, so a pan or zoom
    // of the space counts as a change.
    if (matrix.xy != 0 || matrix.yx != 0) {
        return std::nullopt;
    }
    key.matrix[0] = matrix.xx;
    key.matrix[1] = matrix.yx;
    key.matrix[2] = matrix.xy;
    key.matrix[3] = matrix.yy;
    key.matrix[4] = matrix.x0;
    key.matrix[5] = matrix.y0;
    // A clip that is not made of rectangles comes back with an error status; the list is destroyed
    // before returning either way.
    cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
    const bool rectangles = clip->status == CAIRO_STATUS_SUCCESS;
    for (int i = 0; rectangles && i < clip->num_rectangles; ++i) {
        const cairo_rectangle_t& r = clip->rectangles[i];
        key.clip.insert(key.clip.end(), {r.x, r.y, r.width, r.height});
    }
    cairo_rectangle_list_destroy(clip);
    if (!rectangles) {
        return std::nullopt;
    }
    // The clip's extents are turned into device pixels, rounded outward and clamped to the
    // surface. A clip from 10.5 to 20.2 at scale 2 becomes pixels 21 to 41, a box 20 wide. Right
    // and bottom are clamped from left and top, so the size is never negative.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    cairo_user_to_device(cr, &x1, &y1);
    cairo_user_to_device(cr, &x2, &y2);
    const int left =
        std::clamp(static_cast<int>(std::floor(std::min(x1, x2))), 0, cairo_image_surface_get_width(target));
    const int top =
        std::clamp(static_cast<int>(std::floor(std::min(y1, y2))), 0, cairo_image_surface_get_height(target));
    const int right = std::clamp(static_cast<int>(std::ceil(std::max(x1, x2))), left,
                                 cairo_image_surface_get_width(target));
    const int bottom = std::clamp(static_cast<int>(std::ceil(std::max(y1, y2))), top,
                                  cairo_image_surface_get_height(target));
    key.box = {left, top, right - left, bottom - top};
    return key;
}

// Returns the first byte of a row inside the box; the stride can exceed width × 4, so each row is
// addressed on its own.
unsigned char* rowOf(cairo_surface_t* target, const PixelBox& box, int row) {
    return cairo_image_surface_get_data(target) +
           static_cast<std::ptrdiff_t>(box.top + row) * cairo_image_surface_get_stride(target) +
           static_cast<std::ptrdiff_t>(box.left) * 4;
}

std::vector<std::uint32_t> pixelsIn(cairo_surface_t* target, const PixelBox& box) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(box.width) *
                                      static_cast<std::size_t>(box.height));
    for (int row = 0; row < box.height; ++row) {
        std::memcpy(pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(box.width),
                    rowOf(target, box, row), static_cast<std::size_t>(box.width) * 4);
    }
    return pixels;
}

bool holds(cairo_surface_t* target, const PixelBox& box, const std::vector<std::uint32_t>& pixels) {
    for (int row = 0; row < box.height; ++row) {
        if (std::memcmp(pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(box.width),
                        rowOf(target, box, row), static_cast<std::size_t>(box.width) * 4) != 0) {
            return false;
        }
    }
    return true;
}

void copyInto(cairo_surface_t* target, const PixelBox& box, const std::vector<std::uint32_t>& pixels) {
    for (int row = 0; row < box.height; ++row) {
        std::memcpy(rowOf(target, box, row),
                    pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(box.width),
                    static_cast<std::size_t>(box.width) * 4);
    }
    // cairo needs to be told when a surface's pixels have been written directly.
    cairo_surface_mark_dirty_rectangle(target, box.left, box.top, box.width, box.height);
}

// The owner's entry, after letting go of those whose owner is gone.
std::vector<Entry>::iterator entryOf(const View& owner) {
    std::vector<Entry>& kept = entries();
    // Entries whose owner has died are dropped first, so a new view at a freed address is never
    // matched to them.
    std::erase_if(kept, [](const Entry& entry) { return entry.owner.expired(); });
    return std::find_if(kept.begin(), kept.end(),
                        [&](const Entry& entry) { return entry.owner.lock().get() == &owner; });
}

} // namespace

void KeptPicture::drawOrCopy(cairo_t* cr, const View& owner, std::span<const Shown> views, double mediaTime,
                             bool withTextsAndIcons, const std::function<void()>& draw) {
    // With fewer than kMinimumViews views, an unreadable target, a turned space or a
    // non-rectangular clip, any view moving, or an empty pixel box, the group is simply drawn and
    // nothing is kept.
    cairo_surface_t* target = views.size() >= kMinimumViews ? readableTarget(cr) : nullptr;
    std::optional<Key> key = target ? keyOf(cr, target) : std::nullopt;
    const bool still = key && std::none_of(views.begin(), views.end(), [&](const Shown& shown) {
                           return changesWithTime(*shown.first, mediaTime);
                       });
    if (!still || key->box.width == 0 || key->box.height == 0) {
        draw();
        return;
    }
    StateHash state;
    for (const auto& [view, shown] : views) {
        state.addView(view, shown, mediaTime);
    }
    key->state = state.value();
    key->withTextsAndIcons = withTextsAndIcons;
    // Pending drawing is flushed so that the memory read next matches what cairo has drawn.
    cairo_surface_flush(target);
    auto entry = entryOf(owner);
    const bool sameState =
        entry != entries().end() && entry->key == *key && allAlive(entry->views) && allAlive(entry->images);
    // Kept pixels hold only over the same background: holds() compares the box with the pixels
    // that lay beneath when they were drawn, so a change behind the views forces a redraw.
    if (sameState && !entry->drawn.empty() && holds(target, key->box, entry->beneath)) {
        copyInto(target, key->box, entry->drawn);
        ++copiesMade;
        return;
    }
    // The owner's old entry goes, so that the new one is added at the end of the list.
    if (entry != entries().end()) {
        entries().erase(entry);
    }
    // Pixels are kept for a state the frame before showed too: views that change at every frame (a
    // map panned or zoomed) cost no copies.
    std::vector<std::uint32_t> beneath;
    std::vector<std::uint32_t> drawn;
    // The first time a state is seen, only its key is stored, with no pixels. The next frame with
    // the same key captures beneath and drawn, and the frame after that may copy.
    if (sameState) {
        beneath = pixelsIn(target, key->box);
    }
    draw();
    if (sameState) {
        cairo_surface_flush(target);
        drawn = pixelsIn(target, key->box);
    }
    std::vector<Entry>& kept = entries();
    // Erasing the front drops the oldest entry: with kEntries at 2, a third owner pushes out the
    // earliest.
    if (kept.size() >= kEntries) {
        kept.erase(kept.begin());
    }
    kept.push_back({owner.weak_from_this(), std::move(*key), state.takeViews(), state.takeImages(),
                    std::move(beneath), std::move(drawn)});
}

// Counts only the copies made on the calling thread.
int KeptPicture::copies() {
    return copiesMade;
}

} // namespace ui::render
