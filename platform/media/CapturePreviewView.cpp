/*
 * Routes each frame that the session's preview handler receives into the view's image.
 */
#include "platform/media/CapturePreviewView.h"

#include "platform/media/CaptureSession.h"

namespace media {

CapturePreviewView::CapturePreviewView() {
    setContentMode(ui::ContentMode::ScaleAspectFill);
    setClipsToBounds(true);
}

std::shared_ptr<CapturePreviewView> CapturePreviewView::withSession(const std::shared_ptr<CaptureSession>& session) {
    auto view = std::make_shared<CapturePreviewView>();
    // Weak, so the session's handler never keeps the view alive; frames that arrive after the view
    // is gone are dropped.
    std::weak_ptr<CapturePreviewView> weakView = view;
    session->setPreviewHandler([weakView](const gfx::ImagePtr& frame) {
        if (auto shown = weakView.lock()) {
            shown->setImage(frame);
        }
    });
    return view;
}

} // namespace media
