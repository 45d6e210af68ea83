/*
 * Shows a URL's body as a picture inside a scroll view. loadRequest hands the URL to an image
 * loader and gives the load a number. finish is called back with the result and drops any result
 * whose number is no longer the latest. A current result puts the picture in the image view, or
 * reveals the centred message label. fitPicture then sizes both to the bounds and sets the content
 * size, and the weakly held delegate hears of success or failure. layoutSubviews refits on every
 * layout, so after a resize the picture still spans the view's width.
 */
#include "platform/ui/images/WebView.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace ui {

WebView::WebView() : WebView(Rect{}) {}

WebView::WebView(const Rect& frame)
    : ScrollView(frame), imageView_(std::make_shared<ImageView>(nullptr)), messageLabel_(std::make_shared<Label>()) {
    setShowsHorizontalScrollIndicator(false);
    imageView_->setContentMode(ContentMode::ScaleToFill);
    messageLabel_->setTextAlignment(TextAlignment::Center);
    messageLabel_->setNumberOfLines(0);
    messageLabel_->setTextColor(Color::gray());
    messageLabel_->setHidden(true);
    addSubview(imageView_);
    addSubview(messageLabel_);
}

void WebView::loadRequest(const std::string& url, net::ImageLoader& loader) {
    url_ = url;
    loading_ = true;
    // Each call takes a new number, and finish ignores a completion carrying an older one, so only
    // the last request is shown.
    const std::uint64_t load = ++load_;
    // The callback holds the view weakly, so a pending load does not keep it alive, and a view
    // already gone gets nothing.
    std::weak_ptr<WebView> weak = std::static_pointer_cast<WebView>(shared_from_this());
    request_ = loader.loadImage(url, [weak, load](const net::ImageLoadResult& result) {
        if (const auto self = weak.lock())
            self->finish(result, load);
    });
}

void WebView::finish(const net::ImageLoadResult& result, std::uint64_t load) {
    if (load != load_)
        return;
    loading_ = false;
    request_.reset();
    imageView_->setImage(result.image);
    messageLabel_->setText(result.succeeded() ? "" : kCannotShowText);
    messageLabel_->setHidden(result.succeeded());
    fitPicture();
    if (const auto delegate = webDelegate_.lock()) {
        if (result.succeeded())
            delegate->webViewDidFinishLoad(*this);
        else
            delegate->webViewDidFailLoadWithError(*this, result.failure);
    }
}

ImagePtr WebView::image() const { return imageView_->image(); }

bool WebView::showsCannotShowText() const { return !messageLabel_->isHidden(); }

void WebView::fitPicture() {
    const Rect bounds = this->bounds();
    messageLabel_->setFrame({10, 0, bounds.width() - 20, bounds.height()});
    const ImagePtr picture = imageView_->image();
    // With no picture, or one of zero width that the division below cannot use, the content is
    // exactly the view's size and nothing scrolls.
    if (!picture || picture->size().width <= 0) {
        imageView_->setFrame({0, 0, bounds.width(), 0});
        setContentSize({bounds.width(), bounds.height()});
        return;
    }
    // As wide as the view; as high as the picture's proportions make it.
    const double height = bounds.width() * picture->size().height / picture->size().width;
    imageView_->setFrame({0, 0, bounds.width(), height});
    setContentSize({bounds.width(), height});
}

void WebView::layoutSubviews() {
    ScrollView::layoutSubviews();
    fitPicture();
}

} // namespace ui
