#pragma once

#include "platform/net/ImageLoader.h"
#include "platform/ui/Types.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {

class ImageView;

using RemoteImageCompletion = std::function<void(const net::ImageLoadResult&)>;

// Fills an image view with the picture at a URL, through an image loader. Main thread only.
//
// The placeholder (none: the view is emptied) shows at once, or the picture itself when the memory
// cache holds it. The picture replaces it when it arrives, unless the view has been given another
// URL or its load was cancelled in between: a late answer for an earlier URL never shows. When no
// picture comes the placeholder stays. The completion runs later on the main loop, once, unless the
// load was superseded or cancelled.
//
// A view that has its size when it is given the URL asks for the picture scaled to the device pixels
// it will cover (its bounds, by its content mode, at the screen's scale). The loader makes that copy
// on its own thread and the view keeps it (ImageView::keepScaledCopy), so that the first frame that
// shows the picture scales nothing. A view without a size yet, or resized since it asked, is drawn as
// before: the renderer scales the picture at the first frame that shows it at that size.
void setImageWithUrl(const std::shared_ptr<ImageView>& view, const std::string& url,
                     ImagePtr placeholder = nullptr, RemoteImageCompletion completion = {},
                     net::ImageLoader& loader = net::ImageLoader::shared());

// Forgets the view's pending load, so that a picture set on it directly is not replaced later.
void cancelImageLoad(const ImageView& view);

} // namespace ui
