#pragma once

#include "platform/media/MetadataObject.h"

#include <vector>

namespace media {

class CaptureSession;

// Hears what a capture session's metadata output finds; called on the main queue.
class CaptureSessionDelegate {
public:
    virtual ~CaptureSessionDelegate() = default;
    virtual void captureOutputDidOutputMetadataObjects(CaptureSession& session,
                                                       const std::vector<MetadataObject>& objects) = 0;
};

} // namespace media
