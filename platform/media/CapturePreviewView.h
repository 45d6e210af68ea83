#pragma once

#include "platform/ui/ImageView.h"

#include <memory>

namespace media {

class CaptureSession;

// The camera picture: the session's newest frame, aspect-filled into the view. Main thread only.
class CapturePreviewView : public ui::ImageView {
public:
    // Takes over the session's preview handler.
    static std::shared_ptr<CapturePreviewView> withSession(const std::shared_ptr<CaptureSession>& session);

    CapturePreviewView();
};

} // namespace media
