#pragma once

#include "platform/net/ImageLoader.h"
#include "platform/ui/ScrollView.h"

#include <memory>
#include <string>

namespace ui {

class ImageView;
class Label;
class WebView;

// Optional operations; each has the neutral default.
class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    virtual void webViewDidFinishLoad(WebView&) {}
    virtual void webViewDidFailLoadWithError(WebView&, const std::string& /*error*/) {}
};

// A page by URL, as far as the application needs one: its help pages are pictures. The body is
// fetched off the main thread by the picture loader; an image body (PNG, JPEG) is shown fitted to
// the view's width and scrolls vertically; any other body, and a failed fetch, shows kCannotShowText.
// No markup engine, no scripts, no outside browser. Main thread only.
class WebView : public ScrollView {
public:
    static constexpr const char* kCannotShowText = "This page cannot be shown.";

    WebView();
    explicit WebView(const Rect& frame);

    // Starts loading the URL; a later call supersedes an earlier load still under way.
    void loadRequest(const std::string& url, net::ImageLoader& loader = net::ImageLoader::shared());
    const std::string& requestedUrl() const { return url_; }
    bool isLoading() const { return loading_; }
    // The picture shown, or none.
    ImagePtr image() const;
    bool showsCannotShowText() const;

    void setWebDelegate(std::weak_ptr<WebViewDelegate> delegate) { webDelegate_ = std::move(delegate); }

    void layoutSubviews() override;

private:
    void finish(const net::ImageLoadResult& result, std::uint64_t load);
    void fitPicture();

    std::string url_;
    bool loading_ = false;
    std::uint64_t load_ = 0;
    std::shared_ptr<net::ImageRequest> request_;
    std::shared_ptr<ImageView> imageView_;
    std::shared_ptr<Label> messageLabel_;
    std::weak_ptr<WebViewDelegate> webDelegate_;
};

} // namespace ui
