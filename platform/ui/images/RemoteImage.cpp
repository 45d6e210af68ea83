#include "platform/ui/images/RemoteImage.h"

#include "platform/ui/ImagePlacement.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/MainThread.h"
#include "platform/ui/Screen.h"

#include <map>

namespace ui {
namespace {

// The pending load of each view. A view that is gone keeps its entry until its load ends or its
// address is reused by a view that is given a URL (which supersedes it).
struct PendingLoad {
    std::weak_ptr<ImageView> view;
    std::shared_ptr<net::ImageRequest> request;
};

std::map<const ImageView*, PendingLoad>& pendingLoads() {
    static std::map<const ImageView*, PendingLoad> loads; // main thread only
    return loads;
}

// Where the view draws a picture: placed in its bounds by its content mode, at the scale windows are
// drawn at (the screen's). None while it has no size.
net::DrawingPlace drawingPlaceOf(const ImageView& view) {
    const Rect bounds = view.bounds();
    if (bounds.isEmpty())
        return {};
    return {
        [bounds, mode = view.contentMode()](Size picture) { return placeImage(picture, bounds, mode).size; },
        Screen::shared().scale()};
}

// Whether the view holds the picture scaled already to where the place draws it (a grid redrawn
// with the photos it shows).
bool holdsCopyFor(const ImageView& view, const ImagePtr& picture, const net::DrawingPlace& place) {
    const auto pixels = place.copySize(picture->pixelSize(), picture->size());
    return pixels && view.scaledCopy(picture, *pixels);
}

} // namespace

void setImageWithUrl(const std::shared_ptr<ImageView>& view, const std::string& url, ImagePtr placeholder,
                     RemoteImageCompletion completion, net::ImageLoader& loader) {
    assertMainThread();
    cancelImageLoad(*view);
    const gfx::ImagePtr cached = loader.cachedImage(url);
    view->setImage(cached ? cached : std::move(placeholder));
    net::DrawingPlace place = drawingPlaceOf(*view);
    if (cached && holdsCopyFor(*view, cached, place))
        place = {};

    const ImageView* key = view.get();
    std::weak_ptr<ImageView> weakView = view;
    auto request = loader.loadImage(
        url,
        [key, weakView, completion = std::move(completion)](const net::ImageLoadResult& result) {
            // Still the view's own load: a superseded or cancelled one does not get here.
            pendingLoads().erase(key);
            if (const auto shown = weakView.lock(); shown && result.image) {
                shown->setImage(result.image);
                // The renderer draws from it while the view keeps the size it had when it asked.
                if (result.scaledCopy)
                    shown->keepScaledCopy(result.image, result.scaledCopy);
            }
            if (completion)
                completion(result);
        },
        std::move(place));
    pendingLoads()[key] = {weakView, std::move(request)};
}

void cancelImageLoad(const ImageView& view) {
    assertMainThread();
    auto& loads = pendingLoads();
    const auto pending = loads.find(&view);
    if (pending == loads.end())
        return;
    pending->second.request->cancel();
    loads.erase(pending);
}

} // namespace ui
